/*
 * Decides which trains the two refinery bars list, what cargo a card shows and whether its train
 * may leave. Both bars hand RefineryTrains their own trip list of the refinery, so their choice of
 * trains differs by that list alone. The send side weighs room, stock and train capacity; the
 * fetch side weighs the refinery's product and the warehouse space left. InputId reads listData
 * unchecked, so the send methods test listData before they call it. OnValueChange reaches
 * SetCurrencyWidget through RedrawCargo.
 */
#include "screens/refinery/refinery_train_list.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

std::int32_t RefineryDeliveryPoints(std::int32_t units) {
  // With the default rounding mode, 5 units give 2.5 and earn 2 points, 7 give 3.5 and earn 4, and
  // a single unit earns 0.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(units) * 0.5f));
}

AvailableTrains RefineryTrains(const std::vector<const Train*>& allTrains, DateTime now, const Refinery* refinery,
                               std::vector<Id> Refinery::* tripsOfTheBar) {
  if (!refinery) {
    return {.EmptyReason = TrainScrollSubViewConstants::AllEnRoute};
  }
  // The member pointer picks the send or the fetch list, so a train that is here on the other kind
  // of trip does not pass as one of this bar's.
  const std::vector<Id>& trips = refinery->*tripsOfTheBar;
  return IdleTrainsAnd(allTrains, now, [&](const Train& train) {
    // An assignment must match by type, id and trip list together; the null check comes first
    // because a train may have no assignment.
    return train.AssigneeData && train.AssigneeData->DestinationType == Refinery::DestinationType &&
           train.AssigneeData->DestinationId == refinery->Id && std::ranges::find(trips, train.Id) != trips.end();
  });
}

namespace {

// The card's cargo redrawn, the card spawned first under the bar's key where it has none.
Task<> RedrawCargo(TrainDestinationScrollSubViewController* list, TrainsScrollSubView* view, std::string key,
                   Id trainId) {
  // The key is a by-value parameter, so the coroutine keeps its own copy while it waits for the
  // card.
  if (auto* card = co_await view->GetTrainWidget<TrainWidget>(key, trainId)) {
    co_await list->SetCurrencyWidget(card, trainId);
  }
}

}  // namespace

std::int64_t RefinerySendTrainScrollSubViewController::Reserved() const {
  const Refinery* refinery = listData ? listData->RefineryModel.Refinery() : nullptr;
  // The refinery test must stay on the left: a refinery implies listData, which InputId needs. An
  // input that the store lacks counts as 0.
  if (!refinery || !refinery->CurrencyAmounts.Find(InputId())) {
    return 0;
  }
  return GetRefineryCurrencyAmountWithReserve(*refinery, InputId());
}

std::int64_t RefinerySendTrainScrollSubViewController::Stock() const {
  return listData ? services.Stock->Balances().Get(InputId()).Amount : 0;
}

AvailableTrains RefinerySendTrainScrollSubViewController::GetDestinationsAvailableTrains(
    const std::vector<const Train*>& allTrains, DateTime now, const std::string& /*destinationType*/,
    Id /*destinationId*/) {
  return RefineryTrains(allTrains, now, listData ? listData->RefineryModel.Refinery() : nullptr,
                        &Refinery::SendAssignments);
}

RefineryCargoPreview RefinerySendTrainScrollSubViewController::Preview(const TrainViewDataModel& model) const {
  if (!listData) {
    return {};
  }
  // The tightest of three limits wins: with capacity 100, 80 reserved, a train for 30 and 50 in
  // stock, the room is 20, so the card shows 20 units and 10 points. Room turns negative when the
  // reserve exceeds the capacity, and the clamp then gives 0.
  const std::int64_t room = listData->RecipeSlotDefinition.Capacity - Reserved();
  const std::int64_t units =
      std::max<std::int64_t>(0, std::min({room, static_cast<std::int64_t>(model.ResourceCapacity), Stock()}));
  const auto cargo = static_cast<std::int32_t>(units);
  return {.Units = cargo, .Points = RefineryDeliveryPoints(cargo)};
}

Result RefinerySendTrainScrollSubViewController::CanSendTrain(const TrainViewDataModel& /*model*/) {
  // Stock is tested before room, so a player with none of the input reads about missing materials
  // even when the refinery needs no more. Without listData the stock is 0 and the train is refused
  // here as well.
  if (Stock() <= 0) {
    return Result(RefineryTrainTexts::NotEnoughMaterials);
  }
  if (listData && Reserved() >= listData->RecipeSlotDefinition.Capacity) {
    return Result(RefineryTrainTexts::AllSent);
  }
  return Result();
}

