/*
 * Builds the quest screen's tab row, switches its tabs and carries out the claims made on them.
 * When the screen opens, the state loads the collections, has the view controller make a tab
 * controller and a button for each tab, shows a first tab and then sets the markers. After that,
 * control arrives as events: a tab's button or a card's button fires one, and the state answers
 * through the view controller, which owns the tab controllers. The timer tick passes through the
 * view controller to the shown tab and the info panels. State and view controller read the same
 * services struct, which belongs to the state.
 */
#include "screens/quest/quest_state.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/rewards/reward_opening.h"
#include "screens/rewards/rewarded_video.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/onboarding_step_component.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* QuestInterstitialSource = "achievements";

}  // namespace

// Copies the common services and the three game ones into the narrower set the tabs take.
// HasScreen stays behind, since the state itself decides which screen a reward opens. A service
// that is null here is null there too, and the tabs test for that.
QuestTabServices QuestScreenServices::Tabs() const {
  return {.Pool = Common.Pool,
          .Definitions = Common.Definitions,
          .Texts = Common.Texts,
          .Clock = Common.Clock,
          .Ads = Common.Ads,
          .Achievements = Achievements,
          .PersonalQuests = PersonalQuests,
          .DailyLogin = DailyLogin};
}

// The tab row.

void QuestTabButton::ShowNotification(bool isVisible) {
  // Triggers are set on a change alone, so a marker that is already right does not play its
  // animation again. The opposite trigger is reset first, since one still pending would undo this
  // one.
  if (isVisible != isNotificationVisible && notificationAnimator) {
    notificationAnimator->ResetTrigger(isVisible ? "Hide" : "Show");
    notificationAnimator->SetTrigger(isVisible ? "Show" : "Hide");
  }
  // Kept up to date without an animator too, so IsNotificationVisible answers the same either way.
  isNotificationVisible = isVisible;
}

// Spawns a button under the container, puts it in its place and files it under the key. Without a
// pool, or when the spawn yields nothing, the row lacks that button and later calls for the key
// pass over it.
Task<> QuestButtonTabGroup::AddButton(Pooling::PoolManager* pool, std::string text, std::string key,
                                      std::function<void()> action, std::size_t siblingIndex) {
  if (!pool) {
    co_return;
  }
  auto* made =
      co_await pool->SpawnUnderParentAsync<QuestTabButton>(QuestTabButton::AssetKey, questButtonsContainer.Get());
  if (!made) {
    co_return;
  }
  // The new button is already among the children, so the last valid index is the count less one:
  // as the fourth child, a button asked to stand at 7 goes to 3.
  const std::size_t others = questButtonsContainer->Children().size() - 1;
  made->Object().SetSiblingIndex(std::min(siblingIndex, others));
  made->button->AddEventTrigger(std::move(action));
  made->button->SetLabel(std::move(text));
  buttons.insert_or_assign(std::move(key), Ref<QuestTabButton>(made));
}

// Goes over the whole row, so that choosing one tab also sets the others back to normal. A key
// without a button leaves none selected.
void QuestButtonTabGroup::SelectButton(const std::string& key) {
  for (const auto& [each, button] : buttons) {
    if (button && button->animator) {
      // A trigger left from a state the button was in already would undo this one.
      button->animator->ResetTrigger(each == key ? "Normal" : "Selected");
      button->animator->SetTrigger(each == key ? "Selected" : "Normal");
      // Taken now rather than at the animator's next update, so that the frame that shows the tab shows it chosen.
      button->animator->Evaluate(0);
    }
  }
}

void QuestButtonTabGroup::UpdateNotification(const std::string& key, bool showNotification) {
  if (const auto found = buttons.find(key); found != buttons.end() && found->second) {
    found->second->ShowNotification(showNotification);
  }
}

