// The game server as the program starts it: over a save folder and the content's definitions files, answering requests
// through the dispatcher, and started again over the same folder.
#include "server/host/game_server.h"

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "framework/faulty_file_system.h"
#include "kernel/collections/random.h"
#include "model/battle_pass/battle_pass.h"
#include "model/branch_office/branch_office.h"
#include "model/chest/chest_messages.h"
#include "model/construction/construction_messages.h"
#include "model/currency/currency.h"
#include "model/depot/train_station.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/episode/graph.h"
#include "model/episode/onboarding.h"
#include "model/level/player_level.h"
#include "model/map/continent.h"
#include "model/mine/mine_messages.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/refinery/refinery_messages.h"
#include "model/settings/debug_settings.h"
#include "model/statistics/statistic.h"
#include "model/store/store.h"
#include "model/train/train_messages.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

using testing::HasSubstr;

// Starts a real game server over a temporary save folder and drives it with JSON requests, then
// checks the answers, the failure texts and the bytes of the saved files. Start builds a server
// from the shared environment and initialises it; Send wraps a request, and Answer adds the checks
// for success. Tests that need other content write override files or change the environment first,
// since a server reads its definitions while it starts. Restart tests run another server over the
// same folder and compare its answers and files with those recorded before.
class GameServerTest : public testing::Test {
 protected:
  // A server over the save folder, with `overrides` in front of the shipped test content.
  std::unique_ptr<GameServer> Start(bool expectStarted = true) {
    // The server is returned even after a failed start, so a test can repair the save and
    // initialise the same object again.
    auto server = std::make_unique<GameServer>(environment);
    const auto started = server->Server().Initialize();
    if (expectStarted) {
      EXPECT_FALSE(started.Failure()) << DescribeFailure(started);
    } else {
      // The text is kept in the fixture because callers that expect a failure mostly drop the
      // returned server. A later failing start overwrites it.
      failure = DescribeFailure(started);
      EXPECT_FALSE(failure.empty());
    }
    return server;
  }

  // Result() rethrows the failure of the start, and its message is the text that the tests search.
  // A start without a failure gives an empty string.
  static std::string DescribeFailure(const Task<>& started) {
    try {
      started.Result();
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }

  BinaryResponse Send(GameServer& server, ServiceId service, ActionId action, std::string_view json = "{}") {
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        ++requestId, service, action, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
    return server.Server().ReceiveMessage(std::move(request)).Result();
  }

  // The body of an answer that must have succeeded.
  std::string Answer(GameServer& server, ServiceId service, ActionId action, std::string_view json = "{}") {
    const BinaryResponse response = Send(server, service, action, json);
    EXPECT_EQ(response.ResponseCode, 200) << DecodeJsonPayload(response.Body());
    // An answer may carry no message at all; it is turned into an empty string and neither decoded
    // nor parsed.
    const std::string body = response.Message.empty() ? "" : DecodeJsonPayload(response.Body());
    if (!body.empty()) {
      const auto parsed = ParseJson(body);
      // A refusal by a service can arrive with code 200 and a text in "Error", so the code alone
      // does not prove success. A missing, null or empty Error passes.
      const auto* error = parsed.as_object().if_contains("Error");
      EXPECT_TRUE(!error || error->is_null() || error->as_string().empty()) << body;
    }
    return body;
  }

  // Every saved table, by file name.
  std::map<std::string, std::string> SavedFiles() {
    std::map<std::string, std::string> saved;
    for (const std::string& name : files.List(save.Path())) {
      // An unreadable file shows up as empty text instead of stopping the helper. Comparing two of
      // these maps compares both the file names and the contents.
      saved[name] = files.Read(save.Path() / name).value_or("");
    }
    return saved;
  }

  // The overrides folder comes first in the environment's definition folders, so a file written
  // here is used in place of the fixture's file of that name. It has to be written before Start.
  void Override(const std::string& dataKey, std::string_view text) {
    files.CreateFolders(overrides.Path());
    files.Write(overrides.Path() / (dataKey + ".json"), text);
  }

  Tavrin::Testing::TemporaryFolder save;
  Tavrin::Testing::TemporaryFolder overrides;
  IFileSystem& files = RealFileSystem();
  ManualClock clock;
  Xoshiro256p random{11};
  NoAnalytics analytics;
  InlineExecutor worker;
  // This must stay below the members it is built from: the folders, clock, random source,
  // analytics and worker are initialised in the order of declaration.
  ServerEnvironment environment{
      .Files = files,
      .SaveFolder = save.Path(),
      .DefinitionFolders = {overrides.Path(), Tavrin::Testing::FixtureFolder() / "server/content/definitions"},
      .Clock = clock,
      .Random = random,
      .Analytics = analytics,
      .Worker = worker,
      .UserUniqueId = "device-7",
      .ClientVersion = "1.2.0",
      .ApplicationVersion = "1.2.0",
      .MachineName = "bench"};
  std::int64_t requestId = 0;
  std::string failure;
};

TEST_F(GameServerTest, AFirstStartWritesOnlyTheVersionOfTheRunningClient) {
  const auto server = Start();
  const auto saved = SavedFiles();
  // No player has asked for anything yet, so no player table may exist. The assertion also
  // protects the begin() below from an empty map.
  ASSERT_EQ(saved.size(), 1);
  EXPECT_THAT(saved.begin()->first, "VersionTable.json");
  // The version record is found by the client version from the environment, and its author is the
  // machine name.
  const auto version = server->Content.Versions.Get("1.2.0");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->ContentVersion, server->Content.Catalog.ContentVersion());
  EXPECT_EQ(version->Author, "bench");
  EXPECT_EQ(server->Definitions().Find<MineDefinition>(100)->Name, "Coal");

