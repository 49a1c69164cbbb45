/*
 * Runs the battle pass screen from opening to leaving. The state answers events: it calls the
 * battle pass API, reads the model again afterwards and hands a copy to the view controller, which
 * redraws the track, the left panel and the timer. Widgets and dialogs mostly report back by
 * firing events rather than calling the state directly. The onboarding index and the record of
 * whether the season was already visited decide which introduction or dialog comes next. Work that
 * outlives a handler is detached, so callbacks hold a reference to the state and test it before
 * use.
 */
#include "screens/battle_pass/battle_pass_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/gacha_cards.h"
#include "screens/rewards/reward_opening.h"
#include "screens/rewards/rewarded_video.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "widgets/top_bar/particle_manager_helper.h"

namespace Tavrin::Lumex {

namespace {

// Text keys. The text made from the second is passed as a value into the first when a stage is
// bought.
constexpr const char* ConfirmPurchaseText = "UI/States/Shop/ConfirmPurchase";
constexpr const char* StageNameText = "UI/BattlePass/StageName";

}  // namespace

// The services.

BattlePassTrackServices BattlePassScreenServices::Track() const {
  // The video check captures the ads pointer itself rather than this object, so a copy of the
  // track services does not depend on where these services live.
  return {.Definitions = Common.Definitions,
          .Texts = Common.Texts,
          .Clock = Common.Clock,
          .Pool = Common.Pool,
          .BattlePass = BattlePass,
          .Store = Store,
          .CanShowRewardContents = true,
          .VideoReady = [ads = Common.Ads] { return ads && ads->IsRewardedReady(BattlePassScreen::VideoPlacement); }};
}

BattlePassDialogServices BattlePassScreenServices::Dialogs() const {
  return {.Track = Track(),
          .Items = {
              .Definitions = Common.Definitions, .Texts = Common.Texts, .Clock = Common.Clock, .Purchases = Purchases}};
}

// The player's balance of the season's own points currency. A missing pass, definition or stock
// reads as 0, so callers need no check of their own.
std::int32_t BattlePassScreenServices::Points() const {
  if (!BattlePass || !BattlePass->BpModel() || !BattlePass->BpModel()->Definition || !Common.Stock) {
    return 0;
  }
  return Common.Stock->Balances().Get(BattlePass->BpModel()->Definition->PointsCurrencyDefinition.DefinitionId).Amount;
}

// The view's introduction of the track.

Task<> BattlePassView::Wait(std::int32_t milliseconds, CancellationToken token) {
  // Counts in seconds while the argument is in milliseconds: 500 ends on the first frame at which
  // the sum reaches 0.5. Zero or less returns without waiting a frame. This uses the scaled frame
  // time, unlike the scroll below, so a changed time scale stretches or shortens the pauses only.
  double waited = 0;
  while (waited * 1000 < milliseconds) {
    co_await Loop().NextFrame();
    token.ThrowIfCancelled();
    waited += Loop().Time().DeltaTime;
  }
}

// Glides the track until the item is centred. The speed is the share of the way covered per
// second, so 0.5 takes about two seconds whatever the distance. A null item ends at once, and
// cancelling throws out of the loop after the next frame.
Task<> BattlePassView::ScrollTo(SceneObject* item, float speed, CancellationToken token) {
  if (!item) {
    co_return;
  }
  ScrollView& scroll = *scrollRect;
  // Any leftover momentum is stopped before the start position is read, otherwise it would work
  // against the positions set below.
  scroll.StopMovement();
  const glm::vec2 start = scroll.NormalizedPosition();
  const glm::vec2 target = ScrollViewFocusFunctions::PositionCentring(scroll, *item);
  float progress = 0;
  while (progress < 1) {
    co_await Loop().NextFrame();
    token.ThrowIfCancelled();
    progress = std::min(1.0f, progress + speed * Loop().Time().UnscaledDeltaTime);
    // Eases out, fast at first and slow at the end: at progress 0.5 the view has covered 1 - 0.5 *
    // 0.5 = 0.75 of the way.
    const float eased = 1 - (1 - progress) * (1 - progress);
    // The last step sets the target itself, so rounding in the interpolation leaves no offset.
    scroll.SetNormalizedPosition(progress >= 1 ? target : start + (target - start) * eased);
  }
}

// Jumps to the start of the track, pauses, glides to its last position, pauses again and glides
// back. The model is taken by value because the coroutine outlasts the caller's reference.
Task<> BattlePassView::AnimateSequence(BattlePassModel model, CancellationToken token) {
  SceneObject* first = rewardController->GetPosition(model, 0);
  if (first) {
    ScrollViewFocusFunctions::FocusOnItem(*scrollRect, *first);
  }
  co_await Wait(firstPhaseDelayInMiliseconds, token);
  co_await ScrollTo(rewardController->GetLastPosition(model), firstPhaseSpeed, token);
  co_await Wait(secondPhaseDelayInMiliseconds, token);
  co_await ScrollTo(first, secondPhaseSpeed, token);
}

Task<> BattlePassView::AnimateRewardsIntroduction(BattlePassModel model, CancellationToken token) {
  if (token.IsCancelled()) {
    co_return;
  }
  introductionPlaying = true;
  scrollRect->SetInteractable(false);
  // Restores scrolling and the flag however the sequence ends, by finishing, by cancellation or by
  // another exception. Without it a cancelled introduction would leave the track locked.
  const ScopeGuard restore([this] {
    introductionPlaying = false;
    scrollRect->SetInteractable(true);
  });
  // Cancellation is a normal end here, so it is swallowed; other exceptions pass on to the caller.
  try {
    co_await AnimateSequence(model, token);
  } catch (const TaskCancelled&) {
  }
}

void BattlePassView::OnDespawn() {
  // The kept view holds no cards while the screen is closed; the next opening takes those it shows from the pool.
  if (rewardController) {
    // The controller reference can be empty, hence the check; the cards go back before the base
    // class handles the despawn.
    rewardController->ReleaseRewardWidgets();
  }
  GameView::OnDespawn();
}

// The view controller.

BattlePassViewController::~BattlePassViewController() {
  // Called in this destructor's body, while the class's own members still exist.
  EndLifetime();
}

Task<> BattlePassViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  BattlePassView& view = *View();
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  view.closeButton->AddEventTrigger([this] { Close(); });
  // Each opening gets a new source, since closing cancels and drops the previous one. Its presence
  // also tells the introduction that the screen is still open.
  viewCancellationTokenSource = std::make_unique<CancellationSource>();
  co_return;
}

