#include "screens/mine/mine_screen.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void RegisterMineScreen(ViewVortexManager& navigation, MineScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "MineState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        return std::make_unique<MineState>(manager, services);
      }});
}

void AddMineScreenBehaviours(BehaviourTypes& types) {
  types.Add<MineView>("MineView", {"sfxTrigger"});
}

void MapDestinationWorld::SendTrain(const Train& train, std::string_view destinationType, Id destinationId) {
  if (trains) {
    trains->SendTrainToDestination(train, std::string(destinationType), destinationId);
  }
}

void MapDestinationWorld::FinishTripAtOnce(const Train& train) {
  if (trains) {
    trains->TeleportTrainV2(train);
  }
}

void MapDestinationWorld::FocusOn(const SpawnInfo& spawn) {
  const auto* definition = definitions.Find(spawn.SpawnDefinitionSelection);
  if (!camera || !spawnPoints || !definition || !spawnPoints->DoesSpawnPointExist(definition->Name)) {
    return;
  }
  const glm::vec3 target = spawnPoints->GetSpawnPoint(definition->Name).Object().WorldPosition();
  camera->AddToTargetPosition(glm::vec3(target.x, camera->TargetPosition().y, target.z) - camera->TargetPosition());
}

}  // namespace Tavrin::Lumex
