/*
 * Resolves currency amounts first to definitions and then to screen points, awaiting one widget at
 * a time. Both conversions look entries up through the same logging helper, leave out those it
 * cannot resolve and keep the order of the rest. The reward version walks its entries twice, once
 * to make the widgets appear and once to measure them. The price version measures as it goes, and
 * asks the widgets only when the caller gave no target.
 */
#include "widgets/top_bar/particle_manager_helper.h"

#include <fmt/format.h>

#include "kernel/log/log.h"
#include "model/reward/reward_extension.h"

namespace Tavrin::Lumex::ParticleManagerHelper {

namespace {

const CurrencyDefinition* FindCurrency(const DefinitionSet& definitions, const CurrencyTransactionDefinition& entry) {
  const auto* definition = definitions.Find(entry.CurrencyDefinitionId);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find currency definition with id: {0}", entry.DefinitionId()));
  }
  return definition;
}

}  // namespace

Task<> EnsureEndPositionSpawned(CurrencyDefinition definition, CurrencyWidgetsManager* widgets) {
  if (widgets != nullptr) {
    // The point is dropped here; asking for it is what brings the widget up.
    co_await widgets->GetWidgetPosition(std::move(definition));
  }
}

Task<glm::vec2> GetEndPositionOfCurrencyParticle(CurrencyDefinition definition, CurrencyWidgetsManager* widgets) {
  if (widgets == nullptr) {
    co_return glm::vec2(0);
  }
  const auto position = co_await widgets->GetWidgetPosition(std::move(definition));
  // An empty answer becomes (0, 0), the same value as for missing widgets, so a caller cannot tell
  // the two apart.
  co_return position.value_or(glm::vec2(0));
}

Task<std::vector<AnimationCurrencyCollectData>> ConvertRewardToAnimationCurrencyCollectData(
    Reward reward, const DefinitionSet* definitions, CurrencyWidgetsManager* widgets) {
  if (definitions == nullptr) {
    co_return std::vector<AnimationCurrencyCollectData>();
  }
  const Price combined = AllCurrencyTransactionDefinitions(reward);
  for (const CurrencyTransactionDefinition& entry : combined) {
    if (const auto* definition = FindCurrency(*definitions, entry)) {
      co_await EnsureEndPositionSpawned(*definition, widgets);
    }
  }
  std::vector<AnimationCurrencyCollectData> entries;
  for (const CurrencyTransactionDefinition& entry : combined) {
    // An entry without a definition is looked up in both loops, so its error is logged twice.
    if (const auto* definition = FindCurrency(*definitions, entry)) {
      const glm::vec2 end = co_await GetEndPositionOfCurrencyParticle(*definition, widgets);
      entries.push_back({.TransactionDefinition = entry, .EndPosition = end});
    }
  }
  co_return entries;
}

Task<std::vector<AnimationCurrencyCollectData>> ConvertRewardToAnimationCurrencyCollectData(
    Price reward, glm::vec2 endPosition, const DefinitionSet* definitions, CurrencyWidgetsManager* widgets) {
  if (definitions == nullptr) {
    co_return std::vector<AnimationCurrencyCollectData>();
  }
  // The squared length is compared, so (0, 0) gives 0 and selects the widgets, while (3, 4) gives
  // 25 and is used as it stands. Points within 0.00001 of the origin count as not given.
  const bool toOwnWidget = glm::dot(endPosition, endPosition) < 1e-10f;
  std::vector<AnimationCurrencyCollectData> entries;
  for (const CurrencyTransactionDefinition& entry : reward) {
    const auto* definition = FindCurrency(*definitions, entry);
    if (definition == nullptr) {
      continue;
    }
    // With a target given the widgets are not asked at all, so no counter is brought up for the
    // flight.
    const glm::vec2 end = toOwnWidget ? co_await GetEndPositionOfCurrencyParticle(*definition, widgets) : endPosition;
    entries.push_back({.TransactionDefinition = entry, .EndPosition = end});
  }
  co_return entries;
}

}  // namespace Tavrin::Lumex::ParticleManagerHelper