Task<> BattlePassViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  DestinationTopBar::UnregisterCurrencies<BattlePassView>(services->Common, SpawnedView(),
                                                          DestinationTopBar::Leaving::Empties);
  co_return;
}

// Cancels the introduction first, then asks the state to close through an event. The state may
// answer with the dialog for an ended season instead of leaving, and with the source gone no new
// introduction starts behind it.
void BattlePassViewController::Close() {
  if (viewCancellationTokenSource) {
    viewCancellationTokenSource->Cancel();
    viewCancellationTokenSource.reset();
  }
  Events().FireEvent(ScreenCloseEvent{});
}

void BattlePassViewController::OnBackButton() {
  // The cast gives null when no view is spawned, and the press then receives no button.
  auto* view = dynamic_cast<BattlePassView*>(SpawnedView());
  PressCloseButton(view ? view->closeButton.Get() : nullptr);
}

// Fills the whole screen from one model, both on opening and again after a purchase. The points
// are read once, so the track and the left panel agree even if the balance changes while the
// widgets spawn.
Task<> BattlePassViewController::LoadBattlePass(BattlePassModel model) {
  BattlePassView& view = *View();
  const std::int32_t points = services->Points();
  co_await view.rewardController->SpawnRewardWidgets(model, points, &Events(), services->Track());
  co_await view.leftController->Setup(model, points, &Events(), services->Track());
  view.scrollRect->SetInteractable(true);
}

