// The way to the place that produces a resource: the screens that miss a resource offer to open its producer's screen,
// and every screen that can be sent there routes the event the same way. The kinds that produce resources come as
// rows that their screen folders declare, so that nothing here names a kind.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/screen.h"
#include "model/common/definition_set.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

// A place that produces a resource: its screen opened for it, and the text key of its name (empty when its definition
// is missing).
struct ResourceProducer {
  ScreenOpening Opening;
  std::string Name;
};

// What a kind of producer is asked.
struct ProducerQuery {
  Id CurrencyId = 0;
  // The active map; without one every place counts as lying on another map.
  std::optional<Id> ActiveMapId;
  const DefinitionSet* Definitions = nullptr;

  // Whether a place on this map is opened without the map under it.
  bool Elsewhere(Id mapId) const { return !ActiveMapId || mapId != *ActiveMapId; }
};

// One kind's first place that produces the resource asked, over the client's copies it was made with; none when no
// place of the kind produces it.
using ProducerLookup = std::function<std::optional<ResourceProducer>(const ProducerQuery&)>;

// A kind that produces resources, as its screen folder declares it: its type text and its lookup over the client's
// copies that a locator holds, empty when the locator lacks them.
struct ResourceProducerKind {
  std::string_view Type;
  ProducerLookup (*Over)(const CommonLocator& locator) = nullptr;
};

// A kind's lookup over the API that a locator holds for it, made by `make` over the API, which it keeps alive; empty
// without the API.
template <typename Api, typename Make>
ProducerLookup OverItsApi(const CommonLocator& locator, Make make) {
  const std::shared_ptr<Api> api = locator.TryGet<Api>();
  if (!api) {
    return {};
  }
  return [api, lookup = make(*api)](const ProducerQuery& query) { return lookup(query); };
}

// The lookup over a kind's copies whose places each yield one resource (`ForResource`): the first place that yields
// the resource asked, its screen opened by `OpenEvent` without the map under it when it lies on another map.
template <typename OpenEvent, typename Places>
ProducerLookup FirstPlaceYielding(const Places& places) {
  return [&places](const ProducerQuery& query) -> std::optional<ResourceProducer> {
    const auto* place = places.ForResource(query.CurrencyId);
    if (place == nullptr) {
      return std::nullopt;
    }
    const auto* definition = query.Definitions ? query.Definitions->Find(place->Definition) : nullptr;
    return ResourceProducer{
        .Opening = OpeningOf(OpenEvent{.Id = place->Id, .DisableEnvironment = query.Elsewhere(place->MapId)}),
        .Name = definition ? definition->Name : std::string()};
  };
}

// The producing kinds of the game, in the order in which they are asked; the app registers them in the locator.
struct ResourceProducerKinds {
  std::vector<const ResourceProducerKind*> Rows;
};

// Where producers are looked up.
struct ResourceSources {
  // The kinds asked, in order: the first that produces a resource is its producer. Left empty, the kinds that the
  // locator holds.
  std::vector<ProducerLookup> Kinds;
  // The id of the active map; without one every place counts as lying on another map.
  std::function<std::optional<Id>()> ActiveMapId;
  const DefinitionSet* Definitions = nullptr;

  // Takes from the common locator every member left unset.
  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(ResourceSources, (), (Definitions))

// The lookups of the kinds, made over a locator, in the kinds' order; a kind whose copies the locator lacks is left
// out.
std::vector<ProducerLookup> LookupsOver(const std::vector<const ResourceProducerKind*>& kinds,
                                        const CommonLocator& locator);

// The producer of a currency: the first that a kind finds, in the kinds' order (the mines, then the refineries, each
// opened without the map under it when it lies on another map than the active one, then the current factory when one
// of its recipes makes it); none when nothing produces it.
std::optional<ResourceProducer> FindResourceProducer(const ResourceSources& sources, Id currencyId);
// The way to that producer's screen; none when nothing produces the currency.
std::optional<OpenResourceDestinationEvent> GetResourceSourceDestination(const ResourceSources& sources, Id currencyId);
// The text key of the name of that producer; empty when nothing produces the currency or without definitions.
std::string ResourceSourceName(const ResourceSources& sources, Id currencyId);

}  // namespace Tavrin::Lumex
