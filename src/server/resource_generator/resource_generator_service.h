// The game server's resource generators: load those of the active map, and claim what one of them has produced, capped
// by the warehouse's room when it produces a resource. A refusal changes nothing.
#pragma once

#include <memory>
#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/resource_generator/resource_generator_messages.h"
#include "server/currency/currency_teller.h"
#include "server/repositories/map_site_repository.h"
#include "server/session/session.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

// The generators, indexed by map.
using ResourceGeneratorRepository = MapSiteRepository<ResourceGenerator>;

struct ResourceGeneratorServiceParts {
  ResourceGeneratorRepository& Generators;
  const DefinitionSet& Definitions;
  CurrencyTeller& Teller;
  WarehouseKeeper& Warehouses;
  const IClock& Clock;
};

class ResourceGeneratorService final : public AService<Session, ResourceGeneratorActions::ServiceId> {
 public:
  explicit ResourceGeneratorService(ResourceGeneratorServiceParts parts);

  LoadResourceGeneratorsResult LoadResourceGenerators(Session& session, const LoadResourceGeneratorsRequest& request);
  ResourceGeneratorClaimResult ClaimResource(Context& context, const ResourceGeneratorClaimRequest& request);

 private:
  ResourceGeneratorClaimResult Refuse(std::string error) const;

  ResourceGeneratorServiceParts parts;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.resource-generator-package/Runtime/Server/ResourceGeneratorService");
};

}  // namespace Tavrin::Lumex
