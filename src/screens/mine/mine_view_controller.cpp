/*
 * Draws the mine card from the production model and turns taps on its buttons into events.
 * OnTransitionIn binds the buttons and fixed captions; UpdateCardForProcess stores the model,
 * fills what depends on it and ends with the same OnTimerTick that keeps the figures moving. Until
 * a model is stored, the tick and UpdateUpgradeValues leave the card alone, and ShowTopBar shows
 * just the resource. Level, gains and upgrade price go through UpdateUpgradeValues, which the
 * card's animation handler and PlayUpgrade also call.
 */
#include "screens/mine/mine_view_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {

// The call stands in this destructor because its body runs while the members declared in this
// class still exist; in a base destructor they would already be gone.
MineViewController::~MineViewController() {
  EndLifetime();
}

Task<> MineViewController::OnTransitionOut(TransitionInfoPtr info) {
  co_await ADestinationViewController::OnTransitionOut(std::move(info));
  // The view is looked up only after the base transition has been awaited, and it may be missing
  // by then. The triggers removed below are the ones OnTransitionIn added, whose lambdas capture
  // this controller.
  auto* view = dynamic_cast<MineView*>(SpawnedView());
  if (view == nullptr || !view->mineWidget) {
    co_return;
  }
  MineWidget& card = *view->mineWidget;
  card.upgradePriceButton->RemoveEventTrigger();
  card.replenishPriceButton->RemoveEventTrigger();
  if (auto* watchAd = card.watchAdButtonComponent.Get(); watchAd && watchAd->watchAdButton) {
    watchAd->watchAdButton->RemoveEventTrigger();
  }
}

const CurrencyDefinition* MineViewController::ResourceOf(const MineDefinition& definition) const {
  return services.Common.Definitions->Find(definition.CurrencyDefinitionId);
}

Task<> MineViewController::OnTransitionIn(TransitionInfoPtr info) {
  MineView& view = *View();
  const auto* opened = info->Opened(ScreenNames::Mine);
  // Read here because info is moved into the base call at the end. The id serves only as the ad
  // placement's suffix, "_7" for mine 7, and is 0 when the transition doesn't carry this screen's
  // data.
  const Id mineId = opened ? opened->Id : 0;
  MineWidget& card = *view.mineWidget;
  // With no tutorial check supplied, the upgrade controls are shown.
  card.upgradeGroup->SetActive(!services.IsPastMainOnboardingStep ||
                               services.IsPastMainOnboardingStep(MineUpgradeOnboardingStep));
  card.upgradePriceButton->AddEventTrigger([this] { Events().FireEvent(MineUpgradeEvent{}); });
  card.replenishPriceButton->AddEventTrigger([this] { Events().FireEvent(MineReplenishEvent{.SeenVideoAd = false}); });
  if (auto* watchAd = card.watchAdButtonComponent.Get()) {
    watchAd->watchAdButton->AddEventTrigger([this] {
      // SeenVideoAd belongs to the base struct, which a designated initializer can't name, so it
      // is assigned after construction, unlike in the plain replenish event above.
      MineVideoReplenishEvent event;
      event.SeenVideoAd = true;
      Events().FireEvent(event);
    });
    if (services.Common.Ads && services.Common.Clock) {
      watchAd->Initialize(*services.Common.Ads, *services.Common.Clock, std::string(MineTexts::ReplenishAdPlacement),
                          fmt::format("_{}", mineId), services.Common.Texts);
    }
  }
  // Lets the card's animation ask for the new level's figures partway through; PlayUpgrade repeats
  // the call once the animation is over.
  card.AnimationUpdateWidgetEventHandlerFunc = [this] { return UpdateUpgradeValues(); };
  if (auto* caption = view.stockCaption.Get()) {
    caption->SetText(services.Common.Text(MineScreenTexts::InStock));
  }
  if (auto* maxLevel = card.infoMaxLevel.Get()) {
    maxLevel->label->SetText(services.Common.Text(MineScreenTexts::MaxLevel));
  }
  co_await ADestinationViewController::OnTransitionIn(std::move(info));
}

