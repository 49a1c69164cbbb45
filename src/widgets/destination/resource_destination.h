// The way to the place that produces a resource: the screens that miss a resource offer to open its producer's screen,
// and every screen that can be sent there routes the event the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "model/common/definition_set.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

struct Factory;
class MineCache;
class RefineryCache;

// Where producers are looked up; a member left null is a kind of producer that is not asked.
struct ResourceSources {
  const MineCache* Mines = nullptr;
  const RefineryCache* Refineries = nullptr;
  // The continent's factory, or null while it has none.
  std::function<const Lumex::Factory*()> CurrentFactory;
  // The id of the active map; without one every mine and refinery counts as lying on another map.
  std::function<std::optional<Id>()> ActiveMapId;
  const DefinitionSet* Definitions = nullptr;

  // Takes from the common locator every member left unset.
  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(ResourceSources, (), (Definitions))

// The screen of the producer of a currency: the first mine that yields it, else the first refinery that makes it
// (either opened without the map under it when it lies on another map than the active one), else the current factory
// when one of its recipes makes it; none when nothing produces it.
std::optional<OpenResourceDestinationEvent> GetResourceSourceDestination(const ResourceSources& sources, Id currencyId);
// The text key of the name of that producer, found the same way; empty when nothing produces the currency.
std::string ResourceSourceName(const ResourceSources& sources, Id currencyId);

}  // namespace Tavrin::Lumex
