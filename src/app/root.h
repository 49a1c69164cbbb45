// The game's scene root: its creation starts the whole game. It loads the application object, starts the publisher's
// library and the texts, builds the game server inside the program and the communication hub in front of it,
// registers the client APIs in their order, and hands over to the loading screen. Each phase catches its own failure,
// logs it under its name and lets the start-up go on, so that the API updates always begin.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/performance_logger.h"
#include "app/trains_application.h"
#include "base/executor.h"
#include "engine/world/world_stage.h"
#include "framework/communication_hub.h"
#include "framework/log_manager.h"
#include "framework/scene_root.h"
#include "kernel/random.h"
#include "model/common/game_analytics.h"
#include "platform/analytics_platform.h"
#include "platform/consent_platform.h"
#include "platform/remote_config_platform.h"
#include "sdk/analytics_service.h"
#include "server/host/game_server.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin {
class FrameLoop;
class Preferences;
}  // namespace Tavrin

namespace Tavrin::Lumex {

struct RootSettings {
  FrameLoop& Loop;
  Preferences& Preferences;
  DeviceInfo Device;
  // The player's folder, held by this process.
  std::filesystem::path DataFolder;
  const IClock& Clock;
  // What the map is drawn on; its quality follows the level in force.
  IWorldStage& World;
};

// Builds the game server and the communication hub in front of it, and registers the hub for the client.
class CommunicationHubManager final : public ASceneObjectManager {
 public:
  CommunicationHubManager(CommonLocator& locator, const RootSettings& settings, DispatcherThreading& mainThread);
  ~CommunicationHubManager() override;

  Task<> Initialize() override;

  GameServer* Server() const { return server.get(); }

 private:
  CommonLocator& locator;
  const RootSettings& settings;
  DispatcherThreading& mainThread;
  Xoshiro256p random;
  NoAnalytics serverAnalytics;
  // Requests are answered off the main thread, and their tables written there before the answer comes back.
  ThreadExecutor serverWorker;
  std::optional<ServerEnvironment> environment;
  std::unique_ptr<GameServer> server;
  std::shared_ptr<CommunicationHub> hub;
};

class Root final : public ARoot {
 public:
  Root(CommonLocator& locator, RootSettings settings, DispatcherThreading& mainThread);
  ~Root() override;

  PerformanceLogger& Performance() { return performance; }
  const std::shared_ptr<TrainsApplication>& Application() const { return application; }
  CommunicationHubManager& Communication() { return communication; }
  DynamicQualitySettings& Quality() { return quality; }
  // Null until the first phase has made it.
  const std::shared_ptr<Kestro::KsAnalyticsService>& Analytics() const { return analyticsService; }

  // A failed or lost login goes to analytics; the other states are the connection's own business.
  void OnConnectionChanged(ConnectionState state, const std::string& messageKey) const;

  // True once the start-up has come to the hand-over to the loading screen.
  bool ReachedLoadingScreen() const { return reachedLoadingScreen; }

 protected:
  Task<> PreInitialize() override;
  Task<> RegisterApis() override;
  Task<> InitializePlatformServices() override;
  Task<> PostInitialize() override;

 private:
  Task<> LoadApplication();
  void StartPublisherLibrary();
  void CreateAnalyticsService();
  void LoadSelectedLanguageFromPreferences();
  void InitializeFsm();
  // Logs a failed step under its name and reports it to analytics when it can; the step's remaining work is skipped
  // and the start-up goes on.
  void ReportStartIssue(std::string_view step, const std::exception_ptr& failure) const;

  Logger logger = LogManager::GetLogger("Root");
  RootSettings settings;
  PerformanceLogger performance;
  DynamicQualitySettings quality;
  CommunicationHubManager communication;
  DispatcherThreading& mainThread;
  std::shared_ptr<TrainsApplication> application;
  std::shared_ptr<Kestro::KsAnalyticsService> analyticsService;
  DesktopAnalyticsPlatform analyticsPlatform;
  DesktopRemoteConfigPlatform remoteConfigPlatform;
  DesktopConsentPlatform consentPlatform;
  bool reachedLoadingScreen = false;
};

}  // namespace Tavrin::Lumex
