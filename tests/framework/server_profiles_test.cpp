/*
 * Builds communication hubs from named server profiles and checks which transport, clock and log
 * lines each choice brings. The fixture wires an in-process server, recording network clients and
 * a manual clock into one environment, from which a factory makes the hub that a ServerManager or
 * CommunicationHubManager then drives. Log output is global, so a test that captures it puts the
 * earlier output back before its local list of lines goes away.
 */
#include "framework/host/server_profiles.h"

#include <gmock/gmock.h>

#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

// The three profiles differ on purpose: offline uses the development services, production has
// addresses but a blank last field, which brings the warning about the maintenance url, and
// staging has a name with no profile behind it, so that building its hub throws.
ServerProfiles Profiles() {
  ServerProfiles profiles;
  profiles.offlineProfile = {"offline", ServerProfile{.useDevelopmentServices = true}};
  profiles.productionProfile = {"prod",
                                ServerProfile{false, "wss://game.example.com/api", "https://login.example.com", "  "}};
  profiles.stagingProfile = {"stage", std::nullopt};
  return profiles;
}

// Members are built in the order they are declared, and later ones take references or pointers to
// earlier ones. The environment points at the server, storage and both network clients, so it has
// to stay last.
class ServerProfilesTest : public testing::Test {
 protected:
  Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  ManualClock clock;
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  Preferences preferences;
  LocalStorageHelper storage{preferences, {"device-1", "com.tavrin.lumex", "a-22-character-setting"}, clock};
  RecordingHttpClient http;
  RecordingWebSocketFactory sockets;
  HubEnvironment environment{clock, mainThread, delay.AsDelay(), &server, &storage, &http, &sockets, {"production"}};
};

TEST_F(ServerProfilesTest, PickTheTransportOfTheBuildsServerType) {
  // A server type that matches no profile falls back to offline rather than failing. The factory
  // below relies on the same rule with "unknown".
  EXPECT_EQ(GetProfile(Profiles(), "nonsense").EnvironmentId, "offline");

  ServerProfileFactory offline(Profiles(), "unknown", environment);
  const auto local = offline.GetCommunicationHub();
  EXPECT_EQ(offline.CallStats(), nullptr);
  ServerManager manager(*local, storage, "offline");
  EXPECT_TRUE(manager.ConnectServer().Result());
  EXPECT_EQ(storage.TryGetUserId("offline"), "device-1") << "a first start stores the guest id";
  EXPECT_TRUE(manager.ConnectServer().Result()) << "it stops and starts again";
  local->StopCommunication().Result();

  std::vector<std::string> warnings;
  // SetOutput hands back the output it replaces. The lambda writes to a local vector by reference,
  // so the old output must return before this test ends.
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
    if (level >= LogLevel::Warning) {
      warnings.emplace_back(line);
    }
  });
  ServerProfileFactory production(Profiles(), "production", environment);
  EXPECT_EQ(production.GetEnvironmentId(), "prod");
  const auto remote = production.GetCommunicationHub();
  EXPECT_NE(production.CallStats(), nullptr);
  // The factory itself can be made for a type without a profile; it is the request for a hub that
  // throws, after logging the second of the two warnings expected below.
  EXPECT_THROW(ServerProfileFactory(Profiles(), "stage", environment).GetCommunicationHub(), std::invalid_argument);
  // Takes the in-process server out of the environment, which the offline profile cannot do
  // without. The hub made earlier is no longer used by then.
  environment.DevelopmentServer = nullptr;
  EXPECT_THROW(ServerProfileFactory(Profiles(), "offline", environment).GetCommunicationHub(), std::invalid_argument);
  LogManager::SetOutput(previous);
  EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("Missing Maintenance url"),
                                             testing::HasSubstr("Need to assign ServerProfile to stage to run")));
}

