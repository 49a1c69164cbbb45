/*
 * Decides which trains the line's list holds and what each card's currency area shows. That area
 * stays hidden for a free train and names the slot for a train with a trip on the line. Both
 * answers lean on the callbacks in listData, so without them the list falls back to idle trains
 * and no slot is named.
 */
#include "screens/long_distance/long_distance_train_list.h"

#include "engine/scene/scene_object.h"
#include "model/long_distance/long_distance.h"

namespace Tavrin::Lumex {

AvailableTrains LongDistanceTravelTrainScrollSubViewController::GetDestinationsAvailableTrains(
    const std::vector<const Train*>& allTrains, DateTime now, const std::string& destinationType,
    Id /*destinationId*/) {
  // A trip names its slot, so a train out on the line is listed whichever slot is selected.
  return IdleTrainsAnd(allTrains, now, [&](const Train& train) {
    // The order matters: the assignee is tested before it is read, and listData and its callback
    // before the call.
    return train.AssigneeData && train.AssigneeData->DestinationType == destinationType && listData &&
           listData->IsSlotOfLine && listData->IsSlotOfLine(train.AssigneeData->DestinationId);
  });
}

Task<> LongDistanceTravelTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id /*trainId*/) {
  if (widget != nullptr) {
    widget->currencyWidget->fadeGroup->SetAlpha(0);
  }
  co_return;
}

Task<> LongDistanceTravelTrainScrollSubViewController::OnUpdate(Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  auto* card = view->GetTrainWidget<ATrainDestinationWidget>(trainId);
  if (!model || !card) {
    co_return;
  }
  card->SetTime(model->TimeOnRails, services.Texts);
  // A free train has no trip to name, so a slot name left on its card from an earlier trip is
  // hidden.
  if (const Train* train = TrainOf(trainId); train && train->IsAvailable(Now())) {
    card->currencyWidget->fadeGroup->SetAlpha(0);
  }
  co_await SetupSendTrainButton(trainId);
}

Task<bool> LongDistanceTravelTrainScrollSubViewController::SetTripRewardFace(CurrencyWidget* widget, Id trainId) {
  const Train* train = TrainOf(trainId);
  if (!train || !train->AssigneeData ||
      train->AssigneeData->DestinationType != LongDistanceDestinationSlot::DestinationType || !listData ||
      !listData->SlotDefinitionOf) {
    co_return false;
  }
  const LongDistanceDestinationSlotDefinition* slot = listData->SlotDefinitionOf(train->AssigneeData->DestinationId);
  // The trip still counts as handled when its slot has no definition; the widget is then left
  // untouched.
  if (!slot) {
    co_return true;
  }
  widget->fadeGroup->SetAlpha(1);
  co_await widget->uiIconStrokeGroup->LoadIconStrokeImage(LongDistanceTravelTrainSubControllerData::SlotIcon);
  // The slot's name; one that is a text key shows its text.
  widget->amount->SetText(services.Text(slot->Name));
  co_return true;
}

}  // namespace Tavrin::Lumex
