/*
 * Rolls a player's mega box, pays out its stages in turn and hands over the final reward.
 * LoadMegaBox makes the box or replaces an expired one; both claims then look it up by id and
 * owner through Find. Stage amounts are rolled once and stored in the box, while the final reward
 * is rolled when it is claimed. Each claim grants first and changes the box afterwards, so a
 * refused grant leaves it claimable.
 */
#include "server/mega_box/mega_box_service.h"

#include <algorithm>

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

// The first pass finds the highest required level that the player has reached, the second the
// entry for today within that group. With groups at 1, 10 and 20, level 14 uses group 10. If that
// group has no entry for today the result is null; lower groups are not tried.
const MegaBoxDefinition* PickMegaBoxDefinition(const DefinitionSet& definitions, std::int32_t playerLevel,
                                               DateTime now) {
  const auto all = definitions.All<MegaBoxDefinition>();
  std::optional<std::int32_t> group;
  for (const auto& definition : all) {
    if (definition->RequiredPlayerLevel <= playerLevel) {
      group = std::max(group.value_or(definition->RequiredPlayerLevel), definition->RequiredPlayerLevel);
    }
  }
  if (!group) {
    return nullptr;
  }
  // Order is one above the day's number: a DayOfWeek of 3 picks Order 4.
  const auto today = static_cast<std::int32_t>(now.DayOfWeek()) + 1;
  for (const auto& definition : all) {
    if (definition->RequiredPlayerLevel == *group && definition->Order == today) {
      return definition.get();
    }
  }
  return nullptr;
}

MegaBoxService::MegaBoxService(MegaBoxParts parts) : parts(parts) {
  Register(MegaBoxActions::CollectMegaBox, &MegaBoxService::CollectMegaBox);
  Register(MegaBoxActions::CollectMegaBoxStage, &MegaBoxService::CollectMegaBoxStage);
  Register(MegaBoxActions::LoadMegaBox, &MegaBoxService::LoadMegaBox);
}

MegaBoxRepository::Pointer MegaBoxService::Create(const Session& session) {
  const DateTime now = parts.Clock.UtcNow();
  const MegaBoxDefinition* definition = PickMegaBoxDefinition(parts.Definitions, session.PlayerLevel, now);
  if (definition == nullptr) {
    return nullptr;
  }
  MegaBox box;
  box.UserId = session.UserId;
  box.Definition = definition->Id;
  box.Created = now.Date();
  // Set one cooldown into the past, so that no wait precedes the first stage: a cooldown of 3600
  // seconds at 12:00 stores 11:00.
  box.LastStageClaimed = now - TimeSpan::FromSeconds(definition->StageCooldownInSec);
  box.InitialStatisticValue =
      parts.Statistics.GetUserStatistic(session, definition->StatisticDefinition.DefinitionId).Value;
  for (const BoxStageDefinition& stage : definition->Stages) {
    const BoxRewardDefinition& reward = stage.RewardDefinition;
    // Covers a maximum below the minimum. Amounts 5 to 8 ask for Next(5, 9), the upper end being
    // exclusive; a minimum of 5 with a maximum of 3 asks for Next(5, 6), which is 5. A plain + 1
    // would overflow at the largest int32.
    const std::int32_t high = std::max(reward.MinAmount, reward.MaxAmount);
    box.Stages.push_back({.RewardAmount = parts.Random.Next(reward.MinAmount, BoundedAdd(high, 1))});
  }
  auto record = parts.Boxes.Add(std::make_shared<MegaBox>(std::move(box)));
  parts.Boxes.Save();
  return record;
}

LoadMegaBoxResult MegaBoxService::LoadMegaBox(Session& session, const LoadMegaBoxsRequest& /*request*/) {
  auto box = parts.Boxes.GetMegaBoxByUserId(session.UserId);
  // An expired box is removed and then treated like a missing one, so the player gets a new box in
  // the same call. The removal stays even if no definition fits today.
  if (box && MegaBoxRules::IsExpired(*box, parts.Definitions, parts.Clock.UtcNow())) {
    parts.Boxes.Remove(box->Id);
    parts.Boxes.Save();
    box = nullptr;
  }
  if (!box) {
    box = Create(session);
  }
  if (!box) {
    return LoadMegaBoxResult(std::string(MegaBoxNoValidDefinitions));
  }
  LoadMegaBoxResult result;
  result.MegaBox = *box;
  return result;
}

std::pair<MegaBoxRepository::Pointer, const MegaBoxDefinition*> MegaBoxService::Find(const Session& session,
                                                                                     Id boxId) const {
  auto box = parts.Boxes.Get(boxId);
  // Another player's box looks just like a missing one. The definition can be null while the box
  // is not, so callers test both.
  if (!box || box->UserId != session.UserId) {
    return {nullptr, nullptr};
  }
  return {box, MegaBoxRules::Definition(*box, parts.Definitions)};
}

