// A resource generator stands on a map and produces one currency by itself, a fixed amount per period, up to a
// capacity; a tap on its pin claims what piled up since the last claim. Production is continuous, so the record keeps
// only the moment it is counted from. Server and client run the same rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"

namespace Tavrin::Lumex {

struct ResourceGeneratorDefinition {
  Tavrin::Id Id = 0;
  // Also the cause sub-category of claims.
  std::string Name;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  // The currency or resource produced.
  Selection<CurrencyDefinition> CurrencyDefinitionId;
  std::string Asset3DKey;
  // The most units that can pile up between claims.
  std::int32_t ResourceCapacity = 0;
  // Seconds of one production period.
  std::int32_t ProductionInSeconds = 0;
  // Units per period.
  std::int32_t ProductionAmount = 0;
  std::string ProgressionDescriptionKey;
};
BOOST_DESCRIBE_STRUCT(ResourceGeneratorDefinition, (),
                      (Id, Name, Asset2DSmallSnapshotAddressableKey, Asset2DLargeSnapshotAddressableKey,
                       CurrencyDefinitionId, Asset3DKey, ResourceCapacity, ProductionInSeconds, ProductionAmount,
                       ProgressionDescriptionKey))

struct ResourceGenerator {
  static constexpr std::string_view DestinationType = "ResourceGenerator";

  Tavrin::Id Id = 0;
  Selection<ResourceGeneratorDefinition> DefinitionId;
  Tavrin::Id MapId = 0;
  // The moment production is counted from.
  DateTime LastClaimed;
  Lumex::SpawnInfo SpawnInfo;

  friend bool operator==(const ResourceGenerator&, const ResourceGenerator&) = default;
};
BOOST_DESCRIBE_STRUCT(ResourceGenerator, (), (Id, DefinitionId, MapId, LastClaimed, SpawnInfo))

// The units a claim at `now` would yield: the time since `LastClaimed` in periods, times the amount per period,
// truncated and capped by the capacity. Never negative: a clock set back or a period of 0 or less yields nothing.
std::int32_t ProducedUnits(const ResourceGenerator& generator, const ResourceGeneratorDefinition& definition,
                           DateTime now);

}  // namespace Tavrin::Lumex
