/*
 * Runs the fortune wheel's screen: the state answers the panels' events by calling the wheel's
 * API, and the view controller puts the results on the view. A spin goes from the panel's event to
 * the server, then to the animation, and back through a callback to the confetti and the reward's
 * own screen. The spinning flag covers that whole way and holds off a second spin, a bonus claim,
 * closing and the shop. RefreshLastWheel follows a spin, a claim and a purchase, and works on the
 * wheel that lastWheelOpenedPremium names.
 */
#include "screens/fortune_wheel/fortune_wheel_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/rewards/reward_opening.h"
#include "screens/rewards/rewarded_video.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

// The label colours of the wheel's tab that is shown, "#070707", and of the other, "#FFEAB8".
const Colour DefaultTabLabel{7 / 255.0f, 7 / 255.0f, 7 / 255.0f, 1};
const Colour OtherTabLabel{1, 234 / 255.0f, 184 / 255.0f, 1};

// Without a store or a matching item the result is empty, which later hides that pack in the
// purchase dialog and makes BuyToken do nothing.
std::optional<StoreItemModel> TokenItem(StoreApi* store, Id definition) {
  if (!store) {
    return std::nullopt;
  }
  for (StoreItemModel& model : store->GetStoreContent(FortuneWheelConstants::FORTUNE_WHEEL_KEY)) {
    if (model.Definition->Id == definition) {
      return std::move(model);
    }
  }
  return std::nullopt;
}

}  // namespace

// The token purchase dialog.

Task<> FortuneWheelIAPDialog::OnShow(std::shared_ptr<FortuneWheelIAPDialogData> data) {
  // Packs, items and actions are matched by position: 0 is the single token and 1 the triple. The
  // pointers lead into data, which the coroutine's own shared pointer keeps alive across the
  // awaits.
  const std::pair<FortuneWheelIAPComponent*, const std::optional<StoreItemModel>*> packs[] = {
      {singleIAPComponent.Get(), &data->SingleItem}, {tripleIAPComponent.Get(), &data->TripleItem}};
  const std::function<void()>* actions[] = {&data->OnBuySingle, &data->OnBuyTriple};
  for (std::size_t index = 0; index < 2; ++index) {
    auto& [pack, item] = packs[index];
    // Set both ways, because the dialog may have hidden this pack when it was shown before.
    pack->Object().SetActive(item->has_value());
    if (!item->has_value()) {
      continue;
    }
    pack->iapNameLabel->SetText(data->Items.Text((*item)->Definition->ItemNameKey));
    co_await pack->buySection->Setup(**item, std::string(), data->Items);
    pack->buySection->BuyButton().AddEventTrigger(*actions[index]);
  }
}

// The buttons' actions call into the state that opened the dialog, so a cleared dialog must not
// keep them.
void FortuneWheelIAPDialog::OnClear() {
  for (FortuneWheelIAPComponent* pack : {singleIAPComponent.Get(), tripleIAPComponent.Get()}) {
    if (pack) {
      pack->buySection->BuyButton().RemoveEventTrigger();
    }
  }
}

// The possible rewards.

std::string FortuneWheelRewardPreviewComponent::FormatChance(float chance) {
  // The chance is a fraction of 1: 0.125 gives "12.5%". One decimal is kept, so 0.0004 reads
  // "0.0%" and the rows need not add up to exactly 100.
  const float percent = chance * 100.0f;
  return fmt::format("{:.1f}%", static_cast<double>(percent));
}

Task<> FortuneWheelRewardPreviewComponent::Initialize(std::int32_t counter, std::string rewardAssetKey,
                                                      std::string rewardName, float rewardChance) {
  // Rows are used again for other rewards, so a reward without a picture has to remove the one
  // before it.
  if (rewardAssetKey.empty()) {
    rewardImage->Clear();
  } else {
    co_await rewardImage->SetImage(std::move(rewardAssetKey));
  }
  // The amount and what it is, as the rest of the game writes an amount of something: "1500 Coins".
  rewardNameLabel->SetText(fmt::format("{} {}", counter, rewardName));
  rewardChanceLabel->SetText(FormatChance(rewardChance));
}

Task<> FortuneWheelRewardsPreviewDialog::OnShow(std::shared_ptr<FortuneWheelRewardsPreviewDialogData> data) {
  co_await FillRewards(data->Rewards, data->Definitions);
}

