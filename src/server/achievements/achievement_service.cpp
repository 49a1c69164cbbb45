/*
 * Both handlers work on the player's stored records and the definition set. Loading reconciles the
 * two and then answers with copies; collecting looks up one record, tests it against the current
 * value of its statistic, pays, and only then moves the stage on. The order of those last steps
 * matters, because a refusal at any test or at the payment returns before the record is touched.
 */
#include "server/achievements/achievement_service.h"

#include <set>

namespace Tavrin::Lumex {

AchievementService::AchievementService(AchievementRepository& achievements, CurrencyTeller& teller,
                                       StatisticsCollector& statistics, const DefinitionSet& definitions)
    : achievements(achievements), teller(teller), statistics(statistics), definitions(definitions) {
  Register(AchievementActions::CollectAchievements, &AchievementService::CollectAchievement);
  Register(AchievementActions::LoadAchievements, &AchievementService::LoadAchievements);
}

LoadAchievementsResult AchievementService::LoadAchievements(Session& session,
                                                            const LoadAchievementsRequest& /*request*/) {
  bool changed = false;
  std::set<Id> held;
  for (const auto& record : achievements.InGroup(session.UserId)) {
    // The insert runs only for a record whose definition still exists, and it fails for a second
    // record of the same definition. With two records for definition 7, the first enters `held`
    // and the second is removed.
    if (definitions.Find(record->Definition) == nullptr || !held.insert(record->Definition.DefinitionId).second) {
      achievements.Remove(record->Id);
      changed = true;
    }
  }
  for (const auto& definition : definitions.All<AchievementDefinition>()) {
    if (held.contains(definition->Id)) {
      continue;
    }
    const Statistic now = statistics.GetUserStatistic(session, definition->StatisticDefinition.DefinitionId);
    achievements.Add(std::make_shared<Achievement>(
        Achievement{.UserId = session.UserId, .Definition = definition->Id, .InitialStatisticValue = now.Value}));
    changed = true;
  }
  // A load that finds everything in step writes nothing.
  if (changed) {
    achievements.Save();
  }
  // The group is read again, so the answer has the records just added and lacks those removed.
  LoadAchievementsResult result;
  for (const auto& record : achievements.InGroup(session.UserId)) {
    result.Achievements.push_back(*record);
  }
  return result;
}

ClaimAchievementResult AchievementService::CollectAchievement(Context& context,
                                                              const ClaimAchievementRequest& request) {
  const auto record = achievements.Get(request.AchievementId);
  const AchievementDefinition* definition = record ? definitions.Find(record->Definition) : nullptr;
  // A missing record, another player's record and a vanished definition all get the same answer.
  // The null test must come first, as the later ones read the record.
  if (!record || record->UserId != context.Session.UserId || definition == nullptr) {
    return ClaimAchievementResult(std::string(AchievementNotFound));
  }
  const Statistic statistic =
      statistics.GetUserStatistic(context.Session, definition->StatisticDefinition.DefinitionId);
  if (!AchievementRules::IsCompleted(*record, *definition, &statistic)) {
    return ClaimAchievementResult(std::string(AchievementNotCompleted));
  }
  const auto reward = AchievementRules::GetReward(*record, *definition);
  if (reward) {
    const TransactionCauseAnalyticData cause = MakeCause(std::string(AchievementCause), definition->Name);
    // A reward the balance cannot hold leaves the stage to be claimed once there is room.
    if (Result added = teller.Add(context, {*reward}, &cause); added.HasError()) {
      return ClaimAchievementResult(added.Error);
    }
  }
  // One request moves the record by one stage, also when the stage had no reward to pay.
  ++record->Stage;
  achievements.Save();
  ClaimAchievementResult result;
  result.Achievement = *record;
  if (reward) {
    result.Reward = *reward;
  }
  return result;
}

}  // namespace Tavrin::Lumex
