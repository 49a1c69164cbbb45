// The factory on the map: placed once, opened by its definition's id, and its pin gated on one map only.
#include "world/environment/destinations/factory_environment.h"

#include <gmock/gmock.h>

#include "engine/mesh/model_library.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"
#include "model/construction/construction.h"
#include "support/reported_errors.h"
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
  // Three ids are in play: 2 is the factory itself, 86 its definition and 5 the spawn definition
  // whose name leads to the anchor.
  const Factory factory{.Id = 2, .DefinitionId = 86, .SpawnInfo = {5}};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  spawnPoints.RegisterSpawnPoint("Factory_1",
                                 loop.ActiveScene().CreateObject("Factory_1").AddBehaviour<SpawnPointComponent>());
  DestinationDependencyValidator validator;
  bool unlocked = false;
  // This and the lambdas for the factory and the map's name read locals by reference, so the test
  // changes the world by assigning to them; the subsystem sees it at its next call.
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
  // Load takes the factory's own id, 2, but the destination is then found under 86.
  subsystem.Load(2);
  ASSERT_NE(subsystem.Destinations().Find(86), nullptr) << "keyed by the definition";
  EXPECT_EQ(spawnPoints.GetSpawnPointByEntity(Factory::DestinationType, 2),
            subsystem.Destinations().at(86).SpawnPoint.Get())
      << "found on the map by the factory's own id";
  EXPECT_TRUE(validator.DestinationsByDefinitionId.at("Factory").contains(86));
  // A tutorial step that waits for the factory finds it standing; placed again, the spawn point keeps its one mark.
  EXPECT_TRUE(marks.Actions.IsRegistered("Factory_86_exist"));
  subsystem.Load(2);
  EXPECT_EQ(spawnPoints.GetSpawnPoint("Factory_1")
                .Object()
                .FindAllInChildren<OnboardingWaitForActionCompletedComponent>()
                .size(),
            1u);

  // Asks for the state anew each time, since an update may put another state in the pin's place.
  const auto shown = [&] { return subsystem.Destinations().at(86).PinState(); };
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr);
  // The zone is still closed here, so the name of the map alone brings the pin out.
  mapName = "Colorado";
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const DefaultFactoryPinState*>(shown()), nullptr) << "only one map gates the pin";
  // Back on the gated map with the zone open, which is the other way to the plain pin.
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
  // Both the tap and the event carry the definition's id, not the factory's own 2.
  subsystem.TapPin(86);
  EXPECT_THAT(opened, testing::ElementsAre(86));
}

// Before the continent has its factory, the factory that a building site will make stands locked on the anchor of the
// site's spawn on every map but the site's own, where the site stands; the factory, once there, takes its place.
TEST(FactoryEnvironment, ShowsTheFactoryToComeLockedWhereNoSiteStandsUntilTheContinentHasIt) {
  ::Tavrin::Testing::ReportedErrors errors;
  Testing::TutorialMarks marks;
  FrameLoop loop;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10)};
  ModelLibrary library;
  // Two models with different keys, so that the anchor's key tells whether the factory or the site
  // stands on it.
  library.AddFile("test.model", "model Factory_Machines\n  box #d6b38a 8 4 6\nmodel Site\n  box #c9c2b2 8 1 6\n");
  UndrawnStage stage;
  WorldModels models(library, stage);
  DefinitionSet definitions;
  ConstructionDefinition works{.Id = 80, .Name = "MachineWorksSite"};
  // The locked factory is found through this chain: spawn 5 selects construction 80, which
  // completes into factory definition 86, whose asset key names the model to stand on the anchor.
  works.CompletedDefinition = {.Type = "Factory", .DefinitionId = 86};
  definitions.Put(works);
  definitions.Put(SpawnDefinition{.Id = 5, .Name = "Factory", .Type = "Construction", .Selection = 80});
  definitions.Put(FactoryDefinition{.Id = 86, .Name = "MachineWorks", .Asset3DKey = "Factory_Machines"});
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  SpawnPointComponent& anchor = loop.ActiveScene().CreateObject("Factory").AddBehaviour<SpawnPointComponent>();
  spawnPoints.RegisterSpawnPoint("Factory", anchor);
  DestinationDependencyValidator validator;
  // No zone opens in this test. The plain pin can still appear later because the map is named
  // Colorado, which does not gate it.
  validator.IsMiniZoneUnlocked = [](std::string_view) { return false; };
  const Factory factory{.Id = 2, .DefinitionId = 86, .SpawnInfo = {5}};
  const Factory* current = nullptr;
  FactoryEnvironmentSubSystem subsystem(
      {.SpawnPoints = &spawnPoints,
       .Models = &models,
       .Validator = &validator,
       .Clock = &clock,
       .IsDragging = [] { return false; },
       .IsZooming = [] { return false; }},
      [&] { return current; }, definitions, [] { return std::string("Colorado"); });

  // There is no current factory yet, so what is placed here comes from the definitions alone.
  subsystem.LoadAll(1);
  ASSERT_NE(subsystem.Destinations().Find(86), nullptr);
  ASSERT_NE(anchor.Model(), nullptr);
  EXPECT_EQ(anchor.ModelKey(), "Factory_Machines");
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const LockedPinState*>(subsystem.Destinations().at(86).PinState()), nullptr);
  // The locked factory stands on the map but is kept from the validator and the tutorial marks;
  // both learn of it only when the real one is loaded.
  EXPECT_FALSE(validator.DestinationsByDefinitionId.contains("Factory")) << "nothing waits on a factory not yet built";
  EXPECT_FALSE(marks.Actions.IsRegistered("Factory_86_exist"));

  current = &factory;
  // The real factory has the same key, 86, as the locked one, so it must take over that entry
  // rather than be turned away as placed already.
  subsystem.Load(2);
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const DefaultFactoryPinState*>(subsystem.Destinations().at(86).PinState()), nullptr);
  EXPECT_TRUE(validator.DestinationsByDefinitionId.at("Factory").contains(86));
  EXPECT_TRUE(marks.Actions.IsRegistered("Factory_86_exist"));
  // Taking the errors here covers the model loading and the change from the locked factory to the
  // real one.
  EXPECT_THAT(errors.Take(), testing::IsEmpty());

  // On the site's own map the site stands on the anchor, and no locked factory is set over it.
  subsystem.Unload();
  current = nullptr;
  // The order matters: the unload clears the anchor first, and the site must stand on it before
  // LoadAll looks for a free place.
  anchor.LoadModel(models, "Site");
  subsystem.LoadAll(1);
  EXPECT_TRUE(subsystem.Destinations().empty());
  EXPECT_EQ(anchor.ModelKey(), "Site");
}

}  // namespace
}  // namespace Tavrin::Lumex
