/*
 * Draws the refinery's production cards, recipe slots, product slot and upgrade panel from a
 * RefineryModel and the shared services. A production card must be given its data by Load, which
 * chooses its face; UpdateProductionSlot then keeps its time and speed-up price current, and
 * LoadProduceButton sets its buttons according to that face. The card keeps state, lastState and
 * levelShown between calls so that the text of an empty card is rewritten when something changed.
 * The other widgets keep no such history and are redrawn by a fresh Load.
 */
#include "screens/refinery/refinery_view.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "model/assignment/assignment.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

std::string TimeText(const DestinationServices& services, TimeSpan span) {
  return services.Texts ? services.Texts->FormatTime(span) : FormatTimer(span);
}

const CurrencyDefinition* CurrencyOf(const DestinationServices& services, Id currencyId) {
  return services.Definitions->Find<CurrencyDefinition>(currencyId);
}

// What the refinery holds of an input with the deliveries arrived; 0 for an input its store lacks.
std::int64_t Held(const Refinery& refinery, Id currencyId, DateTime now) {
  // The lookup guards the amount call, so an input that was never delivered reads as 0.
  return refinery.CurrencyAmounts.Find(currencyId) ? GetRefineryCurrencyAmount(refinery, currencyId, now) : 0;
}

}  // namespace

bool RefineryModel::HasStorageFull() const {
  // Inside this struct the plain names mean its own members, so the Lumex qualifier is needed to
  // reach the type and the free function. Without a refinery the storage does not count as full.
  const Lumex::Refinery* refinery = Refinery();
  return refinery && Lumex::HasStorageFull(*refinery, Definition);
}

const RefineryProductionSlot* RefineryProductionSlotPoolable::Slot() const {
  // Looked up through the model at each call, not cached, so callers must expect null when the
  // refinery or the slot is absent.
  const Refinery* refinery = model.Refinery();
  return refinery ? refinery->Slot(slotIndex) : nullptr;
}

void RefineryProductionSlotPoolable::SetState(RefineryProductionSlotState next, const char* trigger) {
  // lastState is left alone here, which lets the next UpdateProductionSlot notice the change.
  state = next;
  Fire(trigger);
}

void RefineryProductionSlotPoolable::Fire(const char* trigger) {
  auto* cardAnimator = animator.Get();
  if (!cardAnimator) {
    return;
  }
  // A trigger waits until a transition takes it, and one naming the face the card already shows never does: left
  // set, it would turn the card back to that face after the next change.
  for (const char* other : Triggers) {
    cardAnimator->ResetTrigger(other);
  }
  // Set after the loop, because the loop would clear it again if it is one of the listed triggers.
  cardAnimator->SetTrigger(trigger);
}

Task<> RefineryProductionSlotPoolable::Load(RefineryModel shown, std::int32_t index,
                                            const DestinationServices* screenServices, std::function<void()> callback) {
  model = std::move(shown);
  slotIndex = index;
  services = screenServices;
  updateCallback = std::move(callback);
  state = RefineryProductionSlotState::Empty;
  // NotSet differs from Empty, so the first update writes the run time even on a card that starts
  // empty. This matters for a pooled card, which may still hold the text of its former slot.
  lastState = RefineryProductionSlotState::NotSet;
  levelShown = 0;
  const RefineryProductionSlot* slot = Slot();
  const DateTime now = services->Clock->UtcNow();
  // Claimable is tested before active, so a finished run whose slot is still marked active shows
  // as finished.
  if (slot && slot->IsClaimable(now)) {
    state = RefineryProductionSlotState::Finished;
  } else if (slot && slot->IsActive) {
    state = RefineryProductionSlotState::Producing;
  }
  const RefineryCurrencyDefinition& result = model.Definition.ResultSlotDefinition;
  const CurrencyDefinition* product = CurrencyOf(*services, result.CurrencyDefinitionSelection.DefinitionId);
  if (!product || !slot) {
    co_return;
  }
  productionResourceAmount->SetText(AmountFormat::Increase(ProductionOutput(model.Definition, *slot)));
  co_await productionCurrencyIcon->LoadIconStrokeImage(product->Asset2DKey.Asset2DKey);
  // The state is read here, after the icon has loaded, so a change made during that wait is the
  // one shown.
  Fire(state == RefineryProductionSlotState::Finished    ? "Finished"
       : state == RefineryProductionSlotState::Producing ? "Producing"
                                                         : "Empty");
  const auto& inputs = model.Definition.RecipeSlotDefinitions;
  for (std::size_t place = 0; place < productionCosts.size(); ++place) {
    ResourceWidget* cost = productionCosts[place].Get();
    if (!cost) {
      continue;
    }
    // The card has a fixed row of cost widgets: with three widgets and two inputs, the third is
    // hidden. It is switched on again for a recipe that needs it, since cards are reused.
    cost->Object().SetActive(place < inputs.size());
    if (place >= inputs.size()) {
      continue;
    }
    cost->SetupAmount(inputs[place].Amount);
    if (const CurrencyDefinition* input =
            CurrencyOf(*services, inputs[place].CurrencyDefinitionSelection.DefinitionId)) {
      co_await cost->uiIcon->SetImage(input->Asset2DKey.Asset2DKey);
    }
  }
  produceButton->SetLabel(services->Text(RefineryTextKeys::Produce));
}

