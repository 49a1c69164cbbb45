// A map's depot: numbered slots that hold the player's trains, more of which can be bought.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct TrainSlot {
  std::uint16_t SlotIndex = 0;
  // Negative when the slot is empty.
  Id TrainId = -1;

  bool IsOccupied() const { return TrainId >= 0; }
  friend bool operator==(const TrainSlot&, const TrainSlot&) = default;
};
BOOST_DESCRIBE_STRUCT(TrainSlot, (), (SlotIndex, TrainId))

struct TrainStation {
  Tavrin::Id Id = 0;
  Tavrin::Id DefinitionId = 0;
  Tavrin::Id MapId = 0;
  // The number of slots.
  std::int32_t Level = 0;
  // Numbered from 0 without gaps.
  std::vector<TrainSlot> TrainSlots;
  Lumex::SpawnInfo SpawnInfo;
  // Never given; stored as null.
  std::optional<std::string> Name;

  bool IsTrainEquipped(Tavrin::Id trainId) const;
  // Empties the first slot that holds the train, if any.
  void UnequipTrain(Tavrin::Id trainId);
  TrainSlot* GetTrainSlot(std::uint16_t index);
  // A new empty slot at the end; the level rises with it.
  TrainSlot& AddFreeSlot();
  int FreeSlotCount() const;
  int OccupiedSlotCount() const;

  friend bool operator==(const TrainStation&, const TrainStation&) = default;
};
BOOST_DESCRIBE_STRUCT(TrainStation, (), (Id, DefinitionId, MapId, Level, TrainSlots, SpawnInfo, Name))

struct TrainStationSlotPriceDefinition {
  // The slot count that buying this slot reaches.
  std::int32_t Level = 0;
  Price CurrencyTransactionDefinitions;
};
BOOST_DESCRIBE_STRUCT(TrainStationSlotPriceDefinition, (), (Level, CurrencyTransactionDefinitions))

struct TrainStationDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  std::string Asset3DKey;
  std::int32_t InitialSlotCount = 10;
  // The trains of the depot's map.
  std::vector<Tavrin::Id> TrainDefinitionIds;
  // Given when the depot is made, into slots 0, 1, 2, ...
  std::vector<Tavrin::Id> StartingTrainDefinitionIds;
  std::vector<TrainStationSlotPriceDefinition> LevelDefinitions;
};
BOOST_DESCRIBE_STRUCT(TrainStationDefinition, (),
                      (Id, Name, Asset2DKey, Asset3DKey, InitialSlotCount, TrainDefinitionIds,
                       StartingTrainDefinitionIds, LevelDefinitions))

struct [[nodiscard]] LoadTrainStationResult : Result {
  std::shared_ptr<Lumex::TrainStation> TrainStation;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadTrainStationResult, (Result), (TrainStation))

using SellTrainRequest = TrainRequest;

struct EquipTrainRequest {
  Id TrainId = 0;
  std::uint16_t SlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(EquipTrainRequest, (), (TrainId, SlotIndex))

struct SelectTrainSlotAnalyticsEvent
    : LumexEvent<SelectTrainSlotAnalyticsEvent, "SelectTrainSlot", "TrainStationGroup"> {
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(SelectTrainSlotAnalyticsEvent, (Kestro::AAnalyticsEvent), (TrainId, TrainDefinitionId))

struct TrainStationActions : ServiceActions<21> {
  static constexpr Action<void, LoadTrainStationResult> LoadTrainStation{1};
  static constexpr Action<SellTrainRequest, Result> SellTrain{2};
  static constexpr Action<void, Result> BuyTrainSlot{3};
  static constexpr Action<EquipTrainRequest, Result> SelectTrain{4};
};

}  // namespace Tavrin::Lumex