void BattlePassViewController::FocusOn(SceneObject* item) {
  if (!item) {
    return;
  }
  // The cards may have just been spawned, so the layout is brought up to date before the focus is
  // worked out from the item's place.
  View()->scrollRect->ForceLayout();
  ScrollViewFocusFunctions::FocusOnItem(*View()->scrollRect, *item);
}

void BattlePassViewController::SelectAndFocusOnFirstNotClaimedStage(const BattlePassModel& model) {
  if (!model.Definition || model.Definition->StageDefinitions.empty()) {
    return;
  }
  // The reward controller finds places by points, not by index, so the stage's index is first
  // turned into the points that the stage aims at.
  const std::int32_t index = BattlePassRules::GetFirstNotClaimedStageIndex(model.BattlePass);
  FocusOn(View()->rewardController->GetPosition(
      model, BattlePassTrack::TargetOf(model.BattlePass, *model.Definition, index).Points));
}

void BattlePassViewController::SelectAndFocusOnItem(const BattlePassModel& model) {
  FocusOn(View()->rewardController->GetPosition(model, services->Points()));
}

Task<> BattlePassViewController::AnimateRewardsIntroduction(BattlePassModel model) {
  // Gone once the close button was pressed: an introduction asked for later does not play.
  if (!viewCancellationTokenSource) {
    co_return;
  }
  View()->scrollRect->ForceLayout();
  co_await View()->AnimateRewardsIntroduction(std::move(model), viewCancellationTokenSource->Token());
}

// For claimed rewards. The overload below serves the points gained by buying a stage, which fly to
// the left panel's counter instead.
Task<> BattlePassViewController::AnimateCurrency(glm::vec2 from, Reward reward) {
  co_await FlyOutReward(services->Common, AllCurrencyTransactionDefinitions(reward), from);
}

Task<> BattlePassViewController::AnimateCurrency(glm::vec2 from, Price transactions) {
  BattlePassView& view = *View();
  // The counter is updated before the checks below, so it shows the new amount even where there
  // are no particles to play.
  co_await view.leftController->UpdateCurrencyWidget(transactions);
  auto* particles = services->Common.Particles;
  if (!particles) {
    co_return;
  }
  if (!services->Common.Definitions) {
    co_return;
  }
  // The counter's position is read after its update has finished; the transactions are moved here
  // as this is their last use.
  auto entries = co_await ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(
      std::move(transactions), view.leftController->GetCurrencyWidgetPosition(), services->Common.Definitions,
      services->Common.TopBar);
  if (!entries.empty()) {
    particles->AnimateCurrencyCollect(std::move(entries), from, {.AllAtOnce = true});
  }
}

Task<> BattlePassViewController::UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition definition,
                                                      StageLook look) {
  co_await View()->rewardController->UpdateWidgetsAtStage(stage, std::move(definition), look);
}

void BattlePassViewController::UpdateProgressBar(const BattlePassModel& model, std::int32_t points) {
  View()->rewardController->UpdateProgressBar(model, points);
}

void BattlePassViewController::OnUpdate(const BattlePassModel& model) {
  // Ticks depend on the state, not on the view, so a tick without a spawned view is simply passed
  // over.
  if (auto* view = dynamic_cast<BattlePassView*>(SpawnedView())) {
    view->leftController->UpdateTimer(model);
  }
}

// The state.

BattlePassState::BattlePassState(ViewVortexManager& manager, BattlePassScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<BattlePassViewController>(&services)),
      services(std::move(screenServices)) {}

// Ends the lifetime before the members, the services among them, are destroyed.
BattlePassState::~BattlePassState() {
  EndLifetime();
}

void BattlePassState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &BattlePassState::OnCloseEvent, &BattlePassState::OnClaimEvent,
                      &BattlePassState::OnVideoClaimEvent, &BattlePassState::OnBuyStageEvent,
                      &BattlePassState::OnShopScreenOpenEvent, &BattlePassState::OnShowGachaContentDialogEvent,
                      &BattlePassState::OnBattlePassInfoEvent, &BattlePassState::OnOfferDialogCloseEvent,
                      &BattlePassState::OnSpeedupDialogOpenEvent, &BattlePassState::OnBuyStageDialogOpenEvent,
                      &BattlePassState::OnShowBattlePassOfferDialogEvent,
                      &BattlePassState::OnPurchaseStoreItemCompletedEvent);
}

