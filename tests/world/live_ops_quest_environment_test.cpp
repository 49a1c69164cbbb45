// The live event's quests on the map: where each stands, which pin it shows through the event's periods, and its
// replacement after a claim.
#include "world/environment/destinations/live_ops_quest_environment.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

// The event is announced for a day from here, runs for two and shows its end for one more.
const DateTime Start = DateTime::FromDate(2027, 1, 4, 10);
// The announced period covers the first day and the active one the next two, so a day and a half
// lies half a day into the active period.
const DateTime Running = Start + TimeSpan::FromDays(1.5);
// The active period closes at 1 + 2 = 3 days and the ended one at day 4, so this moment is past
// the running event but still inside its last period.
const DateTime Over = Start + TimeSpan::FromDays(3.5);
constexpr Id Coal = 20;

// Builds a train's trip that brings one reward row of `units`. The caller gives the arrival and
// the departure is set ten minutes before it, so a trip counts as arrived once the clock passes
// `arrives`.
Assignment Trip(Id trainId, std::int32_t units, DateTime arrives) {
  Assignment trip{.Id = trainId, .TrainId = trainId};
  trip.RewardTable.Rewards.push_back(RewardRow{.Amount = units});
  trip.TimerData.StartJourneyTime = arrives - TimeSpan::FromMinutes(10);
  trip.TimerData.StopJourneyTime = arrives;
  return trip;
}

// Copies the keys in the map's own iteration order, so a matcher can check exactly which quests
// are placed without comparing destinations.
std::vector<Id> KeysOf(const OrderedMap<Id, EnvironmentDestination>& placed) {
  std::vector<Id> keys;
  for (const auto& [key, destination] : placed) {
    keys.push_back(key);
  }
  return keys;
}

// A fair with two pins: one on a spawn point the map has, one on a spawn point it lacks.
struct FairMap {
  // The records link by id: event 4 names schedule 2, which names event definition 1, and the
  // quests name event 4 and quest definition 30. Changing one id here breaks the chain for the
  // tests that load quests.
  FairMap() {
    definitions.Put(CurrencyDefinition{
        .Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}, .Type = CurrencyType::Resource});
    // A quest finds its pin through `Key` and the pin names the spawn point. The three options
    // cover a point that is registered, one that is not, and a spawn key holding a single space.
    definitions.Put(LiveOpsEventDefinition{
        .Id = 1,
        .Name = "RailFair",
        .PinOptions = {{.Name = "Here", .MinLevel = 1, .MaxLevel = 99, .Key = "Fair", .Spawn = "LiveOps_Fair_1"},
                       {.Name = "Elsewhere", .MinLevel = 1, .MaxLevel = 99, .Key = "Away", .Spawn = "LiveOps_Fair_9"},
                       {.Name = "Unplaced", .MinLevel = 1, .MaxLevel = 99, .Key = "Blank", .Spawn = " "}}});
    // The periods run back to back from the start date: announced to day 1, active to day 3, ended
    // to day 4.
    definitions.Put(LiveOpsEventScheduleDefinition{
        .Id = 2,
        .EventStartDate = Start,
        .LiveOpsEventDefinition = {1},
        .LiveOpsEventStates = {{.Key = LiveOpsEventStatus::Announced, .Duration = TimeSpan::FromDays(1)},
                               {.Key = LiveOpsEventStatus::Active, .Duration = TimeSpan::FromDays(2)},
                               {.Key = LiveOpsEventStatus::Ended, .Duration = TimeSpan::FromDays(1)}}});
    definitions.Put(LiveOpsEventQuestDefinition{.Id = 30,
                                                .Name = "CoalForTheFair",
                                                .ResourceDefinitions = {{.Id = 1, .RequiredCurrency = {Coal}}},
                                                .AvatarPin = {.Asset2DKey = "Avatar_Fair"}});
    // This is the one spawn point registered, so a pin that names another key has nowhere to
    // stand.
    SceneObject& anchor = loop.ActiveScene().CreateObject("LiveOps_Fair_1");
    spawnPoints.RegisterSpawnPoint("LiveOps_Fair_1", anchor.AddBehaviour<SpawnPointComponent>());
    // Level 5 lies within the 1 to 99 of the pin options, so the level range keeps no quest off
    // the map.
    event = LiveOpsEvent{.Id = 4, .ScheduleDefinition = {2}, .PlayerLevel = 5};
    quests.insert_or_assign(7, Quest(7, "Fair"));
    quests.insert_or_assign(8, Quest(8, "Away"));
    quests.insert_or_assign(9, Quest(9, "Blank"));
  }

  // Quests differ by id and pin key alone. The target of 60 is what the pin shows as its maximum,
  // and progress is left unset, which the tests read as 0.
  static LiveOpsEventQuest Quest(Id id, std::string pinKey) {
    return {.Id = id,
            .EventId = 4,
            .PinKey = std::move(pinKey),
            .ResourceDefinitionId = 1,
            .Definition = {30},
            .GeneratedTarget = 60};
  }

  // The context carries pointers to this fixture's members, so the fixture must outlive the
  // subsystem built from it. Dragging and zooming answer false, and moving the camera does
  // nothing.
  EnvironmentContext Context() {
    return {.SpawnPoints = &spawnPoints,
            .Validator = &validator,
            .Clock = &clock,
            .IsDragging = [] { return false; },
            .IsZooming = [] { return false; },
            .SetCameraTarget = [](SpawnPointComponent&) {}};
  }

  // Members are built in the order they are declared, and the spawn point locator below takes this
  // loop's scene, so the loop has to come first.
  FrameLoop loop;
  ManualClock clock{Start};
  DefinitionSet definitions;
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  // The tests reset the event and edit the quests after the subsystem is built and expect it to
  // notice, so both are handed over as the live objects.
  std::optional<LiveOpsEvent> event;
  OrderedMap<Id, LiveOpsEventQuest> quests;
};

