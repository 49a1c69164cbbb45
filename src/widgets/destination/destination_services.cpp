#include "widgets/destination/destination_services.h"

#include "client/battle_pass/battle_pass_api.h"
#include "client/destination/assignment_helper.h"
#include "client/episode/onboarding_api.h"
#include "client/level/player_level_api.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/view_vortex_manager.h"
#include "sdk/analytics/analytics_service.h"
#include "widgets/destination/destination_routes.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

Task<> DestinationServices::RefreshTopBar(Count count) const {
  // The bar is read before the refresh waits: the services may be gone by the time it ends.
  if (CurrencyWidgetsManager* bar = TopBar) {
    co_await bar->Refresh(count);
  }
}

void DestinationServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  if (!TopBar) {
    // The one registry of top-bar lists, shared with the map; made here when the map has not made it yet.
    locator.TryRegister<CurrencyWidgetsManager>([] { return std::make_shared<CurrencyWidgetsManager>(); });
    TopBar = locator.TryGet<CurrencyWidgetsManager>().get();
  }
  if (!CountSentTrain) {
    if (const auto analytics = CommonLocator::Global().TryGet<Kestro::IAnalyticsService>()) {
      CountSentTrain = [analytics] { analytics->SendTrain(); };
    }
  }
  if (!Assignments) {
    // A trip of any kind, found in its destination's API among those the game registered by the first time a
    // screen asks.
    Assignments = [helper = std::shared_ptr<AssignmentHelper>()](const AssigneeData& trip,
                                                                 Id trainId) mutable -> const Assignment* {
      if (!helper) {
        helper = std::make_shared<AssignmentHelper>(AssignmentHelper::FromLocator());
      }
      Train train;
      train.Id = trainId;
      train.AssigneeData = trip;
      return helper->GetAssignment(&train);
    };
  }
  Producers.FillFromLocator();
  if (!ShopAvailable) {
    if (const auto navigation = locator.TryGet<ViewVortexManager>()) {
      ShopAvailable = navigation->IsRegistered(ScreenNames::Shop);
    }
  }
  if (!OnboardingBefore) {
    if (const auto onboarding = locator.TryGet<OnboardingApi>()) {
      OnboardingBefore = [onboarding](Id step) { return onboarding->IsOnboardingInProgress(step); };
    }
  }
  if (!BattlePassActive) {
    if (const auto pass = CommonLocator::Global().TryGet<IBattlePassApi>()) {
      BattlePassActive = [pass] { return pass->IsBattlePassActive(); };
    }
  }
  if (!PlayerLevel) {
    if (const auto levels = CommonLocator::Global().TryGet<PlayerLevelApi>()) {
      PlayerLevel = [levels] { return levels->Level(); };
    }
  }
}

}  // namespace Tavrin::Lumex