Task<> BattlePassState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  services.Common.SetRenderState(RenderState::OnlyUI);
  IBattlePassApi* api = services.BattlePass;
  if (!api) {
    co_return;
  }
  // Must be read before the next line marks the season as visited, or each visit would look like a
  // repeat. The offer's closing handler uses the stored value too.
  seasonVisitedAtStateStart = api->SeasonVisited();
  api->SetSeasonVisited(true);
  BattlePassViewController& controller = ViewController();
  co_await services.Common.RefreshTopBar();
  if (!api->BpModel() || !api->BpModel()->Definition) {
    co_return;
  }
  // A copy, because the API's model can be replaced while this coroutine is suspended.
  const BattlePassModel model = *api->BpModel();
  co_await controller.LoadBattlePass(model);
  const DateTime now = services.Common.Clock ? services.Common.Clock->UtcNow() : DateTime();
  // One of three openings is chosen. At onboarding index 0 the track introduces itself and the
  // index becomes 1. On the first visit to a later season the premium offer opens, if its interval
  // has passed since it was last shown. Otherwise the track goes straight to the first unclaimed
  // stage. The first two are detached, so the transition does not wait for them.
  if (api->OnboardingIndex() == 0) {
    api->SetOnboardingIndex(1);
    Detach(controller.AnimateRewardsIntroduction(model));
  } else if (!seasonVisitedAtStateStart && now >= api->OfferDialogLastShown() + BattlePassScreen::OfferDialogInterval) {
    Detach(ShowOfferDialog());
  } else {
    controller.SelectAndFocusOnFirstNotClaimedStage(model);
  }
  const auto* speedup =
      services.Common.Definitions ? services.Common.Definitions->Find(model.BattlePass.SpeedupDefinition) : nullptr;
  // Decided apart from the opening chosen above. The current stage is looked up only when there
  // are stages to look among.
  if (speedup && !model.Definition->StageDefinitions.empty()) {
    const std::int32_t stage = BattlePassRules::GetCurrentStageIndex(*model.Definition, services.Points());
    if (BattlePassRules::CanShowSpeedupDialog(model.BattlePass, *model.Definition, *speedup, now, stage,
                                              api->SpeedupDialogLastShown().Ticks(), LevelStatisticExists())) {
      Detach(ShowSpeedupDialog(SpeedupItem()));
    }
  }
}

// Tells the speed-up rules whether the player has the level statistic that the speed-up names;
// anything missing on the way counts as no.
bool BattlePassState::LevelStatisticExists() const {
  if (!services.Statistics || !services.BattlePass || !services.BattlePass->BpModel() || !services.Common.Definitions) {
    return false;
  }
  const auto* speedup = services.Common.Definitions->Find(services.BattlePass->BpModel()->BattlePass.SpeedupDefinition);
  return speedup && services.Statistics->DoesStatisticExist(speedup->LevelReachedStatistic.DefinitionId);
}

std::optional<StoreItemModel> BattlePassState::SpeedupItem() const {
  return FindStoreItem(services.Store, BattlePassStore::SpeedupItem);
}

void BattlePassState::OnTimerTick() {
  Displayable::OnTimerTick();
  if (services.BattlePass && services.BattlePass->BpModel()) {
    ViewController().OnUpdate(*services.BattlePass->BpModel());
  }
}

// Claims.

Task<> BattlePassState::OnClaimEvent(BattlePassClaimEvent event) {
  // Wraps the claim in a waiting dialog, which covers the request and the animations after it.
  DialogManager* dialogs = services.Common.Dialogs;
  if (dialogs) {
    co_await waiting.ShowWaitingDialog(dialogs, -1);
  }
  // Made only after the dialog has been shown, and hides it on each way out, an exception
  // included. The dialogs pointer is kept by value so that showing and hiding use the same
  // manager.
  const ScopeGuard hide([this, dialogs] {
    if (dialogs) {
      waiting.HideWaitingDialogIfNeeded(*dialogs);
    }
  });
  co_await ProtectedTask(Claim(event));
}

