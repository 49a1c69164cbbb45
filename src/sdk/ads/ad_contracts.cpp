/*
 * Keeps a provider's state and tells listeners of it, names states for the logs, and fetches typed
 * controllers from the service. The two setters differ in whether StateChanged is raised.
 */
#include "sdk/ads/ad_contracts.h"

#include <stdexcept>

#include <boost/describe/enum_to_string.hpp>

#include "kernel/app/application_error.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/core/log.h"

namespace Ombrel {

// A value outside the enum, such as 11, gives "Unknown".
std::string_view AdStateName(AdState state) {
  return boost::describe::enum_to_string(state, "Unknown");
}

void StateEventBase::SetState(AdState newState) {
  const AdvertisementsService* service = AdvertisementsExtensions::Service();
  // The flag governs only the logging; the state is stored and told either way.
  if (service && service->DebugProviderStateChanges()) {
    if (newState == state) {
      Log::InfoFormat("[Advertisements:{0}]: warning, state was already {1}", ClassName(), AdStateName(state));
    } else {
      Log::InfoFormat("[Advertisements:{0}]: {1} -> setting state {2} ", ClassName(), "SetState",
                      AdStateName(newState));
    }
  }
  // Stored before the event is raised, so a listener that reads State() finds the new value.
  state = newState;
  // A listener that finds the change out of turn stops the telling but not the provider that reports it; any other
  // failure is the provider's to hear.
  try {
    StateChanged.RaiseOrThrow(newState);
  } catch (const Tavrin::InvalidOperationError& error) {
    Log::ErrorFormat("[Advertisements:{0}]: exception captured {1}", ClassName(), error.what());
  }
}

void StateEventBase::SetStateWithoutNotify(AdState newState) {
  // Logged before the assignment, while the old state can still be read.
  Log::InfoFormat("[Advertisements:{0}] : {1} : {2}: was {3} [silent state change]", ClassName(), "SetState",
                  AdStateName(newState), AdStateName(state));
  state = newState;
}

std::shared_ptr<IInterstitialController> GetInterstitialController(IAdvertisementsService& service) {
  return service.GetAdUnitController<IInterstitialAdResult>();
}

std::shared_ptr<IRewardedController> GetRewardedController(IAdvertisementsService& service) {
  return service.GetAdUnitController<IRewardedAdResult>();
}

// The service answers with the general banner interface, a virtual base of IBannerController, so
// only a dynamic cast can go down to it. A null controller stays null.
std::shared_ptr<IBannerController> GetBannerController(IAdvertisementsService& service) {
  return std::dynamic_pointer_cast<IBannerController>(service.GetAdUnitController<IBannerAdResult>());
}

}  // namespace Ombrel
