// The client's copies of the active map's resource generators, and the mirror of a claim into them, the balances and
// the warehouse ledger.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/types/ordered_map.h"
#include "client/warehouse/client_stock.h"
#include "framework/services/log_manager.h"
#include "model/resource_generator/resource_generator_messages.h"

namespace Tavrin::Lumex {

// What a claim brought, as the map screen shows it.
struct ClaimResourceGeneratorResult {
  std::string Error;
  std::int32_t ClaimedAmount = 0;
  Selection<CurrencyDefinition> ClaimedCurrencyDefinition;

  static ClaimResourceGeneratorResult Failure(std::string error) { return {.Error = std::move(error)}; }
  bool HasError() const;
};

class ResourceGeneratorCache {
 public:
  ResourceGeneratorCache(ClientStock& stock, const DefinitionSet& definitions)
      : stock(stock), definitions(definitions) {}

  void Replace(const std::vector<std::shared_ptr<ResourceGenerator>>& loaded);
  // Replaces a generator of the same id.
  void Add(const ResourceGenerator& generator);

  // Null, with an error line, when there is none.
  ResourceGenerator* Find(Id generatorId);
  // The first of that definition, or null.
  ResourceGenerator* FindByDefinitionId(Id definitionId);
  std::vector<ResourceGenerator> OnMap(Id mapId) const {
    return ValuesWhere(generators, &ResourceGenerator::MapId, mapId);
  }
  std::vector<ResourceGenerator> All() const { return ValuesOf(generators); }

  // What a tap on the pin would claim now: the production rule, capped by the warehouse's room for a resource.
  std::int32_t Claimable(const ResourceGenerator& generator, DateTime now) const;

  // After a successful answer.
  ClaimResourceGeneratorResult MirrorClaim(Id generatorId, const ResourceGeneratorClaimResult& answer);

 private:
  const CurrencyDefinition* CurrencyOf(const ResourceGeneratorDefinition& definition) const {
    return definitions.Find(definition.CurrencyDefinitionId);
  }

  ClientStock& stock;
  const DefinitionSet& definitions;
  OrderedMap<Id, ResourceGenerator> generators;
  Logger logger = LogManager::GetLogger("ResourceGeneratorApi");
};

}  // namespace Tavrin::Lumex