// Asks the API for the stage's reward, then either opens the reveal screen or updates the stage in
// place. Nothing on the track changes before the API has agreed.
Task<> BattlePassState::Claim(BattlePassClaimEvent event) {
  IBattlePassApi* api = services.BattlePass;
  if (!api) {
    co_return;
  }
  const BattlePassClaimResult result =
      co_await api->ClaimStage(event.StageIndex, TracksOf(event.IsFree, event.IsPaid),
                               event.IsVideo ? ClaimVideo::Watched : ClaimVideo::NotWatched);
  if (result.HasError()) {
    // Two refusals tell the player what is lacking, points or the premium pass; other errors end
    // the claim without a toast.
    if (services.Common.Toasts && result.ErrorType == ClaimResultErrorType::NotEnoughPoints) {
      services.Common.Toasts->ShowToast(services.Common.Text(BattlePassConstants::GET_MORE_POINTS), ToastType::Default,
                                        true);
    } else if (services.Common.Toasts && result.ErrorType == ClaimResultErrorType::PremiumNotActive) {
      services.Common.Toasts->ShowToast(services.Common.Text(BattlePassConstants::GET_BATTLE_PASS), ToastType::Default,
                                        true);
    }
    co_return;
  }
  if (!api->BpModel() || !api->BpModel()->Definition) {
    co_return;
  }
  // Taken after the claim, so the copy already holds the stage's new state.
  const BattlePassModel model = *api->BpModel();
  // The API has already taken the reward into the client's copies.
  const Reward reward = result.Rewards.empty() ? Reward{} : result.Rewards.front();
  const auto& stages = model.Definition->StageDefinitions;
  // The index comes from the event, so it is checked before use: with 30 stages, 0 to 29 pass and
  // 30 ends here.
  if (event.StageIndex < 0 || static_cast<std::size_t>(event.StageIndex) >= stages.size()) {
    co_return;
  }
  const BattlePassStageDefinition& stage = stages[static_cast<std::size_t>(event.StageIndex)];
  // An event for the free track looks at the free reward, any other at the paid one. Without
  // definitions the table is null.
  const RewardTableDefinition* table =
      services.Common.Definitions ? BattlePassTrack::RewardTableOf(event.IsFree ? stage.FreeReward : stage.PaidReward,
                                                                   *services.Common.Definitions)
                                  : nullptr;
  // A reward that is revealed like a gacha gets its own screen and skips the flight and the track
  // update here.
  if (RevealedInGacha(reward, table)) {
    if (std::optional<ScreenOpening> shown = RewardOpening(reward, services.HasScreen, table)) {
      ShowDisplayable(std::move(*shown));
    }
  } else {
    BattlePassViewController& controller = ViewController();
    controller.UpdateProgressBar(model, services.Points());
    // The claim has succeeded, so the stage is drawn as reached and checked without asking the
    // rules again.
    co_await controller.UpdateWidgetsAtStage(
        model.BattlePass.Stages.at(static_cast<std::size_t>(event.StageIndex)), stage,
        {.PremiumActive = model.BattlePass.IsPremiumPassActive, .Reached = true, .Checked = true});
    co_await controller.AnimateCurrency(event.Position, reward);
    co_await services.Common.RefreshTopBar();
  }
  // The first claim explains the pass, in one dialog: the premium offer keeps to its own pacing on later visits rather
  // than standing in a row with the explanation.
  if (event.StageIndex == 0 && api->OnboardingIndex() == 1) {
    // Going from 1 to 3 passes over 2, the value at which closing the offer would open this same
    // info dialog, so the explanation does not come twice.
    api->SetOnboardingIndex(3);
    Detach(ShowInfoDialog());
  }
}

void BattlePassState::OnVideoClaimEvent(const BattlePassVideoClaimEvent& event) {
  // The claim handler is handed over as the follow-up, so a claim after a video takes the same
  // path, waiting dialog included.
  ClaimAfterVideo(services.Common.Ads, BattlePassScreen::VideoPlacement, *this, &BattlePassState::OnClaimEvent, event);
}

