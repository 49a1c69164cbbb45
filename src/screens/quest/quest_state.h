// The quest screen: a row of tabs, one per personal quest collection the player has, the daily login track's and the
// achievements', each marked while something on it waits to be claimed; the shown tab's title and, for a collection or
// the track, the time it has left; the top bar and the close button. It runs the three claims: an achievement's stage
// (after a video for those that pay so), a personal quest and a day of the track.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/animation/animator.h"
#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/quest/quest_tabs.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

struct QuestChangeTabEvent {
  std::string TabKey;
};

// What the quest screen works with; unset members are taken from the common locator.
struct QuestScreenServices {
  DestinationServices Common;
  AchievementApi* Achievements = nullptr;
  PersonalQuestApi* PersonalQuests = nullptr;
  DailyLoginApi* DailyLogin = nullptr;
  // Whether the game has the screen of that name; the registration sets it where it is unset.
  std::function<bool(const std::string&)> HasScreen;

  QuestTabServices Tabs() const;
};
BOOST_DESCRIBE_STRUCT(QuestScreenServices, (), (Common, Achievements, PersonalQuests, DailyLogin))

// One tab's button, with its marker.
class QuestTabButton : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "QuestTabButton";

  Ref<UIButton> button;
  // "Normal" and "Selected".
  Ref<Animator> animator;
  // "Show" and "Hide".
  Ref<Animator> notificationAnimator;

  void ShowNotification(bool isVisible);
  bool IsNotificationVisible() const { return isNotificationVisible; }

 protected:
  void OnSpawn() override {
    isNotificationVisible = false;
    Poolable::OnSpawn();
  }

 private:
  bool isNotificationVisible = false;
};
BOOST_DESCRIBE_STRUCT(QuestTabButton, (), (button, animator, notificationAnimator))

class QuestButtonTabGroup : public Behaviour {
 public:
  Ref<SceneObject> questButtonsContainer;

  // A position past the row's end puts the button last.
  Task<> AddButton(Pooling::PoolManager* pool, std::string text, std::string key, std::function<void()> action,
                   std::size_t siblingIndex);
  void SelectButton(const std::string& key);
  // A key without a button is ignored.
  void UpdateNotification(const std::string& key, bool showNotification);
  void Clear(Pooling::PoolManager* pool);
  const std::map<std::string, Ref<QuestTabButton>>& Buttons() const { return buttons; }
  // The tab keys in the order the row shows them.
  std::vector<std::string> Order() const;

 private:
  std::map<std::string, Ref<QuestTabButton>> buttons;
};
BOOST_DESCRIBE_STRUCT(QuestButtonTabGroup, (), (questButtonsContainer))

class QuestView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<QuestButtonTabGroup> questButtonTabGroup;
  Ref<AchievementTabView> achievementTabView;
  Ref<PersonalQuestTabView> personalQuestTabView;
  Ref<DailyLoginTabView> dailyLoginTabView;
  Ref<Label> titleTxt;
  Ref<PersonalCollectionInfoPanel> personalCollectionInfoPanel;
  Ref<DailyLoginInfoPanel> dailyLoginInfoPanel;
};
BOOST_DESCRIBE_STRUCT(QuestView, (),
                      (closeScreenBtn, currencyWidgetController, questButtonTabGroup, achievementTabView,
                       personalQuestTabView, dailyLoginTabView, titleTxt, personalCollectionInfoPanel,
                       dailyLoginInfoPanel))

class QuestViewController : public ClosedByBackKey<QuestView, &QuestView::closeScreenBtn> {
 public:
  explicit QuestViewController(const QuestScreenServices* services) : services(services) {}
  ~QuestViewController() override;

  // The tabs of the collections given, the daily login's and the achievements'.
  Task<> LoadTabs(const std::map<Id, PersonalQuestCollection>* collections);
  Task<> ShowTab(std::string tabKey);
  // Flies the amount from the point to its counter and redraws the top bar.
  Task<> ClaimReward(CurrencyTransactionDefinition reward, glm::vec2 position);
  void UpdateTabItem(const std::string& tabKey, Id itemId);
  void UpdateNotification(const std::string& tabKey, bool isNotificationActive);
  void ShowDailyLoginInfoPanel();
  void HideDailyLoginInfoPanel() { View()->dailyLoginInfoPanel->Hide(); }
  void ShowPersonalCollectionInfoPanel(const PersonalQuestCollection& collection);
  void HidePersonalCollectionInfoPanel() { View()->personalCollectionInfoPanel->Hide(); }

  IQuestTabController* CurrentTab() const { return currentTabController; }
  IQuestTabController* Tab(const std::string& key) const;
  const QuestTabServices& TabServices() const { return tabServices; }

 protected:
  std::string OnGetViewKey() const override { return QuestConstants::QUEST_VIEW; }
  void OnTimerTick() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> SetButton(std::string key, std::unique_ptr<IQuestTabController> tabController, std::size_t siblingIndex);

  const QuestScreenServices* services;
  QuestTabServices tabServices;
  std::map<std::string, std::unique_ptr<IQuestTabController>> tabBinding;
  IQuestTabController* currentTabController = nullptr;
};

// Apart from the episode's quest states, which share the name.
namespace QuestGroup {

class QuestState final : public DisplayableOf<QuestViewController> {
 public:
  QuestState(ViewVortexManager& manager, QuestScreenServices services);
  ~QuestState() override;

  std::any ParseDeeplinkData(std::string text) override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> ShowFirstSection(std::string sectionKey);
  void OnQuestAvailabilityValueChanged();
  Task<> OnQuestTabChangeHandler(QuestChangeTabEvent event);
  Task<> OnClaimAchievement(ClaimAchievementEvent event);
  Task<> ClaimAchievement(ClaimAchievementEvent event);
  Task<> OnClaimPersonalQuest(ClaimPersonalQuestEvent event);
  // Claims behind the waiting dialog: a refusal is logged, a reward flies from the button to its counter, and the
  // item's card on its tab and the tabs' markers are redrawn.
  template <typename Request>
  Task<> Claim(Request request, std::string tabKey, Id itemId, glm::vec2 position);
  Task<> OnClaimDailyLogin(ClaimDailyLoginEvent event);
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  const std::map<Id, PersonalQuestCollection>* Collections() const;

  QuestScreenServices services;
  WaitingDialogHelper waiting;
  Logger logger = LogManager::GetLogger("QuestState");
};

}  // namespace QuestGroup

}  // namespace Tavrin::Lumex