  EXPECT_EQ(server->Session().UserId, 1);
  EXPECT_EQ(server->Session().UserUniqueId, "device-7");
  EXPECT_EQ(server->Session().DataVersion, -1);
  // The session id has the shape of a UUID in lower case, with groups of 8, 4, 4, 4 and 12
  // hexadecimal digits.
  EXPECT_THAT(server->Session().SessionId, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                                 "[0-9a-f]{12}"));
  EXPECT_THAT(server->Content.VersionContent.GetServiceId(), 8);
}

TEST_F(GameServerTest, StartsOverTheShippedContentAndMakesANewPlayer) {
  // This replaces both folders of the fixture, so neither the overrides nor the test content take
  // part.
  environment.DefinitionFolders = {ContentFolder() / "definitions"};
  const auto server = Start();
  // The user is requested first because that makes the player whose map, mines, trains, depot and
  // chest are loaded below.
  Answer(*server, UserActions::ServiceId, UserActions::GetUser);
  const auto continent = ParseJson(Answer(*server, ContinentActions::ServiceId, ContinentActions::LoadRegionMap));
  EXPECT_FALSE(continent.at("Maps").as_array().empty());
  const auto mines = ParseJson(Answer(*server, MineActions::ServiceId, MineActions::LoadMines));
  EXPECT_FALSE(mines.at("Mines").as_array().empty());
  const auto trains = ParseJson(Answer(*server, TrainActions::ServiceId, TrainActions::LoadTrains));
  EXPECT_FALSE(trains.at("Trains").as_array().empty());
  const auto depot = ParseJson(Answer(*server, TrainStationActions::ServiceId, TrainStationActions::LoadTrainStation));
  EXPECT_FALSE(depot.at("TrainStation").is_null());
  const auto chest = ParseJson(Answer(*server, ChestActions::ServiceId, ChestActions::LoadChest));
  ASSERT_FALSE(chest.at("Chest").is_null()) << "every map has its chest";
  EXPECT_EQ(chest.at("Chest").at("Rewards").as_array().size(), 6U);
}

