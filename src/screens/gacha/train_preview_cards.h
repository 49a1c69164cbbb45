// The gacha screen's card list, one gacha state for each kind of offer: train gachas and gear boxes. Each builds the
// row of cards of what its offer can give, puts a card's model on the turntable, loads the offer's widget and buys it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "client/store/store_api.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"
#include "screens/gacha/gacha_cards.h"

namespace Tavrin::Lumex {

class TrainPreviewState;
class TrainPreviewViewController;
struct TrainPreviewServices;

// One kind of gacha offer: its cards and their order, the model a card puts on the turntable, the offer's widget, and
// the purchase with the won card.
class AGachaStateBase {
 public:
  AGachaStateBase(TrainPreviewState& screen, TrainPreviewViewController& controller, TrainPreviewServices& services)
      : screen(screen), controller(controller), services(services) {}
  virtual ~AGachaStateBase() = default;

  // The reward of a purchase that went through; none after a refusal, which is toasted.
  virtual Task<std::optional<Reward>> ClaimReward(std::int32_t priceIndex) = 0;
  virtual Task<> LoadRewards(Lumex::StoreItemModel model) = 0;
  virtual Task<> LoadGachaWidget(Lumex::StoreItemModel model) = 0;
  virtual Task<> LoadRewardDetail(bool isClaiming) = 0;
  const Lumex::StoreItemModel& GetStoreItemModel() const { return StoreItemModel; }
  const std::vector<GachaRewardModel>& RewardModels() const { return rewards; }
  virtual void Clear() {}

  Lumex::StoreItemModel StoreItemModel;

 protected:
  // The offer's reward table; null, after logging, when it names none.
  const RewardTableDefinition* RewardTable(const Lumex::StoreItemModel& model) const;
  // Buys the offer at the price index; the refusal is toasted.
  Task<std::optional<Reward>> Buy(Lumex::StoreItemModel model, std::int32_t priceIndex);
  // Waits for the cards, selects the one of the selected reward, puts them in reward order among their siblings and
  // hands them to the screen.
  template <typename Card>
  Task<> PlaceCards(std::vector<Task<Card*>> loads);

  TrainPreviewState& screen;
  TrainPreviewViewController& controller;
  TrainPreviewServices& services;
  std::vector<GachaRewardModel> rewards;
};

// The three tiers of train gachas, each sold as a store item whose name carries the tier's name.
enum class TrainGachaType { Basic = 0, Advanced = 1, Supreme = 2 };

class TrainsGachaState final : public AGachaStateBase {
 public:
  using AGachaStateBase::AGachaStateBase;

  // The first of the models whose definition name holds the tier's name; none when no name does. A value outside the
  // three tiers is a broken contract and throws std::out_of_range naming "gachaType".
  static std::optional<Lumex::StoreItemModel> GetSelectedStoreItemModel(
      TrainGachaType gachaType, const std::vector<Lumex::StoreItemModel>& models);

  Task<std::optional<Reward>> ClaimReward(std::int32_t priceIndex) override;
  Task<> LoadRewards(Lumex::StoreItemModel model) override;
  Task<> LoadGachaWidget(Lumex::StoreItemModel model) override;
  Task<> LoadRewardDetail(bool isClaiming) override;
};

// The gear box. The shipped store sells train gachas alone, of the basic tier ("Gacha Trains Basic" and the map), so
// no offer opens this state in the game as it ships; a store item named for gears would.
class GearsGachaState final : public AGachaStateBase {
 public:
  using AGachaStateBase::AGachaStateBase;

  Task<std::optional<Reward>> ClaimReward(std::int32_t priceIndex) override;
  Task<> LoadRewards(Lumex::StoreItemModel model) override;
  Task<> LoadGachaWidget(Lumex::StoreItemModel model) override;
  Task<> LoadRewardDetail(bool isClaiming) override;
};

}  // namespace Tavrin::Lumex
