// A new game on the shipped content, through the game server as the program starts it: the first map, its zones,
// mines, refinery, long-distance line, warehouse, dispatchers and starting balances, and the same game again after a
// restart.
#include <set>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "kernel/collections/random.h"
#include "model/common/context_types.h"
#include "model/currency/currency.h"
#include "model/debug/debug_messages.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/episode/quest.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/mine/mine_messages.h"
#include "model/refinery/refinery_messages.h"
#include "model/store/store.h"
#include "model/trade/trade_destination.h"
#include "model/train/train_messages.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"
#include "model/warehouse/warehouse_messages.h"
#include "server/host/game_server.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// Definition ids from the shipped content. The tests match answers on these, while requests name
// the player's own objects by the separate Id that an answer gives them.
constexpr Id Coins = 10;
constexpr Id Gems = 9;
constexpr Id CoalMine = 501;

// Holds all that a server takes from outside, such as the save folder, the clock and the random
// source, so these outlive any one server of a test. A second Start in the same test therefore
// opens the same save folder, with the clock and the random source as the first server left them.
class NewGame : public testing::Test {
 protected:
  // Answers carry the counters' changes as context data, whose types the program registers as it starts.
  void SetUp() override { RegisterContextDataTypes(TypeRegistry::Global()); }

  // Makes a server over the fixture's environment and waits for its initialization, whose
  // exception Result passes on. A failed start is recorded with the exception's text, but the
  // server is still returned and the test body goes on.
  std::unique_ptr<GameServer> Start() {
    auto server = std::make_unique<GameServer>(environment);
    const auto started = server->Server().Initialize();
    try {
      started.Result();
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    return server;
  }

  // The answer of a request that must succeed.
  template <typename Answer>
  Answer Ask(GameServer& server, ServiceId service, ActionId action, std::string_view json = "{}") {
    // The counter belongs to the fixture and is raised before each use, so no two requests of one
    // test share an id, even across a restart.
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        ++requestId, service, action, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
    const BinaryResponse response = server.Server().ReceiveMessage(std::move(request)).Result();
    const std::string body = DecodeJsonPayload(response.Body());
    // The body is decoded before the code is checked, so that a failure can print it. The checks
    // here are EXPECT because the ASSERT macros return without a value and cannot stand in a
    // function that returns an answer.
    EXPECT_EQ(response.ResponseCode, 200) << body;
    auto answer = FromJson<Answer>(body);
    // A response with code 200 can still carry an error inside its body, so both are checked.
    EXPECT_FALSE(answer.HasError()) << body;
    return answer;
  }

  // A step whose answer Ask checks and the test reads no further.
  template <typename Answer>
  void Step(GameServer& server, ServiceId service, ActionId action, std::string_view json = "{}") {
    static_cast<void>(Ask<Answer>(server, service, action, json));
  }

  Tavrin::Testing::TemporaryFolder save;
  ManualClock clock;
  // The fixed seed starts every test from the same random state, which the crate test relies on
  // when it judges thirty rolls.
  Xoshiro256p random{5};
  NoAnalytics analytics;
  InlineExecutor worker;
  // Members are initialized in the order they are declared, and this one is built from the folder,
  // clock, random source, analytics and worker above it. It has to stay below them.
  ServerEnvironment environment{.Files = RealFileSystem(),
                                .SaveFolder = save.Path(),
                                .DefinitionFolders = {ContentFolder() / "definitions"},
                                .Clock = clock,
                                .Random = random,
                                .Analytics = analytics,
                                .Worker = worker,
                                .UserUniqueId = "new-player",
                                .ClientVersion = "1.0.0",
                                .ApplicationVersion = "1.0.0",
                                .MachineName = "content"};
  // Raised by Ask and by any test that builds its own request, so the two never give out the same
  // id.
  std::int64_t requestId = 0;
};

TEST_F(NewGame, StartsOnColoradoWithItsFirstZoneOpenAndTheCoalMineReady) {
  const auto server = Start();
  Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);

  const auto continent =
      Ask<LoadContinentResult>(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
  // ASSERT rather than EXPECT, because the lines below read the map through front(), which must
  // not be called on an empty list.
  ASSERT_TRUE(continent.Continent);
  ASSERT_EQ(continent.Maps.size(), 1);
  const Map& map = *continent.Maps.front();
  // The map holds only the id of its definition, so the name is looked up in the server's loaded
  // definitions.
  const auto* definition = server->Definitions().Find(map.Definition);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->Name, "Colorado");
  std::vector<bool> open;
  for (const Zone& zone : map.Zones) {
    open.push_back(zone.IsUnlocked);
  }
  // Checks the number and the order of the zones as well as their state: exactly three, with only
  // the first unlocked.
  EXPECT_THAT(open, testing::ElementsAre(true, false, false));

