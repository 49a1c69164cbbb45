#include "app/root.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/root_behaviour.h"
#include "app/trains_application.h"
#include "base/async/executor.h"
#include "base/codecs.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "client/battle_pass/battle_pass_api.h"
#include "engine/qt/quick_host.h"
#include "engine/scene/frame_loop.h"
#include "framework/content/version_content_api.h"
#include "framework/services/object_pool.h"
#include "kernel/app/application_manager.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/serial/compression_coders.h"
#include "model/currency/currency.h"
#include "platform/preferences.h"
#include "screens/loading/loading_overlay.h"
#include "screens/loading/loading_state.h"
#include "screens/loading/startup_services.h"
#include "screens/map_loading/map_loading_state.h"
#include "sdk/app/config_tools.h"
#include "sdk/core/core.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/waterfall_source.h"
#include "sdk/data/data_service.h"
#include "sdk/texts/localization_extension.h"
#include "sdk/texts/texts.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"
#include "widgets/controls/quest_widget.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/consent_dialogs.h"
#include "widgets/dialogs/toast_manager.h"
#include "world/environment/clouds.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/zones.h"
#include "world/pins/pin_view.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex {
namespace {

// The whole game on an offscreen canvas, from the scene root to the map, on a clock of its own. Screens find what they
// need in the one locator that the game shares, so this program runs the game once.
// The game's log while a test runs. A failed test shows it, without its call stacks, so that the reason stands in the
// test's output wherever it ran.
class CapturedLog {
 public:
  CapturedLog() { testing::internal::CaptureStderr(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  ~CapturedLog() {
    const std::string& log = End();
    if (testing::Test::HasFailure()) {
      std::fputs("The game's log, without its call stacks:\n", stdout);
      for (const std::string& line : LinesWith(log, "")) {
        std::fputs((line + "\n").c_str(), stdout);
      }
    }
  }

  // Stops capturing; the log so far.
  const std::string& End() {
    if (!text) {
      text = testing::internal::GetCapturedStderr();
    }
    return *text;
  }

  // The log's lines that hold the text, but for the lines of call stacks.
  static std::vector<std::string> LinesWith(std::string_view log, std::string_view wanted) {
    std::vector<std::string> lines;
    for (const auto line : std::views::split(log, '\n')) {
      const std::string_view text(line.begin(), line.end());
      if (!text.starts_with("  at ") && text.find(wanted) != std::string_view::npos) {
        lines.emplace_back(text);
      }
    }
    return lines;
  }

 private:
  std::optional<std::string> text;
};

// The game server's thread, which tells when it has answered all that was asked of it, so that frames wait for the
// answers rather than run on while a loaded machine keeps the thread waiting. Work posted once the game goes runs on
// the spot, while the server that it reaches still stands, as the game's own thread finishes it at the end.
class HeldServerThread final : public IExecutor {
 public:
  // How long a request may take before the server is taken for stuck.
  static constexpr std::chrono::seconds AnswerLimit{120};

  void Post(std::function<void()> work) override {
    if (ending) {
      onTheSpot.Post(std::move(work));
      return;
    }
    // Counted until run, or dropped by a thread that stopped.
    auto counted = std::make_shared<Outstanding>(*this);
    thread.Post([this, work = std::move(work), counted] {
      std::this_thread::sleep_for(pace.load());
      work();
    });
  }

  // From now on each piece of work waits that long on the thread before it runs, as a server that takes that long
  // over each request would.
  void Pace(std::chrono::milliseconds taken) { pace = taken; }

  // Whether everything posted has run within the limit.
  bool AwaitAnswers() {
    std::unique_lock lock(mutex);
    return answered.wait_for(lock, AnswerLimit, [&] { return pending == 0; });
  }

  // Waits for what is under way, then runs what comes after on the spot, for the game's end.
  void End() {
    AwaitAnswers();
    ending = true;
  }

 private:
  struct Outstanding {
    explicit Outstanding(HeldServerThread& owner) : owner(owner) {
      const std::scoped_lock lock(owner.mutex);
      ++owner.pending;
    }
    Outstanding(const Outstanding&) = delete;
    Outstanding& operator=(const Outstanding&) = delete;
    ~Outstanding() {
      const std::scoped_lock lock(owner.mutex);
      --owner.pending;
      owner.answered.notify_all();
    }
    HeldServerThread& owner;
  };

  std::mutex mutex;
  std::condition_variable answered;
  int pending = 0;
  std::atomic<bool> ending = false;
  std::atomic<std::chrono::milliseconds> pace{};
  InlineExecutor onTheSpot;
  ThreadExecutor thread;
};

// The publisher's library is the program's one and outlives a game. A test forgets it at its end, however the test
// ends, so that one that failed half-way leaves the next a library to start over its own game's parts.
class LibraryReset {
 public:
  LibraryReset() = default;
  LibraryReset(const LibraryReset&) = delete;
  LibraryReset& operator=(const LibraryReset&) = delete;
  ~LibraryReset() { Ombrel::Core::Reset(); }
};

struct Game {
  explicit Game(const std::filesystem::path& folder) : preferences(folder / "preferences.json"), folder(folder) {
    catalog.AddFolder(ContentFolder());
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() { End(); }

  // The game over this fixture's parts.
  RootSettings Settings() {
    return RootSettings{
        .Loop = loop,
        .Preferences = preferences,
        .Device =
            DeviceInfo{.UniqueIdentifier = "device-1", .Name = "test", .Country = "fr", .Language = deviceLanguage},
        .DataFolder = folder,
        .Clock = clock,
        .World = world,
        .Assets = catalog,
        .Fonts = &host.Fonts(),
        .Pointer = &host.Pointer(),
        .ServerWorker = &server,
        .Content = content,
        .Http = &http,
        .Sockets = &sockets};
  }

  void Start() {
    root = std::make_unique<Root>(locator, Settings(), mainThread);
    start.emplace(root->Start());
  }

  // Runs frames of a sixtieth of a second, the clock going with them, until the condition holds. The server answers
  // on a thread of its own, which a loaded machine may keep waiting: each frame first waits for the answers to what
  // was asked, so that the virtual time is not spent before they arrive, and a server that never answers fails the
  // wait. The other threads, such as the music's, run on real time, which the short sleep gives them.
  bool RunUntil(const std::function<bool()>& condition, int frames = 3600) {
    for (int frame = 0; frame < frames; ++frame) {
      if (condition()) {
        return true;
      }
      if (!server.AwaitAnswers()) {
        ADD_FAILURE() << "the server did not answer within " << HeldServerThread::AnswerLimit.count() << " s";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      mainThread.MainThreadUpdate();
      clock.Advance(TimeSpan::FromMilliseconds(16));
      root->OnFrame(TimeSpan::FromMilliseconds(16));
      host.Step(TimeSpan::FromMilliseconds(16));
    }
    return condition();
  }

  // The root as the program runs it instead, a behaviour of the loop, which the window's steps drive, with the
  // window's hand-over to the main thread wired as the program wires it.
  RootBehaviour& AddRootBehaviour() {
    RootSettings settings = Settings();
    settings.RunSoon = [this](std::function<void()> work) { host.RunSoon(std::move(work)); };
    return loop.PersistentScene().CreateObject("Root").AddBehaviour<RootBehaviour>(std::move(settings));
  }

  // The game goes, as at the program's end: the server's answers under way come first.
  void End() {
    server.End();
    root.reset();
  }

  // The privacy question that a new save asks during start-up, once it shows; null when it does not come.
  ConsentBannerDialog* PrivacyQuestion() {
    ConsentBannerDialog* shown = nullptr;
    RunUntil([&] {
      for (ConsentBannerDialog* banner : loop.FindAll<ConsentBannerDialog>()) {
        if (root->Interface()->Dialogs().HasOpenThisDialog(*banner)) {
          shown = banner;
        }
      }
      return shown != nullptr || (start && start->IsDone());
    });
    return shown;
  }

  // Runs the start-up to its end, denying all on the way where the privacy question is asked.
  bool StartUp() {
    if (ConsentBannerDialog* banner = PrivacyQuestion()) {
      banner->denyAllButton->Click();
    }
    return RunUntil([&] { return start->IsDone(); });
  }

  Displayable* Shown() const { return root->Interface()->Navigation().DisplayedDisplayable(); }
  std::string ShownName() const { return Shown() != nullptr ? Shown()->Name() : std::string(); }

  // Starts the game and denies all where the privacy question is asked, leaving the rest of the start-up to run.
  void StartDenyingPrivacy() {
    Start();
    if (ConsentBannerDialog* banner = PrivacyQuestion()) {
      banner->denyAllButton->Click();
    }
  }
  bool Idle() const { return root->Interface()->Navigation().State() == ViewVortexState::Idle; }

  // Two letters, as the system gives it; empty when it does not say.
  std::string deviceLanguage;
  // Before the host, as in the game: the library's data service saves into them when the closing window pauses it.
  Preferences preferences;
  FrameLoop loop;
  AssetCatalog catalog;
  BehaviourTypes behaviours = GameBehaviours();
  QuickHost host{loop, catalog, behaviours};
  std::filesystem::path folder;
  // Files that take the place of the shipped content's; none for the shipped content alone.
  std::optional<std::filesystem::path> content;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  UndrawnStage world;
  DispatcherThreading mainThread;
  HeldServerThread server;
  // The network, which the shipped settings must leave untouched.
  RecordingHttpClient http;
  RecordingWebSocketFactory sockets;
  CommonLocator& locator = CommonLocator::Global();
  std::unique_ptr<Root> root;
  std::optional<Task<>> start;
};

TEST(Root, ShipsTheServerInsideTheProgramAndALocalProfileOnTheLoopback) {
  const ConnectionSettings settings = ReadConnectionSettings(ConnectionSettingsFile(std::nullopt));
  EXPECT_EQ(settings.serverType, "offline");
  const ServerProfileSetup& offline = GetProfile(settings.profiles, settings.serverType);
  ASSERT_TRUE(offline.ServerProfile);
  EXPECT_TRUE(offline.ServerProfile->useDevelopmentServices);
  const ServerProfileSetup& local = GetProfile(settings.profiles, "localhost");
  ASSERT_TRUE(local.ServerProfile);
  EXPECT_FALSE(local.ServerProfile->useDevelopmentServices);
  for (const std::string& url : {local.ServerProfile->apiUrl, local.ServerProfile->loginUrl}) {
    EXPECT_THAT(url, testing::ContainsRegex("^(ws|http)://127\\.0\\.0\\.1:[0-9]+/")) << url;
  }

  Testing::TemporaryFolder content;
  EXPECT_EQ(ConnectionSettingsFile(content.Path()), ContentFolder() / "config" / "connection.json");
  std::filesystem::create_directories(content.Path() / "config");
  RealFileSystem().Write(content.Path() / "config" / "connection.json", "{}");
  EXPECT_EQ(ConnectionSettingsFile(content.Path()), content.Path() / "config" / "connection.json");
  RealFileSystem().Write(content.Path() / "config" / "connection.json", "{\n  \"serverType\": ");
  EXPECT_THAT([&] { ReadConnectionSettings(content.Path() / "config" / "connection.json"); },
              testing::ThrowsMessage<std::runtime_error>(
                  testing::AllOf(testing::HasSubstr((content.Path() / "config" / "connection.json").string()),
                                 testing::HasSubstr("Malformed JSON in line 2"))));
}

TEST(Root, TheLibraryLooksForTheLanguageOfTheSystem) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Game game(folder.Path());
    game.deviceLanguage = "de";
    game.Start();
    ASSERT_TRUE(game.RunUntil([] { return Ombrel::Core::IsInitialized(); }));
    game.End();
    ASSERT_TRUE(game.start->IsDone());
  }
  const std::string& log = captured.End();
  // The shipped texts are English alone, so the German of the system is looked for and not found. The log of the
  // shipped settings leaves out the information lines.
  EXPECT_THAT(CapturedLog::LinesWith(log, "There's no language with identifier: 'German' in the Localization Config"),
              testing::Not(testing::IsEmpty()));
}

TEST(Root, StartsEveryPhaseInOrderAndReachesAnIdleMapWithItsTrains) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Game game(folder.Path());
    game.Start();
    // A new save asks the privacy question over the loading overlay, and the start-up waits for the answer.
    ConsentBannerDialog* banner = game.PrivacyQuestion();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(game.root->Interface()->Overlay().IsShown());
    game.RunUntil([] { return false; }, 90);
    EXPECT_FALSE(game.start->IsDone());
    EXPECT_FALSE(game.root->Interface()->HasDeveloperTools()) << "the developer tools wait for the start to settle";
    EXPECT_FALSE(game.root->Interface()->Onboarding().HasLayer()) << "so does the tutorial's layer";
    EXPECT_EQ(game.locator.TryGet<ICommunicationHub>(), nullptr) << "the managers after the question wait for it";
    banner->denyAllButton->Click();
    ASSERT_TRUE(game.RunUntil([&] { return game.start->IsDone(); }));
    Root& root = *game.root;
    const auto consent = game.locator.Find<ConsentManager>();
    ASSERT_NE(consent, nullptr);
    EXPECT_GE(consent->GetConsentDisplayTime(), 1.4f) << "the second and a half the question stood";
    EXPECT_LT(consent->GetConsentDisplayTime(), 5.0f);
    EXPECT_TRUE(root.ReachedLoadingScreen());
    ASSERT_NE(root.Application(), nullptr);
    EXPECT_EQ(ApplicationManager::Current(), root.Application());
    EXPECT_EQ(root.Application()->Game()->Country(), "FR");
    EXPECT_TRUE(Ombrel::Core::IsInitialized());
    EXPECT_NE(game.locator.TryGet<ICommunicationHub>(), nullptr);
    ASSERT_NE(game.locator.TryGet<ITextsApi>(), nullptr);
    EXPECT_EQ(root.Interface()->Dialogs().Texts(), game.locator.TryGet<ITextsApi>().get()) << "dialogs show texts";
    EXPECT_EQ(game.locator.TryGet<DynamicQualitySettings>().get(), &root.Quality());
    ASSERT_NE(root.Analytics(), nullptr);
    EXPECT_EQ(game.locator.TryGet<Kestro::IAnalyticsService>(), root.Analytics());
    EXPECT_TRUE(root.Analytics()->IsFirstSession()) << "no language has been chosen yet";
    EXPECT_EQ(game.world.Quality, QualityLevel::Low) << "start-up and loading run at the lowest level";
    EXPECT_EQ(root.RemoteConfigAttempts(), 0) << "the shipped remote configuration is in hand before the phase";
    for (const char* step : {"InitializeManagers", "RegisterApis", "InitializeKestroSdk", "LoadRemoteConfig",
                             "InitializeFsm", "SetupEnvironment", "Root_SwitchTo_LoadingState"}) {
      EXPECT_NO_THROW(root.Performance().GetTimeInMilliseconds(step)) << step;
    }

    ASSERT_NE(game.Shown(), nullptr);
    EXPECT_EQ(game.Shown()->Name(), "LoadingState");
    ASSERT_TRUE(game.RunUntil([&] { return root.Apis()->User->User() != nullptr; }));

    // The analytics vendor starts on the frame after the loading screen names the player to it, and is ready at once:
    // the loading screen goes on to the content within a frame or two, not after the next look a tenth of a second on.
    const double named = game.loop.Time().RealTime;
    ASSERT_TRUE(game.RunUntil([&] { return root.Interface()->Overlay().Target() >= 0.249F; }));
    EXPECT_LT(game.loop.Time().RealTime - named, 0.05) << "the vendor was looked for again after a tenth of a second";

    // The welcome gift's view, then the map's pins and the gift's cards, are made ahead one a frame once the map is
    // built, under the pause before the map shows: no frame of the loading that waits for an answer waits for them.
    const auto pool = game.locator.TryGet<Pooling::PoolManager>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->IdleCount("RewardScreenView_Quests"), 0u);
    ASSERT_NE(root.Map(), nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return root.Map()->IsBuilt(); }));
    EXPECT_EQ(pool->IdleCount("RewardScreenView_Quests"), 1u) << "made at the end of the frame that built the map";
    ASSERT_NE(game.Shown(), nullptr);
    EXPECT_EQ(game.Shown()->Name(), "MapLoadingState");
    // What the map made on demand is not made again: the next copy is the next that is still missing.
    const auto settings =
        FromJson<Pooling::PoolableSettingsAsset>(ReadFile(ContentFolder() / "config" / "PoolableSettings.json"));
    const auto madeAhead = [&] {
      std::size_t idle = 0;
      for (const auto& setting : settings.PoolableSettings) {
        idle += pool->IdleCount(setting.AssetKey);
      }
      return idle;
    };
    const std::size_t before = madeAhead();
    int frames = 0;
    ASSERT_TRUE(game.RunUntil([&] { return frames++ == 1; }));
    EXPECT_EQ(madeAhead(), before + 1) << "the next copy in the next frame";

    // The loading screen signs a silent guest in and hands over; the map-loading screen builds the map and opens
    // the main map over it, or first the episode's welcome gift, which a new player is given before the map, or the
    // day's login tab, which a new player without a tutorial meets among the first screens.
    const bool reached = game.RunUntil([&] {
      const std::string shown = game.Shown() != nullptr ? game.Shown()->Name() : "";
      return game.Idle() && (shown == "MainState" || shown == "GraphBasicRewardScreenState" || shown == "QuestState") &&
             !root.Interface()->Overlay().IsShown();
    });
    ASSERT_TRUE(reached) << (game.Shown() ? game.Shown()->Name() : "nothing shown");
    EXPECT_TRUE(game.RunUntil([&] { return root.Interface()->HasDeveloperTools(); }, 2))
        << "the developer tools come once the first screen over the map rests";
    EXPECT_TRUE(root.Interface()->Onboarding().HasLayer()) << "and the tutorial's layer with them";
    // The tutorial's layer stands over the dialogs and under the toasts, as though made with them.
    std::vector<std::string> layers;
    for (const auto& child : root.Interface()->Canvas().Children()) {
      layers.push_back(child->PrefabKey() == "ScreenLayer" ? child->Name() : child->PrefabKey());
    }
    const auto at = [&](std::string_view key) { return std::ranges::find(layers, key) - layers.begin(); };
    ASSERT_LT(at("Tutorial"), std::ssize(layers));
    EXPECT_EQ(at("Tutorial"), at("DialogLayer") + 1);
    EXPECT_EQ(at("ToastLayer"), at("Tutorial") + 1);
    const auto& tutorial = *root.Interface()->Canvas().Children()[static_cast<std::size_t>(at("Tutorial"))];
    ASSERT_EQ(tutorial.Children().size(), 1u);
    EXPECT_EQ(tutorial.Children().front()->PrefabKey(), "OnboardingLayer");
    EXPECT_EQ(root.Performance().GetTimeInMilliseconds("LoadEnvironment"), 0)
        << "the scene and what the destinations set down on it are made in one frame, under the pause that follows";
    ASSERT_NE(root.Map(), nullptr);
    ASSERT_TRUE(root.Map()->IsBuilt());
    ASSERT_NE(root.Map()->Trains(), nullptr);
    EXPECT_FALSE(root.Map()->Trains()->OnRails().empty()) << "the depot's starting trains stand on their rails";
    const auto* mines = dynamic_cast<MineEnvironmentSubSystem*>(&root.Map()->Environment()->SubSystem("Mine"));
    ASSERT_NE(mines, nullptr);
    EXPECT_FALSE(mines->Destinations().empty()) << "the first map's open mine stands on its spawn point";
    EnvironmentComponent& environment = *root.Map()->Environment();
    for (const char* kind :
         {"Mine", "Warehouse", "QuestStation", "Refinery", "ResourceGenerator", "Construction", "Factory"}) {
      EXPECT_NO_THROW(environment.SubSystem(kind)) << kind;
    }
    const auto* stations = dynamic_cast<QuestStationEnvironmentSubSystem*>(&environment.SubSystem("QuestStation"));
    ASSERT_NE(stations, nullptr);
    EXPECT_EQ(stations->Destinations().size(), 1u) << "the first map's quest station stands on its spawn point";
    // A finished building site takes its pin away and places what it became through the map that stands.
    const Id stationId = stations->Destinations().begin()->first;
    root.Map()->RemoveDestination("QuestStation", stationId, "");
    EXPECT_TRUE(stations->Destinations().empty());
    auto placed = root.Map()->AddDestination("QuestStation", stationId);
    EXPECT_TRUE(game.RunUntil([&] { return placed.IsDone() && stations->Destinations().size() == 1; }));
    // A site's mini-zone opens through the continent's copy, which the map on screen follows: the two read one model.
    ASSERT_NE(root.Apis()->Continent->ActiveMapModel(), nullptr);
    EXPECT_EQ(root.Map()->Model(), root.Apis()->Continent->ActiveMapModel().get());
    EXPECT_FALSE(root.Apis()->Continent->UnlockMiniZone("IronRidge", "IronRidge_1").HasError());
    EXPECT_TRUE(root.Apis()->Continent->IsMiniZoneUnlocked("IronRidge_1"));
    EXPECT_TRUE(root.Apis()->Continent->UnlockMiniZone("IronRidge", "Nowhere").HasError());
    const auto* sites = dynamic_cast<ConstructionEnvironmentSubSystem*>(&environment.SubSystem("Construction"));
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(sites->Destinations().size(), 1u) << "the first map's building site waits in its locked zone";
    // The ground that the iron shaft opens lies under clouds among the site's stages, with a lock over it.
    auto* shaft = dynamic_cast<RootStageComponent*>(root.Map()->GetStageComponent("Mine_IronOre_1"));
    ASSERT_NE(shaft, nullptr);
    const auto clouds = std::ranges::find_if(shaft->StageComponents, [](const Ref<AStageComponent>& stage) {
      return dynamic_cast<const CloudParent*>(stage.Get()) != nullptr;
    });
    ASSERT_NE(clouds, shaft->StageComponents.end());
    EXPECT_TRUE((*clouds)->Object().ActiveInHierarchy());
    const auto lock = std::ranges::find_if(shaft->StageComponents, [](const Ref<AStageComponent>& stage) {
      return dynamic_cast<const PinStageComponent*>(stage.Get()) != nullptr;
    });
    ASSERT_NE(lock, shaft->StageComponents.end());
    EXPECT_TRUE(game.RunUntil([&] { return dynamic_cast<const PinStageComponent&>(**lock).LockedPin() != nullptr; }));
    // A tap on the lock says what opens the ground.
    UIButton* lockButton = dynamic_cast<const PinStageComponent&>(**lock).LockedPin()->Button();
    ASSERT_NE(lockButton, nullptr);
    const std::string reason = "Finish stage 1 of the Iron shaft to open this land.";
    EXPECT_EQ(lockButton->Refusal(), reason);
    lockButton->Click();
    EXPECT_TRUE(game.RunUntil([&] {
      const ToastMessage* toast = game.locator.TryGet<ToastManager>()->ActiveToast();
      return toast != nullptr && toast->Message() == reason;
    }));
    // Once the site's stage is built the lock stays amid the clouds while they part, and goes with them.
    const auto& parting = dynamic_cast<const CloudParent&>(**clouds);
    const auto& marker = dynamic_cast<const PinStageComponent&>(**lock);
    shaft->SetStage(1);
    shaft->RunVFX(true);
    ASSERT_TRUE(parting.IsFading());
    game.RunUntil([] { return false; }, 30);
    EXPECT_NE(marker.LockedPin(), nullptr) << "the clouds still stand";
    EXPECT_TRUE(game.RunUntil([&] { return !parting.Object().ActiveSelf(); }, 600)) << game.Shown()->Name();
    EXPECT_EQ(marker.LockedPin(), nullptr) << "the clouds are gone";
    ASSERT_NE(root.Apis()->Episodes->ActiveGraph(), nullptr) << "the map's episode came with the map";
    EXPECT_FALSE(root.Apis()->Episodes->Quests().Entities().empty()) << "the episode's first quests are under way";
    EXPECT_TRUE(root.Apis()->WorldPinsVisibility->GetConfigDefinitions().has_value());
    EXPECT_FALSE(root.Apis()->LongDistance->AllDestinations().empty()) << "the first map's long-distance line";
    EXPECT_TRUE(root.Apis()->Store->IsLoaded()) << "the player's stores are made at the first load";
    EXPECT_FALSE(root.Apis()->CyclicOffers->Offers().empty()) << "the day's offers";
    EXPECT_TRUE(root.Apis()->LiveOps->LiveOpsEvent().has_value()) << "the weekly event runs on the test's date";
    const auto pass = game.locator.TryGet<IBattlePassApi>();
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->BpModel().has_value()) << "the season's pass came with the map";
    for (const bool registered :
         {game.locator.TryGet<QuestStationApi>() != nullptr, game.locator.TryGet<ConstructionApi>() != nullptr,
          game.locator.TryGet<FactoryApi>() != nullptr, game.locator.TryGet<TradeDestinationApi>() != nullptr,
          game.locator.TryGet<DebugApi>() != nullptr, game.locator.TryGet<OnboardingApi>() != nullptr}) {
      EXPECT_TRUE(registered);
    }
    // The screens share one of each manager, made before any screen opens.
    for (const bool registered :
         {game.locator.TryGet<FramerateManager>() != nullptr, game.locator.TryGet<AdsManager>() != nullptr,
          game.locator.TryGet<PurchaseHelper>() != nullptr, game.locator.TryGet<CurrencyWidgetsManager>() != nullptr,
          game.locator.TryGet<ParticleManager>() != nullptr, game.locator.TryGet<IGameAnalytics>() != nullptr,
          game.locator.TryGet<QuestWidgetManager>() != nullptr, game.locator.TryGet<AssetManager>() != nullptr,
          game.locator.TryGet<ICatalogsManager>() != nullptr,
          Ombrel::Core::GetService<Ombrel::ILocalizationExtensionService>() != nullptr}) {
      EXPECT_TRUE(registered);
    }
    ASSERT_NE(root.Audio(), nullptr);
    EXPECT_EQ(game.locator.TryGet<Audio::AudioManager>().get(), root.Audio());
    // The song is decoded beside the start-up and plays once it is there.
    // The song is decoded on a thread of its own, in real time: on a loaded machine under the sanitizers that can take
    // longer than the frames the other waits allow.
    EXPECT_TRUE(game.RunUntil([&] { return root.Audio()->Music().Source().IsPlaying(); }, 30000))
        << "the game's music plays";
    EXPECT_GT(root.Apis()->Definitions->All<MineDefinition>().size(), 0u) << "the client holds the definitions";
    EXPECT_GT(root.Apis()->Definitions->All<QuestStationDefinition>().size(), 0u);
    EXPECT_NE(root.Apis()->User->User(), nullptr);
    EXPECT_EQ(root.Application()->Game()->UserID(), root.Apis()->User->User()->Id);
    EXPECT_FLOAT_EQ(root.Interface()->Overlay().Target(), 1);
    EXPECT_NO_THROW(root.Performance().GetTimeInMilliseconds("LoadingTime")) << "the whole start-up is timed";
    for (const char* step : {"LoadingTime", "TrainManagerClear", "ActionRegisterClear", "MapInteractionSetup",
                             "LoadEnvironment", "LoadEnvironment_LoadEnvironmentVisual",
                             "LoadEnvironment_LoadEnvironmentSubsystems", "CreateCrossroads", "SpawnTrainsOnRails"}) {
      EXPECT_TRUE(root.Performance().IsMeasured(step)) << "the map's loading is timed step by step: " << step;
    }
    DestinationServices destinations;
    destinations.FillFromLocator();
    EXPECT_TRUE(destinations.ShopAvailable) << "the destinations' train lists may lead to the shop";
    const auto actions = game.locator.TryGet<ActionRegister>();
    ASSERT_NE(actions, nullptr);
    EXPECT_NE(dynamic_cast<MapInteractionComponent*>(actions->Find("MapInteraction")), nullptr)
        << "the map's drag and zoom stand in the register that the loading emptied, for the tutorial to hold";
    EXPECT_EQ(root.Interface()->Dialogs().OpenCount(), 0u);
    EXPECT_TRUE(game.http.Requests.empty()) << "with the shipped settings nothing goes over the network";
    // No cross-promotion server ships: the queues are asked for, and each ends without an answer before the network.
    const auto crossPromo = Ombrel::Core::GetService<Ombrel::CrossPromo::CrossPromoService>();
    ASSERT_NE(crossPromo, nullptr);
    EXPECT_TRUE(crossPromo->IsInitialized());
    const auto& asked = Ombrel::CrossPromo::CrossPromoWaterfallSource::CachedWaterfallsResponsesDict();
    ASSERT_TRUE(asked.contains("offline"));
    EXPECT_EQ(asked.at("offline"), std::nullopt);
    EXPECT_TRUE(game.sockets.Created.empty());
    EXPECT_NE(root.Communication().Server(), nullptr) << "the game server runs inside the program";

    // Reloading takes the standing map down before the pools let go of what it is made of, then builds it again.
    // The loading screens may come and go within a frame once the server has answered, so the wait remembers that
    // they came, or that the map was down.
    root.Interface()->Navigation().Reload();
    EXPECT_FALSE(game.Idle()) << "the reload begins at once";
    bool loadedAgain = false;
    const bool reloaded = game.RunUntil([&] {
      const std::string shown = game.Shown() != nullptr ? game.Shown()->Name() : "";
      loadedAgain = loadedAgain || shown == "LoadingState" || shown == "MapLoadingState" || !root.Map()->IsBuilt();
      return loadedAgain && game.Idle() &&
             (shown == "MainState" || shown == "GraphBasicRewardScreenState" || shown == "QuestState") &&
             !root.Interface()->Overlay().IsShown();
    });
    ASSERT_TRUE(reloaded) << (game.Shown() ? game.Shown()->Name() : "nothing shown");
    ASSERT_TRUE(root.Map()->IsBuilt());
    EXPECT_FALSE(root.Map()->Trains()->OnRails().empty());
  }
  const std::string& log = captured.End();
  EXPECT_THAT(CapturedLog::LinesWith(log, "LogError"), testing::IsEmpty());
  EXPECT_THAT(CapturedLog::LinesWith(log, " failed"), testing::IsEmpty());
  EXPECT_EQ(ApplicationManager::Current(), nullptr);
}