void MineViewController::OnTimerTick() {
  ADestinationViewController::OnTimerTick();
  auto* view = dynamic_cast<MineView*>(SpawnedView());
  // No level row means there is no capacity or step time to measure against, so the card keeps its
  // last figures.
  const MineLevelDefinition* level = mineProcess ? mineProcess->LevelDefinition() : nullptr;
  if (!view || !level) {
    return;
  }
  MineWidget& card = *view->mineWidget;
  card.replenishVideoContainer->SetActive(mineProcess->IsBelowPercentageThreshold());
  const bool generating = mineProcess->IsGeneratingGoods();
  card.replenishProgress->Object().SetActive(generating);
  // A full mine has no room for a refill, which a tap says.
  if (generating) {
    // The state is set again on every tick, since a mine that was full and has begun producing
    // must lose the refusal set below. Affordability isn't priced here: it is the answer
    // UpdateCardForProcess last stored.
    card.replenishPriceButton->SetState(refillAffordable ? UIButtonState::Default
                                                         : UIButtonState::DisabledWithInteraction);
  } else {
    card.replenishPriceButton->Refuse(services.Common.Text(MineTexts::AlreadyFull));
  }
  if (auto* caption = view->stepCaption.Get()) {
    caption->SetText(services.Common.Text(generating ? MineScreenTexts::NextStep : MineScreenTexts::Full));
  }
  card.replenishProgress->amount->SetText(AmountFormat::Increase(level->ResourceReplenishAmount));
  card.replenishProgress->time->SetText(services.Common.Texts
                                            ? services.Common.Texts->FormatTime(mineProcess->TimeLeft())
                                            : FormatTimer(mineProcess->TimeLeft()));
  card.resourceWidget->SetupAmount(mineProcess->CurrentAmount);
  if (auto* stock = card.stockBar.Get()) {
    // The bar shows the filled share, so 30 units of 120 give 0.25. A capacity of 0 would divide
    // by zero and shows an empty bar instead.
    stock->SetValue(level->ResourceCapacity > 0
                        ? static_cast<float>(mineProcess->CurrentAmount) / static_cast<float>(level->ResourceCapacity)
                        : 0.0f,
                    Notify::No);
  }
  if (auto* step = card.stepBar.Get()) {
    // CurrentProgress is time already spent on the step: 15 seconds of a 60 second step give 0.25.
    // Dividing as double keeps the fraction.
    const double whole = level->ResourceReplenishTime;
    // A full mine's step bar stands full rather than empty, as nothing is on its way.
    const float made = whole > 0 ? static_cast<float>(mineProcess->CurrentProgress.TotalSeconds() / whole) : 0.0f;
    step->SetValue(generating ? made : 1.0f, Notify::No);
  }
}

bool MineViewController::ShowPrice(UIIconStrokeAmountButton& button, TextStyleChanger* style, const Price& price,
                                   std::string text) {
  // The namespace is spelled out because this method hides the free function of the same name.
  const auto shown = Lumex::ShowPrice(services.Common, price);
  if (!shown) {
    // A price that yields nothing to show hides the button and counts as affordable, so a caller
    // storing the answer doesn't treat it as a lack of funds.
    button.Object().SetActive(false);
    return true;
  }
  button.Object().SetActive(true);
  if (style) {
    style->SwitchColorState(shown->Affordable ? TextStyleStates::Normal : TextStyleStates::Error);
  }
  button.SetState(shown->Affordable ? UIButtonState::Default : UIButtonState::DisabledWithInteraction);
  // The button's setup runs on its own, so its state and the returned answer don't wait for it.
  Detach(button.SetupButton(std::move(text), shown->IconKey, shown->Entry.Amount));
  return shown->Affordable;
}

// The pointer is taken by value, which keeps the model alive across the awaits even if a later
// call replaces mineProcess. When the resource or the mine is not found, the previous model and
// card stay as they were.
Task<> MineViewController::UpdateCardForProcess(std::shared_ptr<MineProcess> process) {
  const MineDefinition& definition = process->Definition();
  const CurrencyDefinition* resource = ResourceOf(definition);
  const Mine* mine = process->TheMine();
  if (!resource || !mine) {
    co_return;
  }
  // Must be stored before the calls below, as UpdateUpgradeValues and OnTimerTick read the member
  // and not the parameter.
  mineProcess = process;
  MineView& view = *View();
  MineWidget& card = *view.mineWidget;
  // A locked mine's card has no close button.
  view.closeButton->Object().SetActive(mine->Unlocked);
  card.cardDescription->SetText(services.Common.Text(definition.Name));
  refillAffordable = ShowPrice(*card.replenishPriceButton, card.replenishPriceStyleChanger.Get(),
                               definition.ReplenishPrice, services.Common.Text(MineScreenTexts::Refill));
  co_await card.LoadImages(definition.Asset2DKeyDefinitionThumbnail.Asset2DKey, resource->Asset2DKey.Asset2DKey);
  co_await card.resourceWidget->uiIcon->SetImage(resource->Asset2DKey.Asset2DKey);
  co_await UpdateUpgradeValues();
  // Fills stock, bars and timer at once instead of leaving them stale until the next tick.
  OnTimerTick();
}

