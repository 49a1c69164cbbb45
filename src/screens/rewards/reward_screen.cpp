/*
 * Runs a reward screen from entry to claim through a state, a view controller and a view. The
 * state obtains the reward and has the controller lay it out and then reveal it; the controller
 * requests items from the view, which tracks them until they return to the pool. Button presses
 * come back as events, which the state answers by navigating or by playing a video. The view's
 * TransitionIn must run before an item is requested, since it fetches the pool. The reward data is
 * shared by pointer, so a bonus the state adds is there when the controller next reads it.
 */
#include "screens/rewards/reward_screen.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_show_switch.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/reward/gatcha_chest.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/gacha_screen_names.h"
#include "screens/rewards/reward_screen_names.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

// Tries the quest screen's data first, then the level-up screen's; an opening that carries neither
// gives null, which callers must test for.
RewardScreenDataPtr RewardScreenDataOf(const TransitionInfo& info) {
  if (const RewardScreenDataPtr* quest = info.Opened(ScreenNames::QuestReward)) {
    return *quest;
  }
  if (const RewardScreenDataPtr* level = info.Opened<RewardScreenDataPtr>(ScreenNames::LevelUpReward)) {
    return *level;
  }
  return nullptr;
}

// The view.

Pooling::PoolManager& ARewardScreenView::Pool() const {
  // The pool is set in TransitionIn, so reaching this throw means an item was requested or removed
  // before the view was entered.
  if (!poolManager) {
    throw std::logic_error("The reward screen's view has no pool manager");
  }
  return *poolManager;
}

void ARewardScreenView::TransitionIn(const TransitionInfo& /*info*/) {
  poolManager = CommonLocator::Global().Get<Pooling::PoolManager>();
  claimButton->SetState(UIButtonState::Disabled);
  if (auto* button = watchAdButton.Get()) {
    button->SetState(UIButtonState::Disabled);
  }
  if (auto* shown = animator.Get()) {
    shown->SetTrigger(SHOW_ANIMATION);
  }
}

void ARewardScreenView::TransitionOut(const TransitionInfo& /*info*/) {
  if (auto* text = title.Get()) {
    text->SetText({});
  }
}

// This switches input on the underlying controls and leaves each button's State alone. The two are
// separate, and OnBackButton checks both.
void ARewardScreenView::SetButtonsInteractable(bool interactable) {
  claimButton->Control().SetInteractable(interactable);
  if (auto* button = watchAdButton.Get()) {
    button->Control().SetInteractable(interactable);
  }
}

Task<> ARewardScreenView::Show() {
  // Input stays off for the whole reveal, so a claim cannot arrive halfway through. With the
  // default timings, three items take a nominal 250 + 3 × 150 = 700 ms before it is turned on
  // again.
  SetButtonsInteractable(false);
  if (initialDelayInMilliseconds >= 1) {
    co_await Loop().PacedDelay(TimeSpan::FromMilliseconds(initialDelayInMilliseconds));
  }
  // The loop walks a copy, because Clear or Remove can change spawnedItems while this coroutine is
  // suspended. An item destroyed meanwhile is skipped, though its pause is still waited out.
  const auto items = spawnedItems;
  for (const auto& item : items) {
    if (auto* shown = item.Get()) {
      shown->Show();
    }
    co_await Loop().PacedDelay(TimeSpan::FromMilliseconds(itemShowDelayInMilliseconds));
  }
  SetButtonsInteractable(true);
}

void ARewardScreenView::Clear() {
  claimButton->SetState(UIButtonState::Disabled);
  // The tweens stop before the items go back, so a running highlight cannot write a new size over
  // the one OnDespawn restores.
  if (tweens) {
    tweens->KillAll();
  }
  // The list is emptied before the first despawn, so a repeated call finds nothing left to return.
  const auto items = std::exchange(spawnedItems, {});
  for (const auto& item : items) {
    // Items that were destroyed or have already been despawned are passed over, and a view that
    // was never entered has no pool to return them to.
    if (auto* spawned = item.Get(); spawned && spawned->IsSpawned() && poolManager) {
      poolManager->Despawn(*spawned);
    }
  }
}