// The loading screen asks for the device's data, the check of the versions and the user together, and the server
// answers them in that order: the user is in hand a frame after the loading began, not once three answers have each
// waited for a frame of their own. The welcome gift's view is made ahead while the map stands behind the pause before
// it shows, so that the gift takes it from the pool as the loading gives way rather than making it then.
TEST(Root, TheLoadingHasTheUserAFrameAfterItBeginsAndTheGiftsViewBeforeTheMapShows) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  Game game(folder.Path());
  game.Start();
  if (ConsentBannerDialog* banner = game.PrivacyQuestion()) {
    banner->denyAllButton->Click();
  }
  const auto shown = [&] { return game.Shown() != nullptr ? game.Shown()->Name() : std::string(); };
  ASSERT_TRUE(game.RunUntil([&] { return shown() == "LoadingState"; }));
  // The overlay's foot tells the game's version and the server it plays on from the first frame of the loading.
  const auto* version = game.root->Interface()->Overlay().Object().FindInChildren<VersionWidget>();
  ASSERT_NE(version, nullptr);
  const auto startup = game.locator.TryGet<StartupServices>();
  ASSERT_NE(startup, nullptr);
  EXPECT_EQ(version->versionText->Text(),
            fmt::format("{}: {} ({})", game.locator.Find<ITextsApi>()->GetText("UI/Settings/Version"),
                        ApplicationVersion, startup->ServerType));
  EXPECT_FALSE(startup->ServerType.empty());
  int frames = 0;
  ASSERT_TRUE(game.RunUntil([&] {
    if (game.root->Apis()->User->User() != nullptr) {
      return true;
    }
    ++frames;
    return false;
  }));
  EXPECT_LE(frames, 1);

  ASSERT_TRUE(game.RunUntil([&] { return shown() == "MapLoadingState"; }));
  const auto pool = game.locator.TryGet<Pooling::PoolManager>();
  ASSERT_NE(pool, nullptr);
  std::size_t madeAhead = 0;
  ASSERT_TRUE(game.RunUntil([&] {
    if (shown() == "MapLoadingState") {
      madeAhead = pool->IdleCount("RewardScreenView_Quests");
      return false;
    }
    return true;
  }));
  EXPECT_EQ(shown(), "GraphBasicRewardScreenState");
  EXPECT_EQ(madeAhead, 1u);
}

