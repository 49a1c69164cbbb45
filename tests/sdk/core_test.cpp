/*
 * Starts and stops the core with small services that write to a shared journal, so that their
 * order can be compared. A test fills the catalog and calls Start, which sets the core up and
 * keeps what its callback reports: true, false, or nothing while a service is still pending.
 * Requirements are matched by the names given in the catalog, while GetService looks a running
 * service up by its C++ type. The last test follows a patch from a plugins service through its
 * handler into the configuration.
 */
#include "sdk/core/core.h"

#include "sdk/app/remote_config.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// Shared by all services of this file and not tied to one test, so the CoreTest constructor
// empties it.
std::vector<std::string> journal;

class IRecorded : public virtual ICoreService {};

// The number makes each instantiation a type of its own, so one test can declare several and ask
// GetService for a particular one.
template <int Number>
class Recorded : public CoreService, public IRecorded {
 protected:
  void OnInitialize() override { journal.push_back("start " + std::to_string(Number)); }
  void OnDeinitialize() override { journal.push_back("stop " + std::to_string(Number)); }
};

class Throwing final : public CoreService {
 protected:
  void OnInitialize() override { throw std::runtime_error("broken"); }
};

// Reports when the test says so.
class Later final : public AsyncCoreService {
 public:
  // Static because the core creates the service, and the test needs the callback without holding
  // the instance. A later start overwrites it.
  static inline std::function<void(bool)> pending;

 protected:
  // Only keeps the callback, so the core's start stays open until the test calls pending with the
  // outcome.
  void OnInitialize(std::function<void(bool)> done) override { pending = std::move(done); }
  void OnDeinitialize(std::function<void()> done) override { done(); }
};

using Names = std::vector<std::string>;

class CoreTest : public Testing::SdkTest {
 protected:
  CoreTest() {
    journal.clear();
    Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{"slotType":""}}})");
  }

  ServiceCatalog catalog;
  // A member and not a local of Start, because an asynchronous service may lead to the callback
  // after Start has returned.
  std::optional<bool> result;

  std::optional<bool> Start() {
    result.reset();
    Core::Setup(catalog);
    Core::Initialize([&](bool succeeded) { result = succeeded; });
    // Still empty if the callback did not run within Initialize, which is how the tests recognise
    // a start that waits.
    return result;
  }
};

TEST_F(CoreTest, StartsEachServiceAfterWhatItNeedsAndStopsInReverse) {
  catalog.Slots = {{.InterfaceName = "Test.ISlot", .TypeKey = "slotType", .DefaultType = "Test.Slotted"}};
  // Declared first but needing the slot and Test.Two, so it must start last. Test.Absent, in the
  // other list of the third service, is declared nowhere and does not prevent the start.
  catalog.Services = {DeclareService<Recorded<1>>("Test.One", "", Names{"Test.ISlot", "Test.Two"}),
                      DeclareService<Recorded<2>>("Test.Two", "", Names{}),
                      DeclareService<Recorded<3>>("Test.Slotted", "Test.ISlot", Names{}, Names{"Test.Absent"})};

  EXPECT_EQ(Start(), true);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_THAT(journal, testing::ElementsAre("start 2", "start 3", "start 1"));
  EXPECT_NE(Core::GetService<IRecorded>(), nullptr);
  EXPECT_NE(Core::GetService<Recorded<2>>(), nullptr);

  Core::Initialize([](bool) { ADD_FAILURE() << "a second start calls nobody back"; });
  EXPECT_TRUE(logged.Contains("Core is already initialized. Cannot initialize it again until it's deinitialized."));
  bool stopped = false;
  Core::Deinitialize([&] { stopped = true; });
  EXPECT_TRUE(stopped);
  // The stops mirror the starts: 2, 3, 1 going up, then 1, 3, 2 coming down, so a service stops
  // before those it needs.
  EXPECT_THAT(journal, testing::ElementsAre("start 2", "start 3", "start 1", "stop 1", "stop 3", "stop 2"));
  EXPECT_EQ(Core::GetService<IRecorded>(), nullptr);
  EXPECT_EQ(Core::Config(), nullptr);
}

TEST_F(CoreTest, NamesMissingAndRedundantRequirements) {
  // Two services offer the interface that Test.Three requires, and a second name it requires is
  // offered by none. Both problems are reported in one message.
  catalog.Services = {DeclareService<Recorded<1>>("Test.One", "Test.IShared", Names{}),
                      DeclareService<Recorded<2>>("Test.Two", "Test.IShared", Names{}),
                      DeclareService<Recorded<3>>("Test.Three", "", Names{"Test.IShared", "Test.Nowhere"})};

  EXPECT_EQ(Start(), false);
  // The requirements are checked before anything starts: Test.One and Test.Two need nothing, yet
  // they do not run either.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(
      logged.Contains("Cannot Initialize Core. Services required by 'Test.Three' are not set up correctly.\n"
                      "Missing required services: 'Test.Nowhere'.\n"
                      "Redundant implementations found of required service types:\n"
                      "'Test.IShared': 'Test.One', 'Test.Two', \n"
                      "Check Service Facade Config Node"));
}