// Anyone can hand the server a receipt; without a store to validate it, as on the desktop, nothing is granted for one.
TEST_F(GameServerTest, AMadeUpReceiptOrARequestThatDoesNotReadChangesNothing) {
  environment.DefinitionFolders = {ContentFolder() / "definitions"};
  const auto server = Start();
  Answer(*server, UserActions::ServiceId, UserActions::GetUser);
  const auto store = ParseJson(Answer(*server, StoreActions::ServiceId, StoreActions::Load));
  // Taken after the player and the store have been loaded, so a difference at the end can come
  // only from the refused purchases.
  const auto saved = SavedFiles();
  // Maps the definition id of a store item to the product id that its purchase must name. The
  // request itself needs the item's own id, which is read from the loaded store.
  const std::map<Id, std::string> products = {{102, "lumex.battlepass.premium"}, {301, "lumex.offer.starter"}};
  int tried = 0;
  for (const auto& item : store.at("StoreItems").as_array()) {
    const Id definition = item.at("Definition").at("DefinitionId").to_number<Id>();
    if (!products.contains(definition)) {
      continue;
    }
    ++tried;
    // The counter gives each receipt a transaction id of its own, so the second refusal cannot
    // come from a repeated transaction.
    const std::string request =
        fmt::format(R"({{"StoreItemId":{},"ProductId":"{}","TransactionId":"made-up-{}","Receipt":"x"}})",
                    item.at("Id").to_number<Id>(), products.at(definition), tried);
    const BinaryResponse answer = Send(*server, StoreActions::ServiceId, StoreActions::PurchaseInApp, request);
    EXPECT_EQ(answer.ResponseCode, 200);
    EXPECT_EQ(ParseJson(DecodeJsonPayload(answer.Body())).at("Error").as_string(), NoStoreRefusal) << request;
  }
  // Without this count the loop would also pass if the store offered neither item.
  EXPECT_EQ(tried, 2);
  // The first request has text where a number belongs. In the second, 4294967296 is 2 to the power
  // of 32, one more than an unsigned 32-bit number can hold. Both must be refused while reading,
  // with the reason in Error and code 200.
  for (const std::string_view request : {R"({"StoreItemId":"two","PriceIndex":0})", R"({"PriceIndex":4294967296})"}) {
    const BinaryResponse answer = Send(*server, StoreActions::ServiceId, StoreActions::PurchaseInGame, request);
    EXPECT_EQ(answer.ResponseCode, 200) << request;
    EXPECT_THAT(std::string(ParseJson(DecodeJsonPayload(answer.Body())).at("Error").as_string()), HasSubstr("Expected"))
        << request;
  }
  EXPECT_EQ(SavedFiles(), saved);
}

TEST_F(GameServerTest, AnswersEveryWiredServiceAndRefusesTheOthersOnce) {
  const auto server = Start();
  // The list is exact and in ascending order, so wiring or removing a service means changing it
  // here. Services 2 and 10 are not in it, and the cases below use them as unknown services.
  EXPECT_THAT(server->Dispatcher().RegisteredServiceIds(),
              testing::ElementsAre(1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27,
                                   28, 33, 40, 41, 50, 51, 88, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109));

  struct Case {
    ServiceId Service;
    ActionId Action;
    std::string Error;
  };
  for (const Case& each :
       {Case{2, 1, "Unable to determine session type"}, Case{10, 1, "Unable to determine session type"},
        Case{UserActions::ServiceId, 99, "Method action with id 99 doesn't exist in service"}}) {
    const BinaryResponse response = Send(*server, each.Service, each.Action);
    EXPECT_EQ(response.ResponseCode, 500) << int(each.Service);
    // Even a failed request is answered under its own id, so the sender can match the two.
    EXPECT_EQ(response.RequestId, requestId);
    EXPECT_THAT(DecodeJsonPayload(response.Body()), HasSubstr(each.Error));
  }
}