// The game's own wiring hands the server's answers, which come on another thread, to the main thread through the
// window. An answer that lands while a frame handles its events is handled before that frame draws, and so is the next
// one of a chain of requests that it leads to, in the order they came: each round trip need not wait for a draw.
TEST(Root, AnswersThatLandDuringAFramesEventsAreHandledBeforeItDraws) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  Game game(folder.Path());
  auto& driver = game.AddRootBehaviour();
  game.host.Step(TimeSpan::FromMilliseconds(16));

  // Each answer asks again from another thread, as a handled answer sends the chain's next request, and that answer
  // lands before the thread is done.
  int step = 0;
  std::vector<std::pair<int, std::uint64_t>> handled;
  std::function<void(int)> answer = [&](int left) {
    handled.emplace_back(step, game.host.FramesDrawn());
    if (left > 0) {
      std::thread([&, left] { driver.MainThread().Post([&, left] { answer(left - 1); }); }).join();
    }
  };
  std::thread([&] { driver.MainThread().Post([&] { answer(3); }); }).join();
  for (step = 1; step <= 3; ++step) {
    game.host.Step(TimeSpan::FromMilliseconds(16));
  }
  ASSERT_EQ(handled.size(), 4u);
  for (const auto& [frame, drawn] : handled) {
    EXPECT_EQ(frame, 1) << "handled in the frame the chain began in";
    EXPECT_EQ(drawn, handled.front().second) << "handled before the frame's draw";
  }
  game.server.End();
  EndGame(game.loop);
}