Task<> FortuneWheelRewardsPreviewDialog::FillRewards(std::vector<FortuneWheelRewardDefinition> rewards,
                                                     const DefinitionSet* definitions) {
  // Rows outlive a showing and the list only grows. With 10 rows made earlier, 8 rewards leave the
  // last two hidden, and 12 rewards make two more below.
  for (const auto& row : rewardPreviews) {
    row->Object().SetActive(false);
  }
  const ITextsApi* texts = Texts();
  for (std::size_t index = 0; index < rewards.size(); ++index) {
    if (index >= rewardPreviews.size()) {
      SceneObject& made =
          Loop().Instantiate(FortuneWheelRewardPreviewComponent::AssetKey, previewComponentsParent.Get());
      rewardPreviews.emplace_back(&made.Require<FortuneWheelRewardPreviewComponent>());
    }
    // The same look as the wheel's tile, so that the list and the wheel agree on picture and
    // amount.
    const FortuneWheelTileLook look = definitions ? LookOfTile(rewards[index], *definitions) : FortuneWheelTileLook();
    FortuneWheelRewardPreviewComponent& row = *rewardPreviews[index];
    row.Object().SetActive(true);
    // Each row is awaited before the next one is switched on, so the rows appear in order as their
    // pictures load. Without texts the name stays empty and the amount stands alone.
    co_await row.Initialize(look.Amount, look.ImageKey, texts ? texts->GetText(look.NameKey) : std::string(),
                            rewards[index].Chance);
  }
}

// The view controller.

FortuneWheelViewController::~FortuneWheelViewController() {
  // Called in this destructor's body, while the members of this class still exist; they are
  // destroyed right after it.
  EndLifetime();
}

// Needs the view and both of its panels to be there. Methods that may run without a view, such as
// IsSpinning, test SpawnedView first.
FortuneWheelContentComponent& FortuneWheelViewController::Panel(bool premium) const {
  return premium ? *View()->premiumWheelContentComponent : *View()->freeWheelContentComponent;
}

// Each wheel's definition names the currency its spins cost, and the balance of that currency is
// the token count. A missing definition or stock counts as no tokens.
std::int32_t FortuneWheelViewController::TokensOf(bool premium) const {
  const auto* definition = services->Wheel ? services->Wheel->GetDefinitions(premium) : nullptr;
  return definition && services->Common.Stock
             ? services->Common.Stock->Balances().Get(definition->SpinCurrencyDefinition.DefinitionId).Amount
             : 0;
}

// The pointer leads into the wheel API's own model and is null until there is one. Callers fetch
// it where they read it instead of keeping it.
const FortuneWheel* FortuneWheelViewController::Record() const {
  const auto* wheel = services->Wheel;
  return wheel && wheel->FortuneWheelModel() ? &*wheel->FortuneWheelModel() : nullptr;
}

std::int32_t FortuneWheelViewController::SpinsOf(bool premium) const {
  const FortuneWheel* record = Record();
  if (!record) {
    return 0;
  }
  return premium ? record->PremiumSpins : record->FreeSpins;
}

Task<> FortuneWheelViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  FortuneWheelView& view = *View();
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  view.closeScreenBtn->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  view.openPremiumWheelButton->AddEventTrigger([this] {
    // A press on the tab of the wheel already shown does nothing, and neither does one during a
    // spin, whose panel would be hidden before its prize is shown.
    if (!lastWheelOpenedPremium && !IsSpinning()) {
      Detach(OpenPremiumWheel());
    }
  });
  view.openFreeWheelButton->AddEventTrigger([this] {
    if (lastWheelOpenedPremium && !IsSpinning()) {
      Detach(OpenFreeWheel());
    }
  });
  // Opens the wheel that was shown last, so coming back from a reward's screen leads to the wheel
  // that gave it.
  co_await OpenWheel(lastWheelOpenedPremium);
}

Task<> FortuneWheelViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (auto* view = dynamic_cast<FortuneWheelView*>(SpawnedView())) {
    DestinationTopBar::Unregister(services->Common, {view->currencyWidgetController.Get()},
                                  DestinationTopBar::Leaving::Keeps);
    view->questGiverWidget->ClearAnimator();
  }
  co_return;
}

void FortuneWheelViewController::OnBackButton() {
  auto* view = dynamic_cast<FortuneWheelView*>(SpawnedView());
  // Back goes through the close button and so ends in the same ScreenCloseEvent, which
  // OnScreenClose drops during a spin.
  PressCloseButton(view ? view->closeScreenBtn.Get() : nullptr);
}

