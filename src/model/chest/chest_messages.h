// What the map chest client and service say to each other: ids, requests, results, refusals and the analytics events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/chest/chest.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/text_with.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

namespace ChestTexts {
// A collect's cause and the source its analytics report, followed by the chest definition's name; a refused video
// reports the same.
inline constexpr std::string_view CollectCausePrefix = "ChestCollect_";

inline constexpr TextWith<Id> NotFound{"Chest with id {} was not found"};
inline constexpr TextWith<Id> NoneOnMap{"Map {} has no chest"};
inline constexpr TextWith<Id> DefinitionNotFound{"Chest definition with id {} was not found"};
inline constexpr TextWith<Id> Spent{"Chest {} has no reward left until it resets"};
inline constexpr TextWith<Id, std::int32_t> SlotWithoutTable{"Slot {1} of chest {0} has no reward table"};
}  // namespace ChestTexts

using LoadChestRequest = EmptyRequest;

struct ChestRequest {
  Id ChestId = 0;
};
BOOST_DESCRIBE_STRUCT(ChestRequest, (), (ChestId))

struct [[nodiscard]] LoadChestResult : Result {
  std::shared_ptr<Lumex::Chest> Chest;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadChestResult, (Result), (Chest))

struct [[nodiscard]] ChestResult : Result {
  std::shared_ptr<Lumex::Chest> Chest;
  Lumex::Reward Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ChestResult, (Result), (Chest, Reward))

struct [[nodiscard]] CancelChestResult : Result {
  std::shared_ptr<Lumex::Chest> Chest;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(CancelChestResult, (Result), (Chest))

// Sent by the server for each chest it makes.
struct CreateChestAnalyticsEvent : LumexEvent<CreateChestAnalyticsEvent, "CreateChest", "ChestGroup"> {
  std::int64_t ChestId = 0;
  std::int64_t ChestDefinitionId = 0;
  std::string ChestName;
  std::int64_t MapId = 0;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(CreateChestAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ChestId, ChestDefinitionId, ChestName, MapId, PlayerLevel))

// What the client's events of a collected and of a refused chest hold: the two differ in their name only.
struct ChestClientEventData {
  std::int32_t PlayerLevel = 0;
  std::int64_t ChestId = 0;
  std::string ChestSource;
};
BOOST_DESCRIBE_STRUCT(ChestClientEventData, (), (PlayerLevel, ChestId, ChestSource))

using ClaimChestAnalyticsEvent = LumexDataEvent<"ChestClaimed", "ChestGroup", ChestClientEventData>;

using CancelChestAnalyticsEvent = LumexDataEvent<"ChestCanceled", "ChestGroup", ChestClientEventData>;

struct ChestActions : ServiceActions<23> {
  static constexpr Action<ChestRequest, ChestResult> CollectChest{1};
  static constexpr Action<LoadChestRequest, LoadChestResult> LoadChest{2};
  static constexpr Action<ChestRequest, CancelChestResult> CancelAd{3};
};

}  // namespace Tavrin::Lumex