TEST(LiveOpsQuestEnvironment, PlacesOnlyTheQuestsWhoseSpawnPointTheMapHas) {
  FairMap map;
  LiveOpsEventQuestEnvironmentSubSystem subsystem(map.Context(), map.event, map.quests, map.definitions);
  subsystem.LoadAll(1);
  EXPECT_THAT(KeysOf(subsystem.Destinations()), testing::ElementsAre(7))
      << "a missing spawn point and a blank spawn key leave their quests off the map";
  EXPECT_FALSE(map.spawnPoints.DoesSpawnPointExist("LiveOps_Fair_9")) << "nothing is made up for the missing key";
  EXPECT_NE(map.spawnPoints.GetSpawnPointByEntity(LiveOpsEventQuest::DestinationType, 7), nullptr);
  EXPECT_EQ(map.spawnPoints.GetSpawnPoint("LiveOps_Fair_1").Model(), nullptr) << "a quest stands without a building";

  // A claimed quest goes and the one that takes its place comes on the same spawn point.
  subsystem.Remove(7);
  // `Load` gets nothing but an id, so the new quest's record has to be in the map before the call.
  // The old destination is removed before its record is erased.
  map.quests.erase(7);
  map.quests.insert_or_assign(10, FairMap::Quest(10, "Fair"));
  subsystem.Load(10);
  EXPECT_THAT(KeysOf(subsystem.Destinations()), testing::ElementsAre(10));
  subsystem.Load(404);
  EXPECT_THAT(KeysOf(subsystem.Destinations()), testing::ElementsAre(10)) << "an unknown quest places nothing";

  // Quests 8, 9 and 10 are still recorded here, and 10 has a valid spawn point, so an empty map
  // can come from the missing event alone.
  map.event.reset();
  subsystem.Unload();
  subsystem.LoadAll(1);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "no event, no quests on the map";
}