  const auto mines = Ask<LoadMinesResult>(*server, MineActions::ServiceId, MineActions::LoadMines);
  // The list holds pointers, so the projection reaches through each one to compare the mine's
  // definition id with CoalMine.
  const auto coal =
      std::ranges::find(mines.Mines, CoalMine, [](const auto& mine) { return mine->Definition.DefinitionId; });
  ASSERT_NE(coal, mines.Mines.end());
  EXPECT_TRUE((*coal)->Unlocked);
  EXPECT_GT((*coal)->LastAmount, 0) << "the first trip finds a load waiting";
  // SumTime is in seconds; the next test passes it to TimeSpan::FromSeconds to let the trip run
  // its course.
  EXPECT_LT((*coal)->SumTime, 20) << "the first trip is short";

  const auto refineries =
      Ask<LoadRefineriesResult>(*server, RefineryActions::ServiceId, RefineryActions::LoadRefineries);
  EXPECT_EQ(refineries.Refineries.size(), 1) << "the steel refinery stands in Colorado's last zone";

  const auto lines = Ask<LoadResult>(*server, LongDistanceActions::ServiceId, LongDistanceActions::Load);
  ASSERT_EQ(lines.Destinations.size(), 1) << "the West Coast Line leaves from Colorado's last zone";
  // The line is tied to the map by the player's own map id, not by the map's definition id.
  EXPECT_EQ(lines.Destinations.front()->MapId, map.Id);
  EXPECT_EQ(lines.Destinations.front()->CurrentLevel, 1);
  ASSERT_EQ(lines.Slots.size(), 2);
  EXPECT_EQ(lines.Slots.front()->RewardSlots.size(), 3U);

  const auto trades = Ask<LoadTradeDestinationsResult>(*server, TradeDestinationActions::ServiceId,
                                                       TradeDestinationActions::LoadTradeDestinations);
  ASSERT_EQ(trades.TradeDestinations.size(), 1) << "Colorado's first zone has a coal exchange";
  EXPECT_TRUE(trades.TradeDestinations.front()->Unlocked);
  EXPECT_EQ(trades.TradeDestinations.front()->MapId, map.Id);

  const auto balances = Ask<LoadCurrenciesResult>(*server, CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies);
  // Gives 0 for a currency that has no entry, so the checks below fail in the same way for a
  // missing balance and for an empty one.
  const auto balanceOf = [&](Id currency) {
    const auto found = std::ranges::find(balances.Currencies, currency, &Currency::CurrencyDefinitionId);
    return found == balances.Currencies.end() ? 0 : found->Amount;
  };
  EXPECT_GT(balanceOf(Coins), 0);
  EXPECT_GT(balanceOf(Gems), 0);

  const auto warehouse = Ask<WarehouseResult>(*server, WarehouseActions::ServiceId, WarehouseActions::LoadWarehouse);
  ASSERT_TRUE(warehouse.Warehouse);
  EXPECT_GT(warehouse.Warehouse->ResourceCapacity, 0);

  const auto center = Ask<LoadTrainDispatchingCentersResult>(*server, TrainDispatcherActions::ServiceId,
                                                             TrainDispatcherActions::LoadTrainDispatchingCenter);
  // The center is tested first because the next line reads through it.
  ASSERT_TRUE(center.TrainDispatchingCenter);
  EXPECT_EQ(center.TrainDispatchingCenter->ObtainedDispatchers.size(), 2);
}

// The first thing a new player does: send a starting train to the coal mine and bring its load in.
TEST_F(NewGame, TheFirstTripToTheCoalMineTakesUnderTwentySecondsAndFillsTheWarehouse) {
  const auto server = Start();
  Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);
  Step<LoadContinentResult>(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
  const auto trains = Ask<LoadTrainsResult>(*server, TrainActions::ServiceId, TrainActions::LoadTrains);
  ASSERT_FALSE(trains.Trains.empty()) << "the depot gives starting trains";
  const auto mines = Ask<LoadMinesResult>(*server, MineActions::ServiceId, MineActions::LoadMines);
  const auto coal =
      std::ranges::find(mines.Mines, CoalMine, [](const auto& mine) { return mine->Definition.DefinitionId; });
  // Ends the test here if the mine is absent, since the iterator is dereferenced for both the
  // mine's id and its trip time.
  ASSERT_NE(coal, mines.Mines.end());

  const Id train = trains.Trains.front().Id;
  // Taken before the train is sent, so the difference checked after the claim covers the whole
  // trip.
  const DateTime sent = clock.UtcNow();
  Step<MineCreateAssignmentResult>(*server, MineActions::ServiceId, MineActions::CreateAssignment,
                                   ToJson(MineCreateAssignmentRequest{.TrainId = train, .MineId = (*coal)->Id}));
  // Moves the clock instead of waiting, by exactly the trip's length. With a SumTime of 15, the
  // claim would come 15 seconds after the sending, so a trip must be claimable at the very moment
  // it ends.
  clock.Advance(TimeSpan::FromSeconds((*coal)->SumTime));
  // The claim names only the train; the server finds the mine from the assignment made above.
  Step<MineClaimAssignmentResult>(*server, MineActions::ServiceId, MineActions::ClaimAssignment,
                                  ToJson(MineClaimAssignmentRequest{.TrainId = train}));
  EXPECT_LT((clock.UtcNow() - sent).TotalSeconds(), 20);

  const auto balances = Ask<LoadCurrenciesResult>(*server, CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies);
  // The load arrives as a balance in the same list as coins and gems. An entry may be absent,
  // which the ASSERT below tells apart from one that is there but holds nothing.
  const auto coalBalance = std::ranges::find(balances.Currencies, Id{101}, &Currency::CurrencyDefinitionId);
  ASSERT_NE(coalBalance, balances.Currencies.end());
  EXPECT_GT(coalBalance->Amount, 0);
}

