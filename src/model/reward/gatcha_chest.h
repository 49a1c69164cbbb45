// A gacha chest is a reward the player keeps unopened. Its content is rolled when the chest is granted and stored with
// it, so that opening it later gives exactly that, whatever its table has become since.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "model/common/selection.h"
#include "model/reward/reward_table.h"

namespace Tavrin::Lumex {

struct GatchaChestDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // The table rolled into each chest.
  Selection<RewardTableDefinition> RewardTableDefinitionSelection;
  std::string Asset2DKey;
};
BOOST_DESCRIBE_STRUCT(GatchaChestDefinition, (), (Id, Name, RewardTableDefinitionSelection, Asset2DKey))

struct GatchaChest {
  Tavrin::Id Id = 0;
  Selection<GatchaChestDefinition> Definition;
  // Rolled at creation and never again.
  Lumex::RewardTable RewardTable;
  Tavrin::Id UserId = 0;

  friend bool operator==(const GatchaChest&, const GatchaChest&) = default;
};
BOOST_DESCRIBE_STRUCT(GatchaChest, (), (Id, Definition, RewardTable, UserId))

}  // namespace Tavrin::Lumex
