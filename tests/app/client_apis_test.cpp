#include "app/client_apis.h"

#include <string_view>
#include <typeindex>
#include <vector>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "app/screen_registry.h"
#include "base/file_system.h"
#include "base/paths.h"
#include "framework/host/local_server.h"
#include "kernel/collections/random.h"
#include "model/battle_pass/battle_pass.h"
#include "model/common/definition_kinds.h"
#include "model/live_ops/live_ops.h"
#include "model/map/placed_kinds.h"
#include "model/resource_generator/resource_generator.h"
#include "server/host/game_server.h"
#include "support/interface_fixture.h"
#include "support/manual_delay.h"
#include "support/temporary_folder.h"
#include "world/environment/environment_kinds.h"

namespace Tavrin::Lumex {
namespace {

// A game server in this process over the shipped content, with a save of its own.
struct ShippedServer {
  Tavrin::Testing::TemporaryFolder save;
  ManualClock clock;
  Xoshiro256p random{3};
  NoAnalytics analytics;
  InlineExecutor worker;
  GameServer server{ServerEnvironment{.Files = RealFileSystem(),
                                      .SaveFolder = save.Path(),
                                      .DefinitionFolders = {ContentFolder() / "definitions"},
                                      .Clock = clock,
                                      .Random = random,
                                      .Analytics = analytics,
                                      .Worker = worker,
                                      .UserUniqueId = "device-1",
                                      .ClientVersion = "1.0.0",
                                      .ApplicationVersion = "1.0.0",
                                      .MachineName = "test"}};
};

// The client's APIs as the game makes them, over the in-process road to a shipped server.
struct ShippedApis {
  ShippedServer shipped;
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{shipped.clock};
  CommunicationHub hub{shipped.clock, mainThread, delay.AsDelay(),
                       std::make_unique<InProcessCommunicationLayer>(shipped.server.Server())};
  Preferences preferences;
  ClientVersionHelper versions{preferences, "1.0.0"};
  LocalStorageHelper storage{preferences, {.DeviceIdentifier = "device-1", .PackageIdentifier = "game"}, shipped.clock};
  ClientApis apis{ClientServices{hub, shipped.clock, mainThread, delay.AsDelay()},
                  versions,
                  storage,
                  shipped.save.Path() / "cache",
                  nullptr,
                  "1.0.0",
                  &preferences};
};

// The shipped content's coins.
constexpr Id Coins = 10;

// The coins that a level's reward pays on the chart.
std::int32_t CoinsOfLevel(const PlayerLevelDefinition& chart, std::int32_t level) {
  std::int32_t coins = 0;
  for (const RewardRowDefinition& row : chart.Levels.Find(level)->RewardDefinition.RewardRowDefinitions) {
    if (row.Reference.Type == CurrencyRewardType && row.Reference.SelectionDefinition.DefinitionId == Coins) {
      coins += row.Min;
    }
  }
  return coins;
}

// A gain from level 1 to level 5 pays, in its one claim, the reward of every level reached, and the game's client takes
// all of it in: the coins of each level and the fifth level's train.
TEST(ClientApis, ALevelGainPastSeveralLevelsPaysEveryLevelReachedAndTheClientTakesItAllIn) {
  ShippedApis shipped;
  ClientApis& apis = shipped.apis;
  shipped.shipped.server.Server().Initialize().Result();
  ASSERT_TRUE(shipped.hub.StartCommunication(LoginRequestModel{"device-1"}).Result().IsOk);
  *apis.Definitions = shipped.shipped.server.Definitions();
  ASSERT_FALSE(apis.User->GetUser().Result().HasError());
  const auto loaded = [](Task<Result> load) {
    const Result answer = std::move(load).Result();
    EXPECT_FALSE(answer.HasError()) << answer.Error;
  };
  loaded(apis.Currency->Load());
  loaded(apis.PlayerLevel->Load());
  loaded(apis.Continent->Load());
  loaded(apis.TrainsApi->Load());
  loaded(apis.Dispatchers->Load());
  loaded(apis.Warehouse->Load());
  ASSERT_EQ(apis.PlayerLevel->Level(), 1);
  const PlayerLevelDefinition& chart = *apis.Definitions->Find(apis.PlayerLevel->Record()->DefinitionId);
  const std::int32_t coins = apis.Currency->Balances().Get(Coins).Amount;
  const std::size_t trains = apis.Trains->Trains.size();

  ASSERT_FALSE(apis.Debug->ProceedExperienceIncrease(chart.Levels.Find(5)->Experience).Result().HasError());
  ASSERT_EQ(apis.PlayerLevel->Level(), 5);
  const ClaimLevelUpRewardResult claimed = apis.PlayerLevel->ClaimLevelUpReward().Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;

  const std::int32_t paid =
      CoinsOfLevel(chart, 2) + CoinsOfLevel(chart, 3) + CoinsOfLevel(chart, 4) + CoinsOfLevel(chart, 5);
  EXPECT_EQ(apis.Currency->Balances().Get(Coins).Amount, coins + paid);
  CurrencyApi server{ClientServices{shipped.hub, shipped.shipped.clock, shipped.mainThread, shipped.delay.AsDelay()}};
  ASSERT_FALSE(server.Load().Result().HasError());
  EXPECT_EQ(server.Balances().Get(Coins).Amount, coins + paid) << "the server's balance, as the client reads it anew";
  EXPECT_EQ(apis.Trains->Trains.size(), trains + 1) << "the fifth level's train";
  EXPECT_EQ(apis.PlayerLevel->ClaimLevelUpReward().Result().Error, "Reward already received");
}

// A save whose definitions were cached by a game that read fewer kinds has them fetched again once; the next start
// keeps the cache.
TEST(ClientApis, DefinitionsCachedForOtherKindsAreFetchedAgainOnce) {
  Preferences preferences;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  LocalStorageHelper storage(preferences, {.DeviceIdentifier = "device-1", .PackageIdentifier = "game"}, clock);
  storage.SetDataVersion(42);
  preferences.SetString("ContentDefinitionKinds", "MineDefinition\n");

  RenewContentOfOtherKinds(preferences, storage);
  EXPECT_EQ(storage.GetDataVersion(), LocalStorageHelper::DefaultDataVersion);

  storage.SetDataVersion(43);
  RenewContentOfOtherKinds(preferences, storage);
  EXPECT_EQ(storage.GetDataVersion(), 43);

  // The same kinds listed in another order, as a game that listed them otherwise stored them, keep the cache.
  const std::string kinds = preferences.GetString("ContentDefinitionKinds");
  const std::size_t firstEnd = kinds.find('\n') + 1;
  ASSERT_LT(firstEnd, kinds.size()) << kinds;
  const std::string reordered = kinds.substr(firstEnd) + kinds.substr(0, firstEnd);
  preferences.SetString("ContentDefinitionKinds", reordered);
  RenewContentOfOtherKinds(preferences, storage);
  EXPECT_EQ(storage.GetDataVersion(), 43);
  EXPECT_EQ(preferences.GetString("ContentDefinitionKinds"), reordered);
}

// The client knows every table of the content that the server sends, and an unknown one would fail the load; the
// tables that only the server reads stay on the server.
TEST(ClientApis, ReadEveryTableThatTheServerSendsOverTheShippedContent) {
  ShippedServer shipped;
  shipped.server.Server().Initialize().Result();
  const auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
      1, VersionContentServiceId, LoadVersionContentAction, EncodeJsonPayload("{}", CommunicationMessageFormat::Json)));
  const BinaryResponse response = shipped.server.Server().ReceiveMessage(request).Result();
  ASSERT_EQ(response.ResponseCode, 200);
  const auto answer = DecodeModel<LoadVersionContentResult>(response.Body());

