// The trade posts on the map: which pin each shows, what a tap on the pin or the model does, and a post whose price
// names a currency the content lacks.
#include "world/environment/destinations/trade_destination_environment.h"

#include <gmock/gmock.h>

#include "client/currency/currency_cache.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "pins_fixture.h"
#include "tutorial_marks.h"

namespace Tavrin::Lumex {
namespace {

// Drives a trade destination subsystem against an in-memory map and checks the pin states it
// picks, the events it sends and the errors it logs. The fixture owns the clock, definitions,
// balances, cached post and event bus. A test changes one of these, calls the subsystem, then
// reads the result from the pin state or from what the fixture's listeners recorded. The subsystem
// works on the fixture's own objects, so the fixture is declared first and outlives it. Stored pin
// states are read after Update, and events are expected only once RegisterEvents has been given
// the bus.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);
constexpr Id Coal = 20;
constexpr Id Steel = 21;

// A coal exchange asking 50 coal a trade, on a spawn point of a zone that opens.
struct TradeMap {
  // Runs after every member below is initialised, so it can already use the scene and the bus.
  // Steel gets no definition here, which the last test relies on.
  TradeMap() {
    // The name ties the data to the scene: a post lists spawn id 5, this definition turns 5 into
    // "TradePost_1", and the scene object is registered under that same name.
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "TradePost_1", .MiniZoneName = "North"});
    definitions.Put(CurrencyDefinition{
        .Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}, .Type = CurrencyType::Resource});
    definitions.Put(TradeDestinationDefinition{.Id = 901,
                                               .Trade = {.TradePrice = {MakeTransaction(Coal, 50)}},
                                               .Asset3DKey = "TradePost",
                                               .Asset2DKeyDefinitionPinPoint = {.Asset2DKey = "Icon_Trade"},
                                               .Name = "CoalExchange"});
    // Reads the flag at each call, so a test can close the zone after the subsystem has been
    // built.
    validator.IsMiniZoneUnlocked = [this](std::string_view) { return zoneUnlocked; };
    spawnPoints.RegisterSpawnPoint("TradePost_1",
                                   loop.ActiveScene().CreateObject("TradePost_1").AddBehaviour<SpawnPointComponent>());
    bus.AddListener(*this, &TradeMap::OnOpen);
    bus.AddListener(*this, &TradeMap::OnCollect);
  }

  void Own(std::int32_t coal) { balances.Replace({Currency{.Id = 1, .Amount = coal, .CurrencyDefinitionId = Coal}}); }

  // Leaves post 3 as the cache's sole entry. Another call puts a new object in its place, so take
  // the returned reference again rather than keep the old one.
  TradeDestination& Post(Id definitionId = 901) {
    cache.Replace({std::make_shared<TradeDestination>(
        TradeDestination{.Id = 3, .SpawnInfo = {5}, .Unlocked = true, .DefinitionId = definitionId, .MapId = 1})});
    return *cache.Find(3);
  }

  // Hands out pointers to the fixture's members and callbacks that capture it. The camera callback
  // only counts its calls, and every pin reports the fixed screen position (300, 200). No pin
  // layer is set, so tests using this read the pin state rather than a view.
  EnvironmentContext Context() {
    return {.SpawnPoints = &spawnPoints,
            .Validator = &validator,
            .Clock = &clock,
            .IsDragging = [] { return false; },
            .IsZooming = [] { return false; },
            .SetCameraTarget = [this](SpawnPointComponent&) { ++focused; },
            .PinScreenPosition = [](const SpawnPointComponent&) { return glm::vec2(300, 200); }};
  }
  // The same, with the pins drawn on the layer.
  EnvironmentContext DrawnContext() {
    EnvironmentContext context = Context();
    context.Pins = {.Pool = &layer.pool, .Pins = layer.manager};
    return context;
  }

  void OnOpen(const TradeDestinationScreenOpenEvent& event) { opened.push_back(event.Id); }
  void OnCollect(const PinTradeDestinationCollectEvent& event) { collected.push_back(event); }

  Testing::TutorialMarks marks;
  Testing::PinsLayer layer;
  // Refers into the layer, so it must stay declared after it; the spawn point locator below in
  // turn needs this loop's scene.
  FrameLoop& loop = layer.loop;
  ManualClock clock{Now};
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  TradeDestinationCache cache{stock, trains, definitions};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  // The errors logged since the last look.
  std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }
  std::vector<std::string> errors;
  // Declared after the error list its callback writes to, so it is initialised later and destroyed
  // earlier than that list.
  LogSubscription logged = Log::Subscribe([this](const LogMessage& record) {
    if (record.Type == LogMessageType::Error) {
      errors.push_back(record.Message);
    }
  });
  bool zoneUnlocked = true;
  int focused = 0;
  std::vector<Id> opened;
  std::vector<PinTradeDestinationCollectEvent> collected;
};

