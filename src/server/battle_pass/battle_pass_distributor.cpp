/*
 * Turns battle-pass levels in a reward into points, and counts a statistic when a player levels up
 * soon enough after joining. The two classes do not call each other; both start from the user's
 * pass and follow its definitions, and both leave things unchanged when a link is missing.
 */
#include "server/battle_pass/battle_pass_distributor.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

namespace {

// The whole number between the `index`-th and the next underscore of the name.
std::optional<std::int32_t> NamePart(std::string_view name, int index) {
  // For "LevelReached_10_7", index 1 drops "LevelReached_" and reads 10, and index 2 drops "10_"
  // as well and reads 7.
  for (int skipped = 0; skipped < index; ++skipped) {
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos) {
      return std::nullopt;
    }
    name.remove_prefix(underscore + 1);
  }
  // The last part has no underscore after it; `find` then gives `npos`, and `substr` keeps the
  // whole rest.
  name = name.substr(0, name.find('_'));
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // `from_chars` stops at the first character that does not fit, so the check on `end` is what
  // rejects a part such as "10a".
  if (error != std::errc() || end != name.data() + name.size() || name.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

void BattlePassDistributor::AddLevels(const Session& session, Price& transactions) {
  // Most rewards hold no levels, and need no pass.
  const auto levels = std::ranges::find_if(
      transactions, [](const auto& each) { return each.DefinitionId() == BattlePassLevelsCurrencyId; });
  if (levels == transactions.end()) {
    return;
  }
  const auto pass = passes.GetByUserId(session.UserId);
  if (!pass) {
    logger.Error(fmt::format("BattlePass for UserId {0} is null", session.UserId));
    return;
  }
  const BattlePassDefinition* definition = definitions.Find(pass->DefinitionId);
  if (definition == nullptr) {
    logger.Error(fmt::format("BattlePass definition with id {0} was not found", pass->DefinitionId.DefinitionId));
    return;
  }
  // Read before the erase, which invalidates `levels`.
  const std::int32_t count = levels->Amount;
  transactions.erase(levels);
  const Id pointsId = definition->PointsCurrencyDefinition.DefinitionId;
  const auto balance = currencies.GetCurrencyByDefinition(session.UserId, pointsId);
  const std::int32_t points = balance ? balance->Amount : 0;
  std::int32_t required = 0;
  if (!definition->StageDefinitions.empty()) {
    // With ten stages, stage index 3 in progress and 2 levels, the target is min(3 + 2 - 1, 9) =
    // 4; 10 levels would give 12, cut to 9. The sum is 64-bit so that a huge count cannot
    // overflow.
    const std::int64_t last = static_cast<std::int64_t>(definition->StageDefinitions.size()) - 1;
    // Levels beyond the track complete it and no more.
    const std::int64_t target = std::min<std::int64_t>(
        std::int64_t{BattlePassRules::GetCurrentStageIndex(*definition, points)} + count - 1, last);
    // Zero levels at stage index 0 give a target of -1, which must not be looked up; `required`
    // then stays 0.
    if (target >= 0) {
      bool isLast = false;
      required = BattlePassRules::GetRequiredAmount(*pass, *definition, static_cast<std::int32_t>(target), isLast);
    }
  }
  // Only the missing points are granted: 500 required with 320 held adds 180, and a balance
  // already beyond the target adds 0 instead of taking points away.
  transactions.push_back(MakeTransaction(pointsId, std::max(required - points, 0)));
}

void BattlePassLevelHandler::LevelIncreased(const Session& session) {
  const auto user = users.GetByUniqueIdentifier(session.UserUniqueId);
  const auto pass = passes.GetByUserId(session.UserId);
  if (!user || !pass) {
    return;
  }
  const BattlePassSpeedupDefinition* speedup = definitions.Find(pass->SpeedupDefinition);
  const StatisticDefinition* statistic = speedup ? definitions.Find(speedup->LevelReachedStatistic) : nullptr;
  if (statistic == nullptr) {
    return;
  }
  const auto level = NamePart(statistic->Name, 1);
  const auto days = NamePart(statistic->Name, 2);
  if (!level || !days) {
    return;
  }
  // Both bounds are inclusive: for "LevelReached_10_7", level 10 or higher counts up to exactly
  // seven days after `JoinTime`.
  if (session.PlayerLevel >= *level && clock.UtcNow() <= user->JoinTime + TimeSpan::FromDays(*days)) {
    statistics.UpdateStatistic(session, statistic->Id, 1);
  }
}

}  // namespace Tavrin::Lumex