// Takes each handler off before its button goes back to the pool, because the handler points at
// this screen's objects and the button may next serve another row.
void QuestButtonTabGroup::Clear(Pooling::PoolManager* pool) {
  for (const auto& [key, button] : buttons) {
    if (auto* shown = button.Get(); shown && pool) {
      shown->button->RemoveEventTrigger();
      // OnSpawn resets the flag but not the animator. A button reused with its marker still up
      // would count as hidden, and ShowNotification(false) would then see no change and leave the
      // marker showing.
      if (shown->notificationAnimator) {
        shown->notificationAnimator->SetTrigger("Hide");
      }
      pool->Despawn(*shown);
    }
  }
  buttons.clear();
}

// Reads the order from the scene, because the map is sorted by key. The pairs sort by sibling
// index first: buttons a, b and c at 2, 0 and 1 give b, c, a.
std::vector<std::string> QuestButtonTabGroup::Order() const {
  std::vector<std::pair<std::size_t, std::string>> placed;
  for (const auto& [key, button] : buttons) {
    if (button) {
      placed.emplace_back(button->Object().SiblingIndex(), key);
    }
  }
  std::ranges::sort(placed);
  std::vector<std::string> keys;
  for (auto& [index, key] : placed) {
    keys.push_back(std::move(key));
  }
  return keys;
}

// The view controller.

QuestViewController::~QuestViewController() {
  // The tab controllers are destroyed before the lifetime ends, while what they were built over,
  // such as tabServices, is still there.
  tabBinding.clear();
  EndLifetime();
}

Task<> QuestViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // Filled before any tab is made or panel shown, since both are given this member.
  tabServices = services->Tabs();
  QuestView& view = *View();
  AttachOnboardingHook(view.Object(), OnGetViewKey());
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  view.closeScreenBtn->SetOnboardingKey(std::string(CloseButtonOnboardingKey));
  view.closeScreenBtn->AddEventTrigger([this] {
    // Holds a Ref instead of a bare this, since the callback may come after the screen is gone,
    // and then nothing is fired. The flag is ignored, so the screen closes whether or not an
    // advert was shown.
    const auto close = [self = Ref<QuestViewController>(this)](bool /*shown*/) {
      if (self) {
        self->Events().FireEvent(ScreenCloseEvent{});
      }
    };
    if (auto* ads = services->Common.Ads) {
      ads->ShowInterstitial(std::string(InterstitialPlacement), QuestInterstitialSource, close);
    } else {
      close(false);
    }
  });
  co_await services->Common.RefreshTopBar();
}

// The order matters: the shown tab gives back its cards, the buttons lose their handlers, and the
// tab controllers are destroyed last.
Task<> QuestViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (currentTabController) {
    currentTabController->Hide();
  }
  // Must be null before tabBinding is cleared, or a later timer tick would call into a destroyed
  // controller.
  currentTabController = nullptr;
  if (auto* view = dynamic_cast<QuestView*>(SpawnedView())) {
    DestinationTopBar::Unregister(services->Common, {view->currencyWidgetController.Get()},
                                  DestinationTopBar::Leaving::Keeps);
    view->questButtonTabGroup->Clear(services->Common.Pool);
  }
  tabBinding.clear();
  co_return;
}

void QuestViewController::OnTimerTick() {
  ViewController::OnTimerTick();
  auto* view = dynamic_cast<QuestView*>(SpawnedView());
  if (!view) {
    return;
  }
  // Just the shown tab has cards out, so it alone gets the tick. The panels below are ticked
  // whether visible or not, as their UpdateTime returns at once while they are inactive.
  if (currentTabController) {
    currentTabController->OnTimerTick();
  }
  view->personalCollectionInfoPanel->UpdateTime();
  view->dailyLoginInfoPanel->UpdateTime();
}

