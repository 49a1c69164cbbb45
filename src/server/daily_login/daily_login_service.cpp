/*
 * Keeps a login track for each player. Loading makes a missing track, counts a login on a later
 * day towards the track's statistic, and then either carries the track on or has the creator
 * restart it. Claiming pays the current stage and records it as the last claimed one, which blocks
 * a second payment. Both work on the stored record in place and save the table after changing it.
 * Claiming neither creates nor restarts a track, so loading has to come first.
 */
#include "server/daily_login/daily_login_service.h"

namespace Tavrin::Lumex {

Id DailyLoginCreator::GetRandomDefinition(const Session& session) {
  std::vector<Id> candidates;
  for (const auto& definition : definitions.All<DailyLoginDefinition>()) {
    // The lower bound is one constant shared by all definitions, the upper one is each
    // definition's own, and both ends count. Above the lower bound, with upper bounds of 10 and
    // 20, level 10 can draw either definition and level 11 only the second.
    if (DailyLoginDefinition::MinLevelRequirement <= session.PlayerLevel &&
        session.PlayerLevel <= definition->MaxLevelRequirement) {
      candidates.push_back(definition->Id);
    }
  }
  // Without this return the draw below would index an empty list.
  if (candidates.empty()) {
    return 0;
  }
  return candidates[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(candidates.size())))];
}

DailyLoginRepository::Pointer DailyLoginCreator::Create(const Session& session) {
  const DateTime today = clock.UtcNow().Date();
  DailyLogin track{.UserId = session.UserId,
                   .LastResetDate = today,
                   .LastLoginDay = today,
                   .LastClaimedStage = NoStageClaimed,
                   .Definition = GetRandomDefinition(session)};
  auto record = tracks.Add(std::make_shared<DailyLogin>(track));
  tracks.Save();
  return record;
}

// LastLoginDay is left alone here: LoadDailyLogin sets it before the call, and this save writes
// both changes.
void DailyLoginCreator::Regenerate(const Session& session, DailyLogin& track) {
  track.Definition = GetRandomDefinition(session);
  track.LastResetDate = clock.UtcNow().Date();
  track.LastClaimedStage = NoStageClaimed;
  tracks.Save();
}

DailyLoginService::DailyLoginService(DailyLoginRepository& tracks, StatisticsCollector& statistics, const IClock& clock,
                                     DailyLoginCreator& creator, RewardDistributor& rewards,
                                     const DefinitionSet& definitions)
    : tracks(tracks),
      statistics(statistics),
      clock(clock),
      creator(creator),
      rewards(rewards),
      definitions(definitions) {
  Register(DailyLoginActions::Load, &DailyLoginService::LoadDailyLogin);
  Register(DailyLoginActions::Claim, &DailyLoginService::Claim);
}

LoadDailyLoginsResult DailyLoginService::LoadDailyLogin(Context& context, const LoadDailyLoginsRequest& /*request*/) {
  auto track = tracks.GetDailyLoginByUserId(context.Session.UserId);
  if (!track) {
    track = creator.Create(context.Session);
  }
  // Read once, so that the day count, the restart tests and the stored login day rest on the same
  // instant.
  const DateTime now = clock.UtcNow();
  const std::int32_t days = DailyLoginRules::GetDayCountFromLastLogin(*track, now);
  // A clock set back counts nothing either: only a later day is a new login.
  if (days >= 1) {
    // The statistic is raised before a possible restart because Regenerate replaces the
    // definition: the login counts for the track as it stood.
    const DailyLoginDefinition* definition = definitions.Find(track->Definition);
    if (definition != nullptr && !definition->StatisticDefinition.IsEmpty()) {
      statistics.UpdateStatistic(context, definition->StatisticDefinition.DefinitionId, 1);
    }
    track->LastLoginDay = now.Date();
    // A count of 3 days restarts the track whatever the other tests say, while a count of 1 leaves
    // the decision to them.
    if (DailyLoginRules::IsExpired(*track, definitions, now) || days > 1 ||
        DailyLoginRules::DoesUserMissedStage(*track, now)) {
      creator.Regenerate(context.Session, *track);
    } else {
      tracks.Save();
    }
  }
  LoadDailyLoginsResult result;
  result.DailyLogin = *track;
  return result;
}

ClaimDailyLoginResult DailyLoginService::Claim(Context& context, const ClaimDailyLoginRequest& /*request*/) {
  const auto track = tracks.GetDailyLoginByUserId(context.Session.UserId);
  if (!track) {
    return ClaimDailyLoginResult(std::string(DailyLoginNotFound));
  }
  const std::int32_t stage = DailyLoginRules::GetCurrentStage(*track, clock.UtcNow());
  // A stage at or below the last claimed one, as a clock set back gives, was paid already.
  if (stage <= track->LastClaimedStage) {
    return ClaimDailyLoginResult(std::string(DailyLoginStageClaimed));
  }
  const DailyLoginDefinition* definition = definitions.Find(track->Definition);
  // The test for a negative stage has to precede the cast, which would turn it into a huge index.
  // With seven rewards, stages 0 to 6 pass and stage 7 is refused with its number in the error.
  if (definition == nullptr || stage < 0 || static_cast<std::size_t>(stage) >= definition->Rewards.size()) {
    return ClaimDailyLoginResult(std::string(DailyLoginMissingStage) + std::to_string(stage));
  }
  const RewardRowDefinition& row = definition->Rewards[static_cast<std::size_t>(stage)];
  RewardTable reward;
  reward.Rewards.push_back({.Reference = row.Reference, .Amount = row.Max});
  const TransactionCauseAnalyticData cause = MakeCause("DailyLogin", definition->Name);
  auto granted = rewards.Distribute(context, reward, &cause);
  // Marked only once paid, so that a reward the warehouse could not take stays to be claimed.
  if (granted.HasError()) {
    return ClaimDailyLoginResult(granted.Error());
  }
  track->LastClaimedStage = stage;
  tracks.Save();
  ClaimDailyLoginResult result;
  result.Reward = std::move(granted.Data());
  result.LastClaimedStage = track->LastClaimedStage;
  return result;
}

}  // namespace Tavrin::Lumex