// Steps the game that the root behaviour drives until its map stands idle under no overlay, the server's answers given
// between the steps; true once it does.
bool StandTheMap(Game& game, RootBehaviour& driver) {
  const auto frame = TimeSpan::FromMilliseconds(16);
  Root& root = driver.GameRoot();
  const auto standing = [&] {
    return driver.Started() && root.Map() != nullptr && root.Map()->IsBuilt() &&
           root.Interface()->Navigation().State() == ViewVortexState::Idle && !root.Interface()->Overlay().IsShown();
  };
  for (int step = 0; step < 3600 && !standing(); ++step) {
    if (!game.server.AwaitAnswers()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    game.clock.Advance(frame);
    game.host.Step(frame);
  }
  if (!standing() || !game.server.AwaitAnswers()) {
    return false;
  }
  game.host.Step(frame);
  return true;
}

// Run by the window as the program runs it, the game's own wiring has an answer that is handled after a frame's
// events, and whose work goes on in the next frame, bring that frame forward to just after the one that asked, rather
// than leave it to the window's next tick; as the loading's requests and answers do before the map is built. A chain
// that goes on so in every frame is brought forward every other frame, each frame then taking the place of the one that
// was due, so that the frames still come no more often than the game's frame rate.
TEST(Root, WorkThatAnAnswerGoesOnWithInTheNextFrameHasThatFrameComeAtOnceButNoMoreOftenThanTheFrameRate) {
  Testing::TemporaryFolder folder;
  Testing::KeepPrivacyDecision(folder.Path());
  const LibraryReset libraryReset;
  Game game(folder.Path());
  auto& driver = game.AddRootBehaviour();
  ASSERT_TRUE(StandTheMap(game, driver));

  game.server.Pace(std::chrono::milliseconds(1));
  ICommunicationHub& hub = *game.locator.TryGet<ICommunicationHub>();
  constexpr int Rounds = 40;
  // The real time from the start of each frame that asked to the start of the frame that went on, in milliseconds.
  std::vector<double> wentOn;
  // The frames as they come without it, then over the chain.
  FrameTime idle;
  FrameTime first;
  FrameTime last;
  const auto chain = [&]() -> Task<> {
    co_await game.loop.NextFrame();
    idle = game.loop.Time();
    for (int frame = 0; frame < Rounds; ++frame) {
      co_await game.loop.NextFrame();
    }
    first = game.loop.Time();
    for (int round = 0; round < Rounds; ++round) {
      const double asked = game.loop.Time().RealTime;
      static_cast<void>(co_await hub.Exchange(CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies,
                                              EncodeJsonPayload("{}", CommunicationMessageFormat::Json),
                                              CommunicationMessageFormat::Json));
      co_await game.loop.NextFrame();
      wentOn.push_back((game.loop.Time().RealTime - asked) * 1000);
    }
    last = game.loop.Time();
    game.loop.Quit();
  };
  const Task<> chained = chain();
  game.host.Run();
  ASSERT_TRUE(chained.IsDone());
  ASSERT_EQ(wentOn.size(), static_cast<std::size_t>(Rounds));
  const auto soon = std::ranges::count_if(wentOn, [](double span) { return span < 8; });
  EXPECT_GE(soon, Rounds / 3) << "of " << Rounds << " frames that went on with an answer came within 8 ms";
  const auto rate = [](const FrameTime& from, const FrameTime& to) {
    return static_cast<double>(to.FrameCount - from.FrameCount) / (to.RealTime - from.RealTime);
  };
  // A frame late by the machine's load makes the next one due that much later when it begins the pace anew, not when it
  // took the place of one due: the chain may come a few per cent more often than the frames without it, not the
  // three quarters more of a pace begun anew by every frame brought forward.
  EXPECT_LE(rate(first, last), rate(idle, first) * 1.25) << "frames a second over the chain, against without it";
  game.server.End();
  EndGame(game.loop);
}

// A new player has no copy of the definitions: the start downloads them and writes the copy while it goes on, with the
// data version that names it; the next start restores them from that copy rather than asking for them again.
TEST(Root, TheDefinitionsThatANewPlayersStartDownloadsServeTheNextStartFromTheirCopy) {
  Testing::TemporaryFolder folder;
  CapturedLog captured;
  const auto loadTheMap = [](Game& game) {
    game.Start();
    if (ConsentBannerDialog* banner = game.PrivacyQuestion()) {
      banner->denyAllButton->Click();
    }
    return game.RunUntil([&] { return game.Shown() != nullptr && game.Shown()->Name() == "MapLoadingState"; });
  };
  std::int64_t version = LocalStorageHelper::DefaultDataVersion;
  {
    const LibraryReset libraryReset;
    Game game(folder.Path());
    ASSERT_TRUE(loadTheMap(game));
    game.root->Apis()->VersionContent->WaitForLocalCopy();
    version = game.root->Apis()->VersionContent->DataVersion();
    EXPECT_NE(version, LocalStorageHelper::DefaultDataVersion);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / std::string(VersionContentApi::CacheFileName)));
  }
  EXPECT_EQ(Preferences(folder.Path() / "preferences.json").GetString("data_version"), std::to_string(version))
      << "the version is on the disk with its copy";
  {
    const LibraryReset libraryReset;
    Game game(folder.Path());
    ASSERT_TRUE(loadTheMap(game));
    EXPECT_EQ(game.root->Apis()->VersionContent->DataVersion(), version);
  }
  const std::string& log = captured.End();
  EXPECT_EQ(CapturedLog::LinesWith(log, "Saving local data").size(), 1u);
  EXPECT_EQ(CapturedLog::LinesWith(log, "Loading local files").size(), 1u);
}

