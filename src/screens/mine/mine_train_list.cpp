/*
 * Works out whether a train may leave for the mine, and what its card promises for the trip.
 * CanSendTrain and Preview both read the production model in listData and compute afresh on each
 * call, so no result is stored here. OnValueChange redraws the promised cargo through
 * SetCurrencyWidget, while OnUpdate redraws the travel time and the buttons.
 */
#include "screens/mine/mine_train_list.h"

#include <algorithm>

#include "client/train/train_cache.h"
#include "engine/scene/scene_object.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

// The train itself plays no part, so every train gets the same answer at a given moment. The
// checks run in order and the first refusal wins: an empty mine is reported before a full
// warehouse, and both before a missing dispatcher.
Result MineTrainScrollSubViewController::CanSendTrain(const TrainViewDataModel& /*model*/) {
  if (!listData || !listData->MineProcess) {
    return Result(MineTrainTexts::EmptyMine);
  }
  switch (listData->MineProcess->Load(Now())) {
    case MineLoad::Empty:
      return Result(MineTrainTexts::EmptyMine);
    case MineLoad::WarehouseFull:
      return Result(TrainScrollSubViewConstants::FullWarehouseKey);
    case MineLoad::Ready:
      break;
  }
  // Every send books a dispatcher; while all of them are out, the server would refuse the train.
  const TrainCache& trains = *services.Trains;
  if (!trains.HasFreeDispatcher(services.Definitions->Find(trains.Center.Definition), Now())) {
    return Result(MineTrainTexts::NoFreeDispatcher);
  }
  return Result();
}

MineCargoPreview MineTrainScrollSubViewController::Preview(const TrainViewDataModel& model) const {
  const auto& warehouse = services.Stock->TheWarehouse();
  const std::int64_t room = warehouse ? CapacityLeft(*warehouse, services.Stock->CapacityBonus()) : 0;
  const std::int64_t stock = listData && listData->MineProcess ? listData->MineProcess->CurrentAmount : 0;
  // The smallest of stock, train capacity and warehouse room decides: with 120 in stock, a
  // capacity of 50 and room for 30, the card promises 30. The outer max turns negative room into
  // 0.
  const std::int64_t units =
      std::max<std::int64_t>(0, std::min(stock, std::min<std::int64_t>(model.ResourceCapacity, room)));
  const auto cargo = static_cast<std::int32_t>(units);
  return {.Units = cargo, .Points = BattlePassPointsFor(cargo)};
}

void MineTrainScrollSubViewController::SetCurrencyAmount(TrainWidget& widget, const TrainViewDataModel& model) const {
  const MineCargoPreview preview = Preview(model);
  widget.currencyWidget->amount->SetText(AmountFormat::Increase(preview.Units));
  if (auto* points = widget.battlePassCurrencyWidget.Get()) {
    points->amount->SetText(AmountFormat::Increase(preview.Points));
  }
}

Task<> MineTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  if (!model || !listData) {
    co_return;
  }
  widget->currencyWidget->fadeGroup->SetAlpha(1);
  // The figures are set before the icon load is awaited, so they don't wait for the image.
  SetCurrencyAmount(*widget, *model);
  co_await widget->currencyWidget->uiIconStrokeGroup->LoadIconStrokeImage(listData->CurrencyRewardAsset2DKey);
  co_await ShowTripPoints(widget, Preview(*model).Points);
}

Task<> MineTrainScrollSubViewController::OnUpdate(Id trainId) {
  TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  const Train* train = TrainOf(trainId);
  if (!model || !train) {
    co_return;
  }
  // A train without a card still gets its buttons set up below.
  if (auto* card = view->GetTrainWidget<ATrainDestinationWidget>(trainId)) {
    card->SetTime(model->TimeOnRails, services.Texts);
  }
  co_await WhenAll(SetupSendTrainButton(trainId), SetupSpeedupTrainButton(trainId));
}

Task<> MineTrainScrollSubViewController::OnValueChange(Id trainId) {
  auto* card = view->GetTrainWidget<TrainWidget>(trainId);
  if (!card) {
    co_return;
  }
  co_await SetCurrencyWidget(card, trainId);
}

}  // namespace Tavrin::Lumex
