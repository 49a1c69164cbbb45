// The two tuning values a tester may give a player, which the server's trip and warehouse rules read on every request:
// a speed multiplier that shortens every trip, and extra warehouse room. They are kept per user as JSON text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"

namespace Tavrin::Lumex {

struct LumexDebugSettings {
  float TrainSpeedMultiplier = 1;
  std::int32_t WarehouseCapacityBonus = 0;

  // What the trip rules divide by: a value of 0 or less, or not a number, leaves trips at their length.
  float EffectiveSpeedMultiplier() const;

  friend bool operator==(const LumexDebugSettings&, const LumexDebugSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(LumexDebugSettings, (), (TrainSpeedMultiplier, WarehouseCapacityBonus))

struct DebugSettings {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  // The user's `LumexDebugSettings`; empty when just created.
  std::string Json;
  DateTime CreatedAt;
};
BOOST_DESCRIBE_STRUCT(DebugSettings, (), (Id, UserId, Json, CreatedAt))

// Empty text gives the defaults, and so does text that cannot be read, which is reported as an error: a damaged value
// must not stop every trip.
LumexDebugSettings ReadDebugSettings(std::string_view json);
std::string WriteDebugSettings(const LumexDebugSettings& settings);

inline constexpr std::string_view DebugSettingsSessionCacheKey = "DebugSettings";

using LoadDebugSettingsRequest = EmptyRequest;

struct SetTrainSpeedMultiplierRequest {
  float TrainSpeedMultiplier = 0;
};
BOOST_DESCRIBE_STRUCT(SetTrainSpeedMultiplierRequest, (), (TrainSpeedMultiplier))

struct SetWarehouseCapacityBonusRequest {
  std::int32_t WarehouseCapacityBonus = 0;
};
BOOST_DESCRIBE_STRUCT(SetWarehouseCapacityBonusRequest, (), (WarehouseCapacityBonus))

// The answer of all three actions: the user's record, or none when the user has none yet.
struct [[nodiscard]] DebugSettingsResult : Result {
  std::shared_ptr<Lumex::DebugSettings> DebugSettings;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(DebugSettingsResult, (Result), (DebugSettings))

using LoadDebugSettingsResult = DebugSettingsResult;
using SetTrainSpeedMultiplierResult = DebugSettingsResult;
using SetWarehouseCapacityBonusResult = DebugSettingsResult;

struct DebugSettingsActions : ServiceActions<106> {
  static constexpr Action<LoadDebugSettingsRequest, DebugSettingsResult> LoadDebugSettings{1};
  static constexpr Action<SetTrainSpeedMultiplierRequest, DebugSettingsResult> SetSpeedMultiplier{2};
  static constexpr Action<SetWarehouseCapacityBonusRequest, DebugSettingsResult> SetWarehouseCapacityBonus{3};
};

}  // namespace Tavrin::Lumex
