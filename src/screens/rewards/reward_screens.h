// The concrete reward screens. The basic screen shows a reward another screen has already received and goes back on
// claim. The reward graph screen claims the episode's pending reward nodes one after another. The gacha chest screen
// shows a closed chest, opens the player's next one on the first press and goes back on the next. The quest screen
// shows a finished quest's or construction stage's reward under the quest giver. The level-up screen claims the reward
// of the level just reached when it opens, offers the level's video bonus and claims that bonus on claim.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "client/episode/episode_api.h"
#include "client/level/player_level_api.h"
#include "client/reward/gatcha_chest_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "screens/rewards/reward_screen.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace RewardScreenConstants {
inline constexpr const char* TEXT_BASIC_SCREEN_TITLE = "UI/States/Rewards/Collected";
// The title of a map's storyline gift, with "{map}" for the map's name.
inline constexpr const char* TEXT_MAP_WELCOME_TITLE = "UI/States/Rewards/MapWelcome";
// A chest waiting to be opened, and its button; once open, the screen says "Collected!" over what it held.
inline constexpr const char* TEXT_CHEST_WAITING_TITLE = "UI/States/Rewards/ChestWaiting";
inline constexpr const char* TEXT_OPEN_CHEST = "UI/States/Rewards/OpenChest";
inline constexpr const char* TEXT_CLAIM = "UI/States/Rewards/Claim";
inline constexpr const char* TEXT_QUEST_SCREEN_TITLE = "UI/States/Rewards/QuestCompleted";
inline constexpr const char* TEXT_QUEST_SCREEN_TITLE_TIERS = "UI/States/Rewards/QuestCompletedTiers";
inline constexpr const char* TEXT_LEVEL_UP_SCREEN_TITLE = "UI/States/Rewards/LevelUp";
inline constexpr const char* LEVEL_UP_AD_PLACEMENT = "RV_Level_Up_Claim";
inline constexpr const char* NO_REWARDS_TEXT = "There are no rewards for you!";
inline constexpr const char* MISSING_GRAPH_REWARD = "Missing Reward for Graph Reward Screen";
}  // namespace RewardScreenConstants

// Whether a reward gives nothing at all that a screen can show: no currency, train, chest, dispatcher or experience.
bool HasNothingToShow(const Reward& reward);

// The basic and the gacha chest screens.

class BasicRewardScreenView : public ARewardScreenView {
 public:
  // Reveals without an initial delay, then enables the claim button.
  Task<> Show() override;
};
BOOST_DESCRIBE_STRUCT(BasicRewardScreenView, (ARewardScreenView), ())

class BasicRewardScreenViewController : public RewardScreenViewController<BasicRewardScreenView> {
 public:
  Task<> ShowChest();
  Task<> ShowNoRewardsScreen();
  // From now on the claim button fires ClaimChestEvent.
  void SetupChestClaimButtonEvent();
  // Until the screen closes, the title welcomes the player to the active map by name in place of "Collected!": a
  // map's storyline gives its gifts as the player arrives there.
  void WelcomeToActiveMap();
  // The title and the button's caption, from their text keys, until the screen closes or they are set again.
  void Caption(std::string_view titleKey, std::string_view buttonKey);

 protected:
  std::string OnGetViewKey() const override { return "RewardScreenView_Quests"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  std::optional<std::string> titleShown;
};

class BasicRewardScreenState : public ARewardScreenState {
 public:
  explicit BasicRewardScreenState(ViewVortexManager& manager)
      : ARewardScreenState(manager, std::make_unique<BasicRewardScreenViewController>()) {}

 protected:
  BasicRewardScreenViewController& BasicController() const {
    return static_cast<BasicRewardScreenViewController&>(Controller());
  }
  std::optional<Reward> RetrieveReward(TransitionInfo& info) override;
  Task<> OnShowReward(Reward reward) override;
};

class GatchaBasicRewardScreenState : public BasicRewardScreenState {
 public:
  explicit GatchaBasicRewardScreenState(ViewVortexManager& manager);

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnClaimReward(ClaimRewardEvent event) override;
  void OnClaimChest(const ClaimChestEvent& event);

 private:
  Task<> HandleClaim(ClaimRewardEvent event) { co_await OnClaimReward(std::move(event)); }

