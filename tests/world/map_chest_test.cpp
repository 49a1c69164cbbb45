/*
 * Takes a map chest through its life on a hand-moved clock: a wait of 60 seconds, placement on a
 * marker at the next update, a claim, and a new wait. The source answers its video and cancel
 * calls at once but leaves a claim pending until the test sets the result, so the time between tap
 * and answer can be checked. Most tests call the chest directly; the last one reaches it through
 * an environment's load, update, events and unload. Markers must be known and the clock moved
 * before an update can place a chest.
 */
#include "world/environment/map_chest.h"

#include <gmock/gmock.h>

#include "base/report.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "support/reported_errors.h"
#include "world/environment/environment_manager.h"

namespace Tavrin::Lumex {
namespace {

// Due dates in these tests are this moment plus the seconds the clock has advanced plus the 60
// second wait.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);

// A chest whose claims answer when the test says so.
struct HeldChest final : IMapChestSource {
  std::optional<TimeSpan> SpawnWait() override { return TimeSpan::FromSeconds(60); }
  bool WantsVideo() override { return video; }
  // The task is already complete, so a claim that asks for a video carries on within the same call
  // and its outcome can be checked right after it.
  Task<ChestVideoAnswer> OfferVideo() override { return CompletedTask(answered); }
  // Counts the call before handing out the pending task, so a test can tell how many claims got
  // through while none has been answered.
  Task<ChestCollectResult> Collect() override {
    ++collects;
    return answer.GetTask();
  }
  Task<Result> Cancel() override {
    ++cancels;
    return CompletedTask(Result());
  }

  bool video = false;
  ChestVideoAnswer answered = ChestVideoAnswer::Declined;
  int collects = 0;
  int cancels = 0;
  // Holds one answer. A test that claims again after setting a result has to put a fresh source
  // here first.
  TaskSource<ChestCollectResult> answer;
};

struct ChestMap {
  // The handlers capture `this`, so the fixture must stay where it was built and not be copied or
  // moved.
  ChestMap() {
    chest.Refused.Subscribe(chest, [this](const std::string& error) { refusals.push_back(error); });
    chest.Collected.Subscribe(chest, [this](glm::vec3) { ++collected; });
  }

