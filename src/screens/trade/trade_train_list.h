// The trade post's train list: each idle card previews what the train would bring back from one trip, by the
// server's rule over the client's balances and the train's cargo, and its send button says why the post does not take
// the train now. Trade trips have no speed-up.
#pragma once

#include <memory>
#include <vector>

#include "client/trade/trade_destination_cache.h"
#include "widgets/destination/destination_cards.h"
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

struct TradeDestinationTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* WidgetKeyOfTrade = "trade_destination_train_widget";

  // One trade step's price lines and reward, with their currencies.
  std::vector<TradeDestinationCardResourceModel> Price;
  TradeDestinationCardResourceModel Reward;
  TradeDestinationCache* Destinations = nullptr;
};

class TradeDestinationTrainScrollSubViewController final
    : public TrainDestinationListOf<TradeDestinationTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnUpdate(Id trainId) override;
  Result CanSendTrain(const TrainViewDataModel& model) override;

  // The trade steps the train of the row would carry now; 0 where the post would refuse it.
  std::int32_t GetRewardMultiplier(const TrainViewDataModel& model) const;

 private:
  const TradeDestination* Destination() const;
};

}  // namespace Tavrin::Lumex
