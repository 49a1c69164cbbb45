#include "app/client_apis.h"

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "framework/local_server.h"
#include "framework/manual_delay.h"
#include "kernel/random.h"
#include "model/battle_pass/battle_pass.h"
#include "server/host/game_server.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// A game server in this process over the shipped content, with a save of its own.
struct ShippedServer {
  Testing::TemporaryFolder save;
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
  EXPECT_EQ(names.size(), 56U);
  EXPECT_EQ(names.front(), "CurrencyDefinition");
  EXPECT_EQ(names.back(), "FortuneWheelDefinition");
  EXPECT_THAT(names,
              testing::Not(testing::Contains(testing::AnyOf("UserInitialDefinition", "GeneralConfigDefinition"))));
  EXPECT_FALSE(content.GetAll<BattlePassDefinition>().empty());
}

// A kind of destination is found by the type text that its trips carry, through the API that holds its records, and the
// game registers each row of the table once, under the type it is found by.
TEST(ClientApis, FindEachDestinationKindThroughItsApiAndRegisterEveryRowOnce) {
  ShippedServer shipped;
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{shipped.clock};
  CommunicationHub hub{shipped.clock, mainThread, delay.AsDelay(),
                       std::make_unique<InProcessCommunicationLayer>(shipped.server.Server())};
  Preferences preferences;
  ClientVersionHelper versions{preferences, "1.0.0"};
  LocalStorageHelper storage{preferences, {.DeviceIdentifier = "device-1", .PackageIdentifier = "game"}, shipped.clock};
  ClientApis apis(ClientServices{hub, shipped.clock, mainThread, delay.AsDelay()}, versions, storage,
                  shipped.save.Path() / "cache", nullptr, "1.0.0", &preferences);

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
  EXPECT_EQ(locator.TryGet<MineApi>(), apis.Mines);
  EXPECT_EQ(locator.TryGet<IBattlePassApi>().get(), apis.BattlePass.get());
  EXPECT_EQ(locator.TryGet<BattlePassApi>(), nullptr);
  EXPECT_EQ(locator.TryGet<OnboardingApi>(), apis.Onboarding);
  // The kinds, the definitions, the trains, the stock, the rewards and the tutorial get no updates.
  EXPECT_EQ(updated, apis.Table.Rows().size() - 6);
}

}  // namespace
}  // namespace Tavrin::Lumex