// Walks one quest through the periods by moving the clock and editing its record. A change reaches
// the shown pin with the next `Update`, while `GetMapPinState` works a state out on demand.
TEST(LiveOpsQuestEnvironment, FollowsTheEventFromAnnouncementThroughTrainsToTheReward) {
  FairMap map;
  LiveOpsEventQuestEnvironmentSubSystem subsystem(map.Context(), map.event, map.quests, map.definitions);
  subsystem.LoadAll(1);
  ASSERT_EQ(subsystem.Destinations().size(), 1U);
  LiveOpsEventQuest& quest = map.quests.at(7);
  // Looks the state up afresh on every call, because an update may replace the state object and
  // leave an older pointer dangling.
  const auto shown = [&] { return subsystem.Destinations().at(7).PinState(); };

  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr) << "announced only";

  map.clock.Set(Running);
  subsystem.Update();
  const auto* untouched = dynamic_cast<const InProgressLiveOpsEventQuestPinState*>(shown());
  ASSERT_NE(untouched, nullptr);
  EXPECT_EQ(untouched->Current(), 0);
  EXPECT_EQ(untouched->Max(), 60);

  quest.CurrentProgress = 40;
  subsystem.Update();
  EXPECT_EQ(dynamic_cast<const InProgressLiveOpsEventQuestPinState*>(shown())->Current(), 40)
      << "the pin's numbers follow the record without a new state";

  quest.Assignment.insert_or_assign(1, Trip(1, 20, Running + TimeSpan::FromMinutes(30)));
  quest.Assignment.insert_or_assign(2, Trip(2, 5, Running + TimeSpan::FromMinutes(10)));
  // The returned state belongs to the test and is separate from the one on the map. `timer` points
  // into it and is good until `state` is assigned again.
  std::unique_ptr<APinState> state = subsystem.GetMapPinState(quest);
  const auto* timer = dynamic_cast<const TimerPinState*>(state.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->EndTime(), Running + TimeSpan::FromMinutes(10)) << "the first to arrive";
  EXPECT_TRUE(timer->IsLastTrain()) << "40 delivered and 25 on the way reach 60";
  // Without the second train the sum is 40 + 20 = 60, which tests that reaching the target exactly
  // is enough.
  quest.Assignment.erase(2);
  state = subsystem.GetMapPinState(quest);
  EXPECT_TRUE(dynamic_cast<const TimerPinState*>(state.get())->IsLastTrain()) << "40 and 20 make 60 exactly";

  // The remaining train arrived half an hour after `Running`, long before this moment. The record
  // still says 40, so its 20 units must be counted from the trip itself.
  map.clock.Set(Over);
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const CollectQuestPinState*>(shown()), nullptr)
      << "the arrived train finished the task, which can still be claimed after the event";

  // With the trips gone, 10 of 60 is plainly short of the target, so nothing is left to claim.
  quest.Assignment.clear();
  quest.CurrentProgress = 10;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr) << "an unfinished quest goes with the event";
}

TEST(LiveOpsQuestEnvironment, EveryTapOnAQuestOpensIt) {
  FairMap map;
  LiveOpsEventQuestEnvironmentSubSystem subsystem(map.Context(), map.event, map.quests, map.definitions);
  subsystem.LoadAll(1);
  map.clock.Set(Over);
  map.quests.at(7).CurrentProgress = 60;
  // The pin takes its reward state in this update, so it has to run before the tap.
  subsystem.Update();

  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  struct Listener {
    std::vector<Id> opened;
    int collected = 0;
    void OnOpen(const LiveOpsEventQuestScreenOpenEvent& event) { opened.push_back(event.Id); }
    void OnCollect(const LiveOpsEventQuestCollectEvent& /*event*/) { ++collected; }
  } listener;
  bus.AddListener(listener, &Listener::OnOpen);
  bus.AddListener(listener, &Listener::OnCollect);
  // The subsystem's context holds no bus, so this call must come before the tap for its event to
  // reach the listener.
  subsystem.RegisterEvents(bus, false);
  subsystem.TapPin(7);
  EXPECT_THAT(listener.opened, testing::ElementsAre(7)) << "the reward pin is no collect state";
  EXPECT_EQ(listener.collected, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
