/*
 * Fills the trade post's train cards from the list data that the screen hands over. Destination
 * finds the post in the shared cache for each question, and both the reward preview and the send
 * check pass it back to that cache, which holds the trade rules. Without list data or a post, the
 * preview counts zero steps and the send check answers an error.
 */
#include "screens/trade/trade_train_list.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/common/bounded.h"

namespace Tavrin::Lumex {

const TradeDestination* TradeDestinationTrainScrollSubViewController::Destination() const {
  if (!listData || listData->Destinations == nullptr) {
    return nullptr;
  }
  return listData->Destinations->Find(listData->DestinationId);
}

std::int32_t TradeDestinationTrainScrollSubViewController::GetRewardMultiplier(const TrainViewDataModel& model) const {
  const TradeDestination* destination = Destination();
  // The number of steps depends on the train's capacity, which is why each row can preview a
  // different reward.
  return destination == nullptr ? 0 : listData->Destinations->PreviewSteps(*destination, model.ResourceCapacity);
}

Result TradeDestinationTrainScrollSubViewController::CanSendTrain(const TrainViewDataModel& model) {
  const TradeDestination* destination = Destination();
  if (destination == nullptr) {
    // The train is looked up only to name its asset in the log; an unknown train leaves that name
    // empty.
    const Train* train = TrainOf(model.TrainId);
    const TrainDefinition* definition = train != nullptr ? DefinitionOf(*train) : nullptr;
    Log::Error(fmt::format("{}. Asset2DKey: {}", TradeDestinationConstants::NotTradeDestination,
                           definition != nullptr ? definition->Large2DAssetKey : std::string()));
    return Result(std::string(TradeDestinationConstants::NotTradeDestination));
  }
  return listData->Destinations->CheckTrade(*destination);
}

Task<> TradeDestinationTrainScrollSubViewController::SetCurrencyWidget(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  if (!model || !listData || widget == nullptr) {
    co_return;
  }
  widget->currencyWidget->fadeGroup->SetAlpha(1);
  const std::int32_t steps = GetRewardMultiplier(*model);
  // Steps times the reward of one step: 3 steps of 50 show 150. The product is taken in 64 bits
  // and then clamped, so 100000 steps of 50000 show 2147483647 instead of overflowing.
  widget->currencyWidget->amount->SetText(
      fmt::format("{}", ClampToInt32(std::int64_t{steps} * listData->Reward.Amount)));
  if (auto* points = widget->battlePassCurrencyWidget.Get()) {
    points->Object().SetActive(false);
  }
  if (const CurrencyDefinition* reward = listData->Reward.Definition) {
    co_await widget->currencyWidget->uiIconStrokeGroup->LoadIconStrokeImage(reward->Asset2DKey.Asset2DKey);
  }
}

Task<> TradeDestinationTrainScrollSubViewController::OnUpdate(Id trainId) {
  // The send button is set up again only when ShowTripTime answers true, not on every update.
  if (ShowTripTime(trainId)) {
    co_await SetupSendTrainButton(trainId);
  }
}

}  // namespace Tavrin::Lumex
