#include "widgets/destination/resource_destination.h"

#include "client/factory/factory_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/refinery/refinery_api.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"

namespace Tavrin::Lumex {

void ResourceSources::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  if (!Mines) {
    if (const auto api = locator.TryGet<MineApi>()) {
      Mines = &api->Mines();
    }
  }
  if (!Refineries) {
    if (const auto api = locator.TryGet<RefineryApi>()) {
      Refineries = &api->Refineries();
    }
  }
  if (!CurrentFactory) {
    if (const auto api = locator.TryGet<FactoryApi>()) {
      CurrentFactory = [api]() -> const Lumex::Factory* {
        return api->CurrentFactory() ? &*api->CurrentFactory() : nullptr;
      };
    }
  }
  if (!ActiveMapId) {
    if (const auto api = locator.TryGet<ContinentApi>()) {
      ActiveMapId = [api]() -> std::optional<Id> {
        const Map* active = api->ActiveMap();
        return active ? std::optional<Id>(active->Id) : std::nullopt;
      };
    }
  }
  FillDescribedFromLocator(*this);
}

std::optional<OpenResourceDestinationEvent> GetResourceSourceDestination(const ResourceSources& sources,
                                                                         Id currencyId) {
  const std::optional<Id> active = sources.ActiveMapId ? sources.ActiveMapId() : std::nullopt;
  const auto elsewhere = [&](Id mapId) { return !active || mapId != *active; };
  if (sources.Mines) {
    if (const Mine* mine = sources.Mines->ForResource(currencyId)) {
      return OpenResourceDestinationEvent{
          OpeningOf(MineScreenOpenEvent{.Id = mine->Id, .DisableEnvironment = elsewhere(mine->MapId)})};
    }
  }
  if (sources.Refineries) {
    if (const Refinery* refinery = sources.Refineries->ForResource(currencyId)) {
      return OpenResourceDestinationEvent{
          OpeningOf(RefineryScreenOpenEvent{.Id = refinery->Id, .DisableEnvironment = elsewhere(refinery->MapId)})};
    }
  }
  const Factory* factory = sources.CurrentFactory ? sources.CurrentFactory() : nullptr;
  if (factory == nullptr || sources.Definitions == nullptr) {
    return std::nullopt;
  }
  const FactoryDefinition* definition = sources.Definitions->Find(factory->DefinitionId);
  if (definition == nullptr || RecipeYielding(*definition, *sources.Definitions, currencyId) == nullptr) {
    return std::nullopt;
  }
  return OpenResourceDestinationEvent{OpeningOf(FactoryScreenOpenEvent{.Id = factory->Id})};
}

std::string ResourceSourceName(const ResourceSources& sources, Id currencyId) {
  if (sources.Definitions == nullptr) {
    return {};
  }
  if (const Mine* mine = sources.Mines ? sources.Mines->ForResource(currencyId) : nullptr) {
    const MineDefinition* definition = sources.Definitions->Find(mine->Definition);
    return definition ? definition->Name : std::string();
  }
  if (const Refinery* refinery = sources.Refineries ? sources.Refineries->ForResource(currencyId) : nullptr) {
    const RefineryDefinition* definition = sources.Definitions->Find(refinery->Definition);
    return definition ? definition->Name : std::string();
  }
  const Factory* factory = sources.CurrentFactory ? sources.CurrentFactory() : nullptr;
  const FactoryDefinition* definition = factory ? sources.Definitions->Find(factory->DefinitionId) : nullptr;
  if (definition == nullptr || RecipeYielding(*definition, *sources.Definitions, currencyId) == nullptr) {
    return {};
  }
  return definition->Name;
}

}  // namespace Tavrin::Lumex
