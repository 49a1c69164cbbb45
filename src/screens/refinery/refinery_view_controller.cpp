/*
 * Fills the refinery screen's view from the model and turns its button taps into screen events.
 * The free functions at the top work out what a card may offer: slot prices, missing inputs, and
 * whether a locked slot can be bought. The controller spawns cards from the pool and records them
 * in poolables for despawning; cards of unlocked slots are also kept by index in productionSlots,
 * which the timer tick and the start, finish and claim calls go through. Loads are coroutines that
 * can suspend, so they take the model by value and look up the refinery again through it.
 */
#include "screens/refinery/refinery_view_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "model/warehouse/warehouse.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/destination/resource_destination.h"

namespace Tavrin::Lumex {

// The pointer leads into the definition passed in, so it is good only as long as that definition
// lives and its rows stay unchanged. Null covers both a slot with no row and a row with no prices.
const CurrencyTransactionDefinition* SlotBuyPrice(const RefineryDefinition& definition, std::int32_t slotIndex) {
  const auto& rows = definition.ProductionSlotBuyDefinitions;
  const auto row = std::ranges::find(rows, slotIndex, &ProductionSlotBuyDefinition::SlotIndex);
  return row == rows.end() || row->PriceDefinitions.empty() ? nullptr : &row->PriceDefinitions.front();
}

namespace {

// The units of an input that a run needs beyond what the refinery holds, with its deliveries arrived.
std::int64_t MissingOf(const Refinery& refinery, const RefineryCurrencyDefinition& input, DateTime now) {
  // The result is zero or negative when the refinery holds enough: an input of 50 with 30 held
  // gives 20, with 80 held gives -30. Callers therefore test against zero.
  const Id currencyId = input.CurrencyDefinitionSelection.DefinitionId;
  // A currency the refinery has no entry for counts as 0 held, and its amount is not asked for.
  const std::int64_t held =
      refinery.CurrencyAmounts.Find(currencyId) ? GetRefineryCurrencyAmount(refinery, currencyId, now) : 0;
  return input.Amount - held;
}

// For each input the refinery holds too little of, the units a run still needs and where the input is made.
std::string MissingInputsText(const RefineryModel& model, const DestinationServices& services, DateTime now) {
  const Refinery* refinery = model.Refinery();
  if (!refinery) {
    return {};
  }
  std::string said;
  for (const RefineryCurrencyDefinition& input : model.Definition.RecipeSlotDefinitions) {
    const std::int64_t missing = MissingOf(*refinery, input, now);
    if (missing <= 0) {
      continue;
    }
    const Id currencyId = input.CurrencyDefinitionSelection.DefinitionId;
    const CurrencyDefinition* currency = services.Definitions->Find<CurrencyDefinition>(currencyId);
    // An input without a currency definition still gets its sentence, with the name left blank.
    const std::string name = currency ? services.Text(currency->Name) : std::string();
    std::string sentence = ReplaceAll(services.Text(RefineryTextKeys::NeedInput), "{amount}", std::to_string(missing));
    sentence = ReplaceAll(sentence, "{currency}", name);
    // The place comes back as a text key, translated below. When no source is known, the sentence
    // stops at the missing amount.
    if (const std::string place = ResourceSourceName(services.Producers, currencyId); !place.empty()) {
      std::string from = ReplaceAll(services.Text(RefineryTextKeys::InputFrom), "{currency}", name);
      sentence += " " + ReplaceAll(from, "{place}", services.Text(place));
    }
    said += said.empty() ? sentence : " " + sentence;
  }
  return said;
}

}  // namespace

std::string LockedSlotGate(const RefineryModel& model, const RefineryProductionSlot& slot,
                           const DestinationServices& services) {
  const Refinery* refinery = model.Refinery();
  if (!refinery || slot.Unlocked) {
    return {};
  }
  const auto unlocked = std::ranges::count_if(refinery->ProductionSlots, &RefineryProductionSlot::Unlocked);
  // The first locked slot waits for nothing but its price.
  if (unlocked >= slot.SlotIndex) {
    return {};
  }
  // Lines are counted from 1, so the line before this one is numbered as this one's index.
  std::string said =
      ReplaceAll(services.Text(RefineryTextKeys::LockedSlotAfter), "{line}", std::to_string(slot.SlotIndex));
  const CurrencyTransactionDefinition* price = SlotBuyPrice(model.Definition, slot.SlotIndex);
  // The price sentence is added only when both the price and its currency are found; otherwise the
  // text names just the line to buy first.
  const CurrencyDefinition* currency = price ? services.Definitions->Find(price->CurrencyDefinitionId) : nullptr;
  if (currency) {
    std::string cost =
        ReplaceAll(services.Text(RefineryTextKeys::LockedSlotPrice), "{amount}", std::to_string(price->Amount));
    said += " " + ReplaceAll(cost, "{currency}", services.Text(currency->Name));
  }
  return said;
}

bool CanBePurchased(const RefineryModel& model, const RefineryProductionSlot& slot) {
  const Refinery* refinery = model.Refinery();
  if (!refinery || slot.Unlocked) {
    return false;
  }
  const auto unlocked = std::ranges::count_if(refinery->ProductionSlots, &RefineryProductionSlot::Unlocked);
  // The price check here is what lets LoadLockedProductionSlot dereference SlotBuyPrice without
  // testing it again.
  return unlocked >= slot.SlotIndex && SlotBuyPrice(model.Definition, slot.SlotIndex) != nullptr;
}

ProductionCardButtons ButtonsFor(const RefineryModel& model, const RefineryProductionSlot& slot,
                                 const DestinationServices& services) {
  const Refinery* refinery = model.Refinery();
  if (!refinery) {
    return {};
  }
  // One reading of the time serves all inputs and the missing text, so a delivery arriving in
  // between cannot make the flag and the text disagree.
  const DateTime now = services.Clock->UtcNow();
  // A recipe without inputs counts as satisfied, since all_of is true for an empty range.
  const bool enough = std::ranges::all_of(model.Definition.RecipeSlotDefinitions,
                                          [&](const auto& input) { return MissingOf(*refinery, input, now) <= 0; });
  const auto& warehouse = services.Stock->TheWarehouse();
  // Room is judged on what this slot's run yields, converted from the product's amount into
  // warehouse units before the capacity check.
  const Price output{MakeTransaction(model.Definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId,
                                     ProductionOutput(model.Definition, slot))};
  const std::int64_t units =
      ResourceUnits(output, [&](Id id) { return services.Definitions->Find<CurrencyDefinition>(id); });
  // Without a warehouse there is no room, so the claim is not offered.
  const bool room = warehouse && HasCapacityToClaim(*warehouse, units, services.Stock->CapacityBonus());
  return {.CanProduce = enough,
          .RoomToClaim = room,
          .MissingInputs = enough ? std::string() : MissingInputsText(model, services, now)};
}

RefineryViewController::~RefineryViewController() {
  // Called here and not left to a base destructor, because this class's own members, such as the
  // card map, are already destroyed by the time a base destructor runs.
  EndLifetime();
}

Task<> RefineryViewController::OnTransitionIn(TransitionInfoPtr info) {
  RefineryView& view = *View();
  for (const Ref<RefineryRecipeSlot>& slot : view.recipeSlots) {
    if (auto* recipe = slot.Get()) {
      // The element learns its index when it is loaded, so the index is read at the tap.
      recipe->sendTrainButton->AddEventTrigger([this, slot] {
        if (auto* tapped = slot.Get()) {
          Events().FireEvent(OpenSendTrainBarEvent{.RecipeSlotIndex = tapped->SlotIndex()});
        }
      });
    }
  }
  if (auto* upgrade = view.upgradeComponent.Get()) {
    upgrade->upgradeButton->AddEventTrigger([this] { Events().FireEvent(UpgradeRefineryEvent{}); });
  }
  co_await ADestinationViewController::OnTransitionIn(std::move(info));
}

Task<> RefineryViewController::OnTransitionOut(TransitionInfoPtr info) {
  // Cards go back to the pool before the base transition is awaited. A tick pass still under way
  // then skips them by its IsSpawned check.
  ClearProductionSlots();
  co_await ADestinationViewController::OnTransitionOut(std::move(info));
}

void RefineryViewController::OnTimerTick() {
  // The flag guards against overlapping passes, as a pass can suspend for longer than one tick.
  // The base tick below runs either way.
  if (!ticking && !productionSlots.empty()) {
    Detach(TickCards());
  }
  ADestinationViewController::OnTimerTick();
}

Task<> RefineryViewController::TickCards() {
  ticking = true;
  // The guard clears the flag on every way out, an exception included; left set, it would stop all
  // later card ticks.
  ScopeGuard done([this] { ticking = false; });
  // The pass walks a copy because the map can be changed or cleared while it is suspended on a
  // card, which would invalidate the map's iterators.
  std::vector<Ref<RefineryProductionSlotPoolable>> cards;
  for (const auto& [index, card] : productionSlots) {
    cards.push_back(card);
  }
  for (const Ref<RefineryProductionSlotPoolable>& card : cards) {
    // A card despawned while the pass ran is left alone.
    if (auto* shown = card.Get(); shown && shown->IsSpawned()) {
      co_await shown->UpdateProductionSlot();
    }
  }
}

Task<> RefineryViewController::LoadRecipeSlots(RefineryModel model, std::int32_t selected) {
  std::vector<Task<>> loads;
  std::int32_t index = 0;
  for (const Ref<RefineryRecipeSlot>& slot : View()->recipeSlots) {
    if (auto* recipe = slot.Get()) {
      loads.push_back(recipe->Load(model, index, &services.Common, selected));
    }
    // The index advances past an empty reference too, so each element keeps the recipe input that
    // matches its place in the view.
    ++index;
  }
  for (Task<>& load : loads) {
    co_await std::move(load);
  }
}

Task<> RefineryViewController::LoadSummary(RefineryModel model) {
  RefineryView& view = *View();
  if (auto* name = view.refineryName.Get()) {
    name->SetText(services.Common.Text(model.Definition.Name));
  }
  if (auto* result = view.resultSlot.Get()) {
    co_await result->Load(model, &services.Common);
  }
  if (auto* upgrade = view.upgradeComponent.Get()) {
    co_await upgrade->Load(model, &services.Common);
  }
}

Task<> RefineryViewController::LoadProductionSlots(RefineryModel model) {
  const Refinery* refinery = model.Refinery();
  if (!refinery) {
    co_return;
  }
  // Copied because the awaits below give the refinery's own list a chance to change during the
  // loop.
  const std::vector<RefineryProductionSlot> slots = refinery->ProductionSlots;
  // Slots load one after another, so the cards are spawned in slot order. Unlocked slots reuse a
  // card they already have, but locked ones spawn a new card on each call, so ClearProductionSlots
  // belongs before a reload.
  for (const RefineryProductionSlot& slot : slots) {
    if (slot.Unlocked) {
      co_await LoadProductionSlot(model, slot);
    } else {
      co_await LoadLockedProductionSlot(model, slot);
    }
  }
}

Task<> RefineryViewController::LoadProductionSlot(RefineryModel model, RefineryProductionSlot slot) {
  RefineryProductionSlotPoolable* card = Card(slot.SlotIndex);
  if (!card) {
    card = co_await services.Common.Pool->SpawnUnderParentAsync<RefineryProductionSlotPoolable>(
        RefineryProductionSlotPoolable::PoolKey, View()->productionSlotContainer.Get());
    // Entered in both collections: the map finds the card by its index, the list gives it back to
    // the pool.
    productionSlots[slot.SlotIndex] = *card;
    poolables.emplace_back(*card);
  }
  const std::int32_t index = slot.SlotIndex;
  // The tap handler outlives this coroutine, so it holds a Ref that can be checked at the tap, not
  // the raw pointer. If the card is gone by then, the claim still fires, with the position (0, 0).
  Ref<RefineryProductionSlotPoolable> kept = *card;
  card->finishProductionButton->AddEventTrigger([this, index, kept] {
    const glm::vec2 from = kept.Get() ? kept->ProductPosition() : glm::vec2(0);
    Events().FireEvent(ClaimProductionSlotEvent{.SlotIndex = index, .SlotPosition = from});
  });
  card->speedUpButton->AddEventTrigger([this, index] { Events().FireEvent(SpeedupProductionSlotEvent{index}); });
  card->produceButton->AddEventTrigger([this, index] { Events().FireEvent(StartProductionEvent{index}); });
  co_await card->watchAdButton->SetupIconStrokeButton(services.Common.Text(RefineryTextKeys::WatchAds),
                                                      RefineryAds::WatchAdsIcon);
  // With no ad service the video counts as not ready, and the button is refused.
  const bool adReady = services.Common.Ads && services.Common.Ads->IsRewardedReady(RefineryTexts::AdPlacement);
  // A video that cannot be filled is not offered as if it could: the button looks refused and a tap says why.
  if (adReady) {
    card->watchAdButton->SetState(UIButtonState::Default);
  } else {
    card->watchAdButton->Refuse(services.Common.Text(NoAdAvailableText));
  }
  card->watchAdButton->AddEventTrigger([this, index] { Events().FireEvent(WatchAdProductionSlotEvent{index}); });
  co_await card->Load(model, index, &services.Common, [this] { Events().FireEvent(UpdateScreenEvent{}); });
}

Task<> RefineryViewController::LoadLockedProductionSlot(RefineryModel model, RefineryProductionSlot slot) {
  auto* card = co_await services.Common.Pool->SpawnUnderParentAsync<RefineryLockedProductionSlotComponent>(
      RefineryLockedProductionSlotComponent::PoolKey, View()->productionSlotContainer.Get());
  // Kept out of productionSlots, so Card returns null for a locked slot, and ticks and produce
  // button updates pass it by.
  poolables.emplace_back(*card);
  const bool purchasable = CanBePurchased(model, slot);
  card->padding->SetActive(purchasable);
  // A pooled card may still carry the handler of an earlier use. It is removed before the early
  // return, so that a card that cannot be bought does not fire an old purchase.
  card->btn->RemoveEventTrigger();
  card->gate->SetText(purchasable ? std::string() : LockedSlotGate(model, slot, services.Common));
  // The label hides when there is nothing to say, as for a purchasable slot.
  card->gate->Object().SetActive(!card->gate->Text().empty());
  if (!purchasable) {
    co_return;
  }
  // CanBePurchased has already established that the price exists. The reference leads into this
  // coroutine's own copy of the model, so it stays valid across the await.
  const CurrencyTransactionDefinition& price = *SlotBuyPrice(model.Definition, slot.SlotIndex);
  card->cost->SetText(std::to_string(price.Amount));
  const std::int32_t index = slot.SlotIndex;
  card->btn->AddEventTrigger([this, index] { Events().FireEvent(BuyProductionSlotEvent{index}); });
  if (const auto* currency = services.Common.Definitions->Find(price.CurrencyDefinitionId);
      currency && card->costIcon) {
    co_await card->costIcon->LoadIconImage(currency->Asset2DKey.Asset2DKey);
  }
}

// Null means either that no card was made for the slot or that the card no longer exists; callers
// treat both alike.
RefineryProductionSlotPoolable* RefineryViewController::Card(std::int32_t slotIndex) const {
  const auto found = productionSlots.find(slotIndex);
  return found == productionSlots.end() ? nullptr : found->second.Get();
}

void RefineryViewController::LoadProduceButtons(const RefineryModel& model) {
  const Refinery* refinery = model.Refinery();
  if (!refinery) {
    return;
  }
  for (const auto& [index, card] : productionSlots) {
    const RefineryProductionSlot* slot = refinery->Slot(index);
    // A card is passed over if it is gone or if the refinery no longer has a slot of its index.
    if (card && slot) {
      card->LoadProduceButton(ButtonsFor(model, *slot, services.Common));
    }
  }
}

void RefineryViewController::StartProduction(std::int32_t slotIndex) {
  if (auto* card = Card(slotIndex)) {
    card->ProductionStarted();
  }
}

void RefineryViewController::FinishProduction(std::int32_t slotIndex) {
  if (auto* card = Card(slotIndex)) {
    card->FinishProduction();
  }
}

void RefineryViewController::ClaimProduction(const RefineryModel& model, std::int32_t slotIndex) {
  if (auto* card = Card(slotIndex)) {
    card->ProductionClaimed();
  }
  // All cards are refreshed, not just the claimed one, because the room to claim depends on the
  // warehouse they share.
  LoadProduceButtons(model);
}

void RefineryViewController::ClearProductionSlots() {
  for (const Ref<Pooling::Poolable>& card : poolables) {
    // A card that was already despawned is not handed to the pool a second time.
    if (auto* spawned = card.Get(); spawned && spawned->IsSpawned()) {
      services.Common.Pool->Despawn(*spawned);
    }
  }
  poolables.clear();
  productionSlots.clear();
}

void RefineryViewController::ClearTrainWidgets() {
  // Both train bars are made over this one list, so this empties it whichever bar filled it.
  View()->trainsScrollSubView->Clear();
}

void RefineryViewController::ShowTrainScrollBar() {
  if (auto* animator = View()->animator.Get()) {
    animator->SetTrigger(DestinationAnimation::ShowTrainsTrigger);
  }
}

void RefineryViewController::HideTrainScrollBar() {
  if (auto* animator = View()->animator.Get()) {
    animator->SetTrigger(DestinationAnimation::HideTrigger);
  }
}

// Position and reward are taken by value, so they stay valid while the animation is awaited.
Task<> RefineryViewController::AnimateCollect(glm::vec2 from, CurrencyTransactionDefinition reward) {
  co_await FlyOutReward(services.Common, Price{reward}, from);
}

}  // namespace Tavrin::Lumex
