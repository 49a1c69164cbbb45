/*
 * Answers which factory makes a resource, and puts that answer into the rows of its destination
 * kind. The factory is asked for at each query, so a change of factory is seen without building
 * the lookup again.
 */
#include "screens/factory/factory_rows.h"

#include "client/factory/factory_api.h"
#include "world/environment/destinations/factory_environment.h"

namespace Tavrin::Lumex {

ProducerLookup FactoryProducing(std::function<const Factory*()> current) {
  return [current = std::move(current)](const ProducerQuery& query) -> std::optional<ResourceProducer> {
    const Factory* factory = current ? current() : nullptr;
    if (factory == nullptr || query.Definitions == nullptr) {
      return std::nullopt;
    }
    const FactoryDefinition* definition = query.Definitions->Find(factory->DefinitionId);
    // No answer is given when the definition is unknown or no recipe yields the currency asked
    // for.
    if (definition == nullptr || RecipeYielding(*definition, *query.Definitions, query.CurrencyId) == nullptr) {
      return std::nullopt;
    }
    return ResourceProducer{.Opening = OpeningOf(FactoryScreenOpenEvent{.Id = factory->Id}), .Name = definition->Name};
  };
}

const DestinationKindRows& FactoryRows() {
  // Built on the first call and shared by later ones.
  static const DestinationKindRows rows = OfTheKind(
      {.Type = Factory::DestinationType, .Produces = ResourceProducerKind{.Over = [](const CommonLocator& locator) {
                                           return OverItsApi<FactoryApi>(locator, [](const FactoryApi& api) {
                                             return FactoryProducing([&api]() -> const Factory* {
                                               // Turns the API's optional into a pointer, null when
                                               // empty; the API is captured by reference and must
                                               // outlive the lookup.
                                               return api.CurrentFactory() ? &*api.CurrentFactory() : nullptr;
                                             });
                                           });
                                         }}});
  return rows;
}

}  // namespace Tavrin::Lumex