TEST_F(CoreTest, ACycleOrAThrowingServiceEndsTheStartAsFailed) {
  // Each needs the other, so no order exists. The start must report false and leave the
  // initializing state, not wait forever.
  catalog.Services = {DeclareService<Recorded<1>>("Test.One", "", Names{"Test.Two"}),
                      DeclareService<Recorded<2>>("Test.Two", "", Names{"Test.One"})};
  EXPECT_EQ(Start(), false);
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_TRUE(logged.Contains("Cyclic dependency between services found."));

  // Puts the first failed start behind, so that the second case begins from a fresh core.
  Core::Reset();
  catalog.Services = {DeclareService<Throwing>("Test.Throwing", "", Names{})};
  // Makes the exception of this one service fail the start as a whole.
  catalog.Services.back().FailCoreOnFailure = true;
  EXPECT_EQ(Start(), false);
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_TRUE(logged.Contains("Exception while initializing services:\nbroken"));
}

TEST_F(CoreTest, WaitsForAnAsynchronousServiceAndMayIgnoreItsFailure) {
  catalog.Slots = {{.InterfaceName = "Test.ISlot", .TypeKey = "slotType", .DefaultType = "Test.Later"}};
  catalog.Services = {DeclareService<Later>("Test.Later", "Test.ISlot", Names{}),
                      DeclareService<Recorded<1>>("Test.One", "", Names{"Test.ISlot"})};

  EXPECT_EQ(Start(), std::nullopt);
  EXPECT_TRUE(Core::IsInitializing());
  Core::Initialize([](bool) { ADD_FAILURE() << "a start under way calls nobody back twice"; });
  EXPECT_TRUE(logged.Contains("Core is in process of initialization. Cannot Initialize it again"));
  Later::pending(false);
  EXPECT_FALSE(Core::IsInitialized());
  // Test.One requires the slot whose service failed, so it is never started.
  EXPECT_TRUE(journal.empty());

  Core::Reset();
  // Same services and same failure as above, but the failing class is now listed as ignorable.
  Ship(
      R"({"servicesFacade":{"initializeCoreAutomatically":false,"ignoredInitializationFailureTypes":["Test.Later"]}})");
  // Ignoring a failure does not skip the wait: the start stays open until the service reports.
  // After that, Test.One starts although what it needs has failed.
  EXPECT_EQ(Start(), std::nullopt);
  Later::pending(false);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_THAT(journal, testing::ElementsAre("start 1"));
}

TEST_F(CoreTest, AMisspeltClassLeavesItsSlotEmpty) {
  Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{"slotType":"Test.Typo"}}})");
  // The default is not used in place of the unknown class, so Test.One stays unstarted. Nothing
  // requires the slot, and the start still succeeds.
  catalog.Slots = {{.InterfaceName = "Test.ISlot", .TypeKey = "slotType", .DefaultType = "Test.One"}};
  catalog.Services = {DeclareService<Recorded<1>>("Test.One", "Test.ISlot", Names{})};

  EXPECT_EQ(Start(), true);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(logged.Contains("The reflected type Test.Typo was not found in Assembly."));
}

// A plugins service whose start and downloads the test makes.
class FakePlugins final : public CoreService, public IPluginsService {
 public:
  bool ArePluginsInitialized() const override { return started; }
  Tavrin::Event<>& PluginsInitialized() override { return startedEvent; }
  std::string GetParameter(std::string_view key, std::string_view fallback) const override {
    // Only this key yields the patch, and the test's configuration names the same one under
    // coreDiffKey; other keys get the caller's fallback.
    return key == "DIFF" ? patch : std::string(fallback);
  }
  Tavrin::Event<>& NewConfigDownloaded() override { return downloaded; }

  void Start(std::string value) {
    // The value and the flag are set before the event, because a listener reads the parameter
    // while the event is being raised.
    patch = std::move(value);
    started = true;
    startedEvent.Raise();
  }
  void Download(std::string value) {
    patch = std::move(value);
    downloaded.Raise();
  }

 private:
  bool started = false;
  std::string patch;
  Tavrin::Event<> startedEvent;
  Tavrin::Event<> downloaded;
};

// The plugins handler takes the library's patch from the parameter its node names, once the plugins service has
// started, and again after each download, until the library stops.
TEST_F(CoreTest, ThePluginsHandlerPatchesFromThePluginsServiceOnceItStartsAndAfterEachDownload) {
  Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false,"servicesConfig":{}},)"
       R"("PluginsRemoteHandlerConfig":{"coreDiffKey":"DIFF"},"node":{"x":"shipped"}})");
  catalog.Services = {DeclareService<FakePlugins>("Test.Plugins", "", Names{})};
  catalog.Handlers = {{std::string(PluginsRemoteConfigHandler::ClassName),
                       [] { return std::make_unique<PluginsRemoteConfigHandler>(); }}};
  const auto value = [] { return Core::Config()->GetProperty("node/x")->Value(); };
  ASSERT_EQ(Start(), true);
  // The test keeps its own share of the service, so it can still raise a download after the core
  // has stopped.
  const auto plugins = Core::GetService<FakePlugins>();
  ASSERT_NE(plugins, nullptr);
  // The core's start does not wait for the plugins to start; until they do, the shipped value
  // serves.
  EXPECT_EQ(value(), "shipped") << "the plugins service has not started";

  plugins->Start(R"({"node":{"x":"first"}})");
  EXPECT_EQ(value(), "first");
  plugins->Download("");
  EXPECT_EQ(value(), "first") << "an empty parameter applies nothing";
  plugins->Download(R"({"node":{"x":"second"}})");
  EXPECT_EQ(value(), "second");

  Core::Deinitialize(nullptr);
  plugins->Download(R"({"node":{"x":"third"}})");
  // Read through ConfigTools because the core gives no configuration once stopped. "second" shows
  // that the handler ignored the late download and that stopping did not undo the earlier patch.
  EXPECT_EQ(ConfigTools::LoadConfig()->GetProperty("node/x")->Value(), "second");
}

}  // namespace
}  // namespace Ombrel
