/*
 * Fills and runs the mega box screen: a row of stage cards, the box's progress towards its target,
 * and the countdowns. Buttons fire claim events; the state answers them by asking the mega box api
 * to collect, then has its view controller redraw from the api's box. Both work from one services
 * struct, which the state owns and the controller reads through a pointer. LoadView builds the
 * view on entry and again when the api finishes a load, while timer ticks refresh the countdowns,
 * the current card's button and the no-video notice in between.
 */
#include "screens/mega_box/mega_box_state.h"

#include <set>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/strings.h"
#include "client/ads/ads_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/rewards/reward_opening.h"
#include "screens/rewards/rewarded_video.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

// Key of the notice for the whole screen; a refused card button gives NoAdAvailableText instead.
constexpr const char* NoVideoText = "UI/States/MegaBox/NoVideo";
// The goal's text names the counted statistic; "{0}" in it is the amount that opens the box.
std::string GoalTextKey(std::string_view statistic) {
  // A statistic named Trips gives the key UI/States/MegaBox/Goal/Trips, so a counted statistic
  // needs its own text under Goal.
  return fmt::format("UI/States/MegaBox/Goal/{}", statistic);
}

}  // namespace

// A stage card.

void MegaBoxStagePoolable::SetState(MegaBoxStageState value) {
  // Each object is switched on or off for every value, so a reused card shows nothing of its last
  // state. The claim button shows in Current alone and the timer in Cooldown alone.
  state = value;
  completed->SetActive(value == MegaBoxStageState::Completed);
  completedOverlay->SetActive(value == MegaBoxStageState::Completed);
  locked->SetActive(value == MegaBoxStageState::Locked);
  timerContainer->SetActive(value == MegaBoxStageState::Cooldown);
  claimAdsBtn->Object().SetActive(value == MegaBoxStageState::Current);
}

// RefreshStages calls this for every card, even those whose button SetState has hidden.
void MegaBoxStagePoolable::UpdateClaimButton(bool videoReady, const std::string& noVideo) {
  if (videoReady) {
    claimAdsBtn->SetState(UIButtonState::Default);
  } else {
    claimAdsBtn->Refuse(noVideo);
  }
}

void MegaBoxStagePoolable::OnDespawn() {
  // CreateStages adds a trigger each time it takes a card. Left on, the old one would fire again,
  // with its old box id, once the pool hands the card out anew.
  claimAdsBtn->RemoveEventTrigger();
  Poolable::OnDespawn();
}

// The view controller.

MegaBoxViewController::~MegaBoxViewController() {
  // Called here because the pooled cards and the services pointer still exist; by the time a base
  // destructor runs they are gone.
  EndLifetime();
}

bool MegaBoxViewController::VideoReady() const {
  // No ads manager counts as no video, which keeps the current stage in Cooldown.
  return services->Common.Ads && services->Common.Ads->IsRewardedReady(MegaBoxLogConstants::MEGABOX_AD_PLACEMENT);
}

Task<> MegaBoxViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  MegaBoxView& view = *View();
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  // The press only fires an event; MegaBoxState::OnScreenClose takes the player back to the
  // previous checkpoint.
  view.closeScreenBtn->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  co_return;
}

Task<> MegaBoxViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  DestinationTopBar::UnregisterCurrencies<MegaBoxView>(services->Common, SpawnedView(),
                                                       DestinationTopBar::Leaving::Keeps);
  ClearStages();
  co_return;
}

void MegaBoxViewController::OnBackButton() {
  // The cast yields null when no mega box view is spawned, so a back press at that moment passes
  // on a null button instead of reading a missing view.
  auto* view = dynamic_cast<MegaBoxView*>(SpawnedView());
  PressCloseButton(view ? view->closeScreenBtn.Get() : nullptr);
}

Task<> MegaBoxViewController::LoadView() {
  // The three parts run side by side, so none may rely on another's result. RefreshState can reach
  // UpdateTimer before CreateStages has taken a card, which is why the timer looks its card up and
  // accepts finding none.
  co_await WhenAll(LoadCurrencies(), CreateStages(), RefreshState());
}

Task<> MegaBoxViewController::LoadCurrencies() {
  const auto& box = services->MegaBoxes->MegaBox();
  const auto* definition =
      box && services->Common.Definitions ? MegaBoxRules::Definition(*box, *services->Common.Definitions) : nullptr;
  if (definition) {
    // The set drops repeats: stages paying currencies 5, 5 and 7 give the top bar 5 and 7.
    std::set<Id> paid;
    for (const BoxStageDefinition& stage : definition->Stages) {
      paid.insert(stage.RewardDefinition.Reward.DefinitionId);
    }
    View()->currencyWidgetController->SetDynamicCurrency({paid.begin(), paid.end()});
  }
  co_await services->Common.RefreshTopBar();
}