// Each button is inserted into the row as it stands so far, so the order of calls counts. In an
// empty row the achievements ask for 3 and stand alone, the daily login goes in before them at 0,
// and a collection with TabIndex 1 lands between the two. One with TabIndex 0 would stand ahead of
// the daily login.
Task<> QuestViewController::LoadTabs(const std::map<Id, PersonalQuestCollection>* collections) {
  QuestView& view = *View();
  co_await SetButton(QuestConstants::ACHIEVEMENT_TAB_KEY,
                     std::make_unique<AchievementTabController>(*view.achievementTabView, Events(), tabServices), 3);
  co_await SetButton(std::string(DailyLoginTabKey),
                     std::make_unique<DailyLoginTabController>(*view.dailyLoginTabView, Events(), tabServices), 0);
  if (!collections || !services->Common.Definitions) {
    co_return;
  }
  for (const auto& [id, collection] : *collections) {
    const auto* definition = services->Common.Definitions->Find(collection.Definition);
    // The name key identifies both the tab controller and its button, so where two collections
    // share one, the first keeps it and the second gets no tab.
    if (!definition || tabBinding.contains(definition->NameKey)) {
      continue;
    }
    // A negative index is raised to 0 before the cast: as a std::size_t, -1 would be a huge number
    // and put the button last instead of first.
    co_await SetButton(
        definition->NameKey,
        std::make_unique<PersonalQuestTabController>(*view.personalQuestTabView, Events(), tabServices, id),
        static_cast<std::size_t>(std::max(definition->TabIndex, 0)));
  }
}

Task<> QuestViewController::SetButton(std::string key, std::unique_ptr<IQuestTabController> tabController,
                                      std::size_t siblingIndex) {
  // Taken before the move below empties the pointer. The controller itself stays at the same
  // address when the map takes it over.
  IQuestTabController* bound = tabController.get();
  tabBinding.insert_or_assign(key, std::move(tabController));
  std::string label = services->Common.Text(key);
  // A tap on the tab already shown does nothing. Any other tap fires an event instead of calling
  // ShowTab, because the state has to change the info panel along with the tab.
  auto action = [this, key, bound] {
    if (currentTabController != bound) {
      Events().FireEvent(QuestChangeTabEvent{.TabKey = key});
    }
  };
  co_await View()->questButtonTabGroup->AddButton(services->Common.Pool, std::move(label), key, std::move(action),
                                                  siblingIndex);
}

IQuestTabController* QuestViewController::Tab(const std::string& key) const {
  const auto found = tabBinding.find(key);
  return found == tabBinding.end() ? nullptr : found->second.get();
}

// Hide has to come before Show, because the collections' tabs share one PersonalQuestTabView: the
// other way round, the old tab's Hide would switch off the view the new tab had just filled. An
// unknown key leaves the present tab in place.
Task<> QuestViewController::ShowTab(std::string tabKey) {
  IQuestTabController* next = Tab(tabKey);
  if (!next) {
    co_return;
  }
  if (currentTabController) {
    currentTabController->Hide();
  }
  // Set before the wait, so that while the cards load the timer tick already reaches the new tab
  // and a second tap on its button is ignored.
  currentTabController = next;
  QuestView& view = *View();
  view.titleTxt->SetText(services->Common.Text(tabKey));
  view.questButtonTabGroup->SelectButton(tabKey);
  co_await next->Show();
}

Task<> QuestViewController::ClaimReward(CurrencyTransactionDefinition reward, glm::vec2 position) {
  // Detached, so that the top bar's refresh does not wait for the flight to end.
  Detach(FlyOutReward(services->Common, {reward}, position));
  co_await services->Common.RefreshTopBar();
}

void QuestViewController::UpdateTabItem(const std::string& tabKey, Id itemId) {
  if (IQuestTabController* tab = Tab(tabKey)) {
    tab->UpdateItem(itemId);
  }
}

void QuestViewController::UpdateNotification(const std::string& tabKey, bool isNotificationActive) {
  View()->questButtonTabGroup->UpdateNotification(tabKey, isNotificationActive);
}

void QuestViewController::ShowDailyLoginInfoPanel() {
  // Takes the track's place when there is no service: the panel still opens, but its UpdateTime
  // finds no track and writes no time.
  static const std::optional<DailyLogin> none;
  View()->dailyLoginInfoPanel->Show(services->DailyLogin ? services->DailyLogin->DailyLogin() : none, &tabServices);
}