// Every trip began five minutes before Now, so an arrival earlier than Now makes a train that is
// already back.
Assignment Trip(Id train, DateTime arrives) {
  return Assignment{.Id = train,
                    .TrainId = train,
                    .TimerData = {.StartJourneyTime = Now - TimeSpan::FromMinutes(5), .StopJourneyTime = arrives}};
}

TEST(TradeDestinationEnvironment, ShowsLockedThenTheFirstTrainThenCollectThenWhetherTheTradeIsAffordable) {
  TradeMap map;
  TradeDestination& post = map.Post();
  TradeDestinationEnvironmentSubSystem subsystem(map.Context(), map.cache, map.stock, map.definitions);
  // The null pointer argument serves only to deduce the state type. Each call asks for a fresh
  // state, so it reflects the post, clock and balance at that moment.
  const auto shows = [&]<typename State>(State*) {
    return dynamic_cast<const State*>(subsystem.GetMapPinState(post).get()) != nullptr;
  };

  post.Assignment.insert_or_assign(1, Trip(1, Now + TimeSpan::FromMinutes(20)));
  // The second entry arrives sooner than the first, so picking the first entry of the map instead
  // of the earliest arrival would fail below.
  post.Assignment.insert_or_assign(2, Trip(2, Now + TimeSpan::FromMinutes(5)));
  post.Unlocked = false;
  EXPECT_TRUE(shows(static_cast<LockedPinState*>(nullptr))) << "locked, although trains are on their way";
  post.Unlocked = true;
  // Keeps the returned state alive while the raw pointer taken from it is in use.
  const auto timer = subsystem.GetMapPinState(post);
  const auto* counting = dynamic_cast<const TimerPinState*>(timer.get());
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->EndTime(), Now + TimeSpan::FromMinutes(5)) << "the first to arrive";
  EXPECT_FALSE(counting->IsLastTrain());
  // Six minutes on, the 5 minute trip is over and the 20 minute one has 14 minutes left.
  map.clock.Advance(TimeSpan::FromMinutes(6));
  EXPECT_TRUE(shows(static_cast<CollectPinState*>(nullptr))) << "one has arrived, the other is still on its way";

  post.Assignment.clear();
  map.Own(40);
  EXPECT_TRUE(shows(static_cast<HidePinState*>(nullptr))) << "40 coal of the 50 a trade costs";
  // Exactly the price: 50 coal for a trade of 50 counts as affordable.
  map.Own(50);
  EXPECT_TRUE(shows(static_cast<DefaultPinState*>(nullptr)));
  // The cast also accepts derived types, so this rules out a default state that would pass for a
  // collect state too.
  EXPECT_FALSE(shows(static_cast<CollectPinState*>(nullptr)));
}

TEST(TradeDestinationEnvironment, CollectsFromThePinAndOpensFromTheModel) {
  TradeMap map;
  TradeDestination& post = map.Post();
  post.Assignment.insert_or_assign(1, Trip(1, Now - TimeSpan::FromMinutes(1)));
  TradeDestinationEnvironmentSubSystem subsystem(map.Context(), map.cache, map.stock, map.definitions);
  subsystem.LoadAll(2);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "another map's post";
  subsystem.LoadAll(1);
  ASSERT_NE(subsystem.Destinations().Find(3), nullptr);
  // The fixture registers the point without a definition, so finding 5 here shows that loading
  // attached it.
  EXPECT_EQ(map.spawnPoints.GetSpawnPoint("TradePost_1").SpawnDefinition->Id, 5);
  EXPECT_FALSE(map.validator.DestinationsByDefinitionId.contains("TradeDestination")) << "trade posts wait for nothing";
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  ASSERT_NE(dynamic_cast<const CollectPinState*>(subsystem.Destinations().at(3).PinState()), nullptr);

  subsystem.TapPin(3);
  ASSERT_EQ(map.collected.size(), 1u);
  EXPECT_EQ(map.collected[0].Id, 3);
  EXPECT_EQ(map.collected[0].StartingPosition, glm::vec2(300, 200));
  EXPECT_EQ(map.focused, 0) << "collecting leaves the camera alone";
  subsystem.TapModel(3);
  EXPECT_THAT(map.opened, testing::ElementsAre(3));
  EXPECT_EQ(map.focused, 1);

  map.zoneUnlocked = false;
  subsystem.TapModel(3);
  // Still the one event from the tap before the zone closed.
  EXPECT_EQ(map.opened.size(), 1u) << "the model of a post out of reach opens nothing";

  // Gone from the client's copies: its pin is left as it was.
  map.cache.Replace({});
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const CollectPinState*>(subsystem.Destinations().at(3).PinState()), nullptr);
  EXPECT_TRUE(map.TakeErrors().empty());
}