Task<> MineViewController::UpdateUpgradeValues() {
  auto* view = dynamic_cast<MineView*>(SpawnedView());
  const Mine* mine = mineProcess ? mineProcess->TheMine() : nullptr;
  if (!view || !mine) {
    co_return;
  }
  const MineDefinition& definition = mineProcess->Definition();
  MineWidget& card = *view->mineWidget;
  card.levelWidget->SetupText(fmt::format("{} {}", services.Common.Text(MineScreenTexts::Level), mine->Level));
  const MineLevelDefinition* current = definition.LevelRow(mine->Level);
  // A missing row for the next level is what marks the top level; it switches on the max-level
  // label and takes the short branch below.
  const MineLevelDefinition* next = definition.LevelRow(mine->Level + 1);
  if (auto* maxLevel = card.infoMaxLevel.Get()) {
    maxLevel->Object().SetActive(next == nullptr);
  }
  if (!current) {
    co_return;
  }
  // At the top level there is nothing to buy or compare, so just the plain capacity remains. The
  // rows hidden here are switched by the code further down whenever a next level exists.
  if (!next) {
    card.upgradePriceButton->Object().SetActive(false);
    card.replenishAmountUpgrade->Object().SetActive(false);
    card.replenishTimeUpgrade->Object().SetActive(false);
    card.maxResourceWidget->SetupText(fmt::format("/ {}", current->ResourceCapacity));
    co_return;
  }
  // Going from a capacity of 100 to 150 gives a gain of 50, which is written beside the current
  // capacity and again in the upgrade row.
  const std::int32_t gain = next->ResourceCapacity - current->ResourceCapacity;
  card.maxResourceWidget->SetupText("/ " + (gain != 0 ? AmountFormat::Increased(current->ResourceCapacity, gain)
                                                      : AmountFormat::Single(current->ResourceCapacity)));
  card.replenishAmountUpgrade->Object().SetActive(true);
  // A step that takes as long at the next level is not worth a line.
  card.replenishTimeUpgrade->Object().SetActive(next->ResourceReplenishTime != current->ResourceReplenishTime);
  card.replenishAmountUpgrade->amount->SetText(AmountFormat::Increase(gain));
  // The step's change in time, written as times are beside a clock: "-1s" where the next level is a second faster.
  const auto stepChange = next->ResourceReplenishTime - current->ResourceReplenishTime;
  // The size and the sign are handled apart: 60 seconds now and 45 at the next level give a change
  // of -15, formatted as 15 seconds behind a "-".
  const TimeSpan change = TimeSpan::FromSeconds(std::abs(static_cast<double>(stepChange)));
  card.replenishTimeUpgrade->amount->SetText(
      (stepChange < 0 ? "-" : "+") +
      (services.Common.Texts ? services.Common.Texts->FormatTime(change) : FormatTimer(change)));
  if (services.Common.Definitions->Find(next->BuyPrice.CurrencyDefinitionId)) {
    // The braces wrap the level's single price entry into a Price list. The returned answer is
    // dropped, because the button already carries its state and no tick sets it again.
    ShowPrice(*card.upgradePriceButton, card.upgradePriceStyleChanger.Get(), {next->BuyPrice},
              services.Common.Text(MineScreenTexts::Upgrade));
  }
}

// Puts the card straight into its pose for the level, with no upgrade played and nothing to wait
// for.
void MineViewController::SetRestingAnimation(bool isMaxLevel) {
  if (auto* animator = Card().animator.Get()) {
    animator->SetTrigger(isMaxLevel ? MineCardAnimation::UpgradeMaxStatic : MineCardAnimation::Default);
  }
}

Task<> MineViewController::PlayUpgrade(bool isMaxLevel) {
  auto* animator = Card().animator.Get();
  if (!animator) {
    // Without an animator there is nothing to raise the redraw, so the new level is shown
    // directly.
    co_await UpdateUpgradeValues();
    co_return;
  }
  animator->SetTrigger(isMaxLevel ? MineCardAnimation::UpgradeMax : MineCardAnimation::Upgrade);
  // The trigger needs a frame to move the animator into the tagged state; checked at once, the
  // wait could end before the upgrade had begun.
  co_await Loop().NextFrame();
  co_await animator->WaitWhileTag(MineCardAnimation::UpgradingTag);
  // A card whose animation never raises its redraw event still shows the new level.
  co_await UpdateUpgradeValues();
}

Task<> MineViewController::ShowTopBar(Id resourceId) {
  // The resource, and what its upgrades and refills are paid with.
  std::vector<Id> shown{resourceId};
  if (mineProcess) {
    const MineDefinition& definition = mineProcess->Definition();
    if (!definition.Levels.empty()) {
      // The currency comes from the last level's price, so it is listed even when the mine is at
      // its top level. For refills, just the first entry of the price is taken.
      shown.push_back(definition.Levels.back().BuyPrice.DefinitionId());
    }
    if (!definition.ReplenishPrice.empty()) {
      shown.push_back(definition.ReplenishPrice.front().DefinitionId());
    }
  }
  co_await SetupCurrencyWidget(std::move(shown));
}

}  // namespace Tavrin::Lumex
