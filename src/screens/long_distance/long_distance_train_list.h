// The long-distance line's train list: cards carry no cargo or reward, every free train may go (the line and the
// server test the rest), a train on its way to any slot of the line stays listed, and a returned train's card names
// the slot it went to. Long trips have no speed-up.
#pragma once

#include <functional>

#include "model/long_distance/long_distance.h"
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

struct LongDistanceTravelTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* WidgetKeyOfLine = "Card_LDDScreen_Train";
  static constexpr const char* SlotIcon = "Icon_RegionMap_Square_Blue";

  // Whether a trip's destination id is a slot of the shown line.
  std::function<bool(Id slotId)> IsSlotOfLine;
  // The definition of a slot of the line by the slot's id; null, with an error logged, when it is missing.
  std::function<const LongDistanceDestinationSlotDefinition*(Id slotId)> SlotDefinitionOf;
};

class LongDistanceTravelTrainScrollSubViewController final
    : public TrainDestinationListOf<LongDistanceTravelTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  AvailableTrains GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains, DateTime now,
                                                 const std::string& destinationType, Id destinationId) override;
  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnUpdate(Id trainId) override;
  Task<> OnValueChange(Id /*trainId*/) override { co_return; }
  Result CanSendTrain(const TrainViewDataModel& /*model*/) override { return {}; }

 protected:
  Task<bool> SetTripRewardFace(CurrencyWidget* widget, Id trainId) override;
};

}  // namespace Tavrin::Lumex
