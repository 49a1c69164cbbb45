// A facade whose calls all go to one service: each names its action and the answer it waits for, and the facade sends
// the request to its service through the hub.
//
//   class FactoryServiceFacade final : public FeatureFacade<FactoryActions::ServiceId> {
//    public:
//     using FeatureFacade::FeatureFacade;
//
//     Task<FactoryBuyQueueSlotResult> BuyQueueSlot(FactoryBuyQueueSlotRequest request) {
//       return Ask<FactoryBuyQueueSlotResult>(FactoryActions::BuyQueueSlot, request);
//     }
//   };
#pragma once

#include <utility>

#include "base/task.h"
#include "framework/service_facade.h"

namespace Tavrin::Lumex {

template <ServiceId Service>
class FeatureFacade : public AServiceFacade {
 public:
  explicit FeatureFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

 protected:
  template <typename Answer, typename Request>
  Task<Answer> Ask(ActionId action, Request request) {
    return Send<Answer>(Service, action, std::move(request));
  }
};

}  // namespace Tavrin::Lumex
