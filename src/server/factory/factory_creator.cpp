/*
 * Builds factories from spawn points and adds them to the repository. Both Create overloads go
 * through Place, which adds without saving, so that a batch costs a single save.
 */
#include "server/factory/factory_creator.h"

#include <algorithm>

namespace Tavrin::Lumex {

// Adds the factory but leaves saving to the caller; a new caller has to call Save itself.
std::shared_ptr<Factory> FactoryCreator::Place(const SpawnDefinition& spawn, Id continentId) {
  const FactoryDefinition* definition = definitions.Find<FactoryDefinition>(spawn.Selection.DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  auto factory = std::make_shared<Factory>();
  factory->SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  factory->ContinentId = continentId;
  factory->DefinitionId = definition->Id;
  // Price entries flagged Unlocked are the free places: flags of true, true, false give 2.
  // FactoryService::BuyQueueSlot later uses this count as the index of the next price.
  factory->QueueSlotsCount = static_cast<std::int32_t>(
      std::ranges::count_if(definition->FactoryQueueSlotPriceDefinitions, &FactorySlotPriceDefinition::Unlocked));
  const auto& storage = definition->FactoryStorageSlotPriceDefinitions;
  // Locked slots are created too, so buying one flips its flag and never adds a slot.
  for (std::size_t index = 0; index < storage.size(); ++index) {
    factory->StorageSlots.push_back(
        {.SlotIndex = static_cast<std::int32_t>(index), .Unlocked = storage[index].Unlocked});
  }
  return factories.Add(std::move(factory));
}

std::shared_ptr<Factory> FactoryCreator::Create(const SpawnDefinition& spawn, Id continentId) {
  auto factory = Place(spawn, continentId);
  if (factory) {
    factories.Save();
  }
  return factory;
}

std::vector<std::shared_ptr<Factory>> FactoryCreator::Create(const std::vector<const SpawnDefinition*>& spawns,
                                                             Id continentId) {
  std::vector<std::shared_ptr<Factory>> created;
  for (const SpawnDefinition* spawn : spawns) {
    if (auto factory = Place(*spawn, continentId)) {
      created.push_back(std::move(factory));
    }
  }
  factories.Save();
  return created;
}

}  // namespace Tavrin::Lumex