TEST_F(ServerProfilesTest, FramesTakeTheSynchronisedClockWhileTheConnectionLasts) {
  std::vector<std::string> warnings;
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
    if (level >= LogLevel::Warning) {
      warnings.emplace_back(line);
    }
  });
  ServerProfileFactory offline(Profiles(), "offline", environment);
  const auto local = offline.GetCommunicationHub();
  {
    // The supplier keeps its own copy of the shared pointer, so the time source lives as long as
    // the manager may ask for it.
    const auto time = std::make_shared<SynchronizedTime>(clock);
    ServerManager manager(*local, storage, "offline", nullptr, [time] { return time; });
    EXPECT_TRUE(manager.ConnectServer().Result());
    // The manual clock stands still between the two reads, so exact equality is a sound check that
    // frames use the server's clock and not the system's.
    EXPECT_EQ(FrameTimeNow(), clock.UtcNow().ToUnixMilliseconds());
    local->StopCommunication().Result();
  }
  EXPECT_NE(FrameTimeNow(), clock.UtcNow().ToUnixMilliseconds()) << "the clock is gone with its connection";
  {
    // Without a time source the connection still succeeds and only a warning is logged, the single
    // one expected at the end.
    ServerManager manager(*local, storage, "offline");
    EXPECT_TRUE(manager.ConnectServer().Result());
    local->StopCommunication().Result();
  }
  LogManager::SetOutput(previous);
  EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("Missing ITimeSynchronized-compatible time source")));
}

TEST_F(ServerProfilesTest, TheClockThatFollowsTheServerIsTheLocatorsOrOneMadeAndRegistered) {
  ManualMonotonicClock monotonic;
  std::vector<std::string> lines;
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
    // The threshold is lower than in the tests above, because the line about adding a new clock is
    // wanted too and not just warnings.
    if (level >= LogLevel::Information) {
      lines.emplace_back(line);
    }
  });
  CommonLocator given;
  const auto registered = std::make_shared<SynchronizedTime>(clock);
  given.Register<ITimeSynchronized>(registered);
  // A clock that the locator already holds is returned as it is and logs nothing, so the expected
  // lines start with the next case.
  EXPECT_EQ(FindSynchronizedTime(given, clock, monotonic), registered);

  CommonLocator empty;
  const auto made = FindSynchronizedTime(empty, clock, monotonic);
  ASSERT_NE(dynamic_cast<SynchronizedTime2*>(made.get()), nullptr);
  EXPECT_EQ(empty.TryGet<ITimeSynchronized>(), made);
  // One object is registered under two interfaces. The cast turns the pointer into its ITime base,
  // so that both sides compare the same part of that object.
  EXPECT_EQ(empty.TryGet<ITime>().get(), static_cast<ITime*>(made.get()));

  CommonLocator plain;
  // A plain ITime is already registered but cannot follow a server. It is not replaced: the answer
  // is null, the locator gains nothing and a line is logged.
  plain.Register<ITime>(std::make_shared<SystemTime>());
  EXPECT_EQ(FindSynchronizedTime(plain, clock, monotonic), nullptr);
  EXPECT_EQ(plain.TryGet<ITimeSynchronized>(), nullptr);
  LogManager::SetOutput(previous);
  EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr("Missing ITime in common locator, adding new one"),
                                          testing::HasSubstr("Missing ITimeSynchronized-compatible time source")));
}

TEST_F(ServerProfilesTest, HubManagerRegistersTheHubItBuilt) {
  ServerProfileFactory factory(Profiles(), "offline", environment);
  CommonLocator locator;
  Testing::ReportedErrors errors;
  // No message handler is passed, which is reported as an error but does not stop the hub from
  // being built and registered.
  CommunicationHubManager manager(factory, {}, locator);
  EXPECT_EQ(locator.Get<ICommunicationHub>().get(), &manager.CommunicationHub());
  EXPECT_EQ(manager.EnvironmentId(), "offline");
  EXPECT_THAT(errors.Take(), testing::ElementsAre(testing::HasSubstr("Starting with SimpleMessageHandler")));
  EXPECT_TRUE(manager.CommunicationHub().StartCommunication(LoginRequestModel{"p"}).Result().IsOk);
  // Quitting closes the connection opened just above without a separate call to stop it.
  manager.OnQuit();
  EXPECT_EQ(manager.CommunicationHub().CurrentConnectionState(), ConnectionState::Closed);
}

}  // namespace
}  // namespace Tavrin
