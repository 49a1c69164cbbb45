// The train list of a destination that asks for deliveries, a quest station's or a building site's. It lists the
// trains of the rarities the destination takes, idle or on their way to it; a train may go while the player holds
// some of the task's currency and the task still needs units beyond those delivered and on their way. An idle card
// shows the units it would take from the warehouse and the battle-pass points they earn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/common/selection.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

namespace DeliveryTexts {
inline constexpr const char* Deliver = "UI/States/Destination/TrainsHeader/Deliver";
inline constexpr const char* To = "UI/States/Destination/TrainsHeader/to";
}  // namespace DeliveryTexts

// What differs between the kinds of delivery destinations on their screens.
struct DeliveryKind {
  std::string DestinationType;
  // The refusals of a send: none of the currency held, and nothing more needed.
  std::string NotEnoughMaterials;
  std::string AllNeededMaterialsWasSent;
  // Battle-pass points per unit delivered.
  std::int32_t PointsPerUnit = 1;
  // The screen that names itself in analytics: "QuestStationScreen", "ConstructionScreen".
  std::string Trigger;
};

// A delivery destination as its screen shows it, read afresh from the client's copy, which books the trains that
// have arrived first.
struct DeliverySnapshot {
  Id DestinationId = 0;
  Id DefinitionId = 0;
  Id MapId = 0;
  std::string Name;
  std::string NameKey;
  std::string NpcNameKey;
  std::vector<Selection<TrainRarityDefinition>> Rarities;
  // A completed site shows its last task; a station whose tasks are all claimed has none.
  bool HasTask = false;
  bool IsCompleted = false;
  Id CurrencyId = 0;
  std::int32_t Amount = 0;
  // Units whose arrival is booked, units still travelling, and units sent for the task and not yet booked.
  std::int32_t Delivered = 0;
  std::int32_t OnTheWay = 0;
  std::int32_t Incoming = 0;
  std::string DescriptionKey;
  std::vector<RewardRowDefinition> Rewards;
  TripTimes Times;
  // Counted from 1, and the number of tasks.
  std::int32_t Stage = 0;
  std::int32_t Stages = 0;

  bool IsCurrentTaskFinished() const { return HasTask && !IsCompleted && Delivered >= Amount; }
  // Units beyond those delivered and on their way; zero or less when nothing more is needed.
  std::int32_t StillNeeded() const { return Amount - Delivered - Incoming; }
};
using DeliveryReader = std::function<std::optional<DeliverySnapshot>()>;

struct DeliveryTrainSubControllerData : TrainSubControllerData {
  static constexpr const char* CardKey = "Card_QuestStationScreen_Train";
  // The reason for no rows when no train of the map has one of the destination's rarities.
  static constexpr const char* MissingRarity = "MISSING_RARITY";

  DeliveryKind Kind;
  DeliveryReader Read;
};

class DeliveryTrainScrollSubViewController final : public TrainDestinationListOf<DeliveryTrainSubControllerData> {
 public:
  using TrainDestinationListOf::TrainDestinationListOf;

  AvailableTrains GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains, DateTime now,
                                                 const std::string& destinationType, Id destinationId) override;
  Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) override;
  Task<> OnUpdate(Id trainId) override;
  Result CanSendTrain(const TrainViewDataModel& model) override;
  // The card that leads to the producer of the task's currency, while the player holds less than is still needed.
  bool ShouldShowResourceOffer() override;
  Task<> InitializeResourceOffer() override;

  // The units an idle train would take: the least of what is still needed, its cargo and the player's balance.
  std::int32_t UnitsFor(const TrainViewDataModel& model) const;
  // Whether the train's rarity is one of the list; an empty list takes every train.
  bool RarityCheck(const Train& train, const std::vector<Selection<TrainRarityDefinition>>& rarities) const;

 private:
  std::optional<DeliverySnapshot> Read() const;
  std::int64_t BalanceOf(Id currencyId) const;
};

}  // namespace Tavrin::Lumex
