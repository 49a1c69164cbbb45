/*
 * Works out a box's expiry, stage cooldown and progress from the box, its definition and a time or
 * statistic that the caller supplies. Nothing is stored or changed, and each rule has its own
 * answer for a missing definition.
 */
#include "model/mega_box/mega_box.h"

#include <algorithm>
#include <limits>

namespace Tavrin::Lumex::MegaBoxRules {

const MegaBoxDefinition* Definition(const MegaBox& box, const DefinitionSet& definitions) {
  return definitions.Find(box.Definition);
}

bool IsTimeLimited(const MegaBox& box, const DefinitionSet& definitions) {
  const MegaBoxDefinition* definition = Definition(box, definitions);
  return definition != nullptr && definition->ExpirationInHours > 0;
}

bool IsExpired(const MegaBox& box, const DefinitionSet& definitions, DateTime now) {
  if (Definition(box, definitions) == nullptr) {
    return true;
  }
  // The time limit is tested first because a box with 0 hours has an expiration date equal to
  // `Created` and would otherwise expire at once. The comparison is strict: at the exact
  // expiration date the box still counts as live, with no time left.
  return IsTimeLimited(box, definitions) && GetExpirationDate(box, definitions) < now;
}

DateTime GetExpirationDate(const MegaBox& box, const DefinitionSet& definitions) {
  const MegaBoxDefinition* definition = Definition(box, definitions);
  return definition == nullptr ? box.Created : box.Created + TimeSpan::FromHours(definition->ExpirationInHours);
}

TimeSpan GetTimeLeft(const MegaBox& box, const DefinitionSet& definitions, DateTime now) {
  if (Definition(box, definitions) == nullptr) {
    return {};
  }
  // Zero also comes back for a box without a time limit, so zero alone does not mean expired.
  const TimeSpan left = GetExpirationDate(box, definitions) - now;
  return left < TimeSpan() ? TimeSpan() : left;
}

TimeSpan GetTimeLeftForStageClaim(const MegaBox& box, const DefinitionSet& definitions, DateTime now) {
  const MegaBoxDefinition* definition = Definition(box, definitions);
  if (definition == nullptr) {
    // Keeps `IsStageClaimable` false while the definition is missing.
    return TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
  }
  // With a 300-second cooldown and a claim at 10:00, this gives 60 seconds at 10:04 and minus 60
  // at 10:06.
  return box.LastStageClaimed + TimeSpan::FromSeconds(definition->StageCooldownInSec) - now;
}

bool IsStageClaimable(const MegaBox& box, const DefinitionSet& definitions, DateTime now) {
  return GetTimeLeftForStageClaim(box, definitions, now) <= TimeSpan();
}

std::int32_t GetCurrentTarget(const MegaBox& box, const DefinitionSet& definitions) {
  const MegaBoxDefinition* definition = Definition(box, definitions);
  return definition == nullptr ? 0 : definition->StatisticTarget;
}

std::int32_t GetCurrentProgress(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic) {
  const MegaBoxDefinition* definition = Definition(box, definitions);
  if (statistic == nullptr || definition == nullptr) {
    return 0;
  }
  // Growth is counted in 32 bits, as the target is.
  const auto progress = static_cast<std::int32_t>(statistic->Value - box.InitialStatisticValue);
  // From 40 to 55 with a target of 10, the growth of 15 is reported as 10.
  return std::min(progress, definition->StatisticTarget);
}

bool IsCompleted(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic) {
  // Without this test a missing definition would compare 0 with 0 and count as completed.
  return Definition(box, definitions) != nullptr &&
         GetCurrentProgress(box, definitions, statistic) >= GetCurrentTarget(box, definitions);
}

}  // namespace Tavrin::Lumex::MegaBoxRules