// Hands every ask on to the host's prefabs, noting those compiled ahead and those of the pins' layer and its pins as
// they are first made.
struct NotedPrefabs final : IPrefabSource {
  explicit NotedPrefabs(FrameLoop& loop) : loop(loop), host(*loop.PrefabSource()) { loop.SetPrefabSource(this); }
  NotedPrefabs(const NotedPrefabs&) = delete;
  NotedPrefabs& operator=(const NotedPrefabs&) = delete;
  ~NotedPrefabs() override { loop.SetPrefabSource(&host); }

  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    SceneObject& made = host.Instantiate(key, scene, parent);
    const bool pins = made.Get<WorldPinsManager>() != nullptr || (parent && parent->Get<WorldPinsManager>());
    if (pins && std::ranges::find(MadePins, key) == MadePins.end()) {
      MadePins.emplace_back(key);
      MadeAhead.push_back(std::ranges::find(Ahead, key) != Ahead.end());
    }
    return made;
  }
  const BehaviourTypes* Types() const override { return host.Types(); }
  void CompileAhead(std::string_view key) override {
    Ahead.emplace_back(key);
    host.CompileAhead(key);
  }

  FrameLoop& loop;
  IPrefabSource& host;
  std::vector<std::string> Ahead;
  std::vector<std::string> MadePins;
  // Whether each of them had been asked to compile ahead by the time it was first made.
  std::vector<bool> MadeAhead;
};

