#include "widgets/destination_services.h"

#include "client/battle_pass/battle_pass_api.h"
#include "client/destination/assignment_helper.h"
#include "client/level/player_level_api.h"
#include "framework/common_locator.h"
#include "sdk/analytics_service.h"
#include "widgets/destination_screen.h"

namespace Tavrin::Lumex {
namespace {

// The object the locator holds for that type; the locator keeps it alive for as long as the game runs.
template <typename T>
void Take(T*& member) {
  if (!member) {
    member = CommonLocator::Global().TryGet<T>().get();
  }
}

template <typename T>
void Take(const T*& member) {
  if (!member) {
    member = CommonLocator::Global().TryGet<T>().get();
  }
}

}  // namespace

void DestinationServices::FillFromLocator() {
  Take(Stock);
  Take(Trains);
  Take(Definitions);
  Take(Content);
  Take(Clock);
  Take(Texts);
  Take(Toasts);
  Take(Dialogs);
  Take(Pool);
  Take(Ads);
  Take(Analytics);
  Take(Particles);
  if (!TopBar) {
    // The one registry of top-bar lists, shared with the map; made here when the map has not made it yet.
    auto& locator = CommonLocator::Global();
    locator.TryRegister<CurrencyWidgetsManager>([] { return std::make_shared<CurrencyWidgetsManager>(); });
    TopBar = locator.TryGet<CurrencyWidgetsManager>().get();
  }
  Take(Environment);
  Take(World);
  Take(WorldShown);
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