// The panel keeps the address of tabServices and reads through it at later ticks, so it has to be
// given this member and not a temporary.
void QuestViewController::ShowPersonalCollectionInfoPanel(const PersonalQuestCollection& collection) {
  View()->personalCollectionInfoPanel->Show(collection, &tabServices);
}

// The state.

namespace QuestGroup {

// The base is built before the services member, so the view controller receives the address of a
// struct that does not exist yet. This works because its constructor just stores the pointer; it
// must not read through it there.
QuestState::QuestState(ViewVortexManager& manager, QuestScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<QuestViewController>(&services)), services(std::move(screenServices)) {}

QuestState::~QuestState() {
  EndLifetime();
}

// A deep link's text becomes the same event that game code opens the screen with, so both ways in
// meet in OnTransitionIn. An empty text names no section and is left to the base.
std::any QuestState::ParseDeeplinkData(std::string text) {
  if (text.empty()) {
    return Displayable::ParseDeeplinkData(std::move(text));
  }
  return OpenQuestScreenEvent{.SectionKey = std::move(text)};
}

void QuestState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &QuestState::OnClaimAchievement, &QuestState::OnClaimPersonalQuest,
                      &QuestState::OnClaimDailyLogin, &QuestState::OnQuestTabChangeHandler, &QuestState::OnScreenClose,
                      &QuestState::OnOpenShopWindow);
}

// The result points into the service's own data, which a load may replace, so the methods here ask
// for it anew instead of keeping it in a member.
const std::map<Id, PersonalQuestCollection>* QuestState::Collections() const {
  // None before the first load, or after a failed one: the screen then has no collection tabs.
  const auto* quests = services.PersonalQuests;
  return quests && quests->GetCollections() ? &*quests->GetCollections() : nullptr;
}

Task<> QuestState::OnTransitionIn(TransitionInfoPtr info) {
  // OnTransitionOut sets WorldAndUI again, so the two calls have to stay a pair.
  services.Common.SetRenderState(RenderState::OnlyUI);
  std::string section;
  if (const auto* opened = info ? info->Opened<OpenQuestScreenEvent>(ScreenNames::Quests) : nullptr) {
    section = opened->SectionKey;
  }
  QuestViewController& controller = ViewController();
  // Both panels are hidden before the first wait, so neither shows an earlier tab's time while the
  // collections load.
  controller.HidePersonalCollectionInfoPanel();
  controller.HideDailyLoginInfoPanel();
  if (services.PersonalQuests) {
    // A load that fails leaves the copy as it was, and the tabs show what it holds.
    static_cast<void>(co_await services.PersonalQuests->Load());
  }
  co_await controller.LoadTabs(Collections());
  co_await ShowFirstSection(std::move(section));
  // Has to follow LoadTabs, since a marker for a key that has no button is dropped.
  OnQuestAvailabilityValueChanged();
  // Cards made for the first time start now rather than next frame, so that the frame the screen opens on shows the
  // texts that fill in as they start, such as their buttons' labels.
  Navigation().Loop().StartPending();
}

Task<> QuestState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (auto* view = dynamic_cast<QuestView*>(ViewController().SpawnedView())) {
    view->personalCollectionInfoPanel->Hide();
  }
  // What opens in this screen's place, such as a claim's reward, stands over the drawn map, not over an empty world.
  services.Common.SetRenderState(RenderState::WorldAndUI);
  co_return;
}

// Picks the tab to open on: the daily login if its key was given, else the first collection whose
// definition has TabIndex 0, else the achievements. Collections with TabIndex 2 and 0 open on the
// latter; with 1 and 2, the achievements open.
Task<> QuestState::ShowFirstSection(std::string sectionKey) {
  QuestViewController& controller = ViewController();
  if (sectionKey == DailyLoginTabKey) {
    controller.ShowDailyLoginInfoPanel();
    co_await controller.ShowTab(std::string(DailyLoginTabKey));
    co_return;
  }
  if (const auto* collections = Collections(); collections && services.Common.Definitions) {
    for (const auto& [id, collection] : *collections) {
      const auto* definition = services.Common.Definitions->Find(collection.Definition);
      if (definition && definition->TabIndex == 0) {
        // The panel is filled before the wait, while the reference into the map holds. After it
        // the method returns without going on through the map, so no copy is needed here.
        controller.ShowPersonalCollectionInfoPanel(collection);
        co_await controller.ShowTab(definition->NameKey);
        co_return;
      }
    }
  }
  co_await controller.ShowTab(QuestConstants::ACHIEVEMENT_TAB_KEY);
}