// The map's pins compile while the map's data loads, so that the frame that builds the map only makes them.
TEST(Root, ThePinsOfTheMapAreCompiledBeforeTheFrameThatBuildsTheMapMakesThem) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  Game game(folder.Path());
  NotedPrefabs prefabs(game.loop);
  game.Start();
  if (ConsentBannerDialog* banner = game.PrivacyQuestion()) {
    banner->denyAllButton->Click();
  }
  ASSERT_NE(game.root->Map(), nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return game.root->Map()->IsBuilt(); }));
  EXPECT_GT(prefabs.MadePins.size(), 3u) << "the layer and the pins of several kinds";
  EXPECT_THAT(prefabs.MadeAhead, testing::Each(true)) << testing::PrintToString(prefabs.MadePins);
}

// The map's first frame would make what it draws with as it draws: it is readied ahead, in the frame after the one
// that builds the map, which the pause before the map shows leaves free, while the loading overlay still covers the
// world; the world shows once the overlay goes, and the map is readied only once.
TEST(Root, TheFrameAfterTheMapsBuildReadiesItsFirstFrameWhileTheOverlayCoversIt) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  Game game(folder.Path());
  game.StartDenyingPrivacy();
  ASSERT_NE(game.root->Map(), nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return game.root->Map()->IsBuilt(); }));
  EXPECT_EQ(game.world.FirstFramesReadied, 0) << "the frame that builds the map readies nothing";
  int frames = 0;
  bool shownThen = true;
  bool coveredThen = false;
  ASSERT_TRUE(game.RunUntil([&] {
    if (game.world.FirstFramesReadied > 0) {
      shownThen = game.world.IsShown;
      coveredThen = game.root->Interface()->Overlay().IsShown();
      return true;
    }
    ++frames;
    return false;
  }));
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(shownThen);
  EXPECT_TRUE(coveredThen);
  EXPECT_EQ(game.ShownName(), "MapLoadingState");
  ASSERT_TRUE(game.RunUntil([&] { return game.ShownName() == "GraphBasicRewardScreenState"; }));
  EXPECT_TRUE(game.world.IsShown);
  EXPECT_EQ(game.world.FirstFramesReadied, 1);
}

