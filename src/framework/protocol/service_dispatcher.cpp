/*
 * Keeps registered services in a map by id, beside a list of their concrete classes, and finds the
 * one a request names. TryGetSessionType tells a caller which session class the request needs, and
 * RunAction runs the action with a session passed in. The same missing id gives null from the
 * first and an exception from the second. Nothing here locks, so Add must not overlap with lookups
 * on another thread.
 */
#include "framework/protocol/service_dispatcher.h"

#include <algorithm>

namespace Tavrin {

ServiceDispatcher::ServiceDispatcher() {
  logger.Trace("Starting service dispatcher");
}

ServiceDispatcher& ServiceDispatcher::Add(std::shared_ptr<IService> service) {
  const IService& added = *service;
  const std::type_index serviceClass = typeid(added);
  // The class is compared before the id, so adding the same class twice returns quietly and never
  // reaches the throw below.
  if (std::ranges::find(classes, serviceClass) != classes.end()) {
    return *this;
  }
  const ServiceId id = service->GetServiceId();
  logger.Debug("Registering service '{Name}' as ID {Id}", service->GetServiceName(), id);
  if (const auto taken = services.find(id); taken != services.end()) {
    throw std::invalid_argument(fmt::format("Services {} and {} have the same ID {}", taken->second->GetServiceName(),
                                            service->GetServiceName(), id));
  }
  // Both containers change only after the id check, so a refused service leaves the dispatcher as
  // it was.
  classes.push_back(serviceClass);
  services.emplace(id, std::move(service));
  return *this;
}

std::vector<ServiceId> ServiceDispatcher::RegisteredServiceIds() const {
  std::vector<ServiceId> ids;
  for (const auto& [id, service] : services) {
    ids.push_back(id);
  }
  return ids;
}

const std::type_info* ServiceDispatcher::TryGetSessionType(const BinaryRequest& request) const {
  logger.Debug("Looking for session type of service ID {ServiceId}", request.Service);
  const auto found = services.find(request.Service);
  if (found == services.end()) {
    logger.Error("Missing service with ID: {ServiceId}", request.Service);
    return nullptr;
  }
  return &found->second->SessionType();
}

ServiceDispatcher::Answer ServiceDispatcher::RunAction(ServiceSession& session,
                                                       std::shared_ptr<const BinaryRequest> request) const {
  logger.Debug("Looking for instance of service ID {ServiceId}", request->Service);
  const auto found = services.find(request->Service);
  if (found == services.end()) {
    throw std::invalid_argument(fmt::format("Missing service with ID: {}", request->Service));
  }
  auto answer = found->second->RunAction(request->Action, session, request->Body());
  // The request is moved only here, because the lookup and the action above still read it.
  return {BinaryResponse::Ok(std::move(request), std::move(answer.Body)), std::move(answer.Refusal)};
}

}  // namespace Tavrin