  const auto content = VersionContent::FromJson(boost::json::serialize(answer.VersionContent), ClientDefinitionTypes());
  const auto names = content.Names();
  std::size_t sent = 0;
  ForEachDefinitionKind([&sent]<typename T>(const char* /*dataKey*/, DefinitionReaders readers) {
    sent += readers == DefinitionReaders::Client ? 1 : 0;
  });
  EXPECT_EQ(names.size(), sent);
  EXPECT_EQ(names.front(), "CurrencyDefinition");
  EXPECT_EQ(names.back(), "FortuneWheelDefinition");
  EXPECT_THAT(names,
              testing::Not(testing::Contains(testing::AnyOf("UserInitialDefinition", "GeneralConfigDefinition"))));
  EXPECT_FALSE(content.GetAll<BattlePassDefinition>().empty());
}

// A kind of destination is found by the type text that its trips carry, through the API that holds its records, and the
// game registers each row of the table once, under the type it is found by.
TEST(ClientApis, FindEachDestinationKindThroughItsApiAndRegisterEveryRowOnce) {
  ShippedApis shipped;
  ClientApis& apis = shipped.apis;

  const DestinationKinds& kinds = *apis.Table.Kinds;
  EXPECT_THAT(kinds.Types(), testing::ElementsAre("Mine", "Refinery", "TradeDestination", "LongDistanceDestination",
                                                  "QuestStation", "Construction", "LiveOpsEvent"));
  EXPECT_EQ(kinds.Find("Mine"), apis.Mines.get());
  EXPECT_EQ(kinds.Find("LongDistanceDestination"), apis.LongDistance.get());
  EXPECT_EQ(kinds.Find("Warehouse"), nullptr);

  CommonLocator locator;
  std::size_t updated = 0;
  for (const ClientApiTable::Row& row : apis.Table.Rows()) {
    row.Register(locator);
    updated += row.Updated ? 1 : 0;
  }
  EXPECT_EQ(locator.TryGet<DestinationKinds>(), apis.Table.Kinds);
  EXPECT_EQ(locator.TryGet<MapLoads>(), apis.Table.Maps);
  EXPECT_EQ(locator.TryGet<MineApi>(), apis.Mines.Shared());
  EXPECT_EQ(locator.TryGet<IBattlePassApi>().get(), apis.BattlePass.get());
  EXPECT_EQ(locator.TryGet<BattlePassApi>(), nullptr);
  EXPECT_EQ(locator.TryGet<OnboardingApi>(), apis.Onboarding.Shared());
  // The kinds, the map's loads, the definitions, the trains, the stock, the rewards and the tutorial get no updates.
  EXPECT_EQ(updated, apis.Table.Rows().size() - 7);
}