// Shows one wheel's panel in place of the other's, then loads its figure, picks the hint and marks
// its tab. Without a definition it returns before touching the view, so the former wheel stays as
// it was.
Task<> FortuneWheelViewController::OpenWheel(bool premium) {
  const auto* definition = services->Wheel ? services->Wheel->GetDefinitions(premium) : nullptr;
  if (!definition) {
    co_return;
  }
  FortuneWheelView& view = *View();
  Panel(!premium).Hide();
  FortuneWheelContentComponent& panel = Panel(premium);
  co_await panel.Show(TokensOf(premium), SpinsOf(premium), premium, *definition, &Events(), services->Panel());
  if (!premium) {
    const FortuneWheel* record = Record();
    // A last video at 10:00:00 and a wait of 600 seconds make the next one due at 10:10:00.
    // AnyFreeSpinAvailable does the same sum, and the two have to agree for the hint to match the
    // button.
    panel.SetTimeNeededToAdWatch((record ? record->LastFreeSpinAdWatchTime : DateTime()) +
                                 TimeSpan::FromSeconds(definition->FreeAdWatchTimeSeconds));
  }
  view.questGiverWidget->ClearAnimator();
  co_await view.questGiverWidget->LoadAnimator(
      services->Common.Pool, premium ? FortuneWheelConstants::PremiumFigure : FortuneWheelConstants::FreeFigure);
  // After a spin the hint already tells its outcome, and this opening is the return from the
  // reward's screen, so the text is kept. The flag serves one return: cleared below, it lets the
  // next opening choose a hint again.
  if (!willBeBackFromGacha) {
    SetHint(premium                  ? "fortuneWheelDescPremium"
            : AnyFreeSpinAvailable() ? "fortuneWheelDescFree"
                                     : "fortuneWheelDescFreeNoMoreSpins");
  }
  willBeBackFromGacha = false;
  ShowHint();
  SetBottomTabButtonsState(premium);
  // Set before RefreshLastWheel, which picks its panel by this flag. That call reads tokens and
  // spins anew, as they may have changed while the pictures and the figure loaded.
  lastWheelOpenedPremium = premium;
  RefreshLastWheel();
}

void FortuneWheelViewController::SetHint(std::string_view key) {
  View()->questGiverWidget->hintWidget->hintText->SetText(services->Common.Text(key));
}

void FortuneWheelViewController::ShowHint() {
  if (auto* view = dynamic_cast<FortuneWheelView*>(SpawnedView())) {
    view->questGiverWidget->hintWidget->ShowHint();
  }
}

std::string FortuneWheelViewController::HintText() const {
  return View()->questGiverWidget->hintWidget->hintText->Text();
}

// The tab of the wheel not shown is the one whose press opens something, so it gets
// DisabledWithInteraction and not the plain Disabled state.
void FortuneWheelViewController::SetBottomTabButtonsState(bool premiumOpened) {
  FortuneWheelView& view = *View();
  const auto set = [](UIButton& button, bool shown) {
    button.SetState(shown ? UIButtonState::Default : UIButtonState::DisabledWithInteraction);
    if (button.label) {
      button.label->SetTextColour(shown ? DefaultTabLabel : OtherTabLabel);
    }
  };
  set(*view.openPremiumWheelButton, premiumOpened);
  set(*view.openFreeWheelButton, !premiumOpened);
}

// True with a token in hand, or when the wait for a video is over and one can be shown. It follows
// the same order as the free panel's Update, so the hint does not promise a spin that the button
// denies.
bool FortuneWheelViewController::AnyFreeSpinAvailable() const {
  if (TokensOf(false) >= 1) {
    return true;
  }
  const auto* definition = services->Wheel ? services->Wheel->GetDefinitions(false) : nullptr;
  const FortuneWheel* record = Record();
  if (!definition || !services->Common.Clock) {
    return false;
  }
  const DateTime last = record ? record->LastFreeSpinAdWatchTime : DateTime();
  // At exactly the due time the wait still counts as running, just as in the panel, which needs a
  // later time.
  if (services->Common.Clock->UtcNow() <= last + TimeSpan::FromSeconds(definition->FreeAdWatchTimeSeconds)) {
    return false;
  }
  // A spin that waits on a video is there only when a video can be shown.
  return !services->Common.Ads ||
         services->Common.Ads->IsRewardedReady(FortuneWheelConstants::FORTUNE_WHEEL_RV_FREE_TOKEN);
}