void ARewardScreenView::Remove(ARewardPoolable& item) {
  // The reference is dropped before the despawn, so a later Clear cannot return an item that the
  // pool may have handed out again.
  std::erase_if(spawnedItems, [&](const Ref<ARewardPoolable>& held) { return held.Get() == &item; });
  if (item.IsSpawned()) {
    Pool().Despawn(item);
  }
}

void ARewardScreenView::HighlightCurrencyValue(const std::vector<Id>& currencyDefinitionIds) {
  constexpr float Growth = 1.3f;
  constexpr float Seconds = 0.35f;
  for (const Id currency : currencyDefinitionIds) {
    for (const auto& item : spawnedItems) {
      auto* shown = dynamic_cast<RewardCurrencyPoolable*>(item.Get());
      if (shown == nullptr || shown->CurrencyDefinitionId() != currency) {
        continue;
      }
      if (!tweens) {
        tweens = std::make_unique<Tweens>(Loop());
      }
      // Growth starts from the current size: 40 becomes 52 over 0.35 seconds, and nothing in the
      // tween brings it back down.
      const float from = shown->FontSize();
      // The callback holds a reference instead of the raw pointer, so an item destroyed during the
      // tween is ignored.
      Ref<RewardCurrencyPoolable> target = *shown;
      tweens
          ->To<float>(from, from * Growth, Seconds,
                      [target](float size) {
                        if (auto* grown = target.Get()) {
                          grown->SetFontSize(size);
                        }
                      })
          .SetEase(Ease::InOutCubic);
      break;
    }
  }
}

// The view controller.

Task<> ARewardShowScreenViewController::OnSetup() {
  versionContent = CommonLocator::Global().Get<DefinitionSet>();
  // Ads and texts are optional services; code using them tests for null and falls back, for
  // example to showing the bare text key.
  adsManager = CommonLocator::Global().TryGet<AdsManager>();
  textsApi = CommonLocator::Global().TryGet<ITextsApi>();
  co_return;
}

Task<> ARewardShowScreenViewController::OnTransitionIn(TransitionInfoPtr info) {
  // Without the shared data the entry stops early, leaving the claim button unbound and the video
  // button unevaluated.
  rewardData = RewardScreenDataOf(*info);
  if (!rewardData) {
    Log::Error(RewardScreenTexts::MissingData);
    co_return;
  }
  // Reset on each entry, so that a controller shown again plays the conversion again before it
  // claims.
  isTrainConverted = false;
  timeProvider = CommonLocator::Global().TryGet<IClock>();
  co_await EvaluateRewardVideoButton(rewardData);
  if (auto* view = RewardView()) {
    view->claimButton->AddEventTrigger([this] { ConvertOrClaim(); });
  }
}

Task<> ARewardShowScreenViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  Clear();
  co_return;
}

void ARewardShowScreenViewController::Clear() {
  if (auto* view = RewardView()) {
    view->Clear();
  }
}

Task<> ARewardShowScreenViewController::EvaluateRewardVideoButton(RewardScreenDataPtr data) {
  auto* view = RewardView();
  // Worked out before the button is looked up, so AdsEnabled() is also correct for a view that has
  // no video button. An empty bonus table counts as no offer, which also makes the front() below
  // valid.
  adsEnabled = data && !data->AdRewardBonusClaimed && data->AdRewardBonusDefinition &&
               !data->AdRewardBonusDefinition->RewardRowDefinitions.empty();
  UIIconStrokeAmountButton* button = view ? view->watchAdButton.Get() : nullptr;
  if (button == nullptr) {
    co_return;
  }
  if (adsEnabled) {
    // The button advertises only the first row, while the completed video grants every row. A Min
    // of 50 reads " +50".
    const RewardRowDefinition row = data->AdRewardBonusDefinition->RewardRowDefinitions.front();
    const std::string iconKey = versionContent ? GetRewardAssetKey(row.Reference, *versionContent).first : "";
    co_await button->SetupButton(iconKey, fmt::format(" +{}", row.Min));
    button->AddEventTrigger([this] { Events().FireEvent(ClaimAdBonusRewardEvent{}); });
    const bool ready = adsManager && adsManager->IsRewardedReady(data->AdPlacement, "");
    TimerGroup* timer = view->watchAdTimer.Get();
    if (ready) {
      // Clearing the reset time keeps OnTimerTick from counting down for a video that is already
      // available.
      nextResetTime.reset();
      if (timer) {
        timer->Object().SetActive(false);
      }
      button->SetState(UIButtonState::Default);
    } else {
      if (adsManager) {
        nextResetTime = adsManager->GetNextResetTime(data->AdPlacement, "");
      }
      if (timer) {
        timer->Object().SetActive(true);
      }
      button->SetState(UIButtonState::Disabled);
      const DateTime now = timeProvider ? timeProvider->UtcNow() : DateTime();
      if (!nextResetTime || *nextResetTime <= now) {
        // Not a window to wait out: no video can be filled. The button says so instead of counting down to nothing.
        nextResetTime.reset();
        RefuseVideo();
      }
    }
  }
  // Visibility is set after the awaited setup, so a button that appears already has its icon,
  // amount and state. With no offer, hiding it is all that happens.
  button->Object().SetActive(adsEnabled);
}