TEST_F(GameServerTest, FindsEveryTableAsTheLastAnsweredRequestLeftIt) {
  // What every load answers, which between them read every table.
  const auto loads = [this](GameServer& server) {
    std::vector<std::string> answers;
    // The user is requested before the other tables, and only the User part of that answer goes
    // into the comparison.
    const auto user = ParseJson(Answer(server, UserActions::ServiceId, UserActions::GetUser));
    answers.push_back(ToJson(user.at("User")));
    for (const auto [service, action] : std::initializer_list<std::pair<ServiceId, ActionId>>{
             {ContinentActions::ServiceId, ContinentActions::LoadRegionMap},
             {CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies},
             {WarehouseActions::ServiceId, WarehouseActions::LoadWarehouse},
             {MineActions::ServiceId, MineActions::LoadMines},
             {TrainActions::ServiceId, TrainActions::LoadTrains},
             {TrainStationActions::ServiceId, TrainStationActions::LoadTrainStation},
             {TrainDispatcherActions::ServiceId, TrainDispatcherActions::LoadTrainDispatchingCenter},
             {PlayerLevelActions::ServiceId, PlayerLevelActions::Load},
             {StatisticsActions::ServiceId, StatisticsActions::LoadStatistics},
             {DebugSettingsActions::ServiceId, DebugSettingsActions::LoadDebugSettings},
             {FortuneWheelActions::ServiceId, FortuneWheelActions::Load},
             {RefineryActions::ServiceId, RefineryActions::LoadRefineries},
             {BranchOfficeActions::ServiceId, BranchOfficeActions::LoadBranchOffices},
             {QuestStationActions::ServiceId, QuestStationActions::LoadQuestStations},
             {ConstructionActions::ServiceId, ConstructionActions::LoadConstructions},
             {BattlePassActions::ServiceId, BattlePassActions::Load}}) {
      answers.push_back(Answer(server, service, action));
    }
    return answers;
  };

  std::vector<std::string> before;
  std::map<std::string, std::string> savedBefore;
  std::string sessionBefore;
  {
    const auto server = Start();
    sessionBefore = server->Session().SessionId;
    // The answers are dropped on purpose: this first round lets the tables be made that appear
    // only on their first load.
    loads(*server);
    // Changes one value from its default, so that a restart which merely made fresh records would
    // not give the same answers.
    Answer(*server, DebugSettingsActions::ServiceId, DebugSettingsActions::SetSpeedMultiplier,
           R"({"TrainSpeedMultiplier":4})");
    // Recorded after the change, and the clock is not moved afterwards, so a restarted server must
    // give exactly these answers.
    before = loads(*server);
    savedBefore = SavedFiles();
  }
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("UserTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("MinesTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("RefinerysTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("QuestStationsTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("ConstructionsTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("BranchOfficesTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("DebugSettingsTable.json")));
  EXPECT_THAT(savedBefore, testing::Contains(testing::Key("BattlePassTable.json")));

  const auto restarted = Start();
  EXPECT_NE(restarted->Session().SessionId, sessionBefore);
  // Checked twice: here to show that starting over a complete save leaves every file as it was,
  // and again after the loads to show that reading does too.
  EXPECT_EQ(SavedFiles(), savedBefore);
  EXPECT_EQ(loads(*restarted), before);
  EXPECT_EQ(SavedFiles(), savedBefore);
}

TEST_F(GameServerTest, ADamagedTableFailsTheStartNamesItsFileAndStaysUntouched) {
  // No server has run yet in this test, so the folder is made before a file is written into it.
  files.CreateFolders(save.Path());
  struct Case {
    std::string Damaged;
    std::string Reason;
  };
  // A balance below nothing, and a last id that the next balance would take over the coins' record.
  for (const Case& each :
       {Case{R"({"lastId":2,"version":-1,"Data":{"2":{"Id":2,"Amount":-5}}})", "negative Amount"},
        Case{R"({"lastId":2,"version":-1,"Data":{"2":{"Id":2},"3":{"Id":3,"Amount":9}}})", "lastId 2 is below"}}) {
    files.Write(save.Path() / "CurrenciesTable.json", each.Damaged);
    Start(false);
    EXPECT_THAT(failure, HasSubstr("CurrenciesTable.json"));
    EXPECT_THAT(failure, HasSubstr(each.Reason));
    // The damaged file must keep its exact text, so that a failed start leaves the player's data
    // there to be repaired.
    EXPECT_EQ(files.Read(save.Path() / "CurrenciesTable.json"), each.Damaged);
  }
  // Here the amount has the wrong type instead of a wrong value, and the log is checked along with
  // the failure.
  const std::string damaged = R"({"lastId":2,"version":-1,"Data":{"2":{"Id":2,"Amount":"lots"}}})";
  files.Write(save.Path() / "CurrenciesTable.json", damaged);
  std::vector<std::string> errors;
  // SetOutput hands back the former output. It is put back right after the start, because the new
  // one holds a reference to the local list of errors.
  const LogOutput previous = LogManager::SetOutput([&errors](LogLevel level, std::string_view, std::string_view line) {
    if (level == LogLevel::Error) {
      errors.emplace_back(line);
    }
  });
  const auto server = Start(false);
  LogManager::SetOutput(previous);
  EXPECT_THAT(errors, testing::Contains(testing::AllOf(HasSubstr("Server initialization failed."),
                                                       HasSubstr("CurrenciesTable.json"))));
  EXPECT_THAT(failure, HasSubstr("CurrenciesTable.json"));
  EXPECT_EQ(files.Read(save.Path() / "CurrenciesTable.json"), damaged);

  // Mended by hand, it starts.
  files.Remove(save.Path() / "CurrenciesTable.json");
  // With no table of a played save beside it, a missing currencies file counts as a new game, and
  // the same server object can be initialised again after its failure.
  EXPECT_FALSE(server->Server().Initialize().Failure());
}

// A table lost beside the player's would make the player again over the old save, with a second starting gift, or lose
// their balances, warehouse, statistics or level.
TEST_F(GameServerTest, APlayedSaveWithoutOneOfThePlayersTablesRefusesToStartAndLosesNothingOnceItIsBack) {
  environment.DefinitionFolders = {ContentFolder() / "definitions"};
  // Asks for the data behind the five tables tested below, always in the same order: the user at
  // index 0, the currencies at index 1, then warehouse, level and statistics.
  const auto play = [this](GameServer& server) {
    const auto user = ParseJson(Answer(server, UserActions::ServiceId, UserActions::GetUser));
    std::vector<std::string> answers = {ToJson(user.at("User"))};
    for (const auto& [service, action] : std::initializer_list<std::pair<ServiceId, ActionId>>{
             {CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies},
             {WarehouseActions::ServiceId, WarehouseActions::LoadWarehouse},
             {PlayerLevelActions::ServiceId, PlayerLevelActions::Load},
             {StatisticsActions::ServiceId, StatisticsActions::LoadStatistics}}) {
      answers.push_back(Answer(server, service, action));
    }
    return answers;
  };
  std::vector<std::string> before;
  {
    const auto server = Start();
    // The first round makes the player; the second records answers that no longer depend on
    // anything being made.
    play(*server);
    before = play(*server);
  }
  const auto played = SavedFiles();
  // Makes sure that the recorded balances hold the starting 500, so the later comparisons would
  // notice a lost or doubled gift.
  ASSERT_THAT(before[1], HasSubstr(R"("Amount":500)"));

  for (const std::string table :
       {"UserTable", "CurrenciesTable", "WarehousesTable", "StatisticTable", "PlayerLevelTable"}) {
    const std::filesystem::path file = save.Path() / (table + ".json");
    // Each table is tried twice, once removed and once cut to an empty file, which makes ten
    // refused starts in all.
    for (const bool removed : {true, false}) {
      if (removed) {
        files.Remove(file);
      } else {
        files.Write(file, "");
      }
      // The expected folder is the played one with just this damage. Equality shows that the
      // refused start neither filled the gap with a new table nor touched the others.
      auto damaged = played;
      damaged.erase(table + ".json");
      if (!removed) {
        damaged[table + ".json"] = "";
      }
      Start(false);
      EXPECT_THAT(failure, HasSubstr(table + ".json")) << removed;
      EXPECT_THAT(failure, HasSubstr("missing or empty"));
      EXPECT_EQ(SavedFiles(), damaged) << table;

      // Putting the old text back restores the folder for the next case. The two checks below also
      // keep the rounds independent, since each begins from the same files.
      files.Write(file, played.at(table + ".json"));
      const auto restored = Start();
      EXPECT_EQ(play(*restored), before) << table;
      EXPECT_EQ(SavedFiles(), played) << table;
    }
  }
}

TEST_F(GameServerTest, ADefinitionsFileThatIsMissingOrWrongFailsTheStartNamingFileRecordAndField) {
  // One file is valid JSON with text where MaxLevel needs a number, the other breaks off after its
  // first brace. The single failure has to name both, so the start may not stop at the first bad
  // file.
  Override("MineDefinitions", R"({"lastId":100,"version":-1,"Data":{"100":{"Id":100,"MaxLevel":"many"}}})");
  Override("RefineryDefinitions", "{");
  Start(false);
  EXPECT_THAT(failure, HasSubstr((overrides.Path() / "MineDefinitions.json").string()));
  EXPECT_THAT(failure, HasSubstr((overrides.Path() / "RefineryDefinitions.json").string()));
  EXPECT_THAT(failure, HasSubstr("100"));
  EXPECT_THAT(failure, HasSubstr("MaxLevel"));
  // Not even the version table is written when the definitions fail.
  EXPECT_TRUE(SavedFiles().empty());

  // Without the fixture's folder behind it, the overrides folder lacks the other definitions
  // files, which gives the failure for missing ones.
  environment.DefinitionFolders = {overrides.Path()};
  Start(false);
  EXPECT_THAT(failure, HasSubstr("is missing"));
  EXPECT_THAT(failure, HasSubstr(".json"));
}

TEST_F(GameServerTest, ContentThatGivesSomethingForNothingOrIsEmptyFailsTheStart) {
  const auto mines = Tavrin::Testing::FixtureFolder() / "server/content/definitions/MineDefinitions.json";
  std::string text = files.Read(mines).value();
  for (const auto& [from, to] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"\"Amount\": 100,", "\"Amount\": -100000,"}, {"\"ResourceCapacity\": 60,", "\"ResourceCapacity\": -60,"}}) {
    // Only the first match is changed, which lies in the first level, so the failures speak of
    // Levels[0]. Should the fixture no longer contain the text, find returns npos and replace
    // throws, so the test cannot pass on unchanged content.
    text.replace(text.find(from), from.size(), to);
  }
  Override("MineDefinitions", text);
  // A file of nothing but white space counts as empty.
  Override("RefineryDefinitions", " \n");
  Start(false);
  EXPECT_THAT(failure, HasSubstr("Levels[0].BuyPrice.Amount: -100000 is below nothing"));
  EXPECT_THAT(failure, HasSubstr("Levels[0].ResourceCapacity: -60 is below nothing"));
  EXPECT_THAT(failure, HasSubstr((overrides.Path() / "RefineryDefinitions.json").string() + " is empty"));
  EXPECT_TRUE(SavedFiles().empty());
}

