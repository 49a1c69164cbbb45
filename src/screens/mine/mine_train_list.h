// The mine's train list: the trains of the map in a row of cards, from which idle trains are sent to load the resource.
// An idle card promises the units the train would load and the battle-pass points of the trip; a train may go while
// the mine holds something and the warehouse has room.
#pragma once

#include <memory>
#include <string>

#include "screens/mine/mine_process.h"
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

struct MineDestinationTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* WidgetKeyOfMine = "MineDestinationTrainWidget";

  // The screen's production model; its units are the mine's stock.
  std::shared_ptr<MineProcess> MineProcess;
  std::string CurrencyRewardAsset2DKey;
};

namespace MineTrainTexts {
inline constexpr const char* EmptyMine = "UI/States/Mine/EmptyMine";
inline constexpr const char* NoFreeDispatcher = "UI/States/Mine/NoFreeDispatcher";
}  // namespace MineTrainTexts

// What an idle train would load and earn from the mine as the client sees it now.
struct MineCargoPreview {
  std::int32_t Units = 0;
  std::int32_t Points = 0;
};

class MineTrainScrollSubViewController final : public TrainDestinationListOf<MineDestinationTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnUpdate(Id trainId) override;
  Task<> OnValueChange(Id trainId) override;
  Result CanSendTrain(const TrainViewDataModel& model) override;

  MineCargoPreview Preview(const TrainViewDataModel& model) const;

 private:
  void SetCurrencyAmount(TrainWidget& widget, const TrainViewDataModel& model) const;
};

}  // namespace Tavrin::Lumex