// The coal exchange's pin hides while the player cannot pay a trade. Hidden while a tutorial step held every control
// and shown again once the step was done and coal had come in, it opens the post.
TEST(TradeDestinationEnvironment, APinThatHidDuringATutorialStepOpensThePostOnceTheTradeIsAffordable) {
  TradeMap map;
  const auto actions = std::make_shared<ActionRegister>();
  CommonLocator::Global().Register(actions);
  map.Post();
  TradeDestinationEnvironmentSubSystem subsystem(map.DrawnContext(), map.cache, map.stock, map.definitions);
  subsystem.RegisterEvents(map.bus, false);
  // The step starts before LoadAll, so the pin comes into being with the controls already held.
  actions->DisableButtons({"OnboardingContinue"});
  map.Own(0);
  subsystem.LoadAll(1);
  subsystem.Update();
  map.layer.Frames(10);
  PinView* view = subsystem.Destinations().at(3).Pin()->View();
  ASSERT_NE(view, nullptr);
  // Kept across the hiding and showing below, so the later checks concern this same button.
  UIButton& button = *view->Button();
  EXPECT_NE(dynamic_cast<const HidePinState*>(subsystem.Destinations().at(3).PinState()), nullptr);
  EXPECT_FALSE(view->IsVisible());

  // The step ends while the pin is still hidden, so the lock has to be released on a button that
  // is not showing.
  actions->EnableButtons();
  map.Own(50);
  subsystem.Update();
  map.layer.Frames(10);
  EXPECT_NE(dynamic_cast<const DefaultPinState*>(subsystem.Destinations().at(3).PinState()), nullptr);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_FALSE(button.IsLocked()) << "the step's lock went with the step";
  EXPECT_TRUE(button.Control().Interactable());
  button.Click();
  EXPECT_THAT(map.opened, testing::ElementsAre(3));

  // Hidden and shown again under a step that points elsewhere, the pin stays held until the step ends.
  map.Own(0);
  subsystem.Update();
  actions->DisableButtons({"OnboardingContinue"});
  map.Own(50);
  subsystem.Update();
  // No frames have run since Update, so the lock must hold as soon as the pin is shown again.
  EXPECT_TRUE(button.IsLocked());
  button.Click();
  EXPECT_EQ(map.opened.size(), 1u);
  EXPECT_THAT(map.layer.problems.Take(), testing::IsEmpty());
  EXPECT_TRUE(map.TakeErrors().empty());
}

TEST(TradeDestinationEnvironment, APostWhosePriceOrDefinitionIsMissingIsNotPlaced) {
  TradeMap map;
  // Coal is defined and steel is not: one unknown currency among the prices is enough to keep the
  // post off the map.
  map.definitions.Put(TradeDestinationDefinition{
      .Id = 902, .Trade = {.TradePrice = {MakeTransaction(Coal, 2), MakeTransaction(Steel, 1)}}, .Name = "Glass"});
  map.Post(902);
  TradeDestinationEnvironmentSubSystem subsystem(map.Context(), map.cache, map.stock, map.definitions);
  subsystem.LoadAll(1);
  EXPECT_TRUE(subsystem.Destinations().empty());
  // Taking the errors also empties the list, so each later check sees only what its own load
  // logged.
  EXPECT_THAT(map.TakeErrors(),
              testing::ElementsAre(testing::HasSubstr("Could not find currency definition with id: 21")));

  map.Post(77);
  subsystem.Load(3);
  EXPECT_TRUE(subsystem.Destinations().empty());
  EXPECT_THAT(map.TakeErrors(),
              testing::ElementsAre(testing::HasSubstr("Could not find trade destination definition with id: 77")));
  subsystem.Load(4);
  EXPECT_THAT(map.TakeErrors(), testing::ElementsAre(testing::HasSubstr("TradeDestination with id 4 does not exist")));
  // Back to the valid definition 901, so the unknown spawn id is the only thing left to stop the
  // post.
  map.Post().SpawnInfo = {99};
  subsystem.Load(3);
  EXPECT_TRUE(subsystem.Destinations().empty());
  EXPECT_THAT(map.TakeErrors(),
              testing::ElementsAre(testing::HasSubstr("Could not find spawn definition with id: 99")));
}

}  // namespace
}  // namespace Tavrin::Lumex