// What the start-up puts between the client and its server: the hub's manager and its broadcast handlers, the clock
// that follows the server, the notice of the connection, the server's own analytics, the interface configuration that
// refuses dialogs, and the stop of the hub at quit.
TEST(Root, WiresTheConnectionAroundTheClientAndStopsItWhenTheProgramEnds) {
  Testing::TemporaryFolder folder;
  Testing::TemporaryFolder content;
  std::filesystem::create_directories(content.Path() / "definitions");
  RealFileSystem().Write(content.Path() / "definitions" / "UiConfigDefinitions.json",
                         R"({"lastId":1,"version":-1,"Data":{"1":{"Id":1,"Name":"Default",)"
                         R"("DisabledDialogs":[{"DialogAssetKey":"ConfirmationDialog"}]}}})");
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Game game(folder.Path());
    game.content = content.Path();
    game.Start();
    ASSERT_TRUE(game.StartUp());
    Root& root = *game.root;
    ASSERT_TRUE(game.RunUntil([&] {
      return game.Idle() && root.Map() != nullptr && root.Map()->IsBuilt() && !root.Interface()->Overlay().IsShown();
    }));

    const auto manager = game.locator.TryGet<ICommunicationHubManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->CommunicationHub(), game.locator.TryGet<ICommunicationHub>().get());
    EXPECT_EQ(manager->EnvironmentId(), "offline");
    EXPECT_EQ(game.locator.TryGet<StatsMessageProcessor>(), nullptr) << "the server inside the program keeps none";
    const auto* hubs = dynamic_cast<Tavrin::CommunicationHubManager*>(manager.get());
    ASSERT_NE(hubs, nullptr);
    auto* master = dynamic_cast<MasterMessageHandler*>(hubs->MessageHandler().get());
    ASSERT_NE(master, nullptr);
    std::vector<std::string> warnings;
    const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
      if (level == LogLevel::Warning) {
        warnings.emplace_back(line);
      }
    });
    master
        ->HandleMessage(BinaryResponse::OkWithoutRequest(
            Payload::Make(CommunicationMessageFormat::Json, R"({"ServiceId":33,"Message":"Down at noon"})")))
        .Result();
    LogManager::SetOutput(previous);
    EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("Down at noon")));

    // The game's time is the clock that follows the server, and runs with the game's clock while the server answers.
    ASSERT_NE(root.Time(), nullptr);
    EXPECT_EQ(game.locator.TryGet<ITimeSynchronized>(), root.Time());
    EXPECT_EQ(game.locator.TryGet<IClock>().get(), static_cast<IClock*>(root.Time().get()));
    EXPECT_LT(std::abs((root.Time()->UtcNow() - game.clock.UtcNow()).TotalSeconds()), 1.0);

    // The server's events go through an analytics service of its own, under the player's header, and wait for the
    // consent that the player denied.
    const auto& serverAnalytics = root.Communication().ServerAnalytics();
    ASSERT_NE(serverAnalytics, nullptr);
    EXPECT_NE(serverAnalytics, root.Analytics());
    EXPECT_TRUE(serverAnalytics->StandardDataExists()) << "the user service gave it the player's header";
    EXPECT_GT(serverAnalytics->PushDelayedEvents(), 0) << "the new player's events were held";

    // A dialog that the interface configuration turns off does not show.
    DialogManager& dialogs = root.Interface()->Dialogs();
    auto refused = dialogs.Show<ConfirmationDialog>(std::make_shared<ConfirmationDialogData>());
    ASSERT_TRUE(game.RunUntil([&] { return refused.IsDone(); }));
    EXPECT_EQ(refused.Result(), nullptr);
    EXPECT_EQ(dialogs.OpenCount(), 0u);

    EXPECT_FALSE(root.Interface()->ConnectionNotice().Object().ActiveSelf())
        << "the server inside the program never says it is connecting";

    // A request under gzip, and its answer under the same word, go through the application's pooled coders, which come
    // back to their pools.
    const InstanceLocator& registry = *InstanceProvider::Locator();
    ASSERT_EQ(registry.RecordFor(typeid(GZipEncoder))->PoolCount(), 0u);
    ASSERT_EQ(registry.RecordFor(typeid(GZipDecoder))->PoolCount(), 0u);
    constexpr auto gzip = CommunicationMessageFormat::Json | CommunicationMessageFormat::Gzip;
    auto exchange = manager->CommunicationHub().Exchange(CurrencyActions::ServiceId, CurrencyActions::LoadCurrencies,
                                                         EncodeJsonPayload("{}", gzip), gzip);
    ASSERT_TRUE(game.RunUntil([&] { return exchange.IsDone(); }, 60));
    ASSERT_TRUE(exchange.Result().has_value());
    EXPECT_EQ(exchange.Result()->Format, gzip);
    EXPECT_FALSE(DecodeModel<LoadCurrenciesResult>(exchange.Result()->Body()).Currencies.empty());
    EXPECT_EQ(registry.RecordFor(typeid(GZipEncoder))->PoolCount(), 1u);
    EXPECT_EQ(registry.RecordFor(typeid(GZipDecoder))->PoolCount(), 1u);

    // A quit that the game outlives, as a driven one does, leaves the connection up; the program's end stops the hub
    // without waiting for it.
    root.OnQuit();
    game.RunUntil([] { return false; }, 10);
    EXPECT_EQ(manager->CommunicationHub().CurrentConnectionState(), ConnectionState::Connected);
    root.OnEnd();
    EXPECT_TRUE(game.RunUntil(
        [&] { return manager->CommunicationHub().CurrentConnectionState() == ConnectionState::Closed; }, 60));
  }
  const std::string& log = captured.End();
  EXPECT_THAT(CapturedLog::LinesWith(log, "LogError"), testing::IsEmpty());
}

