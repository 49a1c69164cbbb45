// Routes a request frame to the service of its service id and wraps the answer in an OK frame. It writes no error
// frames: every failure is thrown, and the host decides what to answer.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/host/frames.h"
#include "framework/protocol/service.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

class ServiceDispatcher {
 public:
  ServiceDispatcher();

  // A second service of one class is dropped; a second class with a taken id throws std::invalid_argument.
  ServiceDispatcher& Add(std::shared_ptr<IService> service);

  // Ascending.
  std::vector<ServiceId> RegisteredServiceIds() const;

  // Null, after an error line, for an unknown service.
  const std::type_info* TryGetSessionType(const BinaryRequest& request) const;

  // The OK frame of an answer, and the error text of an answer that refused.
  struct Answer {
    BinaryResponse Response;
    std::optional<std::string> Refusal;
  };

  // Throws std::invalid_argument for an unknown service, and passes on whatever the service throws.
  Answer RunAction(ServiceSession& session, std::shared_ptr<const BinaryRequest> request) const;

 private:
  Logger logger = LogManager::GetLogger("ServiceDispatcher");
  std::map<ServiceId, std::shared_ptr<IService>> services;
  std::vector<std::type_index> classes;
};

}  // namespace Tavrin
