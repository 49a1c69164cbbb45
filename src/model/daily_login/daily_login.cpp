/*
 * Derives the state of a track from its two stored midnights, its last claimed stage and the
 * caller's clock, and leaves the track unchanged. Stages count from LastResetDate, while the login
 * gap and the next-stage timer count from LastLoginDay. When the definition is not found, the
 * track is not expired, has no next stage and has no time left.
 */
#include "model/daily_login/daily_login.h"

namespace Tavrin::Lumex::DailyLoginRules {

namespace {

std::int32_t WholeDays(TimeSpan span) {
  return static_cast<std::int32_t>(span.TotalDays());
}

TimeSpan NotNegative(TimeSpan span) {
  return span < TimeSpan() ? TimeSpan() : span;
}

}  // namespace

bool IsExpired(const DailyLogin& track, const DefinitionSet& definitions, DateTime now) {
  const DailyLoginDefinition* definition = definitions.Find(track.Definition);
  return definition != nullptr && track.LastResetDate + definition->ExpirationTime < now;
}

std::int32_t GetDayCountFromLastLogin(const DailyLogin& track, DateTime now) {
  return WholeDays(now - track.LastLoginDay);
}

std::int32_t GetCurrentStage(const DailyLogin& track, DateTime now) {
  return WholeDays(now - track.LastResetDate);
}

bool DoesUserMissedStage(const DailyLogin& track, DateTime now) {
  // After stage 2, day 3 gives a difference of 1 and is merely claimable; day 4 gives 2, so stage
  // 3 was missed. A new track holds -1, so its day 0 also gives 1.
  return static_cast<std::int64_t>(GetCurrentStage(track, now)) - track.LastClaimedStage > 1;
}

TimeSpan GetTimeLeftToNextStage(const DailyLogin& track, DateTime now) {
  return NotNegative(track.LastLoginDay + TimeSpan::FromDays(1) - now);
}

std::int32_t GetNextStage(const DailyLogin& track, const DefinitionSet& definitions) {
  const DailyLoginDefinition* definition = definitions.Find(track.Definition);
  const std::int64_t next = static_cast<std::int64_t>(track.LastClaimedStage) + 1;
  return definition != nullptr && next >= 0 && next < static_cast<std::int64_t>(definition->Rewards.size())
             ? static_cast<std::int32_t>(next)
             : NoNextStage;
}

TimeSpan GetTimeLeft(const DailyLogin& track, const DefinitionSet& definitions, DateTime now) {
  const DailyLoginDefinition* definition = definitions.Find(track.Definition);
  return definition == nullptr ? TimeSpan() : NotNegative(track.LastResetDate + definition->ExpirationTime - now);
}

}  // namespace Tavrin::Lumex::DailyLoginRules
