// Reward nodes of an episode: when the episode reaches one, the server rolls the node's reward table for the player and
// keeps it as a pending graph reward until the player claims it, which grants the table and moves the episode on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/common/text_with.h"
#include "model/episode/graph.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view RewardPluginType = "Reward";
inline constexpr std::uint8_t ClaimRewardAction = 1;
// The cause under which the client reports what a graph reward gave.
inline constexpr std::string_view GraphRewardSource = "episode_reward";

struct RewardNodeDefinition : GraphNodeDefinition {
  Tavrin::Id RewardTableDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(RewardNodeDefinition, (GraphNodeDefinition), (RewardTableDefinitionId))

// The entity of a spawned reward node, a row of "GraphRewardTable": its table, rolled at the spawn.
struct GraphReward {
  Tavrin::Id Id = 0;
  Tavrin::Id GraphId = 0;
  Lumex::RewardTable RewardTable;

  friend bool operator==(const GraphReward&, const GraphReward&) = default;
};
BOOST_DESCRIBE_STRUCT(GraphReward, (), (Id, GraphId, RewardTable))

// The payload of a claim; the name is spelled as stored and sent.
struct ClaimRewardRerewardData {
  Tavrin::Id RewardId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimRewardRerewardData, (), (RewardId))

// What a claimed graph reward granted, trains and chests with the ids the server gave them; it travels back with the
// claim's answer so that the client takes in all of it, not only what the table's currency rows say.
struct GraphRewardGrantedData : ContextData {
  Tavrin::Id RewardId = 0;
  Lumex::Reward Reward;
};
BOOST_DESCRIBE_STRUCT(GraphRewardGrantedData, (ContextData), (RewardId, Reward))

namespace GraphRewardTexts {
inline constexpr TextWith<Id> NotFound{"Reward Repository could not find reward with Id: {}"};
inline constexpr TextWith<Id> TableNotFound{"Reward table definition with id: {} was not found"};
// The client's refusal of a reward it does not hold.
inline constexpr TextWith<Id> NotHeld{"AReward with id: {} doesnt exist"};
inline constexpr TextWith<Id> Missing{"Missing Reward with id {}"};
}  // namespace GraphRewardTexts

}  // namespace Tavrin::Lumex