Task<> RefinerySendTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  const CurrencyDefinition* input = listData ? services.Definitions->Find<CurrencyDefinition>(InputId()) : nullptr;
  if (!model || !input || !widget) {
    co_return;
  }
  // The preview is a copy made before the first wait, so the model pointer is not read again after
  // a suspension.
  const RefineryCargoPreview preview = Preview(*model);
  widget->currencyWidget->fadeGroup->SetAlpha(1);
  // A train with nothing to take shows a plain nought.
  widget->currencyWidget->amount->SetText(preview.Units > 0 ? fmt::format("-{}", preview.Units) : std::string("0"));
  co_await widget->currencyWidget->uiIconStrokeGroup->LoadIconStrokeImage(input->Asset2DKey.Asset2DKey);
  co_await ShowTripPoints(widget, preview.Points);
}

Task<> RefinerySendTrainScrollSubViewController::OnValueChange(Id trainId) {
  co_await RedrawCargo(this, view.Get(), Data ? Data->WidgetKey : std::string(), trainId);
}

bool RefinerySendTrainScrollSubViewController::ShouldShowResourceOffer() {
  if (!listData) {
    return false;
  }
  // Measured against one run's Amount, not the Capacity: if a run takes 40, with 10 reserved and
  // 25 in stock the offer shows, and at 40 together it goes. An input with no source destination
  // gets no offer.
  return Reserved() + Stock() < listData->RecipeSlotDefinition.Amount &&
         GetResourceSourceDestination(InputId()).has_value();
}

Task<> RefinerySendTrainScrollSubViewController::InitializeResourceOffer() {
  CardPoolable* card = view->ResourceOfferCard();
  const CurrencyDefinition* input = listData ? services.Definitions->Find<CurrencyDefinition>(InputId()) : nullptr;
  if (!card || !input) {
    co_return;
  }
  co_await card->Load(0, services.Text(TrainScrollSubViewConstants::GetMoreResourcesKey), input->Asset2DKey.Asset2DKey);
  // The handler captures the id by value, so a later click does not depend on listData; the
  // producer is looked up again at the click.
  const Id inputId = InputId();
  card->trainBtn->AddEventTrigger(WhileAlive([this, inputId] {
    if (auto producer = GetResourceSourceDestination(inputId)) {
      events.FireEvent(*producer);
    }
  }));
}

AvailableTrains RefineryFetchTrainScrollSubViewController::GetDestinationsAvailableTrains(
    const std::vector<const Train*>& allTrains, DateTime now, const std::string& /*destinationType*/,
    Id /*destinationId*/) {
  return RefineryTrains(allTrains, now, listData ? listData->RefineryModel.Refinery() : nullptr,
                        &Refinery::FetchAssignments);
}

std::int32_t RefineryFetchTrainScrollSubViewController::Fetch(const TrainViewDataModel& model) const {
  const Refinery* refinery = listData ? listData->RefineryModel.Refinery() : nullptr;
  const auto& warehouse = services.Stock->TheWarehouse();
  if (!refinery || !warehouse) {
    return 0;
  }
  // The load is worked out from both ends, the refinery's product and the train's capacity on one
  // side and the free warehouse space, bonus included, on the other.
  return PickUpLoad(*refinery, listData->RefineryModel.Definition, model.ResourceCapacity,
                    CapacityLeft(*warehouse, services.Stock->CapacityBonus()));
}

Result RefineryFetchTrainScrollSubViewController::CanSendTrain(const TrainViewDataModel& model) {
  const auto& warehouse = services.Stock->TheWarehouse();
  // The warehouse is tested first so that a full one gets its own message; a load below 1 after
  // this is reported as missing materials.
  if (!warehouse || !HasCapacity(*warehouse, services.Stock->CapacityBonus())) {
    return Result(TrainScrollSubViewConstants::FullWarehouseKey);
  }
  if (Fetch(model) < 1) {
    return Result(RefineryTrainTexts::NotEnoughMaterials);
  }
  return Result();
}

Task<> RefineryFetchTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  const Id productId =
      listData ? listData->RefineryModel.Definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId : 0;
  const CurrencyDefinition* product = services.Definitions->Find<CurrencyDefinition>(productId);
  if (!model || !product || !widget) {
    co_return;
  }
  widget->currencyWidget->fadeGroup->SetAlpha(1);
  widget->currencyWidget->amount->SetText(AmountFormat::Single(Fetch(*model)));
  co_await widget->currencyWidget->uiIconStrokeGroup->LoadIconStrokeImage(product->Asset2DKey.Asset2DKey);
}

Task<> RefineryFetchTrainScrollSubViewController::OnValueChange(Id trainId) {
  co_await RedrawCargo(this, view.Get(), Data ? Data->WidgetKey : std::string(), trainId);
}

}  // namespace Tavrin::Lumex