TEST_F(GameServerTest, ChangedContentGivesTheClientVersionANewContentVersion) {
  std::int64_t shipped = 0;
  {
    const auto server = Start();
    shipped = server->Content.Versions.Get("1.2.0")->ContentVersion;
  }
  const auto mines = Tavrin::Testing::FixtureFolder() / "server/content/definitions/MineDefinitions.json";
  std::string text = files.Read(mines).value();
  // The six characters are the word and its two quotation marks. A single changed name must be
  // enough to give the content another version.
  text.replace(text.find("\"Coal\""), 6, "\"Iron\"");
  Override("MineDefinitions", text);

  const auto server = Start();
  const auto version = server->Content.Versions.Get("1.2.0");
  EXPECT_NE(version->ContentVersion, shipped);
  // The client version is still 1.2.0, so its record gets the new content version and no second
  // record appears.
  EXPECT_EQ(server->Content.Versions.GetAll().size(), 1);
  EXPECT_EQ(server->Definitions().Find<MineDefinition>(100)->Name, "Iron");
  const auto checked =
      ParseJson(Answer(*server, VersionContentServiceId, CheckVersionAction, R"({"Version":"1.2.0"})"));
  EXPECT_EQ(checked.at("Version").at("ContentVersion").as_int64(), version->ContentVersion);
}