// Colorado's train crate as a new player buys it, who owns the map's two common trains: while a player owns one or two
// trains a crate gives a common, and the first brings the common saved for the crate, so that the crates after it roll
// by their odds rather than hand back one of the starting trains again and again.
TEST_F(NewGame, TheFirstTrainCrateBringsColoradosThirdCommonAndTheNextRollByTheirOdds) {
  constexpr Id ColoradoCrate = 401;
  constexpr Id Juniper = 58;
  const auto server = Start();
  Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);
  Step<LoadContinentResult>(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
  const auto trains = Ask<LoadTrainsResult>(*server, TrainActions::ServiceId, TrainActions::LoadTrains);
  // The first crate's outcome depends on how many trains the player owns, so the test stops unless
  // there are exactly two.
  ASSERT_EQ(trains.Trains.size(), 2U);
  // Credits gems through the debug service ahead of the 31 purchases below, each of which must
  // succeed. Spread over them, 10000 comes to about 322 for each crate.
  Step<ProceedCurrencyTransactionResult>(
      *server, DebugActions::ServiceId, DebugActions::ProceedCurrencyTransaction,
      ToJson(ProceedCurrencyTransactionRequest{
          .Transaction = CurrencyTransactionDefinition{.CurrencyDefinitionId = Gems, .Amount = 10000}}));
  const auto store = Ask<LoadStoreResult>(*server, StoreActions::ServiceId, StoreActions::Load);
  // The crate is found by its definition id, but a purchase names the store item's own id, so the
  // item has to be loaded before anything can be bought.
  const auto crate = std::ranges::find(store.StoreItems, ColoradoCrate,
                                       [](const StoreItem& item) { return item.Definition.DefinitionId; });
  ASSERT_NE(crate, store.StoreItems.end());
  // Buys one crate and gives the single train it must bring. A lambda that returns a value cannot
  // use ASSERT, so a purchase without a train is recorded as a failure and gives a default result,
  // and the callers check its Train before reading on.
  const auto buy = [&] {
    const auto bought = Ask<StorePurchaseResult>(*server, StoreActions::ServiceId, StoreActions::PurchaseInGame,
                                                 ToJson(PurchaseInGameRequest{.StoreItemId = crate->Id}));
    EXPECT_TRUE(bought.Reward && bought.Reward->TrainReceiveResults.size() == 1U);
    return bought.Reward && !bought.Reward->TrainReceiveResults.empty() ? bought.Reward->TrainReceiveResults.front()
                                                                        : TrainReceiveResult{};
  };
  // Has to be the first purchase of the test, since only the first crate brings the saved common.
  const TrainReceiveResult first = buy();
  ASSERT_TRUE(first.Train);
  EXPECT_EQ(first.Train->Definition.DefinitionId, Juniper);
  EXPECT_EQ(first.TrainReceiveType, TrainReceiveType::Receive);

  // A set keeps each definition once, so its size counts different trains, however often one is
  // repeated.
  std::set<Id> won;
  for (int crates = 0; crates < 30; ++crates) {
    const TrainReceiveResult next = buy();
    ASSERT_TRUE(next.Train);
    won.insert(next.Train->Definition.DefinitionId);
  }
  EXPECT_FALSE(won.contains(Juniper)) << "a train the crate gives only once";
  // The two starting trains can account for two entries at most, so a third one proves that
  // something else was rolled. Juniper cannot be that third, as the line above rules it out.
  EXPECT_GT(won.size(), 2U) << "the crates roll by their odds, beyond the two starting trains";
}