void MegaBoxViewController::ClearStages() {
  megaBoxStagesCardPoolables.Clear(services->Common.Pool);
}

Task<> MegaBoxViewController::CreateStages() {
  // LoadView runs again after each api load; without this the new cards would join the old row.
  ClearStages();
  const auto& box = services->MegaBoxes->MegaBox();
  const auto* definition =
      box && services->Common.Definitions ? MegaBoxRules::Definition(*box, *services->Common.Definitions) : nullptr;
  if (!definition || !services->Common.Pool) {
    co_return;
  }
  const Id boxId = box->Id;
  for (std::size_t index = 0; index < definition->Stages.size(); ++index) {
    const BoxStageDefinition stage = definition->Stages[index];
    MegaBoxStagePoolable* card = co_await megaBoxStagesCardPoolables.Take(
        services->Common.Pool, static_cast<std::int32_t>(index), MegaBoxLogConstants::MEGABOX_CARD,
        View()->megaBoxStagesContainer.Get());
    if (!card) {
      co_return;
    }
    // Indexes start at 0, shown numbers at 1: the card at index 0 reads "1".
    card->stageText->SetText(std::to_string(index + 1));
    card->titleText->SetText(stage.Name);
    card->rewardText->SetText(fmt::format("{} - {}", AmountFormat::Single(stage.RewardDefinition.MinAmount),
                                          AmountFormat::Single(stage.RewardDefinition.MaxAmount)));
    if (const auto* currency = services->Common.Definitions->Find(stage.RewardDefinition.Reward)) {
      co_await card->icon->SetImage(currency->Asset2DKey.Asset2DKey);
    }
    // The id is captured by value, so the button names the box its card was built for, even if the
    // api holds another by the time of the press.
    card->claimAdsBtn->AddEventTrigger([this, boxId] { Events().FireEvent(ClaimMegaBoxStageEvent{boxId}); });
  }
  RefreshStages();
}

// The box's stage is the index of the card whose turn it is. At stage 2, cards 0 and 1 are
// Completed, card 2 is Current or, without a video, Cooldown, and cards from 3 on are Locked.
// Without a box the stage counts as 0.
MegaBoxStageState MegaBoxViewController::GetStageState(std::int32_t index) const {
  const auto& box = services->MegaBoxes->MegaBox();
  const std::int32_t stage = box ? box->Stage : 0;
  if (index < stage) {
    return MegaBoxStageState::Completed;
  }
  if (index > stage) {
    return MegaBoxStageState::Locked;
  }
  return VideoReady() ? MegaBoxStageState::Current : MegaBoxStageState::Cooldown;
}

void MegaBoxViewController::RefreshStages() {
  for (const auto& [index, card] : megaBoxStagesCardPoolables.Widgets()) {
    if (card) {
      card->SetState(GetStageState(index));
      card->UpdateClaimButton(VideoReady(), services->Common.Text(NoAdAvailableText));
    }
  }
}

Task<> MegaBoxViewController::RefreshState() {
  MegaBoxView& view = *View();
  const auto& box = services->MegaBoxes->MegaBox();
  const auto* listener = services->MegaBoxes->StatisticListener();
  const auto* definition =
      box && services->Common.Definitions ? MegaBoxRules::Definition(*box, *services->Common.Definitions) : nullptr;
  // With one of the three missing, the view stays as it was.
  if (!box || !listener || !definition) {
    co_return;
  }
  view.currencyWidgetController->Object().SetActive(true);
  MegaBoxInProgressComponent& progress = *view.megaBoxInProgressComponent;
  MegaBoxCompletedComponent& claimed = *view.megaBoxCompletedComponent;
  if (!box->IsClaimed) {
    const Id boxId = box->Id;
    progress.claimAdBtn->AddEventTrigger([this, boxId] { Events().FireEvent(ClaimMegaBoxEvent{boxId}); });
    // The figures are set before the panel is switched on, so it doesn't appear with old ones.
    RefreshMegaBoxProgress();
    progress.Object().SetActive(true);
    claimed.Object().SetActive(false);
    progress.timerGroup->SetActive(MegaBoxRules::IsTimeLimited(*box, *services->Common.Definitions));
    // An open chest means the target is reached and the box waits to be claimed.
    co_await progress.chestImage->SetImage(listener->IsCompleted() ? definition->OpenChestAssetKey.Asset2DKey
                                                                   : definition->ClosedChestAssetKey.Asset2DKey);
  } else {
    claimed.Object().SetActive(true);
    progress.Object().SetActive(false);
    co_await claimed.chestImage->SetImage(definition->ClosedChestAssetKey.Asset2DKey);
  }
  // Writes the countdowns at once, since the state passes ticks on only while it is Idle.
  UpdateTimer();
}