// Every kind that a feature registers in the model is registered in each layer that it reaches: the content defines
// what its spawn points select, the server serves every client API's requests, the map sets down each kind that has an
// environment, the client finds the trips of each kind that trains go to and loads their copies with each map, every
// kind but the one that the map claims itself has a screen that its pins open and that the navigation knows, and the
// map opens the screen of each kind that it sets down from its event, and each kind whose trips hold a dispatcher has
// its card in the dispatchers' window and its panel under a followed train, and each kind that produces resources is
// asked, in its order, by the way to a missing resource. A layer that leaves a kind out, or holds a kind that the model
// does not register, fails here.
TEST(ClientApis, EveryPlacedKindIsRegisteredInEachLayer) {
  std::vector<std::string> placed;
  std::vector<std::string> travelled;
  std::vector<std::string> dispatched;
  for (const PlacedKind& kind : PlacedKinds().Kinds()) {
    if (kind.HasEnvironment) {
      placed.emplace_back(kind.Type);
    }
    if (kind.TakesTrains) {
      travelled.emplace_back(kind.Type);
    }
    if (kind.HoldsADispatcher) {
      dispatched.emplace_back(kind.Type);
    }
  }
  ASSERT_THAT(travelled, testing::Contains("Mine")) << "the model registers the kinds";

  std::vector<std::type_index> defined;
  ForEachDefinitionKind([&defined]<typename T>(const char* /*dataKey*/, DefinitionReaders /*readers*/) {
    defined.emplace_back(typeid(T));
  });
  for (const PlacedKind& kind : PlacedKinds().Kinds()) {
    if (kind.SpawnSelects) {
      EXPECT_THAT(defined, testing::Contains(*kind.SpawnSelects)) << "the definitions that " << kind.Type << " selects";
    }
  }

  ShippedApis shipped;
  std::vector<int> served;
  for (const ServiceId service : shipped.shipped.server.Dispatcher().RegisteredServiceIds()) {
    served.push_back(service);
  }
  ASSERT_FALSE(shipped.apis.Table.ServicesAsked().empty());
  for (const ServiceId asked : shipped.apis.Table.ServicesAsked()) {
    EXPECT_THAT(served, testing::Contains(int{asked})) << "the server serves the service that the client asks";
  }

  CommonLocator client;
  for (const ClientApiTable::Row& row : shipped.apis.Table.Rows()) {
    row.Register(client);
  }
  std::vector<std::string> mapKinds;
  for (const std::string_view type : TypesOf(MapEnvironmentKinds(client, nullptr))) {
    mapKinds.emplace_back(type);
  }
  EXPECT_EQ(mapKinds, placed) << "the map world's subsystems, in the order the map sets them down";

  EXPECT_THAT(shipped.apis.Table.Kinds->Types(), testing::UnorderedElementsAreArray(travelled))
      << "the client's destination kinds";
  for (const std::string& type : travelled) {
    const IDestinationKind* kind = shipped.apis.Table.Kinds->Find(type);
    // The live event's quests come with the game, whatever map stands.
    if (kind != nullptr && type != LiveOpsEventQuest::DestinationType) {
      EXPECT_TRUE(shipped.apis.Table.Maps->Has(typeid(*kind))) << type << "'s copies load with each map";
    }
  }

  Testing::Interface ui;
  ViewProvider screens{ui.pool, ui.canvas.CreateChild("Screens")};
  DispatcherThreading mainThread;
  ViewVortexManager navigation{ui.loop, mainThread, &screens, &screens, &ui.backButtons};
  RegisterScreens(navigation);
  std::vector<std::string> shown;
  for (const KindScreen& screen : KindScreens()) {
    EXPECT_NE(PlacedKinds().Find(screen.Type), nullptr) << "a screen of the kind " << screen.Type;
    EXPECT_TRUE(navigation.IsRegistered(std::string(screen.Screen))) << screen.Type << "'s screen " << screen.Screen;
    shown.emplace_back(screen.Type);
  }
  // The resource generators are claimed from their pins on the map itself.
  std::vector<std::string> withScreens;
  for (const PlacedKind& kind : PlacedKinds().Kinds()) {
    if (kind.Type != ResourceGenerator::DestinationType) {
      withScreens.emplace_back(kind.Type);
    }
  }
  EXPECT_THAT(shown, testing::UnorderedElementsAreArray(withScreens)) << "the kinds' screens";

  // The screens that every kind shares: each kind whose trips hold a dispatcher has its card and its panel, and a quest
  // log's giver is one of them.
  const auto typesOf = [](const auto& rows, auto type) {
    std::vector<std::string> types;
    for (const auto* row : rows) {
      types.emplace_back(row->*type);
    }
    return types;
  };
  EXPECT_THAT(travelled, testing::IsSupersetOf(dispatched)) << "trains go where a dispatcher is held";
  EXPECT_THAT(typesOf(DispatcherCardKinds(), &DispatcherCardKind::DestinationType),
              testing::UnorderedElementsAreArray(dispatched))
      << "the dispatchers' window's cards";
  EXPECT_THAT(typesOf(TrainFollowKinds(), &TrainFollowKind::DestinationType),
              testing::UnorderedElementsAreArray(dispatched))
      << "the panels of a followed train";
  const std::vector<std::string> givers = typesOf(QuestLogGivers(), &QuestLogGiver::Type);
  EXPECT_FALSE(givers.empty());
  EXPECT_THAT(dispatched, testing::IsSupersetOf(givers)) << "the quest log's givers";

  // The way to a missing resource asks the mines, then the refineries, then the factory, each over the client's copies.
  std::vector<std::string> producers;
  for (const ResourceProducerKind* producer : ResourceProducers().Rows) {
    EXPECT_THAT(shown, testing::Contains(std::string(producer->Type))) << "a producer with a screen";
    EXPECT_TRUE(producer->Over(client)) << producer->Type << "'s producers are found over the client's copies";
    producers.emplace_back(producer->Type);
  }
  EXPECT_THAT(producers, testing::ElementsAre("Mine", "Refinery", "Factory")) << "the producers of resources";

  std::vector<std::string_view> opened;
  for (const MapOpener& opener : MapOpeners()) {
    EXPECT_TRUE(navigation.IsRegistered(std::string(opener.Screen))) << "the map opens " << opener.Screen;
    opened.push_back(opener.Screen);
  }
  for (const KindScreen& screen : KindScreens()) {
    const PlacedKind* kind = PlacedKinds().Find(screen.Type);
    if (kind != nullptr && kind->HasEnvironment) {
      EXPECT_THAT(opened, testing::Contains(screen.Screen)) << "the map opens " << screen.Type << "'s screen";
    }
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