bool FortuneWheelViewController::IsSpinning() const {
  auto* view = dynamic_cast<FortuneWheelView*>(SpawnedView());
  // Both wheels are asked, so the answer does not depend on which of them is shown.
  return view && (view->premiumWheelContentComponent->fortuneWheel->IsSpinning() ||
                  view->freeWheelContentComponent->fortuneWheel->IsSpinning());
}

void FortuneWheelViewController::RefreshLastWheel() {
  const bool premium = lastWheelOpenedPremium;
  const auto* definition = services->Wheel ? services->Wheel->GetDefinitions(premium) : nullptr;
  if (definition) {
    // This also binds the spin button's action anew, so a player whose tokens ran out is led to
    // getting one instead of to a spin.
    Panel(premium).RefreshValues(TokensOf(premium), definition->SpinsForBonus, SpinsOf(premium));
  }
}

void FortuneWheelViewController::SpinTheWheel(bool premium, const SpinFortuneWheelResult& spinResult,
                                              std::function<void(bool)> onComplete) {
  // The result's reward definition must be set, as its index chooses the tile where the wheel
  // stops.
  Panel(premium).SpinAnimation(spinResult, std::move(onComplete));
  SetHint(premium ? "fortuneWheelDescPremiumSpinning" : "fortuneWheelDescFreeSpinning");
}

void FortuneWheelViewController::ShowAppriopriateText(bool isPremium, bool jackpot) {
  if (isPremium) {
    SetHint(jackpot ? "fortuneWheelDescPremiumJackpot" : "fortuneWheelDescPremiumNormalReward");
  } else if (jackpot) {
    SetHint("fortuneWheelDescFreeJackpot");
  } else {
    SetHint(AnyFreeSpinAvailable() ? "fortuneWheelDescFreeNormalReward" : "fortuneWheelDescFreeNoMoreSpins");
  }
  // Tells the next OpenWheel to leave this hint alone. It has to be set before the reward's screen
  // opens, since the return from there runs OpenWheel.
  willBeBackFromGacha = true;
}

void FortuneWheelViewController::PlayConfetti() {
  if (auto* confetti = View()->confettiParticles.Get()) {
    // Stopped first, so that a burst still playing from an earlier jackpot starts over.
    confetti->Stop();
    confetti->Play();
  }
}

// The state.

FortuneWheelState::FortuneWheelState(ViewVortexManager& manager, FortuneWheelScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<FortuneWheelViewController>(&services)),
      services(std::move(screenServices)) {
  // The controller was given the address of services before that member was built, so its
  // constructor may keep the pointer but not read through it. The two token items are looked up
  // once here and then serve both the dialog and the purchase.
  singleTokenItem = TokenItem(services.Store, FortuneWheelConstants::SingleTokenItem);
  tripleTokenItem = TokenItem(services.Store, FortuneWheelConstants::TripleTokenItem);
}

FortuneWheelState::~FortuneWheelState() {
  EndLifetime();
}

void FortuneWheelState::OnEventRegister(EventBuilder& events) {
  // Handlers that are coroutines take their event by value, because they may read it after a
  // suspension, when a reference could be gone.
  events.AddListeners(*this, &FortuneWheelState::OnShopScreenOpenEvent,
                      &FortuneWheelState::OnPurchaseStoreItemCompletedEvent, &FortuneWheelState::OnVideoClaimEvent,
                      &FortuneWheelState::OnScreenClose, &FortuneWheelState::OnWheelSpin,
                      &FortuneWheelState::ReceiveGuaranteedFortuneWheelReward, &FortuneWheelState::OpenIAPDialog,
                      &FortuneWheelState::OpenRewardPreviewDialog, &FortuneWheelState::OpenGuaranteedRewardInfo);
}

Task<> FortuneWheelState::OnTransitionIn(TransitionInfoPtr info) {
  // A return to a checkpoint leaves openedFromShop as it was. The source would then be a screen
  // opened from the wheel, such as a reward's, and the way back to the shop would be lost.
  if (info && !info->IsCheckpoint) {
    openedFromShop = info->SourceState == ScreenNames::Shop;
  }
  services.Common.SetRenderState(RenderState::OnlyUI);
  co_await services.Common.RefreshTopBar();
}

Task<> FortuneWheelState::OnPostTransitionIn() {
  ViewController().ShowHint();
  co_return;
}

void FortuneWheelState::OnShopScreenOpenEvent(const ShopScreenOpenEvent& event) {
  // Dropped during a spin, so that the shop does not cover the wheel before the prize is shown.
  if (!spinning) {
    ShowIfRegistered(ShopOpening(event));
  }
}

