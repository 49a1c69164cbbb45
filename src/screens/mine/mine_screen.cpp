#include "screens/mine/mine_screen.h"

#include "engine/scene/scene_object.h"
#include "framework/common_locator.h"

namespace Tavrin::Lumex {

void MineScreenServices::FillFromLocator() {
  Common.FillFromLocator();
  if (!Mines) {
    Mines = CommonLocator::Global().TryGet<MineApi>().get();
  }
  if (!Continent) {
    Continent = CommonLocator::Global().TryGet<ContinentApi>().get();
  }
  // The clock the mines are settled by.
  if (!Common.Clock && Mines) {
    Common.Clock = &Mines->Clock();
  }
  if (!Common.Assignments && Mines) {
    Common.Assignments = [mines = Mines](const AssigneeData& trip, Id trainId) -> const Assignment* {
      if (trip.DestinationType != DestinationTypes::Mine) {
        return nullptr;
      }
      Mine* mine = mines->Mines().Find(trip.DestinationId);
      return mine ? mine->Assignment.Find(trainId) : nullptr;
    };
  }
}

void RegisterMineScreen(ViewVortexManager& navigation, MineScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "MineState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        MineScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<MineState>(manager, std::move(made));
      }});
}

void AddMineScreenBehaviours(BehaviourTypes& types) {
  types.Add<MineView>("MineView", {"sfxTrigger", "stockCaption", "stepCaption"});
}

void MapDestinationWorld::SendTrain(const Train& train, std::string_view destinationType, Id destinationDefinitionId) {
  if (trains) {
    trains->SendTrainToDestination(train, std::string(destinationType), destinationDefinitionId);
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
  // The card covers the left and the trains the bottom of the screen: the camera looks a little nearer and to the
  // left, so that the destination stands in the open part above the trains.
  constexpr glm::vec3 Framing{-20, 0, -24};
  const glm::vec3 target = spawnPoints->GetSpawnPoint(definition->Name).Object().WorldPosition() + Framing;
  camera->AddToTargetPosition(glm::vec3(target.x, camera->TargetPosition().y, target.z) - camera->TargetPosition());
}

}  // namespace Tavrin::Lumex