// Buying the stage in progress.

void BattlePassState::OnBuyStageDialogOpenEvent(const BattlePassBuyStageDialogOpenEvent& event) {
  Detach(ShowBuyStageConfirmationDialog(event.BuyStageButtonPosition));
}

std::string BattlePassState::BuyStageQuestion() const {
  const ITextsApi* texts = services.Common.Texts;
  const auto& model = services.BattlePass ? services.BattlePass->BpModel() : std::optional<BattlePassModel>();
  // Without texts, a definition or stages there is nothing to fill in, and the plain text is used.
  // This check also guards the stage lookup below, which indexes the list directly.
  if (!texts || !model || !model->Definition || model->Definition->StageDefinitions.empty()) {
    return services.Common.Text(ConfirmPurchaseText);
  }
  // The header names the stage, the price the button shows and its currency.
  const std::int32_t points = services.Points();
  const std::int32_t stage = BattlePassRules::GetCurrentStageIndex(*model->Definition, points);
  const auto& price = model->Definition->StageDefinitions[static_cast<std::size_t>(stage)].Price;
  const auto* currency =
      services.Common.Definitions ? services.Common.Definitions->Find(price.CurrencyDefinitionId) : nullptr;
  // Stages are counted from 0 in code and from 1 for the player, so index 4 is named as stage 5.
  const std::vector<std::string> stageValues{std::to_string(stage + 1)};
  // The order is what the text's placeholders rely on: stage name, price, currency name. An
  // unknown currency leaves its name empty.
  const std::vector<std::string> values{
      texts->GetText(StageNameText, stageValues),
      std::to_string(BattlePassTrack::BuyStagePrice(*model->Definition, model->BattlePass, points)),
      currency ? texts->GetText(currency->Name) : std::string()};
  return texts->GetText(ConfirmPurchaseText, values);
}

Task<> BattlePassState::ShowBuyStageConfirmationDialog(glm::vec2 buttonPosition) {
  DialogManager* dialogs = services.Common.Dialogs;
  if (!dialogs) {
    co_return;
  }
  auto data = std::make_shared<ConfirmationDialogData>();
  data->HeaderText = BuyStageQuestion();
  data->MessageText = BattlePassTexts::SpendGemsConfirmation;
  data->PositiveAction = ConfirmationDialogActionData{
      .ButtonText = BattlePassTexts::Yes, .Action = [this, dialogs, buttonPosition, self = Ref<BattlePassState>(this)] {
        dialogs->Hide();
        if (self) {
          Events().FireEvent(BattlePassBuyStageEvent{.Position = buttonPosition});
        }
      }};
  data->NegativeAction =
      ConfirmationDialogActionData{.ButtonText = BattlePassTexts::No, .Action = [dialogs] { dialogs->Hide(); }};
  // The manager closes the dialog before its cancel action runs.
  data->OnCancelAction = [] {};
  co_await dialogs->Show<ConfirmationDialog>(std::move(data), false);
}

Task<> BattlePassState::OnBuyStageEvent(BattlePassBuyStageEvent event) {
  if (!services.BattlePass || !services.BattlePass->BpModel() || !services.BattlePass->BpModel()->Definition) {
    co_return;
  }
  // Worked out again at the moment of buying rather than carried over from the dialog, so it
  // follows the current points. The same index is passed twice because a single stage is bought.
  const std::int32_t stage =
      BattlePassRules::GetCurrentStageIndex(*services.BattlePass->BpModel()->Definition, services.Points());
  co_await ProtectedTask(BuyStage(event.Position, stage, stage, false));
}