void FortuneWheelState::OnScreenClose(const ScreenCloseEvent& /*event*/) {
  if (spinning) {
    return;
  }
  // Back to the shop that opened the wheel, on its wheel tab: showing the shop anew would leave the wheel as the
  // shop's own way back.
  if (openedFromShop) {
    SwitchToPreviousCheckpoint(ShopScreenArguments{.ShopScreenType = ShopTabs::FortuneWheel});
  } else {
    // This event comes back to OnShopScreenOpenEvent, which opens the shop on the wheel's tab.
    Events().FireEvent(ShopScreenOpenEvent{.ScreenType = ShopTabs::FortuneWheel});
  }
}

Task<> FortuneWheelState::OnPurchaseStoreItemCompletedEvent(PurchaseStoreItemCompletedEvent /*event*/) {
  ViewController().RefreshLastWheel();
  co_await services.Common.RefreshTopBar();
  // The player may have closed the dialog before the purchase completed, so it is hidden only
  // while it is still the open one. The reference is dropped in either case.
  if (auto* dialog = iapDialog.Get();
      dialog && services.Common.Dialogs && services.Common.Dialogs->HasOpenThisDialog(*dialog)) {
    services.Common.Dialogs->Hide(*dialog);
  }
  iapDialog = {};
}

void FortuneWheelState::OnVideoClaimEvent(const FortuneWheelVideoClaimEvent& /*event*/) {
  // Without a video ready the ads manager says so, and nothing follows.
  AfterRewardedVideo(services.Common.Ads, FortuneWheelConstants::FORTUNE_WHEEL_RV_FREE_TOKEN, *this,
                     [](FortuneWheelState& self) { return self.OnFreeTokenClaimEvent(); });
}

Task<> FortuneWheelState::OnFreeTokenClaimEvent() {
  if (services.Wheel) {
    // A token that the server refuses is not given: the player hears why.
    if (const Result claimed = co_await services.Wheel->FreeTokenClaim(false); claimed.HasError()) {
      ShowError(claimed.Error);
    }
  }
  // Runs after a refusal too, so the panel shows the balance as it stands.
  ViewController().RefreshLastWheel();
}

void FortuneWheelState::ShowError(const std::string& error) {
  services.Common.Toast(error, ToastType::Error);
}

Task<> FortuneWheelState::OnWheelSpin(FortuneWheelSpinEvent event) {
  // The spin button keeps its action while the wheel turns: a second spin would kill the first one's animation before
  // its reward is shown.
  if (spinning || !services.Wheel) {
    co_return;
  }
  // Set before the first await, so an event that arrives while the server answers already finds
  // it. The guard clears it on each way out, the failed spin among them, and otherwise only after
  // OnSpinFinished.
  spinning = true;
  ScopeGuard done([this] { spinning = false; });
  if (services.Common.Dialogs) {
    co_await waiting.ShowWaitingDialog(services.Common.Dialogs, 6.0f);
  }
  const SpinFortuneWheelResult result = co_await services.Wheel->SpinTheWheel(event.Premium);
  if (result.HasError() || !result.FortuneWheelRewardDefinition || !result.Reward) {
    // Nothing was won: the wheel stays idle and says why.
    if (services.Common.Dialogs) {
      waiting.HideWaitingDialogIfNeeded(*services.Common.Dialogs);
    }
    // A reply may carry no error and still lack its prize or its tile; the fixed NoReward text
    // then stands in for the error.
    ShowError(result.HasError() ? result.Error : std::string(FortuneWheelConstants::NoReward));
    co_return;
  }
  // The tokens and the bonus's progress show their new values while the wheel turns; the top bar keeps its balances
  // until the prize is shown, so that it does not tell the prize before the wheel lands.
  ViewController().RefreshLastWheel();
  // Turns the wheel's callback into something to await: the animation's last step sets the jackpot
  // flag, and the coroutine goes on from there. The callback holds its own copy of the source.
  TaskSource<bool> stopped;
  ViewController().SpinTheWheel(event.Premium, result, [stopped](bool jackpot) { stopped.SetResult(jackpot); });
  const bool jackpot = co_await stopped.GetTask();
  co_await OnSpinFinished(event.Premium, jackpot, *result.Reward);
}

