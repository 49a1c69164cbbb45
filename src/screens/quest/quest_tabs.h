// The tabs of the quest screen: one per personal quest collection, the daily login track and the achievements. Each
// tab controller fills its tab's view with pooled cards when its tab is shown and gives them back when another is; a
// card's claim button fires the claim event of its kind on the screen's bus, and the screen runs the claim.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/types/ref.h"
#include "client/achievements/achievement_api.h"
#include "client/ads/ads_manager.h"
#include "client/daily_login/daily_login_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace QuestConstants {
inline constexpr const char* QUEST_VIEW = "QuestView";
inline constexpr const char* ACHIEVEMENT_TAB_KEY = "Quest/Achievement/Tab";
inline constexpr const char* ACHIEVEMENT_CARD = "AchievementCard";
inline constexpr const char* ACHIEVEMENT_AD_PLACEMENT = "RV_Achievement";
inline constexpr const char* PERSONAL_QUEST_CARD = "PersonalQuestCard";
inline constexpr const char* DAILY_TAB_KEY = "DailyQuestStagePoolable";
inline constexpr const char* DAILY_LAST_TAB_KEY = "DailyQuestLastStagePoolable";
// Progress over the target.
inline constexpr const char* ProgressFormat = "<color=#D17A00>{0}</color>/{1}";
// What a tap on the claim of a stage not reached yet says: the stage's task and how far it has come.
inline constexpr const char* AchievementNotYet = "Quest/Achievement/NotYet";
}  // namespace QuestConstants

struct ClaimAchievementEvent {
  Id AchievementId = 0;
  bool IsAdsClaim = false;
  glm::vec2 ButtonPosition{0};
};

struct ClaimPersonalQuestEvent {
  Id QuestId = 0;
  glm::vec2 ButtonPosition{0};
};

struct ClaimDailyLoginEvent {
  std::int64_t StageIndex = 0;
  glm::vec2 ButtonPosition{0};
};

// What the tabs read.
struct QuestTabServices {
  Pooling::PoolManager* Pool = nullptr;
  const DefinitionSet* Definitions = nullptr;
  const ITextsApi* Texts = nullptr;
  const IClock* Clock = nullptr;
  AdsManager* Ads = nullptr;
  AchievementApi* Achievements = nullptr;
  PersonalQuestApi* PersonalQuests = nullptr;
  DailyLoginApi* DailyLogin = nullptr;

  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
  std::string Text(std::string_view key, std::string name, std::string value) const;
  std::string FormatTime(TimeSpan span) const;
  // What a tap on the claim of a quest or an achievement's stage not done yet says: its task and how far it has come.
  std::string NotYet(std::string_view task, std::int64_t progress) const;
};

// A tab's content: filled when its tab is shown, emptied when another is, ticked while shown, and one item refreshed
// after its claim.
class IQuestTabController {
 public:
  virtual ~IQuestTabController() = default;
  virtual Task<> Show() = 0;
  virtual void Hide() = 0;
  virtual void OnTimerTick() = 0;
  virtual void UpdateItem(Id itemId) = 0;
};

// Where a button stands on the canvas, where a claim's reward starts its flight.
glm::vec2 ButtonPositionOf(const UIButton& button);

// A card that follows the listener of its quest or achievement from its setup until it goes back to the pool, and
// draws itself anew at each change the listener tells of, so that one finished while the tab is open can be claimed.
template <typename StatisticListener>
class FollowingCard : public Pooling::Poolable {
 public:
  Task<> SetupCard(StatisticListener* followed, const QuestTabServices* tabServices) {
    listener = followed;
    services = tabServices;
    const auto redraw = [self = Ref<FollowingCard>(this)](StatisticListener& /*listener*/) {
      if (self) {
        Detach(self->Refresh());
      }
    };
    listener->SubscribeOnUpdated(redraw);
    listener->SubscribeOnCompleted(redraw);
    co_await Refresh();
  }
  virtual Task<> Refresh() = 0;
  StatisticListener* Listener() const { return listener; }

 protected:
  void OnDespawn() override {
    if (listener) {
      listener->UnSubscribe();
    }
    listener = nullptr;
    Poolable::OnDespawn();
  }