// Colorado's episode opens with its quests; one counts trips from the moment it began and completes once they are made.
TEST_F(NewGame, ColoradosQuestsCountTheTripsMadeSinceTheyBegan) {
  const auto server = Start();
  Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);
  const auto continent =
      Ask<LoadContinentResult>(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
  ASSERT_EQ(continent.Maps.size(), 1);
  // The id is optional on a map and is dereferenced to build the next request.
  ASSERT_TRUE(continent.Maps.front()->EpisodeId.has_value());
  const auto episode = Ask<LoadGraphResponseData>(*server, EpisodeActions::ServiceId, EpisodeActions::LoadGraph,
                                                  ToJson(LoadGraphRequestData{*continent.Maps.front()->EpisodeId}));
  ASSERT_TRUE(episode.PluginData.has_value());
  // The episode's data is grouped by plugin type, and the quests are the entries under their own
  // type.
  const auto* quests = episode.PluginData->Find(std::string(QuestPluginType));
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->size(), 5U);
  // Each entry carries its Data as JSON text, so the quest is parsed in a second step from an
  // answer that has already been parsed.
  const auto firstRun = FromJson<Quest>(quests->front().Data);
  ASSERT_EQ(firstRun.QuestTarget.size(), 1U);
  EXPECT_EQ(firstRun.QuestTarget.front().StatisticDefinitionId, 5) << "trains sent";

  // Asks the server to complete the first quest. It builds the message itself instead of calling
  // Ask, which would count the refusal expected on the first call as a test failure. The quest id
  // is wrapped twice: as JSON in the plugin's Data, then within the request's own JSON.
  const auto complete = [&] {
    const PluginRequestData request{{.Type = std::string(QuestPluginType),
                                     .Data = ToJson(CompleteQuestRequestData{firstRun.Id}),
                                     .Action = CompleteQuestAction}};
    auto payload = EncodeJsonPayload(ToJson(request), CommunicationMessageFormat::Json);
    auto message = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        ++requestId, EpisodeActions::ServiceId, EpisodeActions::StepEndRequest, std::move(payload)));
    return FromJson<PluginResponseData>(DecodeJsonPayload(server->Server().ReceiveMessage(message).Result().Body()));
  };
  // Asked before any trip, this must be refused, and the refusal must not spoil the later attempt,
  // which sends the same quest id.
  EXPECT_EQ(complete().Error, "Quest is not finished");
  const auto trains = Ask<LoadTrainsResult>(*server, TrainActions::ServiceId, TrainActions::LoadTrains);
  const auto mines = Ask<LoadMinesResult>(*server, MineActions::ServiceId, MineActions::LoadMines);
  const auto coal =
      std::ranges::find(mines.Mines, CoalMine, [](const auto& mine) { return mine->Definition.DefinitionId; });
  ASSERT_NE(coal, mines.Mines.end());
  // The same train makes every trip, so each one is claimed before the next is sent. A TargetValue
  // of 3, for example, gives three rounds of sending, advancing the clock and claiming.
  for (int trip = 0; trip < firstRun.QuestTarget.front().TargetValue; ++trip) {
    const Id train = trains.Trains.front().Id;
    Step<MineCreateAssignmentResult>(*server, MineActions::ServiceId, MineActions::CreateAssignment,
                                     ToJson(MineCreateAssignmentRequest{.TrainId = train, .MineId = (*coal)->Id}));
    clock.Advance(TimeSpan::FromSeconds((*coal)->SumTime));
    Step<MineClaimAssignmentResult>(*server, MineActions::ServiceId, MineActions::ClaimAssignment,
                                    ToJson(MineClaimAssignmentRequest{.TrainId = train}));
  }
  const PluginResponseData completed = complete();
  EXPECT_FALSE(completed.HasError()) << completed.Error;
}

// The braces end the first server's life before the second one starts, so the second has only the
// save folder to learn from about the first game.
TEST_F(NewGame, IsTheSameGameAfterARestart) {
  {
    const auto server = Start();
    Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);
  }
  const auto server = Start();
  Step<GetUserResult>(*server, UserActions::ServiceId, UserActions::GetUser);
  const auto continent =
      Ask<LoadContinentResult>(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
  ASSERT_TRUE(continent.Continent);
  // A map created anew beside the saved one would make this 2.
  EXPECT_EQ(continent.Maps.size(), 1);
  const auto balances = Ask<LoadCurrenciesResult>(*server, CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies);
  const auto coins = std::ranges::find(balances.Currencies, Coins, &Currency::CurrencyDefinitionId);
  ASSERT_NE(coins, balances.Currencies.end());
  // An exact amount, because a grant repeated at the second start would show here as 1000.
  EXPECT_EQ(coins->Amount, 500) << "the starting coins are given once";
}

}  // namespace
}  // namespace Tavrin::Lumex