// A game built for a remote server reaches it over the network with the version that the loading screen settled on,
// shows the player the connection as it comes, and keeps the statistics of its calls.
TEST(Root, ReachesARemoteServerWithTheClientsVersionAndShowsTheConnection) {
  Testing::TemporaryFolder folder;
  Testing::TemporaryFolder content;
  std::filesystem::create_directories(content.Path() / "config");
  std::string connection = *RealFileSystem().Read(ContentFolder() / "config" / "connection.json");
  const std::string shippedType = R"("serverType": "offline")";
  ASSERT_NE(connection.find(shippedType), std::string::npos);
  connection.replace(connection.find(shippedType), shippedType.size(), R"("serverType": "localhost")");
  RealFileSystem().Write(content.Path() / "config" / "connection.json", connection);
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Testing::KeepPrivacyDecision(folder.Path());
    Game game(folder.Path());
    game.content = content.Path();
    game.preferences.SetString(ClientVersionHelper::ForcedVersionSuffixKeyName, "-qa");
    const std::string token = "h." + ToBase64(R"({"nbf":0,"exp":1900000000,"unique_name":"p"})") + ".s";
    game.http.Answer = [token](const HttpRequest& request) {
      if (request.Url.find("/login") != std::string::npos) {
        return HttpResponse{.StatusCode = 200, .Body = R"({"AccessToken":")" + token + R"(","PublicId":"p-7"})"};
      }
      return HttpResponse{.StatusCode = 404};
    };
    game.Start();
    ASSERT_TRUE(game.StartUp());
    Root& root = *game.root;
    EXPECT_EQ(root.Communication().Server(), nullptr);
    EXPECT_NE(game.locator.TryGet<StatsMessageProcessor>(), nullptr);
    EXPECT_EQ(game.locator.TryGet<ICommunicationHubManager>()->EnvironmentId(), "localhost");

    ConnectionNotification& notice = root.Interface()->ConnectionNotice();
    ASSERT_TRUE(game.RunUntil([&] { return notice.IsFadingOut(); }));
    EXPECT_EQ(notice.ConnectionText->Text(), "Connected :)");
    ASSERT_FALSE(game.sockets.Created.empty());
    const auto header = [&](const std::string& name) {
      for (const auto& [key, value] : game.sockets.Created.front()->Headers) {
        if (key == name) {
          return value;
        }
      }
      return std::string("none");
    };
    EXPECT_EQ(header("ClientVersion"), std::string(ApplicationVersion) + "-qa");
    EXPECT_EQ(header("ApplicationVersion"), std::string(ApplicationVersion));
    EXPECT_EQ(header("FirebaseAppInstanceId"), root.Analytics()->GetFirebaseAppInstanceId());
    EXPECT_TRUE(game.RunUntil([&] { return !notice.Object().ActiveSelf(); }, 600)) << "the notice fades out";

    // The requests that the silent server never answered end with the program, while the parts that sent them stand.
    root.OnEnd();
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.locator.TryGet<ICommunicationHub>()->CurrentConnectionState() == ConnectionState::Closed; },
        600));
    game.RunUntil([] { return false; }, 60);
  }
}

TEST(Root, AGameThatGoesWhileThePrivacyQuestionStandsEndsItsStartUpQuietly) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Game game(folder.Path());
    game.Start();
    ASSERT_NE(game.PrivacyQuestion(), nullptr);
    game.End();
    ASSERT_TRUE(game.start->IsDone()) << "the start-up waits for no answer once the game has gone";
    EXPECT_TRUE(IsCancellation(game.start->Failure()));
  }
  const std::string& log = captured.End();
  EXPECT_THAT(CapturedLog::LinesWith(log, "LogError"), testing::IsEmpty());
}

// A player who quits while the map is being built: what the loading still asks of the server is answered, and the game
// goes without an error.
TEST(Root, AGameThatGoesWhileItsMapLoadsLeavesQuietly) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    Testing::KeepPrivacyDecision(folder.Path());
    Game game(folder.Path());
    game.Start();
    ASSERT_TRUE(game.StartUp());
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown() != nullptr && game.Shown()->Name() == "MapLoadingState"; }));
    game.End();
  }
  const std::string& log = captured.End();
  EXPECT_THAT(CapturedLog::LinesWith(log, "LogError"), testing::IsEmpty());
}

// A second save slot of the library's data switched to while the map stands restarts the library under the game: what
// the screens hold of it is taken again, and nothing logs an error.
TEST(Root, ALibraryProfileSwitchUnderTheRunningGameLogsNoError) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  CapturedLog captured;
  {
    // A player who answered the privacy question before.
    Testing::KeepPrivacyDecision(folder.Path());
    Game game(folder.Path());
    game.Start();
    ASSERT_TRUE(game.StartUp());
    Root& root = *game.root;
    ASSERT_TRUE(game.RunUntil([&] {
      return game.Idle() && root.Map() != nullptr && root.Map()->IsBuilt() && !root.Interface()->Overlay().IsShown();
    }));
    ASSERT_EQ(
        Ombrel::ConfigTools::ApplyPatch(
            R"({"data":{"profiles":[{"key":"First","uniqueIdentifier":""},{"key":"Second","uniqueIdentifier":"s"}]}})",
            true),
        Ombrel::PatchOutcome::Stored);
    Ombrel::Core::Deinitialize();
    Ombrel::Core::Initialize();
    ASSERT_EQ(Ombrel::Core::Data()->GetProfilesKeys().size(), 2U);

    const auto before = Ombrel::Core::Data();
    before->SwitchProfile("Second");
    game.RunUntil([] { return false; }, 120);
    ASSERT_TRUE(Ombrel::Core::IsInitialized());
    EXPECT_NE(Ombrel::Core::Data(), before);
    EXPECT_EQ(Ombrel::Core::Data()->CurrentProfileKey(), "Second");
    const ITextsApi* texts = root.Interface()->Dialogs().Texts();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->GetText("UI/Settings/Version"), "Version") << "the texts follow the restarted library";
  }
  const std::string& log = captured.End();
  EXPECT_THAT(CapturedLog::LinesWith(log, "LogError"), testing::IsEmpty());
  EXPECT_THAT(CapturedLog::LinesWith(log, " failed"), testing::IsEmpty());
}

// The gift's items come one after another with a pause of game time between them, which the window is told of as it
// is told of a wait on real time: its frame comes when the pause ends rather than up to a frame later.
TEST(Root, TheWelcomeGiftTellsTheWindowWhenEachPauseBetweenItsItemsEnds) {
  Testing::TemporaryFolder folder;
  const LibraryReset libraryReset;
  Game game(folder.Path());
  game.StartDenyingPrivacy();
  ASSERT_TRUE(game.RunUntil([&] { return game.ShownName() == "GraphBasicRewardScreenState"; }));
  std::vector<double> left;
  ASSERT_TRUE(game.RunUntil([&] {
    if (game.Idle()) {
      return true;
    }
    const auto wait = game.loop.RealWaitLeft();
    left.push_back(wait ? wait->TotalMilliseconds() : -1);
    return false;
  }));
  ASSERT_GE(left.size(), 3u) << "a pause after each of the gift's items";
  const double pause = 30;
  EXPECT_THAT(left, testing::Each(testing::AllOf(testing::Gt(0), testing::Le(pause))));
}

}  // namespace
}  // namespace Tavrin::Lumex
