/*
 * Narrows the base train list to a delivery. It filters trains by rarity, works out the load each
 * could take, decides whether a send is refused, and fills the card that leads to a producer of
 * the currency. These decisions start from a fresh Read() of the destination's snapshot, and the
 * amounts also from the current balance, so no copy is kept between calls and two calls may see
 * different numbers. Row models are looked up by train id and may be absent.
 */
#include "widgets/delivery/delivery_train_list.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex {

// Either the list data or its reader may be unset; both cases give no snapshot, so callers test
// the result before using it.
std::optional<DeliverySnapshot> DeliveryTrainScrollSubViewController::Read() const {
  return listData && listData->Read ? listData->Read() : std::nullopt;
}

// Without a stock service the balance counts as 0, which makes UnitsFor give 0 and CanSendTrain
// refuse.
std::int64_t DeliveryTrainScrollSubViewController::BalanceOf(Id currencyId) const {
  return services.Stock ? services.Stock->Balances().Get(currencyId).Amount : 0;
}

bool DeliveryTrainScrollSubViewController::RarityCheck(
    const Train& train, const std::vector<Selection<TrainRarityDefinition>>& rarities) const {
  if (rarities.empty()) {
    return true;
  }
  // A train whose definition is not found fits no list that names a rarity.
  const TrainDefinition* definition = DefinitionOf(train);
  return definition && std::ranges::any_of(rarities, [&](const Selection<TrainRarityDefinition>& rarity) {
           return rarity.DefinitionId == definition->RarityDefinitionId.DefinitionId;
         });
}

AvailableTrains DeliveryTrainScrollSubViewController::GetDestinationsAvailableTrains(
    const std::vector<const Train*>& allTrains, DateTime now, const std::string& destinationType, Id destinationId) {
  // With no snapshot the rarities stay empty, so every train passes the filter and the base
  // decides alone.
  const auto snapshot = Read();
  const std::vector<Selection<TrainRarityDefinition>> rarities =
      snapshot ? snapshot->Rarities : std::vector<Selection<TrainRarityDefinition>>();
  std::vector<const Train*> fitting;
  for (const Train* train : allTrains) {
    if (RarityCheck(*train, rarities)) {
      fitting.push_back(train);
    }
  }
  // Returned before the base runs, so that rarity is given as the reason. An empty allTrains ends
  // here too, even when the destination names no rarity.
  if (fitting.empty()) {
    return {.EmptyReason = DeliveryTrainSubControllerData::MissingRarity};
  }
  return TrainDestinationScrollSubViewController::GetDestinationsAvailableTrains(fitting, now, destinationType,
                                                                                 destinationId);
}

std::int32_t DeliveryTrainScrollSubViewController::UnitsFor(const TrainViewDataModel& model) const {
  const auto snapshot = Read();
  if (!snapshot || !snapshot->HasTask) {
    return 0;
  }
  // With Amount 100, Delivered 40 and Incoming 35, 25 units are still needed; a cargo of 30 and a
  // balance of 12 give 12. With Incoming 70 the need is -10, which the next step raises to 0. The
  // sum is done in 64 bits for the balance, and the result never exceeds StillNeeded(), so the
  // cast back loses nothing.
  const std::int64_t units = std::min<std::int64_t>(
      snapshot->StillNeeded(), std::min<std::int64_t>(model.ResourceCapacity, BalanceOf(snapshot->CurrencyId)));
  return static_cast<std::int32_t>(std::max<std::int64_t>(units, 0));
}

Result DeliveryTrainScrollSubViewController::CanSendTrain(const TrainViewDataModel& /*model*/) {
  const auto snapshot = Read();
  // The balance is tested before the need, so a player without the currency gets this refusal even
  // when nothing more is needed. The text lives in the list data, hence the empty string without
  // it.
  if (!listData || !snapshot || !snapshot->HasTask || BalanceOf(snapshot->CurrencyId) < 1) {
    return Result(listData ? listData->Kind.NotEnoughMaterials : std::string());
  }
  if (snapshot->StillNeeded() < 1) {
    return Result(listData->Kind.AllNeededMaterialsWasSent);
  }
  return Result();
}

bool DeliveryTrainScrollSubViewController::ShouldShowResourceOffer() {
  const auto snapshot = Read();
  // With 25 units needed, a balance of 10 shows the card and one of 25 does not. A need of 0 hides
  // it even at a balance of 0.
  return snapshot && snapshot->HasTask && GetResourceSourceDestination(snapshot->CurrencyId) &&
         BalanceOf(snapshot->CurrencyId) < snapshot->StillNeeded();
}

Task<> DeliveryTrainScrollSubViewController::InitializeResourceOffer() {
  const auto snapshot = Read();
  CardPoolable* card = view->ResourceOfferCard();
  if (!snapshot || !card) {
    co_return;
  }
  const auto* currency = services.Definitions->Find<CurrencyDefinition>(snapshot->CurrencyId);
  co_await card->Load(0, services.Text(TrainScrollSubViewConstants::GetMoreResourcesKey),
                      currency ? currency->Asset2DKey.Asset2DKey : std::string());
  // The handler copies only the currency's id, as the snapshot ends with this coroutine. The
  // producer is looked up again on each tap, so a tap does nothing if there is none by then.
  card->trainBtn->AddEventTrigger(WhileAlive([this, currency = snapshot->CurrencyId] {
    if (const auto producer = GetResourceSourceDestination(currency)) {
      events.FireEvent(*producer);
    }
  }));
}

Task<> DeliveryTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  const auto snapshot = Read();
  if (!widget || !model || !snapshot || !listData) {
    co_return;
  }
  // Taken once, before the first co_await, so the amount and the points agree even if the balance
  // changes while the icon loads. For example, 12 units at 2 points each show 24 points.
  const std::int32_t units = UnitsFor(*model);
  widget->currencyWidget->fadeGroup->SetAlpha(1);
  // The units leave the warehouse; the points are what they earn. A train with nothing to take shows a plain nought.
  widget->currencyWidget->amount->SetText(units > 0 ? "-" + AmountFormat::Single(units) : AmountFormat::Single(0));
  const auto* currency = services.Definitions->Find(Selection<CurrencyDefinition>(snapshot->CurrencyId));
  co_await widget->currencyWidget->uiIconStrokeGroup->LoadIconStrokeImage(currency ? currency->Asset2DKey.Asset2DKey
                                                                                   : std::string());
  // A kind whose trips earn no points shows none, as does a trip with nothing to carry.
  co_await ShowTripPoints(widget, units * listData->Kind.PointsPerUnit, listData->Kind.PointsPerUnit > 0 && units > 0);
}

Task<> DeliveryTrainScrollSubViewController::OnUpdate(Id trainId) {
  // A delivery's trip ends without a claim: once over, the train waits here as an idle one does.
  TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  // Done before the base's update, so that it finds a model without an assignment. A trip still
  // running, or one that must be claimed, is left as it is.
  if (model && model->Assignment && !model->Assignment->IsClaimable && model->Assignment->HasAssignmentEnded(Now())) {
    model->Assignment.reset();
  }
  co_await TrainDestinationScrollSubViewController::OnUpdate(trainId);
}

}  // namespace Tavrin::Lumex
