/*
 * Drives the live event's screen with a state that handles events and talks to the API, and a view
 * controller that fills the view with what the state hands it. Entering loads the track and then
 * scrolls to the progress; later presses arrive as events, and a claim changes the widgets only
 * after the API has accepted it. The controller holds just the address of the state's services and
 * is built before them, so its constructor may store that pointer but not read through it.
 */
#include "screens/live_ops/live_ops_state.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "model/live_ops/live_ops.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/gacha_cards.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "screens/rewards/reward_opening.h"
#include "screens/rewards/rewarded_video.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/shop/shop_item_widget.h"

namespace Tavrin::Lumex {

// The services.

LiveOpsTrackServices LiveOpsScreenServices::Track() const {
  // VideoReady copies the ads pointer and asks it anew on each call, so the answer follows the ads
  // as they load or run out. Without an ads manager it answers no.
  return {.Definitions = Common.Definitions,
          .Texts = Common.Texts,
          .Clock = Common.Clock,
          .Pool = Common.Pool,
          .CanShowRewardContents = true,
          .VideoReady = [ads = Common.Ads] { return ads && ads->IsRewardedReady(LiveOpsScreen::VideoPlacement); }};
}

// The view controller.

LiveOpsViewController::~LiveOpsViewController() {
  // The class is final, so its members and overrides are still in place during this call.
  EndLifetime();
}

Task<> LiveOpsViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  LiveOpsView& view = *View();
  view.scrollRect->SetInteractable(true);
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  // The button only fires the event; the state listens for it and goes back to the previous
  // checkpoint.
  view.closeButton->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  view.tutorialScreen->TryShow(services->Marks);
  co_return;
}

Task<> LiveOpsViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  DestinationTopBar::UnregisterCurrencies<LiveOpsView>(services->Common, SpawnedView(),
                                                       DestinationTopBar::Leaving::Empties);
  co_return;
}

void LiveOpsViewController::OnBackButton() {
  auto* view = dynamic_cast<LiveOpsView*>(SpawnedView());
  if (!view) {
    return;
  }
  // While the overlay shows, the press is spent on it even if TryHide declines, so pressing back
  // during its lock does not close the screen behind it.
  if (view->tutorialScreen->IsVisible()) {
    view->tutorialScreen->TryHide();
    return;
  }
  PressCloseButton(view->closeButton.Get());
}

Task<> LiveOpsViewController::LoadLiveOpsPass(const LiveOpsEventStatisticListener* listener, EventStateData state) {
  LiveOpsView& view = *View();
  if (!listener) {
    co_return;
  }
  const std::string& name = listener->LiveOpsEventDefinition().EventNameKey;
  // The image key is copied because it is used after the awaits below, whereas the name is a
  // reference read only before the first of them.
  const std::string screenImage = listener->LiveOpsEventDefinition().ScreenImage.Asset2DKey;
  // The name key completes the prefix: "Fair" would look up "UI/States/LiveOpsScreen/Header/Fair".
  view.headerText->SetText(services->Common.Text(std::string(LiveOpsScreen::HeaderPrefix) + name));
  view.taskText->SetText(services->Common.Text(std::string(LiveOpsScreen::TaskInfoPrefix) + name));
  // The quest log opens on the fair's quests.
  view.taskButton->AddEventTrigger([this] {
    Events().FireEvent(OpenQuestScreenEvent{.SectionKey = std::string(LiveOpsEventQuest::DestinationType)});
  });
  view.taskButton->SetLabel(services->Common.Text(std::string(LiveOpsScreen::TaskButtonPrefix) + name));
  // The quests are listed in the quest log; without it the line leads nowhere.
  view.taskButton->Object().SetActive(!services->HasScreen || services->HasScreen(ScreenNames::QuestLog));
  co_await view.rewardController->SetupRewardWidgets(listener, &Events(), services->Track());
  co_await view.leftController->Setup(listener, state, &Events(), services->Track());
  co_await view.backgroundImage->SetImage(screenImage + "_Blur");
}

void LiveOpsViewController::UpdateProgressBar(const LiveOpsEventStatisticListener& listener) {
  View()->rewardController->UpdateProgressBar(listener);
}

Task<> LiveOpsViewController::UpdateWidgetsAtStage(LiveOpsEventStageModel stageModel, LiveOpsEventStageDefinition stage,
                                                   const LiveOpsEventStatisticListener* listener) {
  co_await View()->rewardController->UpdateWidgetsAtStage(stageModel, std::move(stage), listener);
}

Task<> LiveOpsViewController::AnimateCurrency(glm::vec2 from, Reward reward) {
  co_await FlyOutReward(services->Common, AllCurrencyTransactionDefinitions(reward), from, FlyOut::AllAtOnce);
}

void LiveOpsViewController::SelectAndFocusOnItem() {
  LiveOpsView& view = *View();
  // The track has just been filled, so the layout is brought up to date before the scroll position
  // is worked out from it.
  view.scrollRect->ForceLayout();
  if (SceneObject* handle = view.rewardController->GetPosition()) {
    ScrollViewFocusFunctions::FocusOnItem(*view.scrollRect, *handle);
  }
}

