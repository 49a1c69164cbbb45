/*
 * Turns an offer's reward table into a row of preview cards, loads the selected reward's model
 * into the depot and buys the offer. LoadRewards fills the rewards list from the table, has the
 * view controller spawn a card for each entry and hands the finished row to the screen. Card id,
 * reward id and the screen's SelectedRewardId share one number: a train's definition id for
 * trains, the table row's index for gears. LoadRewardDetail looks that number up in the rewards
 * list, so the list must be filled first, and ClaimReward moves it to what was won.
 */
#include "screens/gacha/train_preview_cards.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "kernel/app/application_error.h"
#include "kernel/log/log.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/train_preview_state.h"

namespace Tavrin::Lumex {

// A model without a definition ends like one whose table can't be found: logged, here with an
// empty name, and null. LoadRewards then stops with the old cards already cleared, so the row
// stays empty.
const RewardTableDefinition* AGachaStateBase::RewardTable(const Lumex::StoreItemModel& model) const {
  const RewardTableDefinition* table =
      model.Definition ? services.Common().Definitions->Find(model.Definition->RewardTable) : nullptr;
  if (!table) {
    Log::Error(fmt::format("The gacha {} has no reward table", model.Definition ? model.Definition->Name : ""));
  }
  return table;
}

// An empty optional means that there is no store or that it reported an error; a purchase that
// succeeds without naming a reward gives an empty Reward instead. The difference matters to the
// screen, which stays open on the first and goes on to the reveal on the second.
Task<std::optional<Reward>> AGachaStateBase::Buy(Lumex::StoreItemModel model, std::int32_t priceIndex) {
  const DestinationServices& common = services.Common();
  if (!services.Store) {
    Log::Error("The gacha screen has no store to buy from");
    co_return std::nullopt;
  }
  // The store hands the reward to the client's reward API under the source and the item's name.
  const StorePurchaseResult bought =
      co_await services.Store->Purchase(std::move(model), priceIndex, TrainPreviewConstants::PurchaseSource);
  if (bought.HasError()) {
    common.Toast(bought.Error, ToastType::Error);
    co_return std::nullopt;
  }
  co_return bought.Reward.value_or(Reward{});
}

template <typename Card>
Task<> AGachaStateBase::PlaceCards(std::vector<Task<Card*>> loads) {
  std::vector<GachaRewardCard*> cards;
  // The results are read in the order of the loads, which is the order of the rewards. A card that
  // was gone by the end of its load arrives as null, so it is tested before use here and erased
  // after the loop.
  for (Card* card : co_await WhenAll(std::move(loads))) {
    if (card && card->CardId() == screen.SelectedRewardId) {
      card->SetSelected(true);
    }
    cards.push_back(card);
  }
  std::erase(cards, nullptr);
  // Walking backwards and moving each card to the front leaves the row in list order: for A, B, C
  // first C, then B, then A goes to the front. The loads run together, so the order of spawning
  // can't be relied on.
  for (auto each = cards.rbegin(); each != cards.rend(); ++each) {
    (*each)->Object().SetAsFirstSibling();
  }
  screen.SetPreviewCards(std::move(cards));
}

std::optional<Lumex::StoreItemModel> TrainsGachaState::GetSelectedStoreItemModel(
    TrainGachaType gachaType, const std::vector<Lumex::StoreItemModel>& models) {
  std::string_view tier;
  switch (gachaType) {
    case TrainGachaType::Basic:
      tier = "Basic";
      break;
    case TrainGachaType::Advanced:
      tier = "Advanced";
      break;
    case TrainGachaType::Supreme:
      tier = "Supreme";
      break;
    default:
      throw ArgumentOutOfRangeError("gachaType", fmt::format("{} is no train gacha tier", static_cast<int>(gachaType)));
  }
  const auto found = std::ranges::find_if(models, [&](const Lumex::StoreItemModel& model) {
    // The match is case-sensitive and the first hit in the given order wins: "Gacha Trains Basic"
    // holds "Basic", while "gacha trains basic" would not match.
    return model.Definition && model.Definition->Name.find(tier) != std::string::npos;
  });
  return found == models.end() ? std::nullopt : std::optional(*found);
}

Task<> TrainsGachaState::LoadRewards(Lumex::StoreItemModel /*model*/) {
  controller.ClearPoolables();
  rewards.clear();
  // The table comes from the StoreItemModel member and not from the parameter, so the member has
  // to be set before this runs; the screen's Open does that.
  const RewardTableDefinition* table = RewardTable(StoreItemModel);
  if (!table || !services.Depot.TrainModels) {
    co_return;
  }
  std::vector<Id> ids;
  for (const RewardRowDefinition& row : table->RewardRowDefinitions) {
    ids.push_back(row.Reference.DefinitionId);
  }
  const TrainModelWrapper wrapper = services.Depot.TrainModels->GetAllTrainModelsByDefinitionId(ids);
  // Lightest rarity first; within a weight the owned trains first, each in the table's order, as the models come.
  const std::vector<const TrainModel*> found = wrapper.GetTrainModels();
  std::vector<std::size_t> order(found.size());
  for (std::size_t index = 0; index < order.size(); ++index) {
    order[index] = index;
  }
  // std::ranges::sort is not stable, so the index is the second key and keeps equal weights in
  // their incoming order. Weights 3, 1, 3, 1 give the order 1, 3, 0, 2.
  std::ranges::sort(
      order, {}, [&found](std::size_t index) { return std::pair(found[index]->Definitions().Rarity->Weight, index); });
  std::vector<const TrainModel*> models;
  for (const std::size_t index : order) {
    models.push_back(found[index]);
  }
  for (const TrainModel* model : models) {
    const Id id = model->Definitions().Train->Id;
    // After the sort the models no longer line up with the rows, so each row is looked up by id.
    // The first matching row gives the probability, and a model without a row gets 0.
    const auto row = std::ranges::find(table->RewardRowDefinitions, id,
                                       [](const RewardRowDefinition& each) { return each.Reference.DefinitionId; });
    rewards.push_back({.Id = id,
                       .Probability = row != table->RewardRowDefinitions.end() ? row->Probability : 0,
                       .Type = GachaRewardModel::Kind::Train,
                       .Train = *model});
  }
  std::vector<Task<PreviewTrainCardPoolable*>> loads;
  for (const GachaRewardModel& reward : rewards) {
    loads.push_back(controller.LoadTrainPreviewCard(*reward.Train, reward.Id));
  }
  co_await PlaceCards(std::move(loads));
}

Task<> TrainsGachaState::LoadGachaWidget(Lumex::StoreItemModel model) {
  // The key is copied out before the model is moved away in the next call. The definition must be
  // set, which Open checks before it starts the load.
  std::string key = model.Definition->PrefabKey.Asset3DKey;
  co_await controller.LoadGachaWidget(std::move(model), std::move(key));
}

Task<> TrainsGachaState::LoadRewardDetail(bool /*isClaiming*/) {
  const std::int64_t selected = screen.SelectedRewardId;
  if (selected < 0) {
    co_return;
  }
  const auto reward = std::ranges::find(rewards, selected, &GachaRewardModel::Id);
  if (reward == rewards.end() || !reward->Train) {
    Log::Error(fmt::format("Train model with definition id {} is null", selected));
    co_return;
  }
  const DestinationServices& common = services.Common();
  // The event is sent just for a model that carries an owned train; the model is loaded into the
  // depot either way.
  if (const Train* owned = reward->Train->Train(); owned && common.Analytics) {
    PreviewTrainAnalyticsEvent event;
    event.TrainId = owned->Id;
    event.TrainName = reward->Train->Definitions().Train->Name;
    event.PlayerLevel = common.PlayerLevel ? common.PlayerLevel() : 0;
    common.Analytics->Send(std::move(event));
  }
  const TrainModel model = *reward->Train;
  co_await controller.LoadTrain(model);
}

Task<std::optional<Reward>> TrainsGachaState::ClaimReward(std::int32_t priceIndex) {
  std::optional<Reward> reward = co_await Buy(StoreItemModel, priceIndex);
  if (!reward) {
    co_return std::nullopt;
  }
  // The won train becomes the selection, which is how Open finds its card after the reveal. If the
  // reward holds no train, the old selection stays and the reward is still returned.
  if (!reward->TrainReceiveResults.empty() && reward->TrainReceiveResults.front().Train) {
    screen.SelectedRewardId = reward->TrainReceiveResults.front().Train->Definition.DefinitionId;
  } else {
    Log::Error("No train received in trains gacha");
  }
  co_return reward;
}

Task<> GearsGachaState::LoadRewards(Lumex::StoreItemModel model) {
  controller.ClearPoolables();
  rewards.clear();
  StoreItemModel = std::move(model);
  const RewardTableDefinition* table = RewardTable(StoreItemModel);
  if (!table) {
    co_return;
  }
  for (std::size_t index = 0; index < table->RewardRowDefinitions.size(); ++index) {
    const RewardRowDefinition& row = table->RewardRowDefinitions[index];
    // The row's index serves as the id because rows may name the same currency with different
    // amounts: rows of 10 and 50 of one gear become ids 0 and 1. Min is the amount the card shows
    // and the one ClaimReward compares with.
    GachaRewardModel reward{
        .Id = static_cast<Id>(index), .Probability = row.Probability, .Type = GachaRewardModel::Kind::Gear};
    reward.CurrencyAmount.CurrencyDefinitionId = Selection<CurrencyDefinition>(row.Reference.DefinitionId);
    reward.CurrencyAmount.Amount = row.Min;
    rewards.push_back(std::move(reward));
  }
  std::vector<Task<GearsCardPoolable*>> loads;
  for (const GachaRewardModel& reward : rewards) {
    loads.push_back(controller.LoadCurrencyPreviewCard(reward.CurrencyAmount, reward.Id));
  }
  co_await PlaceCards(std::move(loads));
}

Task<> GearsGachaState::LoadGachaWidget(Lumex::StoreItemModel model) {
  co_await controller.LoadGachaWidget(std::move(model), TrainPreviewConstants::GearBoxWidgetKey);
}

Task<> GearsGachaState::LoadRewardDetail(bool /*isClaiming*/) {
  const std::int64_t selected = screen.SelectedRewardId;
  // Zero is a valid id here, that of the first row, so only a negative number means that nothing
  // is selected.
  if (selected < 0) {
    co_return;
  }
  const auto reward = std::ranges::find(rewards, selected, &GachaRewardModel::Id);
  if (reward == rewards.end()) {
    Log::Error(fmt::format("Train model with definition id {} is null", selected));
    co_return;
  }
  const CurrencyTransactionDefinition gear = reward->CurrencyAmount;
  co_await controller.LoadTrain(gear);
}

Task<std::optional<Reward>> GearsGachaState::ClaimReward(std::int32_t priceIndex) {
  std::optional<Reward> reward = co_await Buy(GetStoreItemModel(), priceIndex);
  if (!reward) {
    co_return std::nullopt;
  }
  if (reward->CurrencyTransactionDefinitions.empty()) {
    Log::Error("No currencies received from gears gacha");
    co_return reward;
  }
  const CurrencyTransactionDefinition& received = reward->CurrencyTransactionDefinitions.front();
  // The currency alone would not tell rows of the same gear apart, so the amount must match too.
  // With rows of 10 and 50, winning 50 selects id 1.
  const auto won = std::ranges::find_if(rewards, [&received](const GachaRewardModel& each) {
    return each.CurrencyAmount.DefinitionId() == received.DefinitionId() &&
           each.CurrencyAmount.Amount == received.Amount;
  });
  // A gear amount that no row names leaves the selection where it was.
  if (won != rewards.end()) {
    screen.SelectedRewardId = won->Id;
  }
  co_return reward;
}

}  // namespace Tavrin::Lumex