void MegaBoxViewController::RefreshMegaBoxProgress() {
  const auto& box = services->MegaBoxes->MegaBox();
  const auto* listener = services->MegaBoxes->StatisticListener();
  if (!box || !listener || !services->Common.Definitions) {
    return;
  }
  MegaBoxInProgressComponent& progress = *View()->megaBoxInProgressComponent;
  const std::int32_t current = listener->GetCurrentProgress();
  const std::int32_t target = MegaBoxRules::GetCurrentTarget(*box, *services->Common.Definitions);
  // 3 of 12 sets the slider to 0.25. A target of 0 sets it to 0 instead of dividing by it.
  progress.progressWidget->SetValue(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 0.0f,
                                    Notify::No);
  progress.progressTxt->SetText(fmt::format("{} / {}", AmountFormat::Single(current), AmountFormat::Single(target)));
  const auto* definition = services->Common.Definitions->Find(box->Definition);
  const auto* counted = definition ? services->Common.Definitions->Find(definition->StatisticDefinition) : nullptr;
  // The goal line needs both its label and a known statistic; the rest of the progress is shown
  // without them.
  if (progress.goalTxt && counted) {
    progress.goalTxt->SetText(
        ReplaceAll(services->Common.Text(GoalTextKey(counted->Name)), "{0}", AmountFormat::Single(target)));
  }
  // The listener decides whether the box can be claimed, not the slider's ratio.
  progress.claimAdBtn->SetState(listener->IsCompleted() ? UIButtonState::Default : UIButtonState::Disabled);
}

void MegaBoxViewController::UpdateTimer() {
  auto* view = dynamic_cast<MegaBoxView*>(SpawnedView());
  const auto& box = services->MegaBoxes->MegaBox();
  if (!view || !box || !services->Common.Clock || !services->Common.Definitions) {
    return;
  }
  const DateTime now = services->Common.Clock->UtcNow();
  const auto format = [this](TimeSpan span) {
    return services->Common.Texts ? services->Common.Texts->FormatTime(span) : FormatTimer(span);
  };
  // Only the card of the box's present stage counts down. With three cards and stage 3, all are
  // completed, Find gives none and this step is skipped.
  if (MegaBoxStagePoolable* current = megaBoxStagesCardPoolables.Find(box->Stage)) {
    MegaBoxStagePoolable& card = *current;
    const bool ready = VideoReady();
    if (!ready && services->Common.Ads) {
      const TimeSpan wait = services->Common.Ads->GetNextResetTime(MegaBoxLogConstants::MEGABOX_AD_PLACEMENT) - now;
      card.timerTxt->SetText(format(wait));
      // In the last second the card swaps its countdown for the button. The video was found not
      // ready above, so the button still refuses the press.
      if (wait < TimeSpan::FromSeconds(1)) {
        card.SetState(MegaBoxStageState::Current);
      }
    }
    card.UpdateClaimButton(ready, services->Common.Text(NoAdAvailableText));
  }
  if (view->noVideoText) {
    view->noVideoText->SetText(services->Common.Text(NoVideoText));
    view->noVideoText->Object().SetActive(!box->IsClaimed && !VideoReady());
  }
  if (MegaBoxRules::IsTimeLimited(*box, *services->Common.Definitions)) {
    // Both panels have a time text; the one that RefreshState leaves visible gets the string.
    const std::string left = format(MegaBoxRules::GetTimeLeft(*box, *services->Common.Definitions, now));
    (box->IsClaimed ? view->megaBoxCompletedComponent->timeTxt : view->megaBoxInProgressComponent->timeTxt)
        ->SetText(left);
  }
}

Task<> MegaBoxViewController::ClaimReward(std::int32_t nextStage, CurrencyTransactionDefinition reward) {
  glm::vec2 from(0);
  // The claim has already moved the box on: a next stage of 3 means the reward flies from the card
  // at index 2. If that card is gone, it flies from the origin.
  if (MegaBoxStagePoolable* claimed = megaBoxStagesCardPoolables.Find(nextStage - 1)) {
    from = glm::vec2(claimed->claimAdsBtn->Object().WorldPosition());
  }
  // Detached, so the top bar is refreshed without waiting for the flight to end.
  Detach(FlyOutReward(services->Common, {reward}, from));
  co_await services->Common.RefreshTopBar();
}

