// The factory on the map: placed once, opened by its definition's id, and its pin gated on one map only.
#include "world/environment/factory_environment.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "tutorial_marks.h"

namespace Tavrin::Lumex {
namespace {

TEST(FactoryEnvironment, ShowsThePlainPinButWaitsForItsZoneOnTheGatedMap) {
  Testing::TutorialMarks marks;
  FrameLoop loop;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10)};
  DefinitionSet definitions;
  definitions.Put(SpawnDefinition{.Id = 5, .Name = "Factory_1", .MiniZoneName = "Mills"});
  definitions.Put(FactoryDefinition{.Id = 86, .Name = "MachineWorks", .Asset3DKey = "Factory_Machines"});
  const Factory factory{.Id = 2, .DefinitionId = 86, .SpawnInfo = {5}};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  spawnPoints.RegisterSpawnPoint("Factory_1",
                                 loop.ActiveScene().CreateObject("Factory_1").AddBehaviour<SpawnPointComponent>());
  DestinationDependencyValidator validator;
  bool unlocked = false;
  validator.IsMiniZoneUnlocked = [&](std::string_view) { return unlocked; };
  std::string mapName = "Ohio";
  const Factory* current = nullptr;
  FactoryEnvironmentSubSystem subsystem(
      {.SpawnPoints = &spawnPoints,
       .Validator = &validator,
       .Clock = &clock,
       .IsDragging = [] { return false; },
       .IsZooming = [] { return false; }},
      [&] { return current; }, definitions, [&] { return mapName; });

  subsystem.LoadAll(1);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "no factory on the continent";
  current = &factory;
  subsystem.Load(2);
  ASSERT_NE(subsystem.Destinations().Find(86), nullptr) << "keyed by the definition";
  EXPECT_TRUE(validator.DestinationsByDefinitionId.at("Factory").contains(86));
  // A tutorial step that waits for the factory finds it standing; placed again, the spawn point keeps its one mark.
  EXPECT_TRUE(marks.Actions.IsRegistered("Factory_86_exist"));
  subsystem.Load(2);
  EXPECT_EQ(spawnPoints.GetSpawnPoint("Factory_1")
                .Object()
                .FindAllInChildren<OnboardingWaitForActionCompletedComponent>()
                .size(),
            1u);

  const auto shown = [&] { return subsystem.Destinations().at(86).PinState(); };
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr);
  mapName = "Colorado";
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const DefaultFactoryPinState*>(shown()), nullptr) << "only one map gates the pin";
  mapName = "Ohio";
  unlocked = true;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const DefaultFactoryPinState*>(shown()), nullptr);

  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  std::vector<Id> opened;
  struct Listener {
    std::vector<Id>& opened;
    void OnOpen(const FactoryScreenOpenEvent& event) { opened.push_back(event.Id); }
  } listener{opened};
  bus.AddListener(listener, &Listener::OnOpen);
  subsystem.RegisterEvents(bus, false);
  subsystem.TapPin(86);
  EXPECT_THAT(opened, testing::ElementsAre(86));
}

}  // namespace
}  // namespace Tavrin::Lumex