// The state calls this on its timer ticks. The view is looked up again each time, and without one
// only the base tick runs.
void LiveOpsViewController::OnUpdate(EventStateData state) {
  ViewController::OnTimerTick();
  if (auto* view = dynamic_cast<LiveOpsView*>(SpawnedView())) {
    view->leftController->UpdateTimer(state);
  }
}

// The state.

LiveOpsState::LiveOpsState(ViewVortexManager& manager, LiveOpsScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<LiveOpsViewController>(&services)), services(std::move(screenServices)) {}

LiveOpsState::~LiveOpsState() {
  EndLifetime();
}

void LiveOpsState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &LiveOpsState::OnCloseEvent, &LiveOpsState::OnClaimEvent, &LiveOpsState::OnVideoClaimEvent,
                      &LiveOpsState::OnShopScreenOpenEvent, &LiveOpsState::OnShowGachaContentDialogEvent,
                      &LiveOpsState::OnQuestLogOpenHandler);
}

Task<> LiveOpsState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  services.Common.SetRenderState(RenderState::OnlyUI);
  LiveOpsEventApi* api = services.LiveOps;
  if (!api) {
    logger.Error("The live event's screen lacks the client's live events");
    co_return;
  }
  api->MarkStatusVisited();
  LiveOpsViewController& controller = ViewController();
  co_await services.Common.RefreshTopBar();
  // Read after the top bar's await, so the countdown starts from the event's state at this point
  // and not from the one on entry.
  const EventWidgetData data = api->GetWidgetData();
  co_await controller.LoadLiveOpsPass(api->StatisticListener(), data.EventStateData);
  controller.SelectAndFocusOnItem();
}

void LiveOpsState::OnTimerTick() {
  Displayable::OnTimerTick();
  // Ticks can come before the view is spawned; they pass without touching the controller.
  if (services.LiveOps && Controller().SpawnedView()) {
    ViewController().OnUpdate(services.LiveOps->GetWidgetData().EventStateData);
  }
}

// The event is taken by value because the coroutine still reads its index and position after its
// awaits. The API is asked first, and everything after that only shows the outcome.
Task<> LiveOpsState::OnClaimEvent(LiveOpsClaimEvent event) {
  LiveOpsEventApi* api = services.LiveOps;
  if (!api) {
    co_return;
  }
  const ClaimLiveOpsEventStageResult result = co_await api->ClaimStage(event.StageIndex, event.IsVideo);
  // A stage not reached or claimed before is refused without a word: the track already shows why.
  if (result.HasError()) {
    co_return;
  }
  // Fetched only once the claim has returned, so no listener pointer from before that await is in
  // use.
  const LiveOpsEventStatisticListener* listener = api->StatisticListener();
  if (!listener) {
    co_return;
  }
  const auto& stages = listener->LiveOpsEventDefinition().Stages;
  // With 5 stages, indices 0 to 4 pass, while -1 and 5 end the handler. By then the claim itself
  // has already been made.
  if (event.StageIndex < 0 || static_cast<std::size_t>(event.StageIndex) >= stages.size()) {
    co_return;
  }
  // A copy, so that the stage can be passed on without depending on the definition's list during
  // the awaits.
  const LiveOpsEventStageDefinition stage = stages[static_cast<std::size_t>(event.StageIndex)];
  const RewardTableDefinition* table =
      services.Common.Definitions
          ? BattlePassTrack::RewardTableOf(stage.LiveOpsEventStageRewardDefinition, *services.Common.Definitions)
          : nullptr;
  // The API has already taken the reward into the client's copies.
  const Reward reward = result.Reward.value_or(Reward{});
  // A reward revealed in the gacha takes over the rest of the handler: the opening is shown if one
  // can be built, and the widget update, top bar refresh and flight below do not run.
  if (RevealedInGacha(reward, table)) {
    if (std::optional<ScreenOpening> shown = RewardOpening(reward, services.HasScreen, table)) {
      ShowDisplayable(std::move(*shown));
    }
    co_return;
  }
  LiveOpsViewController& controller = ViewController();
  // The widgets take their claimed look before the currencies take off, so the stage's button no
  // longer offers the claim during the flight.
  controller.UpdateProgressBar(*listener);
  co_await controller.UpdateWidgetsAtStage(listener->GetStage(event.StageIndex), stage, listener);
  co_await services.Common.RefreshTopBar();
  co_await controller.AnimateCurrency(event.Position, reward);
}

void LiveOpsState::OnVideoClaimEvent(const LiveOpsVideoClaimEvent& event) {
  // The video path ends in the same handler as the plain one, so both share its checks, its widget
  // update and its flight.
  ClaimAfterVideo(services.Common.Ads, LiveOpsScreen::VideoPlacement, *this, &LiveOpsState::OnClaimEvent, event);
}

void LiveOpsState::OnShopScreenOpenEvent(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void LiveOpsState::OnQuestLogOpenHandler(const OpenQuestScreenEvent& event) {
  ShowIfRegistered({ScreenNames::QuestLog, event});
}

void LiveOpsState::OnShowGachaContentDialogEvent(const ShowGachaContentDialogEvent& event) {
  // This handler is not a coroutine, so the dialog's task is detached and runs on without being
  // awaited.
  Detach(ShowRewardTableContent(services.Common, event.RewardTableDefinition, event.IsTrain));
}

}  // namespace Tavrin::Lumex