void ARewardShowScreenViewController::RefuseVideo() {
  auto* view = RewardView();
  if (view == nullptr || !view->watchAdButton) {
    return;
  }
  if (auto* timer = view->watchAdTimer.Get()) {
    timer->Object().SetActive(false);
  }
  // This sends OnTimerTick into its polling branch, which asks on each tick whether a video is
  // ready, instead of its countdown.
  waitingForVideo = true;
  view->watchAdButton->Refuse(textsApi ? textsApi->GetText(NoAdAvailableText) : std::string(NoAdAvailableText));
}

Task<> ARewardShowScreenViewController::Show() {
  if (rewardData) {
    co_await EvaluateRewardVideoButton(rewardData);
  }
  if (auto* view = RewardView()) {
    co_await view->Show();
  }
  // Without data the button was never evaluated here, so it is hidden directly.
  if (!rewardData) {
    if (auto* view = RewardView(); view && view->watchAdButton) {
      view->watchAdButton->Object().SetActive(false);
    }
  } else {
    co_await EvaluateRewardVideoButton(rewardData);
  }
}

Task<std::vector<RewardCurrencyPoolable*>> ARewardShowScreenViewController::ShowCurrencies(Price transactions) {
  std::vector<RewardCurrencyPoolable*> shown;
  auto* view = RewardView();
  if (view == nullptr) {
    co_return shown;
  }
  for (const CurrencyTransactionDefinition& transaction : transactions) {
    auto* item = co_await view->GetItem<RewardCurrencyPoolable>(RewardPoolableConstants::CURRENCY);
    const CurrencyDefinition* currency = versionContent->Find(transaction.CurrencyDefinitionId);
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", transaction.DefinitionId()));
      continue;
    }
    co_await item->SetData({.IconKey = currency->Asset2DKey.Asset2DKey,
                            .Value = transaction.Amount,
                            .ViewVariant = CurrencyPollableDataViewVariant::Single,
                            .CurrencyDefinitionId = currency->Id});
    // Only filled items are returned, since ShowTrainConversion later moves and reveals each one.
    shown.push_back(item);
  }
  co_return shown;
}

Task<> ARewardShowScreenViewController::LayOutTrain(std::size_t index, TrainReceiveResult given) {
  auto* view = RewardView();
  auto* item = co_await view->GetItem<RewardTrainPoolable>(RewardPoolableConstants::TRAIN);
  // The card is filed under its position in TrainReceiveResults, the same index
  // ShowTrainConversion uses to find it again.
  trainReceiveResultWidgets[index] = *item;
  const Id definitionId = given.Train ? given.Train->Definition.DefinitionId : 0;
  const TrainDefinition* train = versionContent->Find<TrainDefinition>(definitionId);
  if (train == nullptr) {
    Log::Error(fmt::format("Could not find train definition with id: {}", definitionId));
    co_return;
  }
  const TrainRarityDefinition* rarity = versionContent->Find(train->RarityDefinitionId);
  if (rarity == nullptr) {
    Log::Error(
        fmt::format("Could not find train rarity definition with id: {}", train->RarityDefinitionId.DefinitionId));
    co_return;
  }
  co_await item->SetData({.IconKey = train->Large2DAssetKey,
                          .Text = train->Name,
                          .RarityHexColor = rarity->HexColor,
                          .IsConverted = given.TrainReceiveType == TrainReceiveType::Convert});
}