ClaimMegaBoxStageResult MegaBoxService::CollectMegaBoxStage(Context& context, const ClaimMegaBoxStageRequest& request) {
  const auto [box, definition] = Find(context.Session, request.MegaBoxId);
  if (!box || definition == nullptr) {
    return ClaimMegaBoxStageResult(std::string(MegaBoxNotFound));
  }
  // Stage counts the stages claimed so far and is thus the index of the next one. A negative value
  // is raised to 0 first, as the cast would turn it into a huge index.
  const auto stage = static_cast<std::size_t>(std::max(box->Stage, 0));
  // A stage the box never rolled, because the definition gained it later, is not there to claim either.
  if (stage >= definition->Stages.size() || stage >= box->Stages.size()) {
    return ClaimMegaBoxStageResult(std::string(MegaBoxNoMoreStages));
  }
  // The definition says what is paid, the box how much, so the player gets the amount rolled at
  // creation.
  CurrencyTransactionDefinition reward =
      MakeTransaction(definition->Stages[stage].RewardDefinition.Reward.DefinitionId, box->Stages[stage].RewardAmount);
  const TransactionCauseAnalyticData cause = MakeCause(std::string(MegaBoxStageCause), definition->Name);
  // A reward the balance cannot hold leaves the stage where it is, to be claimed once there is room.
  if (const Result added = parts.Teller.Add(context, {reward}, &cause); added.HasError()) {
    return ClaimMegaBoxStageResult(added.Error);
  }
  parts.Statistics.UpdateStatistic(context, definition->AdWatchStatistic.DefinitionId, 1);
  box->Stage = static_cast<std::int32_t>(stage) + 1;
  box->LastStageClaimed = parts.Clock.UtcNow();
  parts.Boxes.Save();
  ClaimMegaBoxStageResult result;
  result.NextStage = box->Stage;
  result.Reward = std::move(reward);
  return result;
}

// Edits the table it is given, so callers must pass a copy. A table with any row that is not a
// train passes untouched. In a table of trains alone, those whose map the player lacks are
// dropped, while a train without a definition stays. An empty table counts as trains alone and
// yields false.
bool MegaBoxService::KeepsARow(const Session& session, RewardTableDefinition& table) const {
  auto& rows = table.RewardRowDefinitions;
  const bool onlyTrains = std::all_of(
      rows.begin(), rows.end(), [](const RewardRowDefinition& row) { return row.Reference.Type == TrainRewardType; });
  if (!onlyTrains) {
    return true;
  }
  std::erase_if(rows, [&](const RewardRowDefinition& row) {
    const auto* train = parts.Definitions.Find<TrainDefinition>(row.Reference.DefinitionId);
    return train != nullptr && !parts.Maps.GetMapByDefinition(session.UserId, train->MapDefinitionId);
  });
  return !rows.empty();
}

std::optional<std::pair<RewardTableDefinition, const MegaBoxDefinition*>> MegaBoxService::FinalTable(
    const Session& session, const MegaBoxDefinition& definition) const {
  const auto all = parts.Definitions.All<MegaBoxDefinition>();
  const auto* current = &definition;
  // Found by address, not by id. If the definition is not in the list, position is the end and no
  // earlier one is tried.
  auto position = std::find_if(all.begin(), all.end(), [&](const auto& each) { return each.get() == current; });
  for (;;) {
    const Id tableId = current->FinalReward.RewardTable.DefinitionId;
    if (const auto* authored = parts.Definitions.Find<RewardTableDefinition>(tableId)) {
      RewardTableDefinition copy = *authored;
      if (KeepsARow(session, copy)) {
        return std::pair{std::move(copy), current};
      }
    }
    // The nearest earlier definition with another table stands in.
    const MegaBoxDefinition* earlier = nullptr;
    // The position carries over between rounds and only moves back, which is what ends the outer
    // loop. With tables A, B, B and the last as current, a B that keeps no row skips the middle
    // definition and tries A next.
    while (position != all.end() && position != all.begin()) {
      --position;
      if ((*position)->FinalReward.RewardTable.DefinitionId != tableId) {
        earlier = position->get();
        break;
      }
    }
    if (earlier == nullptr) {
      return std::nullopt;
    }
    current = earlier;
  }
}

ClaimMegaBoxResult MegaBoxService::CollectMegaBox(Context& context, const ClaimMegaBoxRequest& request) {
  const auto [box, definition] = Find(context.Session, request.MegaBoxId);
  if (!box || definition == nullptr) {
    return ClaimMegaBoxResult(std::string(MegaBoxNotFound));
  }
  const Statistic statistic =
      parts.Statistics.GetUserStatistic(context.Session, definition->StatisticDefinition.DefinitionId);
  if (!MegaBoxRules::IsCompleted(*box, parts.Definitions, &statistic)) {
    return ClaimMegaBoxResult(std::string(MegaBoxNotCompleted));
  }
  if (box->IsClaimed) {
    return ClaimMegaBoxResult(std::string(MegaBoxAlreadyClaimed));
  }
  auto table = FinalTable(context.Session, *definition);
  if (!table) {
    return ClaimMegaBoxResult(std::string(MegaBoxNoValidRewards));
  }
  const RewardTable rolled = parts.Roller.Roll(context.Session, table->first);
  // Names the definition whose table was used, which may be an earlier one than the box's own.
  const TransactionCauseAnalyticData cause = MakeCause(std::string(MegaBoxCause), table->second->Name);
  auto granted = parts.Rewards.Distribute(context, rolled, &cause);
  if (granted.HasError()) {
    return ClaimMegaBoxResult(granted.Error());
  }
  // Set only after the grant succeeded. The roll is not stored, so a new try after a refusal rolls
  // again.
  box->IsClaimed = true;
  parts.Boxes.Save();
  ClaimMegaBoxResult result;
  result.MegaBox = *box;
  result.Reward = std::move(granted.Data());
  return result;
}

}  // namespace Tavrin::Lumex
