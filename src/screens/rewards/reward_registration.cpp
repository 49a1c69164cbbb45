/*
 * Ties the reward items, views and screens to the engine: one function names the behaviour types,
 * the other registers the screens and the offer that is told about new levels.
 */
#include "screens/rewards/reward_registration.h"

#include "framework/host/common_locator.h"
#include "screens/rewards/reward_screens.h"

namespace Tavrin::Lumex {

void AddRewardScreenBehaviours(BehaviourTypes& types) {
  const std::vector<std::string> optionalItemFields{"animator"};
  types.Add<RewardCurrencyPoolable>("RewardCurrencyPoolable", optionalItemFields);
  types.Add<RewardExperiencePoolable>("RewardExperiencePoolable", optionalItemFields);
  types.Add<RewardGatchaChestPoolable>("RewardGatchaChestPoolable", optionalItemFields);
  types.Add<RewardTrainPoolable>("RewardTrainPoolable", optionalItemFields);
  types.Add<NoRewardPoolable>("NoRewardPoolable", optionalItemFields);
  // The base view and its controller test these four fields before using them. The claim button is
  // not listed, and the view uses it without a test.
  const std::vector<std::string> optionalViewFields{"animator", "title", "watchAdButton", "watchAdTimer"};
  types.Add<BasicRewardScreenView>("BasicRewardScreenView", optionalViewFields);
  types.Add<QuestRewardScreenView>("QuestRewardScreenView", optionalViewFields);
  types.Add<LevelUpRewardScreenView>("LevelUpRewardScreenView", optionalViewFields);
}

void RegisterRewardScreens(ViewVortexManager& navigation) {
  const DisplayableOptions options{.DisplayableType = DisplayableType::Screen,
                                   .CheckpointOptions = {.IgnoreCheckpoint = true}};
  navigation.RegisterDisplayable<BasicRewardScreenState>(options);
  navigation.RegisterDisplayable<GraphBasicRewardScreenState>(options);
  navigation.RegisterDisplayable<GatchaBasicRewardScreenState>(options);
  navigation.RegisterDisplayable<QuestRewardScreenState>(options);
  navigation.RegisterDisplayable<LevelUpRewardScreenState>(options);
  auto& locator = CommonLocator::Global();
  // An offer that is already registered stays in place, so a second call adds neither another
  // offer nor another level handler.
  if (locator.TryGet<LevelUpRewardOffer>()) {
    return;
  }
  const auto offer = std::make_shared<LevelUpRewardOffer>();
  locator.Register(offer);
  if (const auto levels = locator.TryGet<PlayerLevelApi>()) {
    // The handler holds the offer weakly, so it does not keep the offer alive and does nothing
    // once the offer is gone.
    levels->RegisterLevelHandler([weak = std::weak_ptr<LevelUpRewardOffer>(offer)](std::int32_t /*level*/) {
      if (const auto held = weak.lock()) {
        held->LevelReached();
      }
    });
  }
}

}  // namespace Tavrin::Lumex
