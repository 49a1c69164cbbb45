// The refinery's train bars. The send bar lists the trains that can carry one recipe input from the player's stock
// into the refinery, with what each would carry and the points it would earn, and offers the input's producer while
// the player holds too little for a run; the fetch bar lists those that could carry the product out.
#pragma once

#include <memory>

#include "screens/refinery/refinery_view.h"
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

struct RefinerySendTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* WidgetKeyOfRefinery = "RefineryDestinationTrainWidget";

  RefineryModel RefineryModel;
  RefineryCurrencyDefinition RecipeSlotDefinition;
  std::int32_t RecipeSlotIndex = 0;
};

struct RefineryFetchTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* WidgetKeyOfRefinery = "RefineryDestinationFetchTrainWidget";

  RefineryModel RefineryModel;
};

namespace RefineryTrainTexts {
inline constexpr const char* NotEnoughMaterials = "QuestStation/Error/NotEnoughMaterials";
inline constexpr const char* AllSent = "QuestStation/Error/AllNeededMaterialsWasSent";
}  // namespace RefineryTrainTexts

// What an idle train would carry and earn.
struct RefineryCargoPreview {
  std::int32_t Units = 0;
  std::int32_t Points = 0;
};

// The points a delivery earns: half its units, halves to the even neighbour.
std::int32_t RefineryDeliveryPoints(std::int32_t units);

// Lists the idle trains and those on a trip of the bar's kind here (the refinery's list of them); without the refinery,
// none, as though all were under way.
AvailableTrains RefineryTrains(const std::vector<const Train*>& allTrains, DateTime now, const Refinery* refinery,
                               std::vector<Id> Refinery::* tripsOfTheBar);

class RefinerySendTrainScrollSubViewController final
    : public TrainDestinationListOf<RefinerySendTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  AvailableTrains GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains, DateTime now,
                                                 const std::string& destinationType, Id destinationId) override;
  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnValueChange(Id trainId) override;
  Result CanSendTrain(const TrainViewDataModel& model) override;
  bool ShouldShowResourceOffer() override;
  Task<> InitializeResourceOffer() override;

  RefineryCargoPreview Preview(const TrainViewDataModel& model) const;

 private:
  Id InputId() const { return listData->RecipeSlotDefinition.CurrencyDefinitionSelection.DefinitionId; }
  std::int64_t Reserved() const;
  std::int64_t Stock() const;
};

class RefineryFetchTrainScrollSubViewController final
    : public TrainDestinationListOf<RefineryFetchTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  AvailableTrains GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains, DateTime now,
                                                 const std::string& destinationType, Id destinationId) override;
  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnValueChange(Id trainId) override;
  Result CanSendTrain(const TrainViewDataModel& model) override;

  std::int32_t Fetch(const TrainViewDataModel& model) const;
};

}  // namespace Tavrin::Lumex