// The API is given only the last index; the range serves to redraw the stages from the first to
// the last inclusive, so 3 to 5 redraws 3, 4 and 5. The caller must have checked that the battle
// pass API exists.
Task<> BattlePassState::BuyStage(glm::vec2 from, std::int32_t fromIndex, std::int32_t toIndex, bool free) {
  IBattlePassApi* api = services.BattlePass;
  const BattlePassBuyStageResult result = co_await api->BuyStage(toIndex, free);
  if (result.HasError()) {
    // Too little currency leads to the shop's gems tab, where the shop is registered. Other errors
    // just end the purchase.
    if (result.NotEnoughCurrency && services.HasScreen(ScreenNames::Shop)) {
      ShowDisplayable(ScreenNames::Shop, ShopScreenArguments{.ShopScreenType = ShopTabs::Gems});
    }
    co_return;
  }
  if (!api->BpModel() || !api->BpModel()->Definition) {
    co_return;
  }
  const BattlePassModel model = *api->BpModel();
  BattlePassViewController& controller = ViewController();
  for (std::int32_t index = fromIndex; index <= toIndex; ++index) {
    // The state and the definitions are two separate lists, so each index is checked against the
    // model before both are read.
    if (!BattlePassRules::HasStage(model.BattlePass, *model.Definition, index)) {
      continue;
    }
    controller.UpdateProgressBar(model, services.Points());
    // Detached, so the stages refresh side by side instead of one after another. They are reached
    // but not checked, because buying a stage leaves its rewards still to be claimed.
    Detach(controller.UpdateWidgetsAtStage(
        model.BattlePass.Stages[static_cast<std::size_t>(index)],
        model.Definition->StageDefinitions[static_cast<std::size_t>(index)],
        {.PremiumActive = model.BattlePass.IsPremiumPassActive, .Reached = true, .Checked = false}));
  }
  co_await controller.AnimateCurrency(from, Price{result.BattlePassPointsReward});
  co_await services.Common.RefreshTopBar();
}

// The dialogs.

std::function<void(const StoreItemModel&)> BattlePassState::BuyAction() {
  // The dialog keeps this function and may call it after the state has gone, so the reference is
  // tested before the services are touched.
  return [this, self = Ref<BattlePassState>(this)](const StoreItemModel& item) {
    if (self && services.Purchases) {
      services.Purchases->Buy(item, &Events(), BattlePassScreen::ViewKey, 0, PurchaseConfirmation::Ask);
    }
  };
}

void BattlePassState::OnShowBattlePassOfferDialogEvent(const BattlePassOfferDialogOpenEvent& /*event*/) {
  Detach(ShowOfferDialog());
}

Task<> BattlePassState::ShowOfferDialog() {
  // Closing comes back as an event, so what follows the offer is decided in one handler, wherever
  // the offer was opened from.
  co_await ShowPremiumOffer(services.Common.Dialogs, services.Common.Text(BattlePassConstants::BATTLE_PASS_PREMIUM),
                            services.Dialogs(), BuyAction(), [this, self = Ref<BattlePassState>(this)] {
                              if (self) {
                                Events().FireEvent(BattlePassOfferDialogCloseEvent{});
                              }
                            });
}

void BattlePassState::OnOfferDialogCloseEvent(const BattlePassOfferDialogCloseEvent& /*event*/) {
  IBattlePassApi* api = services.BattlePass;
  if (!api) {
    return;
  }
  // At index 2 the explanation follows the offer, and 3 keeps it from coming again this way.
  // Otherwise, on a visit that began with the season unseen, the track's introduction plays now,
  // since the offer took its place at the opening.
  if (api->OnboardingIndex() == 2) {
    api->SetOnboardingIndex(3);
    Detach(ShowInfoDialog());
  } else if (!seasonVisitedAtStateStart && api->BpModel()) {
    Detach(ViewController().AnimateRewardsIntroduction(*api->BpModel()));
  }
}

void BattlePassState::OnBattlePassInfoEvent(const BattlePassInfoEvent& /*event*/) {
  Detach(ShowInfoDialog());
}