// The state.

namespace MegaBoxScreen {

// The base is built before the services member, so the controller gets the address of a struct not
// yet filled. It may store the pointer in its constructor but must not read through it.
MegaBoxState::MegaBoxState(ViewVortexManager& manager, MegaBoxScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<MegaBoxViewController>(&services)), services(std::move(screenServices)) {}

MegaBoxState::~MegaBoxState() {
  // The services are destroyed before the base that holds the controller, so the lifetime ends
  // here, while the controller's pointer still leads to them.
  EndLifetime();
}

void MegaBoxState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &MegaBoxState::OnClaimMegaBoxStage, &MegaBoxState::OnClaimMegaBox,
                      &MegaBoxState::OnScreenClose, &MegaBoxState::OnOpenShopWindow);
  if (!services.MegaBoxes) {
    return;
  }
  // Both subscriptions are kept in members until OnTransitionOut resets them.
  loadStarted = services.MegaBoxes->MegaBoxLoadStarted.Subscribe([this] {
    if (services.Common.Dialogs) {
      Detach(waiting.ShowWaitingDialog(services.Common.Dialogs));
    }
  });
  loadFinished = services.MegaBoxes->MegaBoxLoadFinished.Subscribe([this] {
    // The reload is detached: the waiting dialog goes without waiting for the view to be rebuilt.
    Detach(ViewController().LoadView());
    if (services.Common.Dialogs) {
      waiting.HideWaitingDialogIfNeeded(*services.Common.Dialogs);
    }
  });
}

Task<> MegaBoxState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // LoadView uses the mega box api without checking it, so a screen without it must stop here.
  if (!services.MegaBoxes || !services.Common.HasEssentials()) {
    logger.Error("The mega box screen lacks the client's mega box, stock, definitions, clock or pool");
    co_return;
  }
  co_await ViewController().LoadView();
  // The world is drawn until the view is filled, and only then left out.
  services.Common.SetRenderState(RenderState::OnlyUI);
}

Task<> MegaBoxState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Dropped first, so a load that ends while the screen leaves doesn't rebuild its view.
  loadStarted = {};
  loadFinished = {};
  services.Common.SetRenderState(RenderState::WorldAndUI);
  co_return;
}

void MegaBoxState::OnTimerTick() {
  Displayable::OnTimerTick();
  if (State() == DisplayableState::Idle && services.MegaBoxes) {
    ViewController().UpdateTimer();
  }
}

// The event is captured by value, because the claim runs after the video, when the reference may
// no longer hold.
void MegaBoxState::OnClaimMegaBoxStage(const ClaimMegaBoxStageEvent& event) {
  // Without a video ready the ads manager says so, and nothing is claimed.
  AfterRewardedVideo(services.Common.Ads, MegaBoxLogConstants::MEGABOX_AD_PLACEMENT, *this,
                     [event](MegaBoxState& self) { return self.ClaimMegaBoxStage(event); });
}

Task<> MegaBoxState::ClaimMegaBoxStage(ClaimMegaBoxStageEvent event) {
  const ClaimMegaBoxStageResult result = co_await services.MegaBoxes->CollectMegaBoxStage(event.MegaBoxId, NewGuid());
  MegaBoxViewController& controller = ViewController();
  // Redrawn before the result is checked, so a refused claim also leaves the screen showing the
  // box as the api now has it.
  controller.RefreshMegaBoxProgress();
  controller.RefreshStages();
  co_await controller.RefreshState();
  if (result.HasError()) {
    // No stage was claimed: there is nothing to fly, and no card before the first to fly it from. The player watched
    // a video for it, so the refusal is told.
    logger.Error("{Error}", result.Error);
    services.Common.Toast(result.Error, ToastType::Error);
    co_return;
  }
  co_await controller.ClaimReward(result.NextStage, result.Reward);
}

Task<> MegaBoxState::OnClaimMegaBox(ClaimMegaBoxEvent event) {
  const ClaimMegaBoxResult result = co_await services.MegaBoxes->CollectMegaBox(event.MegaBoxId, NewGuid());
  // Unlike a refused stage, a refused box is only logged; no video was watched for it.
  if (result.HasError()) {
    logger.Error("{Error}", result.Error);
    co_return;
  }
  if (!result.Reward) {
    co_return;
  }
  // Without a fitting opening for the reward, no further screen is shown.
  if (std::optional<ScreenOpening> shown = RewardOpening(*result.Reward, services.HasScreen)) {
    ShowDisplayable(std::move(*shown));
  }
}

void MegaBoxState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

}  // namespace MegaBoxScreen

}  // namespace Tavrin::Lumex