  StatisticListener* listener = nullptr;
  const QuestTabServices* services = nullptr;
};

// Personal quests.

class PersonalQuestPoolable final : public FollowingCard<PersonalQuestStatisticListener> {
 public:
  Ref<ResourceWidget> rewardWidget;
  Ref<Label> progressText;
  Ref<Label> description;
  Ref<Label> titleText;
  Ref<Slider> questProgressSlider;
  Ref<UIButton> claimBtn;
  Ref<SceneObject> completedMarker;

  Task<> Refresh() override;

 protected:
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(PersonalQuestPoolable, (),
                      (rewardWidget, progressText, description, titleText, questProgressSlider, claimBtn,
                       completedMarker))

class PersonalQuestTabView : public Behaviour {
 public:
  Ref<SceneObject> container;
};
BOOST_DESCRIBE_STRUCT(PersonalQuestTabView, (), (container))

// How long the shown collection has left.
class PersonalCollectionInfoPanel : public Behaviour {
 public:
  Ref<Label> timeTxt;

  void Show(const PersonalQuestCollection& collection, const QuestTabServices* services);
  void Hide() { Object().SetActive(false); }
  void UpdateTime();

 private:
  std::optional<PersonalQuestCollection> personalQuestCollection;
  std::string titleKey;
  const QuestTabServices* services = nullptr;
};
BOOST_DESCRIBE_STRUCT(PersonalCollectionInfoPanel, (), (timeTxt))

class PersonalQuestTabController final : public IQuestTabController {
 public:
  PersonalQuestTabController(PersonalQuestTabView& view, EventBuilder& events, const QuestTabServices& services,
                             Id collectionId)
      : personalQuestTabView(view), eventBuilder(events), services(services), collectionId(collectionId) {}
  ~PersonalQuestTabController() override { Hide(); }

  Task<> Show() override;
  void Hide() override;
  void OnTimerTick() override {}
  void UpdateItem(Id questId) override;

  const std::map<Id, Ref<PersonalQuestPoolable>>& Cards() const { return personalQuestLogCardPoolables; }

 private:
  Task<> SpawnPersonalQuestCard(PersonalQuestStatisticListener* listener);

  Ref<PersonalQuestTabView> personalQuestTabView;
  EventBuilder& eventBuilder;
  const QuestTabServices& services;
  Id collectionId;
  std::map<Id, Ref<PersonalQuestPoolable>> personalQuestLogCardPoolables;
};

// The daily login.

enum class DailyLoginPoolableState : std::int32_t { Locked = 0, Claimed = 1, ToBeClaimed = 2, Cooldown = 3 };

class DailyLoginPoolable : public Pooling::Poolable {
 public:
  Ref<UIIconStrokeGroup> addressableImageSmall;
  Ref<UIAddressableImage> addressableImageBig;
  Ref<Label> stageTxt;
  Ref<Label> amountTxt;
  Ref<UIButton> claimBtn;
  Ref<SceneObject> completedObject;
  Ref<SceneObject> lockedObject;
  Ref<SceneObject> timerContainer;
  Ref<Label> timerTxt;

  void SetState(DailyLoginPoolableState state);
  DailyLoginPoolableState State() const { return state; }
  Task<> Setup(std::string dayLabel, std::string imageKey, std::string amount, bool smallImage);
  void UpdateTime(std::string left) { timerTxt->SetText(std::move(left)); }

 private:
  DailyLoginPoolableState state = DailyLoginPoolableState::Locked;
};
BOOST_DESCRIBE_STRUCT(DailyLoginPoolable, (),
                      (addressableImageSmall, addressableImageBig, stageTxt, amountTxt, claimBtn, completedObject,
                       lockedObject, timerContainer, timerTxt))

class DailyLoginTabView : public Behaviour {
 public:
  Ref<SceneObject> container;
  Ref<SceneObject> lastDailyContainer;
};
BOOST_DESCRIBE_STRUCT(DailyLoginTabView, (), (container, lastDailyContainer))

// How long the track has left.
class DailyLoginInfoPanel : public Behaviour {
 public:
  Ref<Label> timeTxt;