  std::shared_ptr<GatchaChestApi> gatchaChestApi;
  std::shared_ptr<RewardApi> rewardApi;
  bool opening = false;
};

// The reward of an episode's reward node: claimed from the server on the claim press, then the next pending node's,
// until none is left. Opened with the pending `GraphReward` as its data.
class GraphBasicRewardScreenState : public BasicRewardScreenState {
 public:
  explicit GraphBasicRewardScreenState(ViewVortexManager& manager);

 protected:
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnClaimReward(ClaimRewardEvent event) override;

 private:
  // The node's table as the reward API converts it, with the experience its rows give, which the server grants too.
  Reward ToShow(const RewardTable& table) const;

  std::shared_ptr<EpisodeApi> episodeApi;
  std::shared_ptr<RewardApi> rewardApi;
  RewardClientGraphPlugin* rewardClientGraphPlugin = nullptr;
  std::optional<GraphReward> graphRewardToClaim;
  bool claiming = false;
};

// The quest screen.

class QuestRewardScreenView : public ARewardScreenView {
 public:
  Ref<UIAddressableImage> questGiverImage;

  void TransitionOut(const TransitionInfo& info) override;
};
BOOST_DESCRIBE_STRUCT(QuestRewardScreenView, (ARewardScreenView), (questGiverImage))

class QuestRewardScreenViewController : public RewardScreenViewController<QuestRewardScreenView> {
 protected:
  std::string OnGetViewKey() const override { return "RewardScreenView_QuestNew"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
};

class QuestRewardScreenState : public ARewardScreenState {
 public:
  explicit QuestRewardScreenState(ViewVortexManager& manager)
      : ARewardScreenState(manager, std::make_unique<QuestRewardScreenViewController>()) {}

 protected:
  std::optional<Reward> RetrieveReward(TransitionInfo& info) override;
  Task<> OnClaimReward(ClaimRewardEvent event) override;
};

// The level-up screen.

class LevelUpRewardScreenView : public ARewardScreenView {
 public:
  Ref<Label> levelTxt;

  void TransitionOut(const TransitionInfo& info) override;
};
BOOST_DESCRIBE_STRUCT(LevelUpRewardScreenView, (ARewardScreenView), (levelTxt))

class LevelUpRewardScreenViewController : public RewardScreenViewController<LevelUpRewardScreenView> {
 public:
  void SetLevel(std::int32_t level);

 protected:
  std::string OnGetViewKey() const override { return "RewardScreenView_LevelUpNew"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
};

// Decides when the main screen opens the level-up reward: while the reached level's reward waits, unless the server
// refused it (a full warehouse) and the warehouse has gained no room since, so that the player can make room first.
// Whether a reward waits is the server's to say: a level reached on the client, through the experience of a reward it
// took in, makes the cached level record stale until it is loaded again. The reward screens register one in the
// common locator; it reads the warehouse's room from the stock there.
//
//   if (offer.IsStale()) { co_await levels.Load(); offer.Reloaded(); }
//   if (offer.IsDue(levels)) { ... }
class LevelUpRewardOffer {
 public:
  bool IsDue(const PlayerLevelApi& levels) const;
  // The level-up screen tells of a refused claim.
  void Refused(const PlayerLevelApi& levels);

  bool IsStale() const { return stale; }
  // Told by the player level API of each level reached.
  void LevelReached() { stale = true; }
  void Reloaded() { stale = false; }

 private:
  std::int64_t RoomLeft() const;

  std::optional<std::int32_t> refusedLevel;
  std::int64_t roomAtRefusal = 0;
  bool stale = false;
};

class LevelUpRewardScreenState : public ARewardScreenState {
 public:
  explicit LevelUpRewardScreenState(ViewVortexManager& manager);

 protected:
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  std::optional<Reward> RetrieveReward(TransitionInfo& info) override;
  Task<> OnClaimReward(ClaimRewardEvent event) override;

 private:
  LevelUpRewardScreenViewController& LevelController() const {
    return static_cast<LevelUpRewardScreenViewController&>(Controller());
  }
  std::optional<RewardTableDefinition> GetCurrentLevelAdRewards() const;

  std::shared_ptr<PlayerLevelApi> playerLevelApi;
  std::optional<Reward> reward;
};

}  // namespace Tavrin::Lumex
