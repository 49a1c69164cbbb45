/*
 * Finds which place produces a currency by asking each kind's lookup in turn, and turns the answer
 * into an event that opens its screen or into its name. `FillFromLocator` supplies the lookups,
 * the active map and the definitions that these searches read, so it has to run first unless the
 * caller sets them.
 */
#include "widgets/destination/resource_destination.h"

#include "client/map/continent_api.h"
#include "framework/host/locator_fill.h"

namespace Tavrin::Lumex {

void ResourceSources::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  // Kinds that the caller has set are kept, and so is its `ActiveMapId` below.
  if (Kinds.empty()) {
    if (const auto kinds = locator.TryGet<ResourceProducerKinds>()) {
      Kinds = LookupsOver(kinds->Rows, locator);
    }
  }
  if (!ActiveMapId) {
    if (const auto api = locator.TryGet<ContinentApi>()) {
      // The lambda shares ownership of the API and asks for the active map at each call, so a
      // later change of map is seen.
      ActiveMapId = [api]() -> std::optional<Id> {
        const Map* active = api->ActiveMap();
        return active ? std::optional<Id>(active->Id) : std::nullopt;
      };
    }
  }
  FillDescribedFromLocator(*this);
}

std::vector<ProducerLookup> LookupsOver(const std::vector<const ResourceProducerKind*>& kinds,
                                        const CommonLocator& locator) {
  std::vector<ProducerLookup> lookups;
  for (const ResourceProducerKind* kind : kinds) {
    // An empty lookup must not enter the list, since `FindResourceProducer` calls each one without
    // testing it.
    if (ProducerLookup lookup = kind->Over(locator)) {
      lookups.push_back(std::move(lookup));
    }
  }
  return lookups;
}

std::optional<ResourceProducer> FindResourceProducer(const ResourceSources& sources, Id currencyId) {
  const ProducerQuery query{.CurrencyId = currencyId,
                            .ActiveMapId = sources.ActiveMapId ? sources.ActiveMapId() : std::nullopt,
                            .Definitions = sources.Definitions};
  for (const ProducerLookup& kind : sources.Kinds) {
    // The first match wins, so the order of `Kinds` decides between two kinds that produce the
    // same currency.
    if (std::optional<ResourceProducer> producer = kind(query)) {
      return producer;
    }
  }
  return std::nullopt;
}

std::optional<OpenResourceDestinationEvent> GetResourceSourceDestination(const ResourceSources& sources,
                                                                         Id currencyId) {
  std::optional<ResourceProducer> producer = FindResourceProducer(sources, currencyId);
  if (!producer) {
    return std::nullopt;
  }
  return OpenResourceDestinationEvent{std::move(producer->Opening)};
}

std::string ResourceSourceName(const ResourceSources& sources, Id currencyId) {
  // Names come from the definitions, so without them the search is skipped.
  if (sources.Definitions == nullptr) {
    return {};
  }
  std::optional<ResourceProducer> producer = FindResourceProducer(sources, currencyId);
  return producer ? std::move(producer->Name) : std::string();
}

}  // namespace Tavrin::Lumex
