// The trains' analytics events: those the server sends when a train is made, upgraded, evolved or sold and when a
// depot slot is bought, and those the client sends when a train leaves for a destination, finishes its trip and is
// upgraded. Each also writes one record of the core event log, under "TrainsGroup".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>
#include <boost/json.hpp>

#include "model/common/lumex_event.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// What the events of a train made, sold, evolved or raised a star hold first.
struct TrainEventData {
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
  std::string TrainName;
};
BOOST_DESCRIBE_STRUCT(TrainEventData, (), (TrainId, TrainDefinitionId, TrainName))

// Those fields of a train; without its definition the name stays empty.
inline TrainEventData TrainEventDataOf(const Train& train, const TrainDefinition* definition) {
  return {.TrainId = train.Id,
          .TrainDefinitionId = train.Definition.DefinitionId,
          .TrainName = definition ? definition->Name : std::string()};
}

// Only the train's id, definition and name are filled by the creator; the rest keep their empty values.
struct CreateTrainAnalyticsEvent : LumexEvent<CreateTrainAnalyticsEvent, "CreateTrain", "TrainsGroup">, TrainEventData {
  std::string TrainRarity;
  std::string TrainStatus;
  std::int32_t StarLevel = 0;

  static constexpr LogSlots Slots{
      .V1 = "TrainId", .V2 = "TrainDefinitionId", .V3 = "StarLevel", .S1 = "TrainName", .S3 = "TrainStatus"};
  // The log's data table carries the rarity.
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    auto logged = LumexEvent::ToInternalEvent();
    logged->Data = boost::json::object{{"TrainRarity", TrainRarity}};
    return logged;
  }
};
BOOST_DESCRIBE_STRUCT(CreateTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainEventData),
                      (TrainRarity, TrainStatus, StarLevel))

struct UpgradeTrainStarLevelAnalyticsEvent
    : LumexEvent<UpgradeTrainStarLevelAnalyticsEvent, "UpgradeTrainStarLevel", "TrainsGroup">,
      TrainEventData {
  // The new level.
  std::int32_t StarLevel = 0;
  std::string TrainStatus;
  std::int64_t TrainRarity = 0;
  bool SoftPriceUsed = false;

  static constexpr LogSlots Slots{.V1 = "TrainId", .V2 = "TrainDefinitionId", .V3 = "StarLevel", .V4 = "TrainRarity"};
  // The third text spells the flag with a capital.
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    auto logged = LumexEvent::ToInternalEvent();
    logged->S3 = SoftPriceUsed ? "True" : "False";
    return logged;
  }
};
BOOST_DESCRIBE_STRUCT(UpgradeTrainStarLevelAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainEventData),
                      (StarLevel, TrainStatus, TrainRarity, SoftPriceUsed))

struct EvolveTrainAnalyticsEvent : LumexEvent<EvolveTrainAnalyticsEvent, "EvolveTrain", "TrainsGroup">, TrainEventData {
  std::int32_t StarLevel = 0;
  std::int64_t TrainRarity = 0;
};
BOOST_DESCRIBE_STRUCT(EvolveTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainEventData), (StarLevel, TrainRarity))

struct SellTrainAnalyticsEvent : LumexEvent<SellTrainAnalyticsEvent, "SellTrain", "TrainsGroup">, TrainEventData {
  static constexpr LogSlots Slots{.V1 = "TrainId", .V2 = "TrainDefinitionId"};
};
BOOST_DESCRIBE_STRUCT(SellTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainEventData), ())

struct BuyTrainSlotAnalyticsEvent : LumexEvent<BuyTrainSlotAnalyticsEvent, "BuyTrainSlot", "TrainsGroup"> {
  std::int32_t Level = 0;
  std::int64_t TrainStationDefinitionId = 0;
  std::int64_t TrainStationId = 0;
  std::int32_t SlotsOccupied = 0;
  std::int32_t FreeSlots = 0;

  static constexpr LogSlots Slots{.V1 = "TrainStationId",
                                  .V2 = "TrainStationDefinitionId",
                                  .V3 = "Level",
                                  .V4 = "SlotsOccupied",
                                  .S3 = "FreeSlots"};
};
BOOST_DESCRIBE_STRUCT(BuyTrainSlotAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (Level, TrainStationDefinitionId, TrainStationId, SlotsOccupied, FreeSlots))

// What the events of a train's trip started and finished hold first.
struct TrainTripEventData {
  std::int64_t TrainId = 0;
  std::string TrainName;
  std::int64_t DestinationId = 0;
  std::string DestinationName;
  // The screen that sent the train, such as "MineScreen".
  std::string Trigger;
};
BOOST_DESCRIBE_STRUCT(TrainTripEventData, (), (TrainId, TrainName, DestinationId, DestinationName, Trigger))

struct SendTrainAnalyticsEvent : LumexEvent<SendTrainAnalyticsEvent, "send_train_started", "TrainsGroup">,
                                 TrainTripEventData {
  static constexpr std::string_view LogAction = "SendTrainStarted";

  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(SendTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainTripEventData), (PlayerLevel))

struct FinishTrainAnalyticsEvent : LumexEvent<FinishTrainAnalyticsEvent, "send_train_finished", "TrainsGroup">,
                                   TrainTripEventData {
  static constexpr std::string_view LogAction = "SendTrainFinished";

  bool SpeedUp = false;
  bool SeenAd = false;
  std::optional<std::string> Rarity;

  // The third text carries the trigger, as the send's record does.
  static constexpr LogSlots Slots{.V1 = "TrainId",
                                  .V2 = "DestinationId",
                                  .V3 = "SpeedUp",
                                  .V4 = "SeenAd",
                                  .S1 = "TrainName",
                                  .S2 = "DestinationName",
                                  .S3 = "Trigger"};
};
BOOST_DESCRIBE_STRUCT(FinishTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, TrainTripEventData),
                      (SpeedUp, SeenAd, Rarity))

// The client's event after a star-level upgrade: the level and cargo before it, and the first soft price paid.
struct UpgradeTrainAnalyticsEvent : LumexEvent<UpgradeTrainAnalyticsEvent, "train_upgraded", "TrainsGroup"> {
  static constexpr std::string_view LogAction = "TrainUpgraded";

  std::string TrainName;
  std::int64_t TrainId = 0;
  std::int32_t Level = 0;
  std::int32_t Capacity = 0;
  std::int32_t AmountSpent = 0;
  std::string Currency;

  static constexpr LogSlots Slots{
      .V1 = "TrainId", .V2 = "Capacity", .V3 = "AmountSpent", .S1 = "TrainName", .S2 = "Currency"};
};
BOOST_DESCRIBE_STRUCT(UpgradeTrainAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (TrainName, TrainId, Level, Capacity, AmountSpent, Currency))

}  // namespace Tavrin::Lumex