// Servers made one after another over the same files share the reading of their text, not its records: what one
// server's start changes in its definitions, as a game without the tutorial leaves its steps out, no other sees.
TEST_F(GameServerTest, EachServerOverTheSameContentHasDefinitionsOfItsOwn) {
  // Counts the onboarding connections at the start nodes of all episodes, which are the steps that
  // an untaught game leaves out.
  const auto tutorialSteps = [](const GameServer& server) {
    std::size_t steps = 0;
    for (const auto& episode : server.Definitions().All<EpisodeDefinition>()) {
      steps += static_cast<std::size_t>(std::ranges::count(episode->StartNodeDefinition.StepConnections,
                                                           OnboardingPluginType,
                                                           &GraphStepConnectionDefinition::PluginType));
    }
    return steps;
  };
  environment.DefinitionFolders = {ContentFolder() / "definitions"};
  const auto taught = Start();
  const std::size_t shipped = tutorialSteps(*taught);
  // If the content had no such steps, the zero expected below would prove nothing.
  ASSERT_GT(shipped, 0U);

  environment.Untaught = true;
  const auto untaught = Start();
  EXPECT_EQ(tutorialSteps(*untaught), 0U);
  // The first server is still alive while the second drops its steps, so shared records would show
  // up here as a smaller count.
  EXPECT_EQ(tutorialSteps(*taught), shipped);

  environment.Untaught = false;
  // A server made after the untaught one has all the steps again, so the shared reading was not
  // changed either.
  EXPECT_EQ(tutorialSteps(*Start()), shipped);
}