  // Declared first so that it is in place before the other members are built and outlives them,
  // catching what they report.
  Testing::ReportedErrors errors;
  FrameLoop loop;
  ManualClock clock{Now};
  // The fixed seed makes the choice of marker repeatable. The tests still accept either marker, so
  // they do not depend on the generator's sequence.
  Xoshiro256ss random{7};
  // Declared before the chest, which keeps a pointer to it, and therefore destroyed after it.
  HeldChest source;
  MapChest chest{{.Source = &source, .Random = &random, .Clock = &clock, .Scene = &loop.ActiveScene()}};
  std::vector<std::string> refusals;
  int collected = 0;
};

TEST(MapChest, IsPlacedOnceItsTimeHasComeAtOneOfTheMarkers) {
  ChestMap map;
  map.chest.SetMarkers({{10, 0, 20}, {-30, 0, 5}});
  map.chest.StartChestSpawnTimer();
  EXPECT_EQ(map.chest.SpawnDate(), Now + TimeSpan::FromSeconds(60));
  // One second short of the due date, so this update must place nothing.
  map.clock.Advance(TimeSpan::FromSeconds(59));
  map.chest.Update();
  EXPECT_FALSE(map.chest.IsStanding());
  // The clock now reads 59 + 120 = 179 seconds, which is 119 past the due date.
  map.clock.Advance(TimeSpan::FromSeconds(120));
  map.chest.Update();
  ASSERT_TRUE(map.chest.IsStanding()) << "a date in the past places the chest at the next pass";
  const glm::vec3 at = map.chest.Chest()->WorldPosition();
  EXPECT_TRUE(at == glm::vec3(10, 0, 20) || at == glm::vec3(-30, 0, 5));
  EXPECT_FALSE(map.chest.SpawnDate().has_value()) << "one date places one chest";

  map.chest.DespawnChest();
  // The second call finds no chest and must be harmless.
  map.chest.DespawnChest();
  EXPECT_FALSE(map.chest.IsStanding());

  // A map without markers says so and places nothing.
  map.chest.SetMarkers({});
  // The report comes from setting the empty list, before a timer is started.
  EXPECT_THAT(map.errors.Take(), testing::Contains(testing::HasSubstr("Could not find any chest spawn locations")));
  map.chest.StartChestSpawnTimer();
  // One second more than the wait, so it is the lack of markers and not the clock that keeps the
  // chest away.
  map.clock.Advance(TimeSpan::FromSeconds(61));
  map.chest.Update();
  EXPECT_FALSE(map.chest.IsStanding());
}

TEST(MapChest, ClaimsOnceAndKeepsAChestTheServerRefused) {
  ChestMap map;
  map.chest.SetMarkers({{10, 0, 20}});
  map.chest.StartChestSpawnTimer();
  map.clock.Advance(TimeSpan::FromSeconds(60));
  map.chest.Update();

  // Detached, the claim runs inside this call up to the unanswered `Collect` and is still under
  // way when the second one starts.
  Detach(map.chest.ClaimChest());
  Detach(map.chest.ClaimChest());
  EXPECT_EQ(map.source.collects, 1) << "a second tap while the claim runs does nothing";
  map.source.answer.SetResult(ChestCollectResult("UI/Toasts/Warehouse/Full"));
  EXPECT_THAT(map.refusals, testing::ElementsAre("UI/Toasts/Warehouse/Full"));
  EXPECT_TRUE(map.chest.IsStanding()) << "a refused chest stays for another try";

  // The old source already holds the refusal, so the next claim needs a new one to wait on.
  map.source.answer = {};
  Detach(map.chest.ClaimChest());
  map.source.answer.SetResult(ChestCollectResult());
  EXPECT_EQ(map.collected, 1);
  EXPECT_FALSE(map.chest.IsStanding());
  // The clock stands at 60 seconds when the claim succeeds, and 60 + 60 gives 120.
  EXPECT_EQ(map.chest.SpawnDate(), Now + TimeSpan::FromSeconds(120)) << "the wait starts again";
}

TEST(MapChest, ADeclinedVideoCancelsTheChestAndStartsTheWaitAgain) {
  ChestMap map;
  map.chest.SetMarkers({{10, 0, 20}});
  map.chest.StartChestSpawnTimer();
  map.clock.Advance(TimeSpan::FromSeconds(60));
  map.chest.Update();
  // The source's answer is `Declined` unless a test changes it, so turning the video on is enough
  // to reach the refusal.
  map.source.video = true;
  Detach(map.chest.ClaimChest());
  EXPECT_EQ(map.source.cancels, 1);
  EXPECT_EQ(map.source.collects, 0);
  EXPECT_FALSE(map.chest.IsStanding());
  EXPECT_TRUE(map.chest.SpawnDate().has_value());

  // A question closed while no video could be shown gives up nothing: the chest stays for another tap.
  map.clock.Advance(TimeSpan::FromSeconds(60));
  map.chest.Update();
  ASSERT_TRUE(map.chest.IsStanding());
  map.source.answered = ChestVideoAnswer::NotShown;
  Detach(map.chest.ClaimChest());
  // The one cancel counted here is from the declined video above; this claim added none.
  EXPECT_EQ(map.source.cancels, 1);
  EXPECT_EQ(map.source.collects, 0);
  EXPECT_TRUE(map.chest.IsStanding());
}

TEST(MapChest, AMapLoadedDuringTheTutorialWaitsForItsEndBeforeTheChestsWaitStarts) {
  ChestMap map;
  map.chest.SetMarkers({{10, 0, 20}});
  map.chest.StartChestSpawnTimer();
  map.clock.Advance(TimeSpan::FromSeconds(60));
  map.chest.Update();
  // A chest must be standing here, or the check that loading the map removes it would prove
  // nothing.
  ASSERT_TRUE(map.chest.IsStanding());
  Event<> onboardingEnd;

  // Past the tutorial's chest step, the chest shown before goes and the wait starts at once.
  map.chest.StartOnMapLoaded(false, onboardingEnd);
  EXPECT_FALSE(map.chest.IsStanding());
  EXPECT_EQ(map.chest.SpawnDate(), Now + TimeSpan::FromSeconds(120));

  // Before it, nothing is due until the tutorial ends; a later end does not move the date.
  map.chest.ClearMarkers();
  map.chest.SetMarkers({{10, 0, 20}});
  map.chest.StartOnMapLoaded(true, onboardingEnd);
  EXPECT_FALSE(map.chest.SpawnDate().has_value());
  map.clock.Advance(TimeSpan::FromSeconds(600));
  map.chest.Update();
  EXPECT_FALSE(map.chest.IsStanding());
  onboardingEnd.Raise();
  // The clock is at 60 + 600 = 660 when the tutorial ends, so the wait is counted from there and
  // not from the map's load.
  EXPECT_EQ(map.chest.SpawnDate(), Now + TimeSpan::FromSeconds(720));
  map.clock.Advance(TimeSpan::FromSeconds(30));
  // The clock reads 690, so a wait started anew by this second end would be due at 750 instead of
  // 720.
  onboardingEnd.Raise();
  EXPECT_EQ(map.chest.SpawnDate(), Now + TimeSpan::FromSeconds(720));
  map.clock.Advance(TimeSpan::FromSeconds(30));
  // The clock is at exactly 720 here, which shows that a chest is placed on its due date and not
  // just after it.
  map.chest.Update();
  EXPECT_TRUE(map.chest.IsStanding());

  // A map loaded again before the tutorial ends forgets the earlier wait for it.
  map.chest.StartOnMapLoaded(true, onboardingEnd);
  map.chest.StartOnMapLoaded(false, onboardingEnd);
  // The second load sets the date at 720 + 60 = 780. If the first load were still listening, the
  // end raised five seconds later would move it to 785.
  const auto due = map.chest.SpawnDate();
  map.clock.Advance(TimeSpan::FromSeconds(5));
  onboardingEnd.Raise();
  EXPECT_EQ(map.chest.SpawnDate(), due);
}

TEST(MapChest, StandsOnTheMarkersOfTheSceneItsEnvironmentLoadsAndTakesTapsOnIt) {
  ChestMap map;
  SpawnPointLocator spawnPoints(map.loop.ActiveScene());
  DestinationDependencyValidator validator;
  auto& environment =
      map.loop.ActiveScene().CreateObject("Environment").AddBehaviour<EnvironmentComponent>(spawnPoints, validator);
  // The chest is handed over before the environment loads, because it is the load that passes the
  // scene's markers on to it.
  environment.SetChest(map.chest);
  // The two numbers of a marker are x and z on the ground: [10, 20] becomes (10, 0, 20).
  PlaceChestMarkers(ReadMapDescription(R"({"Name": "Test", "Chests": [[10, 20], [-30, 5]]})", "test.json"),
                    map.loop.ActiveScene());
  environment.LoadEnvironment(1);
  map.chest.StartChestSpawnTimer();
  map.clock.Advance(TimeSpan::FromSeconds(60));
  environment.UpdateSubSystems();
  ASSERT_TRUE(map.chest.IsStanding());
  const glm::vec3 at = map.chest.Chest()->WorldPosition();
  EXPECT_TRUE(at == glm::vec3(10, 0, 20) || at == glm::vec3(-30, 0, 5));

  // Two quick taps on the chest claim it once; a refusal leaves it standing and tells the screen that takes the taps.
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  std::vector<std::string> refused;
  std::vector<MapChestCollectedEvent> collected;
  struct Listener {
    std::vector<std::string>& refused;
    std::vector<MapChestCollectedEvent>& collected;
    void OnRefused(const MapChestRefusedEvent& event) { refused.push_back(event.Error); }
    void OnCollected(const MapChestCollectedEvent& event) { collected.push_back(event); }
  } listener{refused, collected};
  bus.AddListener(listener, &Listener::OnRefused);
  bus.AddListener(listener, &Listener::OnCollected);
  environment.RegisterEvents(bus, false);
  // The reference is good while this chest stands. The refusal below leaves it in place, so the
  // same button can be clicked again for the next claim.
  auto& button = map.chest.Chest()->Require<Button3DComponent>();
  button.OnPointerClick();
  button.OnPointerClick();
  EXPECT_EQ(map.source.collects, 1);
  map.source.answer.SetResult(ChestCollectResult("UI/Toasts/Warehouse/Full"));
  EXPECT_TRUE(map.chest.IsStanding());
  EXPECT_THAT(refused, testing::ElementsAre("UI/Toasts/Warehouse/Full"));
  // A refusal goes to the screen as an event and is not reported as an error.
  EXPECT_THAT(map.errors.Take(), testing::IsEmpty());

  // A claim that goes through hands the screen what the chest granted.
  map.source.answer = {};
  button.OnPointerClick();
  ChestCollectResult granted;
  granted.Reward.CurrencyTransactionDefinitions.push_back(MakeTransaction(10, 250));
  map.source.answer.SetResult(granted);
  // Stops the test here if no event came, since the next line reads the first element.
  ASSERT_EQ(collected.size(), 1U);
  EXPECT_EQ(collected[0].Granted.CurrencyTransactionDefinitions.at(0).Amount, 250);
  EXPECT_FALSE(map.chest.IsStanding());

  // Another map's scene without markers is reported, and no chest is placed on it.
  map.chest.DespawnChest();
  environment.UnloadEnvironment();
  EXPECT_FALSE(map.chest.SpawnDate().has_value()) << "the wait belonged to the map that went";
  for (ChestSpawnLocation* marker : map.loop.ActiveScene().FindAll<ChestSpawnLocation>()) {
    marker->Object().Destroy();
  }
  // A frame passes after the markers are destroyed, so the next load searches a scene they have
  // left.
  map.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  environment.LoadEnvironment(2);
  EXPECT_THAT(map.errors.Take(), testing::ElementsAre(testing::HasSubstr("Could not find any chest spawn locations")));
  map.chest.StartChestSpawnTimer();
  map.clock.Advance(TimeSpan::FromSeconds(60));
  environment.UpdateSubSystems();
  EXPECT_FALSE(map.chest.IsStanding());
}

}  // namespace
}  // namespace Tavrin::Lumex