Task<> RefineryProductionSlotPoolable::UpdateProductionSlot() {
  const RefineryProductionSlot* slot = Slot();
  const Refinery* refinery = model.Refinery();
  if (!services || !slot || !refinery) {
    co_return;
  }
  // Taken once for the whole pass. If state changes before the end, lastState still records the
  // face drawn here, and the next pass sees the difference.
  const RefineryProductionSlotState current = state;
  // An empty card shows how long a run takes at the refinery's level: written when the card turns empty, and again
  // when an upgrade changed the level under it.
  if (current == RefineryProductionSlotState::Empty &&
      (lastState != RefineryProductionSlotState::Empty || refinery->Level != levelShown)) {
    if (const RefineryLevelDefinition* level = model.Definition.LevelRow(refinery->Level)) {
      timeLeftText->SetText(TimeText(*services, TimeSpan::FromSeconds(static_cast<double>(level->ProductionTime))));
      // Noted together with the text it belongs to: when an upgrade takes the refinery from level
      // 2 to 3, the mismatch rewrites the time on an empty card.
      levelShown = refinery->Level;
    }
  } else if (current == RefineryProductionSlotState::Producing) {
    const double left = slot->GetTimeLeft(services->Clock->UtcNow());
    timeLeftText->SetText(TimeText(*services, TimeSpan::FromSeconds(left)));
    if (left > 0) {
      // Priced from the seconds still left, so the price is worked out anew on each pass of a
      // running card.
      const SpeedupResult price = GetSpeedupPrice(left);
      const CurrencyDefinition* currency = CurrencyOf(*services, price.CurrencyDefinitionId);
      // The button's own amount shows the price beside its currency's icon; the caption says only what it does.
      co_await speedUpButton->SetupButton(services->Text(RefineryTextKeys::FinishNow),
                                          currency ? currency->Asset2DKey.Asset2DKey : std::string(), price.Amount);
    } else if (slot->IsActive) {
      // Reached when the time has run out and the slot is still active. A slot no longer active
      // leaves the card as it is.
      FinishProduction();
    }
  }
  lastState = current;
}

void RefineryProductionSlotPoolable::LoadProduceButton(const ProductionCardButtons& buttons) {
  // An empty card that lacks inputs looks refused and says what is missing; a running or finished one has no run to
  // start.
  if (state != RefineryProductionSlotState::Empty) {
    produceButton->SetState(UIButtonState::Disabled);
  } else if (buttons.CanProduce) {
    produceButton->SetState(UIButtonState::Default);
  } else if (!buttons.MissingInputs.empty()) {
    produceButton->Refuse(buttons.MissingInputs);
  } else {
    // The run is refused but no input is named as missing, so there is no reason to give and the
    // button is plainly disabled.
    produceButton->SetState(UIButtonState::Disabled);
  }
  // The claim button is set whatever the card's state. Without room in the warehouse it is
  // disabled and its label says why.
  finishProductionButton->SetLabel(
      services ? services->Text(buttons.RoomToClaim ? RefineryTextKeys::Claim : RefineryTextKeys::FullWarehouse)
               : std::string());
  finishProductionButton->SetState(buttons.RoomToClaim ? UIButtonState::Default : UIButtonState::Disabled);
}