Task<> ARewardShowScreenViewController::LayOutChest(GatchaChest chest) {
  auto* item = co_await RewardView()->GetItem<RewardGatchaChestPoolable>(RewardPoolableConstants::GATCHA);
  const GatchaChestDefinition* definition = versionContent->Find(chest.Definition);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find gatcha chest definition with id: {}", chest.Definition.DefinitionId));
    co_return;
  }
  co_await item->SetData({.IconKey = definition->Asset2DKey, .Text = definition->Name});
}

Task<> ARewardShowScreenViewController::ShowReward(Reward reward) {
  // Indices restart at zero with each layout, so cards from an earlier one, such as before a
  // bonus, must not remain in the map.
  trainReceiveResultWidgets.clear();
  auto* view = RewardView();
  if (view == nullptr || !versionContent) {
    co_return;
  }
  co_await ShowCurrencies(reward.CurrencyTransactionDefinitions);
  for (std::size_t index = 0; index < reward.TrainReceiveResults.size(); ++index) {
    co_await LayOutTrain(index, reward.TrainReceiveResults[index]);
  }
  for (const GatchaChest& chest : reward.Chests) {
    co_await LayOutChest(chest);
  }
  // All dispatchers share one item whose value is their count: three purchases show a single icon
  // with 3.
  if (!reward.DispatcherPurchases.empty()) {
    auto* item = co_await view->GetItem<RewardExperiencePoolable>(RewardPoolableConstants::EXPERIENCE);
    co_await item->SetData({.IconKey = RewardScreenTexts::DispatcherIcon,
                            .Value = static_cast<std::int32_t>(reward.DispatcherPurchases.size())});
  }
  if (reward.Experience >= 1) {
    auto* item = co_await view->GetItem<RewardExperiencePoolable>(RewardPoolableConstants::EXPERIENCE);
    co_await item->SetData({.IconKey = std::string(ExperienceRewardAssetKey), .Value = reward.Experience});
  }
}

Task<> ARewardShowScreenViewController::ShowTrainConversion() {
  if (!rewardData || !rewardData->Reward) {
    co_return;
  }
  // A copy is walked, because the shared reward can change while this coroutine is suspended, as
  // when a bonus is added to it.
  const std::vector<TrainReceiveResult> given = rewardData->Reward->TrainReceiveResults;
  for (std::size_t index = 0; index < given.size(); ++index) {
    if (given[index].TrainReceiveType != TrainReceiveType::Convert) {
      continue;
    }
    // The currencies are spawned and filled before the card turns, but their Show waits until the
    // card has been removed. A result without a convert reward gives an empty list.
    const std::vector<RewardCurrencyPoolable*> currencies =
        co_await ShowCurrencies(given[index].ConvertReward.value_or(Price()));
    const auto found = trainReceiveResultWidgets.find(index);
    RewardTrainPoolable* train = found == trainReceiveResultWidgets.end() ? nullptr : found->second.Get();
    if (train == nullptr) {
      Log::Error(fmt::format("{} doesn't exist for train reward with index {}", RewardPoolableConstants::TRAIN, index));
      continue;
    }
    // The card can be destroyed while its animation is awaited, so it is held by reference and
    // tested afterwards; if it or the view is gone, the remaining conversions are dropped.
    Ref<RewardTrainPoolable> held = *train;
    co_await train->ShowTrainConversion();
    auto* view = RewardView();
    if (!held || view == nullptr) {
      co_return;
    }
    // The card's place must be read before Remove gives the card back, because the currencies are
    // then moved to that position.
    const std::size_t position = held->Object().SiblingIndex();
    view->Remove(*held);
    for (RewardCurrencyPoolable* currency : currencies) {
      currency->Object().SetSiblingIndex(position);
      currency->Show();
    }
  }
}

bool ARewardShowScreenViewController::HasNewTrain() const {
  if (!rewardData || !rewardData->Reward) {
    return false;
  }
  // Only trains of type Receive count; a reward made up solely of converted trains gives false,
  // and its claim does not ask for the gacha reveal.
  return std::ranges::any_of(rewardData->Reward->TrainReceiveResults, [](const TrainReceiveResult& given) {
    return given.TrainReceiveType == TrainReceiveType::Receive;
  });
}