// Hides both panels, then shows the one that belongs to the new tab. The achievements have none,
// so for them both stay hidden.
Task<> QuestState::OnQuestTabChangeHandler(QuestChangeTabEvent event) {
  QuestViewController& controller = ViewController();
  controller.HidePersonalCollectionInfoPanel();
  controller.HideDailyLoginInfoPanel();
  if (event.TabKey == QuestConstants::ACHIEVEMENT_TAB_KEY) {
    co_await controller.ShowTab(event.TabKey);
    co_return;
  }
  if (event.TabKey == DailyLoginTabKey) {
    controller.ShowDailyLoginInfoPanel();
    co_await controller.ShowTab(event.TabKey);
    co_return;
  }
  const auto* collections = Collections();
  if (!collections || !services.Common.Definitions) {
    co_return;
  }
  // Copied: a load while a tab fills may replace the collections.
  const std::map<Id, PersonalQuestCollection> shown = *collections;
  for (const auto& [id, collection] : shown) {
    const auto* definition = services.Common.Definitions->Find(collection.Definition);
    if (definition && definition->NameKey == event.TabKey) {
      controller.ShowPersonalCollectionInfoPanel(collection);
      co_await controller.ShowTab(event.TabKey);
    }
  }
}

// Works out the markers afresh from the services instead of adjusting one, so it can follow any
// claim. It passes false as well as true, which is how a marker goes out again.
void QuestState::OnQuestAvailabilityValueChanged() {
  QuestViewController& controller = ViewController();
  if (services.Achievements) {
    const auto& listeners = services.Achievements->AchievementStatisticListeners();
    controller.UpdateNotification(
        QuestConstants::ACHIEVEMENT_TAB_KEY,
        std::ranges::any_of(listeners, [](const auto& each) { return each.second->IsCompleted(); }));
  }
  // A track not loaded has nothing to claim.
  const DailyLoginApi* login = services.DailyLogin;
  // The day is due when the stage the clock has reached equals the next one to claim, the same
  // test that makes a day's card claimable. With 3 next and the clock still giving 2, the marker
  // stays off.
  const bool loginDue = login && login->DailyLogin() && services.Common.Definitions && services.Common.Clock &&
                        DailyLoginRules::GetCurrentStage(*login->DailyLogin(), services.Common.Clock->UtcNow()) ==
                            DailyLoginRules::GetNextStage(*login->DailyLogin(), *services.Common.Definitions);
  controller.UpdateNotification(std::string(DailyLoginTabKey), loginDue);
  const auto* collections = Collections();
  if (!collections || !services.Common.Definitions) {
    return;
  }
  for (const auto& [id, collection] : *collections) {
    const auto* definition = services.Common.Definitions->Find(collection.Definition);
    if (!definition) {
      continue;
    }
    // A quest counts while it is completed and not yet claimed: a collection with one quest
    // claimed and another half done gets no marker.
    const auto listeners = services.PersonalQuests->GetQuestsByCollectionId(id);
    controller.UpdateNotification(definition->NameKey, std::ranges::any_of(listeners, [](const auto& each) {
                                    return each.second->IsCompleted() && !each.second->Followed().IsClaimed;
                                  }));
  }
}