glm::vec2 RefineryProductionSlotPoolable::ProductPosition() const {
  return glm::vec2(productionCurrencyIcon->Object().WorldPosition());
}

void RefineryProductionSlotPoolable::OnDespawn() {
  if (auto* amount = productionResourceAmount.Get()) {
    amount->SetText("");
  }
  // Dropped so that a card waiting in the pool neither calls back into the screen it served nor
  // keeps alive what the callback captured. Load sets a new one.
  updateCallback = nullptr;
  Poolable::OnDespawn();
}

Task<> RefineryRecipeSlot::Load(RefineryModel model, std::int32_t index, const DestinationServices* services,
                                std::int32_t selectedIndex) {
  slotIndex = index;
  const auto& inputs = model.Definition.RecipeSlotDefinitions;
  const Refinery* refinery = model.Refinery();
  // The negative test comes before the cast, which would turn -1 into a huge index. A place with
  // no input hides the whole slot, and a later valid Load shows it again.
  if (index < 0 || static_cast<std::size_t>(index) >= inputs.size() || !refinery) {
    Object().SetActive(false);
    co_return;
  }
  Object().SetActive(true);
  // This reference points into the by-value model, which the coroutine keeps alive while the icon
  // loads.
  const RefineryCurrencyDefinition& input = inputs[static_cast<std::size_t>(index)];
  const Id currencyId = input.CurrencyDefinitionSelection.DefinitionId;
  currencyAmount->SetText(AmountFormat::Single(Held(*refinery, currencyId, services->Clock->UtcNow())));
  capacityAmount->SetText(fmt::format("/ {}", input.Capacity));
  if (auto* mark = selected.Get()) {
    mark->SetActive(index == selectedIndex);
  }
  if (const CurrencyDefinition* currency = CurrencyOf(*services, currencyId)) {
    currencyName->SetText(services->Text(currency->Name));
    co_await currencyImage->LoadIconStrokeImage(currency->Asset2DKey.Asset2DKey);
  }
}

Task<> RefineryResultSlot::Load(RefineryModel model, const DestinationServices* services) {
  const Id productId = model.Definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
  const CurrencyDefinition* product = CurrencyOf(*services, productId);
  if (!product) {
    co_return;
  }
  currencyName->SetText(services->Text(product->Name));
  // The amount is the player's stock of the product, not what the refinery's slots have yet to
  // hand over.
  currencyAmount->SetText(AmountFormat::Single(services->Stock->Balances().Get(productId).Amount));
  co_await currencyImage->LoadIconStrokeImage(product->Asset2DKey.Asset2DKey);
}

Task<> RefineryUpgradeComponent::Load(RefineryModel model, const DestinationServices* services) {
  const Refinery* refinery = model.Refinery();
  if (!refinery) {
    co_return;
  }
  levelText->SetText(fmt::format("{} {}", services->Text(RefineryTextKeys::Level), refinery->Level));
  const RefineryLevelDefinition* next = model.Definition.LevelRow(refinery->Level + 1);
  // The label and the button are opposites: with a next level the button shows, and at the top
  // level the label takes its place.
  maxLevel->SetActive(next == nullptr);
  if (auto* text = maxLevelText.Get()) {
    text->SetText(services->Text(RefineryTextKeys::MaxLevel));
  }
  upgradeButton->Object().SetActive(next != nullptr);
  if (!next || next->CurrencyTransactionDefinitions.empty()) {
    co_return;
  }
  const CurrencyTransactionDefinition& price = next->CurrencyTransactionDefinitions.front();
  if (const CurrencyDefinition* currency = CurrencyOf(*services, price.CurrencyDefinitionId.DefinitionId)) {
    co_await upgradeButton->SetupButton(services->Text(RefineryTextKeys::Upgrade), currency->Asset2DKey.Asset2DKey,
                                        price.Amount);
  }
}

}  // namespace Tavrin::Lumex