void ARewardShowScreenViewController::ConvertOrClaim() {
  const bool anyConverted =
      rewardData && rewardData->Reward &&
      std::ranges::any_of(rewardData->Reward->TrainReceiveResults, [](const TrainReceiveResult& given) {
        return given.TrainReceiveType == TrainReceiveType::Convert;
      });
  if (anyConverted && !isTrainConverted) {
    // Set before the conversion starts, and the conversion is not awaited, so a second press
    // claims even if the animation is still running.
    isTrainConverted = true;
    Detach(ShowTrainConversion());
    return;
  }
  FireClaim();
}

void ARewardShowScreenViewController::FireClaim() {
  Events().FireEvent(
      ClaimRewardEvent{.ShowTrainReward = HasNewTrain(), .Reward = rewardData ? rewardData->Reward : std::nullopt});
}

void ARewardShowScreenViewController::HighlightCurrencyValue(const std::vector<Id>& currencyDefinitionIds) {
  if (auto* view = RewardView()) {
    view->HighlightCurrencyValue(currencyDefinitionIds);
  }
}

glm::vec2 ARewardShowScreenViewController::RewardSourcePosition() const {
  auto* view = RewardView();
  return view ? glm::vec2(view->claimButton->Object().WorldPosition()) : glm::vec2(0);
}

void ARewardShowScreenViewController::OnBackButton() {
  auto* view = RewardView();
  // Back acts as a press of the claim button, and only when that button takes input, so it does
  // nothing during the reveal.
  if (view != nullptr && view->claimButton && view->claimButton->Control().Interactable() &&
      view->claimButton->State() != UIButtonState::Disabled) {
    view->claimButton->Click();
  }
}

void ARewardShowScreenViewController::OnTimerTick() {
  ViewControllerBase::OnTimerTick();
  auto* view = RewardView();
  if (!adsEnabled || view == nullptr || !view->watchAdButton) {
    return;
  }
  // While a video is awaited there is no countdown to run, so this branch returns whether or not
  // one has become ready.
  if (waitingForVideo) {
    if (adsManager && rewardData && adsManager->IsRewardedReady(rewardData->AdPlacement, "")) {
      waitingForVideo = false;
      view->watchAdButton->SetState(UIButtonState::Default);
    }
    return;
  }
  if (!nextResetTime) {
    return;
  }
  const DateTime now = timeProvider ? timeProvider->UtcNow() : DateTime();
  // With a reset at 12:00:00, a tick at 11:59:30 shows 30 seconds left and a tick at 12:00:00
  // falls through to the expiry below.
  if (now < *nextResetTime) {
    if (auto* timer = view->watchAdTimer.Get()) {
      const TimeSpan left = *nextResetTime - now;
      timer->UpdateTimer(textsApi ? FormattingHelper(*textsApi).FormatTime(left) : FormatTimer(left));
    }
    return;
  }
  if (auto* timer = view->watchAdTimer.Get()) {
    timer->Object().SetActive(false);
  }
  // With the time cleared, later ticks stop at the check above, so the expiry is handled once.
  nextResetTime.reset();
  // The window is open again; the video is offered once one can be shown.
  if (adsManager && rewardData && !adsManager->IsRewardedReady(rewardData->AdPlacement, "")) {
    RefuseVideo();
    return;
  }
  view->watchAdButton->SetState(UIButtonState::Default);
}

// The state.

ARewardScreenState::ARewardScreenState(ViewVortexManager& manager,
                                       std::unique_ptr<ARewardShowScreenViewController> controller)
    : Displayable(manager, std::move(controller)),
      adsManager(CommonLocator::Global().TryGet<AdsManager>()),
      toastManager(CommonLocator::Global().TryGet<ToastManager>()),
      textsApi(CommonLocator::Global().TryGet<ITextsApi>()) {}

void ARewardScreenState::OnEventRegister(EventBuilder& events) {
  // The claim listener is a non-virtual forwarder that calls the virtual OnClaimReward, so a
  // derived screen's override is the one that runs.
  events.AddListeners(*this, &ARewardScreenState::HandleClaimReward, &ARewardScreenState::OnClaimAdBonusReward);
}

Task<> ARewardScreenState::OnTransitionIn(TransitionInfoPtr info) {
  // The reward fills the window: the map under it is not drawn meanwhile.
  if (const auto shown = CommonLocator::Global().TryGet<WorldShowSwitch>()) {
    shown->SetRenderState(RenderState::OnlyUI);
  }
  co_await ShowReward(RetrieveReward(*info));
}

