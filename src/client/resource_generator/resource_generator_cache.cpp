/*
 * Holds generators by id, works out what one would yield now, and books a claim once the server
 * has answered. Claimable only estimates and changes nothing, while MirrorClaim takes the amount
 * and the claim time from the answer. Both look at the currency's type, because only resources
 * occupy warehouse room.
 */
#include "client/resource_generator/resource_generator_cache.h"

#include <algorithm>

#include "base/strings.h"
#include "client/destination/cached_copies.h"

namespace Tavrin::Lumex {

bool ClaimResourceGeneratorResult::HasError() const {
  return !IsBlank(Error);
}

// Drops the old generators first, so those absent from the new load disappear. The pointers must
// not be null, and of two entries with the same id the later one stays.
void ResourceGeneratorCache::Replace(const std::vector<std::shared_ptr<ResourceGenerator>>& loaded) {
  generators.clear();
  for (const auto& generator : loaded) {
    Add(*generator);
  }
}

void ResourceGeneratorCache::Add(const ResourceGenerator& generator) {
  generators.insert_or_assign(generator.Id, generator);
}

ResourceGenerator* ResourceGeneratorCache::Find(Id generatorId) {
  return FindLogged(generators, generatorId, logger, "Resource generator with id {Id} does not exist");
}

ResourceGenerator* ResourceGeneratorCache::FindByDefinitionId(Id definitionId) {
  for (auto& [id, generator] : generators) {
    if (generator.DefinitionId.DefinitionId == definitionId) {
      return &generator;
    }
  }
  return nullptr;
}

std::int32_t ResourceGeneratorCache::Claimable(const ResourceGenerator& generator, DateTime now) const {
  const ResourceGeneratorDefinition* definition = definitions.Find(generator.DefinitionId);
  if (definition == nullptr) {
    return 0;
  }
  const std::int32_t produced = ProducedUnits(generator, *definition, now);
  const CurrencyDefinition* currency = CurrencyOf(*definition);
  // Without a known resource currency or a warehouse there is no room limit to apply, so the full
  // production is returned.
  if (currency == nullptr || currency->Type != CurrencyType::Resource || !stock.TheWarehouse()) {
    return produced;
  }
  // An overfilled warehouse counts as no room: with 120 produced and 50 left the result is 50, and
  // with -10 left it is 0. The minimum never exceeds produced, so the cast back to 32 bits loses
  // nothing.
  const std::int64_t room = std::max<std::int64_t>(0, CapacityLeft(*stock.TheWarehouse(), stock.CapacityBonus()));
  return static_cast<std::int32_t>(std::min<std::int64_t>(produced, room));
}

ClaimResourceGeneratorResult ResourceGeneratorCache::MirrorClaim(Id generatorId,
                                                                 const ResourceGeneratorClaimResult& answer) {
  ResourceGenerator* generator = generators.Find(generatorId);
  if (generator == nullptr) {
    return ClaimResourceGeneratorResult::Failure(ResourceGeneratorTexts::NotOnApiLevel(generatorId));
  }
  const ResourceGeneratorDefinition* definition = definitions.Find(generator->DefinitionId);
  if (definition == nullptr) {
    return ClaimResourceGeneratorResult::Failure(ResourceGeneratorTexts::DefinitionNotOnApiLevel(generatorId));
  }
  const CurrencyDefinition* currency = CurrencyOf(*definition);
  // A claim of zero books no income but still moves LastClaimed below.
  if (answer.ClaimedAmount > 0) {
    const Price income{MakeTransaction(definition->CurrencyDefinitionId.DefinitionId, answer.ClaimedAmount)};
    if (currency != nullptr && currency->Type == CurrencyType::Resource) {
      stock.GrantedWithRoom(income);
    } else {
      stock.GrantedBooked(income);
    }
  }
  // The server's time is stored, not the client's, so that later production is counted from the
  // same moment on both sides.
  generator->LastClaimed = answer.LastClaimed;
  return {.ClaimedAmount = answer.ClaimedAmount, .ClaimedCurrencyDefinition = definition->CurrencyDefinitionId};
}

}  // namespace Tavrin::Lumex