Task<> BattlePassState::ShowInfoDialog() {
  DialogManager* dialogs = services.Common.Dialogs;
  if (!dialogs) {
    co_return;
  }
  auto data = std::make_shared<BattlePassInfoDialogData>();
  data->HeaderText = services.Common.Text(BattlePassConstants::BATTLE_PASS_DIALOG_HEADER_TEXT);
  data->InfoText = services.Common.Text(BattlePassConstants::BATTLE_PASS_DIALOG_INFO_TEXT);
  data->OnCancelAction = [] {};
  co_await dialogs->Show<BattlePassInfoDialog>(std::move(data), true);
}

void BattlePassState::OnSpeedupDialogOpenEvent(const BattlePassSpeedupDialogOpenEvent& /*event*/) {
  Detach(ShowSpeedupDialog(SpeedupItem()));
}

// An empty item means the store has no speed-up; the dialog still opens and receives that as its
// data.
Task<> BattlePassState::ShowSpeedupDialog(std::optional<StoreItemModel> item) {
  DialogManager* dialogs = services.Common.Dialogs;
  if (!dialogs) {
    co_return;
  }
  auto data = std::make_shared<BattlePassSpeedupDialogData>(std::move(item));
  data->HeaderText = services.Common.Text(BattlePassTexts::SpeedupHeader);
  data->Services = services.Dialogs();
  data->OnCancelAction = [] {};
  data->OnBuyAction = BuyAction();
  co_await dialogs->Show<BattlePassSpeedupDialog>(std::move(data), true);
}

void BattlePassState::OnShopScreenOpenEvent(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

Task<> BattlePassState::OnPurchaseStoreItemCompletedEvent(PurchaseStoreItemCompletedEvent /*event*/) {
  IBattlePassApi* api = services.BattlePass;
  if (!api) {
    co_return;
  }
  // The premium check comes before the model is read, so the reload below draws the track from the
  // state it leaves. The event's contents are not looked at: any completed purchase reloads the
  // track.
  api->PremiumCheck();
  if (api->BpModel() && api->BpModel()->Definition) {
    co_await ViewController().LoadBattlePass(*api->BpModel());
  }
  if (services.Common.Dialogs) {
    // Hidden last, so the dialog stays up while the track behind it is rebuilt.
    services.Common.Dialogs->Hide();
  }
}

// Leaving.

void BattlePassState::OnCloseEvent(const ScreenCloseEvent& /*event*/) {
  const auto* api = services.BattlePass;
  // An expired season does not leave at once: the dialog for its end opens instead, and the season
  // is renewed from there. Any other status goes back to the previous checkpoint.
  if (api && api->BpModel() && api->BpModel()->BattlePass.Status == BattlePassStatus::Expired) {
    Detach(ShowEndedDialog());
    return;
  }
  SwitchToPreviousCheckpoint();
}

Task<> BattlePassState::ShowEndedDialog() {
  DialogManager* dialogs = services.Common.Dialogs;
  if (!dialogs) {
    co_return;
  }
  auto data = std::make_shared<BattlePassEndedDialogData>();
  data->HeaderText = services.Common.Text(BattlePassTexts::SeasonHasEnded);
  // Confirming does no more than hide the dialog; the renewal belongs to the cancel action below.
  data->OnConfirmAction = [dialogs] { dialogs->Hide(); };
  // The manager closes the dialog before this runs.
  data->OnCancelAction = [this, self = Ref<BattlePassState>(this)] {
    if (self) {
      Detach(RenewSeason());
    }
  };
  co_await dialogs->Show<BattlePassEndedDialog>(std::move(data), true);
}

Task<> BattlePassState::RenewSeason() {
  if (services.BattlePass) {
    // Whatever the reload answers, the screen opens again on the pass it holds.
    static_cast<void>(co_await services.BattlePass->Load(true));
  }
  // Shown only after the reload has finished, so the new opening reads the reloaded pass. With no
  // battle pass API the reload is skipped and the screen is shown all the same.
  ShowDisplayable(ScreenNames::BattlePass);
}

void BattlePassState::OnShowGachaContentDialogEvent(const ShowGachaContentDialogEvent& event) {
  // The event carries the table to show, so this works without a loaded pass.
  Detach(ShowRewardTableContent(services.Common, event.RewardTableDefinition, event.IsTrain));
}

}  // namespace Tavrin::Lumex