Task<> ARewardScreenState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // The controller also clears on its own transition out; whichever comes second finds the view's
  // list already empty.
  RewardController().Clear();
  co_return;
}

Task<> ARewardScreenState::ShowReward(std::optional<Reward> reward) {
  if (!reward) {
    Log::Error(RewardScreenTexts::MissingReward);
    SwitchToFirstCheckpoint();
    co_return;
  }
  // The layout must finish before the reveal starts, because the view reveals a copy of the item
  // list and would miss items spawned later.
  co_await OnShowReward(std::move(*reward));
  co_await RewardController().Show();
}

Task<> ARewardScreenState::OnShowReward(Reward reward) {
  co_await RewardController().ShowReward(std::move(reward));
}

Task<> ARewardScreenState::OnClaimReward(ClaimRewardEvent event) {
  if (event.ShowTrainReward) {
    // The final false makes the previous checkpoint the fallback, which is also where a claim
    // without a new train goes.
    OpenGachaReveal(GachaRewardOpenEvent{.Reward = event.Reward}, {}, false);
  } else {
    SwitchToPreviousCheckpoint();
  }
  co_return;
}

void ARewardScreenState::OpenGachaReveal(GachaRewardOpenEvent event, std::any otherwise,
                                         bool otherwiseFirstCheckpoint) {
  // The otherwise payload travels only with the checkpoint fallbacks; the reveal receives the
  // event alone.
  if (Navigation().IsRegistered(ScreenNames::GachaReveal)) {
    ShowDisplayable(ScreenNames::GachaReveal, std::move(event));
  } else if (otherwiseFirstCheckpoint) {
    SwitchToFirstCheckpoint(std::move(otherwise));
  } else {
    SwitchToPreviousCheckpoint(std::move(otherwise));
  }
}

void ARewardScreenState::OnClaimAdBonusReward(const ClaimAdBonusRewardEvent& /*event*/) {
  if (!adsManager) {
    return;
  }
  const RewardScreenDataPtr data = RewardScreenDataOf(*CurrentTransition());
  if (!data) {
    return;
  }
  // The video's end is reported through this callback, which starts a detached coroutine that
  // reads the transition's data afresh.
  adsManager->ShowAd(data->AdPlacement, [this] { Detach(OnRewardVideoCompleted()); });
}

Task<> ARewardScreenState::OnRewardVideoCompleted() {
  const RewardScreenDataPtr data = RewardScreenDataOf(*CurrentTransition());
  if (!data) {
    co_return;
  }
  // Marked before the reward is shown again, so the evaluation inside Show finds the bonus used up
  // and hides the video button.
  data->AdRewardBonusClaimed = true;
  Reward bonus;
  std::vector<Id> bonusCurrencies;
  if (data->AdRewardBonusDefinition) {
    for (const RewardRowDefinition& row : data->AdRewardBonusDefinition->RewardRowDefinitions) {
      const Id currency = row.Reference.SelectionDefinition.DefinitionId;
      // The amount granted is the row's Min, the same figure the button shows for the first row.
      bonus.CurrencyTransactionDefinitions.push_back(MakeTransaction(currency, row.Min));
      bonusCurrencies.push_back(currency);
    }
  }
  if (!data->Reward) {
    data->Reward = Reward();
  }
  AddReward(*data->Reward, bonus, MergeCurrencies::Yes);
  // The old items must go first, because laying out only appends to the view's list and the whole
  // reward is laid out again.
  RewardController().Clear();
  co_await ShowReward(data->Reward);
  // The highlight comes last: it searches the items just laid out, and an earlier Clear would have
  // stopped its tweens.
  RewardController().HighlightCurrencyValue(bonusCurrencies);
}

void ARewardScreenState::ShowErrorToast(const std::string& message) const {
  if (!toastManager || ToastConstants::IsIgnoredMessage(message)) {
    return;
  }
  // Refusals are text keys ("UI/Toasts/...") or already worded.
  const bool isKey = message.starts_with("UI/") || message.starts_with("General/");
  // A message such as "UI/Toasts/Example" is looked up, while plain wording passes through
  // unchanged. Without the texts service a key is shown as it stands.
  toastManager->ShowToast(textsApi && isKey ? textsApi->GetText(message) : message, ToastType::Error);
}

}  // namespace Tavrin::Lumex