// A new player's first request saves eight tables together. Wherever a file operation of it fails or the program stops,
// the next start finds the save as it was before the request or as it is after it, and nothing between.
TEST_F(GameServerTest, SavesANewPlayerWhollyOrNotAtAllWhereverAFileOperationFails) {
  using Fault = Tavrin::Testing::FaultyFileSystem::Fault;
  // The save folder after the start and the request, with the operations that the request took; `operation` 0 never
  // faults.
  const auto play = [this](const std::filesystem::path& folder, std::size_t operation, Fault fault) {
    Tavrin::Testing::FaultyFileSystem faulty;
    // Every run starts from the same seed, because the files of a faulted run are compared as a
    // whole with those of the reference run.
    Xoshiro256p seeded{11};
    const ServerEnvironment overFaulty{.Files = faulty,
                                       .SaveFolder = folder,
                                       .DefinitionFolders = environment.DefinitionFolders,
                                       .Clock = clock,
                                       .Random = seeded,
                                       .Analytics = analytics,
                                       .Worker = worker,
                                       .UserUniqueId = environment.UserUniqueId,
                                       .ClientVersion = environment.ClientVersion,
                                       .ApplicationVersion = environment.ApplicationVersion,
                                       .MachineName = environment.MachineName};
    GameServer server(overFaulty);
    EXPECT_FALSE(server.Server().Initialize().Failure());
    // The operations of the start are counted apart, so a fault numbered 1 hits the first file
    // operation of the request and never the start.
    const std::size_t started = faulty.Operations();
    if (operation > 0) {
      faulty.FaultAt(started + operation, fault);
    }
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        1, UserActions::ServiceId, UserActions::GetUser, EncodeJsonPayload("{}", CommunicationMessageFormat::Json)));
    const auto answer = server.Server().ReceiveMessage(std::move(request));
    // A failed file call must still lead to a finished answer. For a stop there is no such demand,
    // as a stopped program answers nobody.
    if (fault == Fault::FailTheCall) {
      EXPECT_TRUE(answer.IsDone()) << operation;
    }
    return faulty.Operations() - started;
  };
  // What a folder holds once a server has started over it again.
  const auto restartedOver = [this](const std::filesystem::path& folder) {
    ServerEnvironment restarted = environment;
    restarted.SaveFolder = folder;
    // This server uses the real file system, so its start has to settle whatever the fault left
    // behind before the files are read.
    GameServer server(restarted);
    EXPECT_FALSE(server.Server().Initialize().Failure()) << folder;
    std::map<std::string, std::string> saved;
    for (const std::string& name : files.List(folder)) {
      saved[name] = files.Read(folder / name).value_or("");
    }
    return saved;
  };

  const Tavrin::Testing::TemporaryFolder reference;
  // A run without a fault gives the number of operations to try and, after a restart, the files of
  // a complete save.
  const std::size_t operations = play(reference.Path(), 0, Fault::FailTheCall);
  const auto after = restartedOver(reference.Path());
  // Eight tables of the request and the version table make nine.
  ASSERT_GE(after.size(), 9);
  // Each table of the request is written aside, synced and renamed, besides the mark.
  ASSERT_GT(operations, 3 * (after.size() - 1));

  for (const Fault fault : {Fault::FailTheCall, Fault::Stop}) {
    bool sawBefore = false;
    bool sawAfter = false;
    for (std::size_t operation = 1; operation <= operations; ++operation) {
      // Each run gets a new folder, since a player saved by an earlier run would change what the
      // request has to do.
      const Tavrin::Testing::TemporaryFolder folder;
      play(folder.Path(), operation, fault);
      const auto saved = restartedOver(folder.Path());
      // Before the request the folder holds the version table alone, so any other file beside it
      // means that part of the request was saved.
      const bool before = saved.size() == 1 && saved.contains("VersionTable.json");
      EXPECT_TRUE(before || saved == after) << "operation " << operation << " of " << operations;
      sawBefore |= before;
      sawAfter |= saved == after;
    }
    // Both outcomes must occur for each kind of fault. If the faults never struck, every run would
    // end with the complete save, and the check inside the loop would pass without testing
    // anything.
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