  // A track not loaded shows no time.
  void Show(const std::optional<DailyLogin>& track, const QuestTabServices* services);
  void Hide() { Object().SetActive(false); }
  void UpdateTime();

 private:
  std::optional<DailyLogin> dailyLogin;
  const QuestTabServices* services = nullptr;
};
BOOST_DESCRIBE_STRUCT(DailyLoginInfoPanel, (), (timeTxt))

class DailyLoginTabController final : public IQuestTabController {
 public:
  DailyLoginTabController(DailyLoginTabView& view, EventBuilder& events, const QuestTabServices& services)
      : dailyLoginTabView(view), eventBuilder(events), services(services) {}
  ~DailyLoginTabController() override { Hide(); }

  Task<> Show() override;
  void Hide() override;
  void OnTimerTick() override;
  // The tab is filled anew each time it is shown.
  void UpdateItem(Id /*itemId*/) override {}

  const std::map<std::int32_t, Ref<DailyLoginPoolable>>& Cards() const { return spawnedPoolables; }

 private:
  Task<> ShowRewards(std::vector<RewardRowDefinition> rows);
  Task<> SpawnPoolable(std::int32_t index, std::string imageKey, std::int32_t min, std::int32_t max, bool last,
                       bool smallImage);

  Ref<DailyLoginTabView> dailyLoginTabView;
  EventBuilder& eventBuilder;
  const QuestTabServices& services;
  std::map<std::int32_t, Ref<DailyLoginPoolable>> spawnedPoolables;
  Ref<DailyLoginPoolable> itemOnCooldown;
};

// Achievements.

class AchievementPoolable final : public FollowingCard<AchievementStatisticListener> {
 public:
  Ref<ResourceWidget> adsRewardWidget;
  Ref<ResourceWidget> rewardWidget;
  Ref<Label> progressText;
  Ref<Label> description;
  Ref<Label> titleText;
  Ref<Label> stageText;
  Ref<Slider> questProgressSlider;
  Ref<UIButton> claimBtn;
  Ref<UIButton> claimAdsBtn;
  Ref<UIAddressableImage> achievementIcon;

  Task<> Refresh() override;
  void OnTimerTick();
  bool IsCompleted() const { return listener && listener->IsCompleted(); }

 protected:
  void OnDespawn() override;

 private:
  void SetAdsButtonReady();

  std::optional<DateTime> nextResetTime;
};
BOOST_DESCRIBE_STRUCT(AchievementPoolable, (),
                      (adsRewardWidget, rewardWidget, progressText, description, titleText, stageText,
                       questProgressSlider, claimBtn, claimAdsBtn, achievementIcon))

class AchievementTabView : public Behaviour {
 public:
  Ref<SceneObject> achievementsContainer;
  // Over the cards: while a pointer may tap one, they keep their order.
  Ref<PressWatch> pressWatch;
};
BOOST_DESCRIBE_STRUCT(AchievementTabView, (), (achievementsContainer, pressWatch))

class AchievementTabController final : public IQuestTabController {
 public:
  AchievementTabController(AchievementTabView& view, EventBuilder& events, const QuestTabServices& services)
      : achievementTabView(view), eventBuilder(events), services(services) {}
  ~AchievementTabController() override { Hide(); }

  Task<> Show() override;
  void Hide() override;
  void OnTimerTick() override;
  void UpdateItem(Id achievementId) override;

  // In the order they were added.
  const std::vector<std::pair<Id, Ref<AchievementPoolable>>>& Cards() const { return achievementLogCardPoolables; }

 private:
  Task<> SpawnAchievementCard(AchievementStatisticListener* listener);
  void SortAchievementCards();
  // Sorts once no pointer holds the list: a claimed card's neighbours would otherwise swap places under the pointer
  // that claimed it.
  void SortWhenReleased();

  Ref<AchievementTabView> achievementTabView;
  EventBuilder& eventBuilder;
  const QuestTabServices& services;
  std::vector<std::pair<Id, Ref<AchievementPoolable>>> achievementLogCardPoolables;
  bool sortWaiting = false;
};

}  // namespace Tavrin::Lumex
