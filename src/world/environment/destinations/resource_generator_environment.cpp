/*
 * Places resource generators on the map and lets a tap claim a full one. LoadRecord joins a
 * generator's definition with its currency, whose icon goes on the pin, and places nothing if
 * either is missing. Update then offers the placed points a state worked out from the cache's
 * claimable amount. Taps on the pin and on the model both end in Collect, which goes by the state
 * the pin holds at that moment rather than asking the cache again.
 */
#include "world/environment/destinations/resource_generator_environment.h"

namespace Tavrin::Lumex {

void ResourceGeneratorEnvironmentSubSystem::LoadRecord(const ResourceGenerator& generator,
                                                       const SpawnDefinition& spawn) {
  const ResourceGeneratorDefinition* definition =
      FindDefinitionOf(definitions, generator.DefinitionId, "resource generator");
  if (definition == nullptr) {
    return;
  }
  context.Validator->AddDestination(std::string(ResourceGenerator::DestinationType), definition->Id);
  const CurrencyDefinition* currency = definitions.Find(definition->CurrencyDefinitionId);
  if (currency == nullptr) {
    Log::Error(fmt::format("Could not find definition with id: {}", definition->Id));
    return;
  }
  Place(generator.Id, {ResourceGenerator::DestinationType, generator.Id}, spawn, definition->Asset3DKey,
        definition->Name,
        {.AssetKey = std::string(AssetKey), .ImageKey = currency->Asset2DKey.Asset2DKey, .HasIconStroke = true});
}

std::unique_ptr<APinState> ResourceGeneratorEnvironmentSubSystem::GetMapPinState(
    int claimable, const ResourceGeneratorDefinition& definition, bool available) {
  // Equality with the capacity is required: with a capacity of 50, a claimable 49 stays hidden and
  // 50 shows 50. The test above zero keeps a capacity of 0 from showing an empty claim.
  if (available && claimable == definition.ResourceCapacity && claimable > 0) {
    return std::make_unique<CollectPinNoCheckmarkState>(claimable);
  }
  return std::make_unique<HidePinState>();
}

void ResourceGeneratorEnvironmentSubSystem::Update() {
  const DateTime now = context.Clock->UtcNow();
  OfferPinStates([&](Id key, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
    const ResourceGenerator* generator = cache.Find(key);
    const ResourceGeneratorDefinition* definition =
        generator != nullptr ? definitions.Find(generator->DefinitionId) : nullptr;
    if (definition == nullptr) {
      return nullptr;
    }
    return GetMapPinState(cache.Claimable(*generator, now), *definition, IsAvailable(point));
  });
}

void ResourceGeneratorEnvironmentSubSystem::Collect(Id key, const SpawnPointComponent& point) {
  const DestinationPinController* pin = point.PinController();
  const APinState* state = pin != nullptr ? pin->CurrentPinState() : nullptr;
  // CollectPinNoCheckmarkState is also recognised by its type, so the state that GetMapPinState
  // gives a full generator counts here whatever IsCollectState answers for it.
  if (state != nullptr &&
      (state->IsCollectState() || dynamic_cast<const CollectPinNoCheckmarkState*>(state) != nullptr)) {
    FireSecondary(key, point);
  }
}

void ResourceGeneratorEnvironmentSubSystem::TapPin(Id key) {
  if (SpawnPointComponent* point = TappedPoint(key)) {
    Collect(key, *point);
  }
}

void ResourceGeneratorEnvironmentSubSystem::TapModel(Id key) {
  if (SpawnPointComponent* point = TappedModel(key)) {
    Collect(key, *point);
  }
}

}  // namespace Tavrin::Lumex