// The order matters: the outcome's hint and its flag are set before ShowReward leaves the wheel. A
// jackpot waits 1.6 s in between, so that the confetti is seen before the reward's screen comes
// up.
Task<> FortuneWheelState::OnSpinFinished(bool isPremium, bool jackpot, Reward reward) {
  // The wheel's API has mirrored the reward already, with its analytics source.
  FortuneWheelViewController& controller = ViewController();
  controller.RefreshLastWheel();
  controller.ShowAppriopriateText(isPremium, jackpot);
  if (jackpot) {
    controller.PlayConfetti();
    co_await Navigation().Loop().Delay(TimeSpan::FromMilliseconds(1600));
  }
  ShowReward(reward);
  // The waiting dialog goes three frames after the reward's screen was asked for, and not before
  // it.
  for (int frame = 0; frame < 3; ++frame) {
    co_await Navigation().Loop().NextFrame();
  }
  if (services.Common.Dialogs) {
    waiting.HideWaitingDialogIfNeeded(*services.Common.Dialogs);
  }
}

void FortuneWheelState::ShowReward(const Reward& reward) {
  // A reward for which RewardOpening finds no screen is simply not shown; the player has it all
  // the same.
  if (std::optional<ScreenOpening> shown = RewardOpening(reward, services.HasScreen)) {
    ShowDisplayable(std::move(*shown));
  }
}

Task<> FortuneWheelState::ReceiveGuaranteedFortuneWheelReward(FortuneWheelReceiveGuaranteedRewardEvent event) {
  // A claim is refused during a spin but does not set the flag itself. It also leaves the hint's
  // flag alone, so the return from this reward chooses the usual hint.
  if (spinning || !services.Wheel) {
    co_return;
  }
  const auto result = co_await services.Wheel->ReceiveGuaranteedFortuneWheelReward(event.Premium);
  if (result.HasError() || !result.Reward) {
    ShowError(result.HasError() ? result.Error : std::string(FortuneWheelConstants::NoReward));
    co_return;
  }
  ViewController().RefreshLastWheel();
  ShowReward(*result.Reward);
}

Task<> FortuneWheelState::OpenIAPDialog(FortuneWheelOpenIAPDialogEvent /*event*/) {
  if (!services.Common.Dialogs) {
    co_return;
  }
  auto data = std::make_shared<FortuneWheelIAPDialogData>();
  data->HeaderText = services.Common.Text("UI/States/FortuneWheel/BuyTokens");
  // Both actions hold this state's pointer; the dialog's OnClear takes them off its buttons.
  data->OnBuySingle = [this] { BuySingleToken(); };
  data->OnBuyTriple = [this] { BuyTripleToken(); };
  data->SingleItem = singleTokenItem;
  data->TripleItem = tripleTokenItem;
  data->Items = {.Definitions = services.Common.Definitions,
                 .Texts = services.Common.Texts,
                 .Clock = services.Common.Clock,
                 .Purchases = services.Purchases};
  // Kept so that OnPurchaseStoreItemCompletedEvent can close the dialog once a purchase is done.
  iapDialog = Ref<FortuneWheelIAPDialog>(co_await services.Common.Dialogs->Show<FortuneWheelIAPDialog>(data, true));
}

// Does nothing without an item or a purchase service. No outcome is returned here: a completed
// purchase arrives as its own event.
void FortuneWheelState::BuyToken(const std::optional<StoreItemModel>& item, std::string source) {
  if (item && services.Purchases) {
    services.Purchases->Buy(*item, &Events(), std::move(source), 0, PurchaseConfirmation::Ask);
  }
}

Task<> FortuneWheelState::OpenRewardPreviewDialog(FortuneWheelOpenRewardsPreviewEvent event) {
  const auto* definition = services.Wheel ? services.Wheel->GetDefinitions(event.Premium) : nullptr;
  if (!services.Common.Dialogs || !definition) {
    co_return;
  }
  auto data = std::make_shared<FortuneWheelRewardsPreviewDialogData>();
  data->HeaderText = services.Common.Text("UI/States/FortuneWheel/PossibleRewards");
  // The rewards are copied, so the dialog's list does not hang on the wheel's definition staying
  // in place.
  data->Rewards = definition->rewards;
  data->Definitions = services.Common.Definitions;
  co_await services.Common.Dialogs->Show<FortuneWheelRewardsPreviewDialog>(data, true);
}

Task<> FortuneWheelState::OpenGuaranteedRewardInfo(FortuneWheelShowGuaranteedReward event) {
  // The event is this coroutine's own copy, so its picture key and rewards can be moved out; the
  // name's key is only read.
  co_await ShowGachaContent(services.Common, services.Common.Text(event.NameKey), std::move(event.Asset2DKey),
                            std::move(event.Rewards));
}

}  // namespace Tavrin::Lumex