Task<> QuestState::OnClaimAchievement(ClaimAchievementEvent event) {
  if (event.IsAdsClaim && services.Common.Ads) {
    // This handler returns at once; the claim itself runs later, from the callback, on the state
    // passed in.
    AfterRewardedVideo(services.Common.Ads, QuestConstants::ACHIEVEMENT_AD_PLACEMENT, *this,
                       [event](QuestState& self) { return self.ClaimAchievement(event); });
    co_return;
  }
  co_await ClaimAchievement(event);
}

Task<> QuestState::ClaimAchievement(ClaimAchievementEvent event) {
  if (!services.Achievements) {
    co_return;
  }
  AchievementApi* achievements = services.Achievements;
  const Id id = event.AchievementId;
  co_await Claim([achievements, id] { return achievements->CollectAchievement(id); },
                 QuestConstants::ACHIEVEMENT_TAB_KEY, id, event.ButtonPosition);
}

Task<> QuestState::OnClaimPersonalQuest(ClaimPersonalQuestEvent event) {
  if (!services.PersonalQuests) {
    co_return;
  }
  PersonalQuestApi* quests = services.PersonalQuests;
  const Id id = event.QuestId;
  // Read before the claim, which may replace the collections.
  const auto* definition = quests->GetCollectionDefinitionByQuestId(id);
  // Without a definition the key is empty, so Claim redraws no card but still refreshes the
  // markers.
  co_await Claim([quests, id] { return quests->CollectPersonalQuest(id); },
                 definition ? definition->NameKey : std::string(), id, event.ButtonPosition);
}

namespace {

// The two overloads let Claim treat a certain reward and an optional one alike, with null for
// nothing granted. They stand above Claim because the template finds them by ordinary lookup from
// the place where it is defined.
const CurrencyTransactionDefinition* Granted(const CurrencyTransactionDefinition& reward) {
  return &reward;
}

const CurrencyTransactionDefinition* Granted(const std::optional<CurrencyTransactionDefinition>& reward) {
  return reward ? &*reward : nullptr;
}

}  // namespace

// The template can be defined in this source file because its callers are here too. The request is
// taken by value, so the coroutine keeps it alive through the waits.
template <typename Request>
Task<> QuestState::Claim(Request request, std::string tabKey, Id itemId, glm::vec2 position) {
  if (services.Common.Dialogs) {
    co_await waiting.ShowWaitingDialog(services.Common.Dialogs);
  }
  const auto claimed = co_await request();
  // Comes before the error check, so that a refused claim takes the dialog down too.
  if (services.Common.Dialogs) {
    waiting.HideWaitingDialogIfNeeded(*services.Common.Dialogs);
  }
  if (claimed.HasError()) {
    logger.Error("{Error}", claimed.Error);
    co_return;
  }
  // The pointer leads into claimed, which stays alive in this coroutine, and ClaimReward takes its
  // own copy.
  if (const CurrencyTransactionDefinition* reward = Granted(claimed.Reward)) {
    co_await ViewController().ClaimReward(*reward, position);
  }
  if (!tabKey.empty()) {
    ViewController().UpdateTabItem(tabKey, itemId);
  }
  OnQuestAvailabilityValueChanged();
}

// Does not go through Claim: no waiting dialog is shown, and the reward gets a screen of its own
// instead of flying to a counter.
Task<> QuestState::OnClaimDailyLogin(ClaimDailyLoginEvent event) {
  if (!services.DailyLogin) {
    co_return;
  }
  const auto claimed = co_await services.DailyLogin->ClaimStage(event.StageIndex);
  if (claimed.HasError()) {
    logger.Error("{Caller}: {Error}", "OnClaimDailyLogin", claimed.Error);
    co_return;
  }
  // Marked before the reward screen takes this one's place.
  OnQuestAvailabilityValueChanged();
  if (!claimed.Reward) {
    co_return;
  }
  // No opening may come back for the reward; the claim then stands and the quest screen stays
  // where it is.
  if (std::optional<ScreenOpening> shown = RewardOpening(*claimed.Reward, services.HasScreen)) {
    ShowDisplayable(std::move(*shown));
  }
}

void QuestState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

}  // namespace QuestGroup

}  // namespace Tavrin::Lumex
