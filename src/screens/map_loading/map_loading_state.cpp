#include "screens/map_loading/map_loading_state.h"

#include <chrono>

#include <fmt/format.h>

#include "client/battle_pass/battle_pass_api.h"
#include "client/episode/episode_api.h"
#include "client/episode/onboarding_api.h"
#include "client/level/player_level_api.h"
#include "client/map/continent_api.h"
#include "client/map/map_loads.h"
#include "framework/services/gadsme_manager.h"
#include "kernel/app/application_error.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/start/start_components.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/events/start_issue.h"
#include "world/environment/destinations/live_ops_quest_environment.h"

namespace Tavrin::Lumex {

namespace {

using namespace LoadingOverlayConstants;

// The deep link that opens a live event's quest over the main map, by the quest's id.
std::string LiveOpsEventQuestLink(Id quest) {
  return fmt::format("{}/{}={}", ScreenNames::Main.Name, ScreenNames::LiveOpsEventQuest.Name, quest);
}

}  // namespace

MapLoadingState::MapLoadingState(ViewVortexManager& manager)
    : Displayable(manager, std::make_unique<MapLoadingViewController>()),
      services(ResolveDependency<StartupServices>()),
      dialogs(ResolveDependency<DialogManager>()),
      analytics(FindService<Kestro::IAnalyticsService>()),
      world(ResolveDependency<MapWorld>()) {}

Task<> MapLoadingState::OnTransitionIn(TransitionInfoPtr info) {
  built = false;
  try {
    co_await Run(info);
  } catch (const std::exception&) {
    ReportTransitionInIssue(analytics.get(), logger, State, "Map loading failed", std::current_exception());
    throw;
  }
}

Task<> MapLoadingState::Run(TransitionInfoPtr info) {
  if (!services || !world) {
    throw InvalidOperationError("The map-loading screen lacks its services");
  }
  PerformanceLogger& performance = services->Performance;
  if (const auto overlay = FindService<LoadingOverlay>()) {
    loadingOverlay = *overlay;
  }
  if (!loadingOverlay) {
    throw InvalidOperationError("The map-loading screen has no overlay");
  }
  loadingOverlay->Show();
  // The pins' prefabs compile while the map's data loads.
  world->PreparePins();
  unreadable = UnreadableAnswerWatch(FindService<ConnectionErrorManager>().get());
  // The old map's in-game ad placements go with it.
  if (const auto placements = FindService<IGadsmeManager>()) {
    placements->UnregisterAllPlacements();
  }

  performance.Add("TrainManagerClear");
  if (auto* trains = world->Trains()) {
    trains->Clear();
  }
  performance.Add("TrainManagerClear");
  // The old map's pins and the screens over it leave their buttons behind; those that stay register again when shown.
  performance.Add("ActionRegisterClear");
  if (const auto actions = FindService<ActionRegister>()) {
    actions->Clear();
  }
  performance.Add("ActionRegisterClear");
  performance.Add("UnloadEnvironment");
  world->Unload();
  performance.Add("UnloadEnvironment");

  const auto continents = FindService<ContinentApi>();
  if (!continents) {
    throw InvalidOperationError("The map-loading screen has no continent API");
  }
  performance.Add("RegionMapApiLoad");
  const Result continent = co_await continents->Load();
  performance.Add("RegionMapApiLoad");
  const Map* activeMap = continents->ActiveMap();
  if (continent.HasError() || activeMap == nullptr) {
    if (unreadable.Seen()) {
      // The connection errors say it, and offer to try again.
      logger.Warning("The continent's answer could not be read");
      co_return;
    }
    throw InvalidOperationError("The continent could not be loaded: " + continent.Error);
  }
  const Map map = *activeMap;
  // The map's landscape is generated while its data loads.
  if (const auto known = FindService<DefinitionSet>()) {
    if (const MapDefinition* shape = known->Find(map.Definition)) {
      world->PrepareLandscape(*shape);
    }
  }

  performance.Add("MapLoadingStatePreload");
  // The copies that come with each map, in the client table's order, then the map's episode and the battle pass.
  std::vector<Task<>> loads;
  if (const auto withTheMap = FindService<MapLoads>()) {
    loads = withTheMap->Start();
  }
  if (const auto episodes = FindService<EpisodeApi>()) {
    if (map.EpisodeId) {
      loads.emplace_back(episodes->LoadGraph(*map.EpisodeId));
    } else {
      // The map still loads: it simply has no quests or tutorial.
      logger.Warning("Map {MapId} has no episode", map.Id);
    }
  }
  if (const auto pass = FindService<IBattlePassApi>()) {
    // An expired pass stays as it is: renewing it is the season-end dialog's work.
    loads.emplace_back(pass->Load(false));
  }
  loadingOverlay->SetPercentage(65, 1);
  co_await WhenAll(std::move(loads));
  performance.Add("MapLoadingStatePreload");
  if (analytics) {
    analytics->Send(LoadedPlayerMapData(PlayerLevel()));
  }
  if (const auto connectionErrors = FindService<ConnectionErrorManager>()) {
    connectionErrors->EnableStateMonitoring({ConnectionState::LogInFailed, ConnectionState::LostConnection,
                                             ConnectionState::UnknownState, ConnectionState::SlowResponse,
                                             ConnectionState::SuperSlowResponse, ConnectionState::Connecting,
                                             ConnectionState::MissingServer, ConnectionState::Maintenance});
  }
  co_await loadingOverlay->IsProgressBarDone();

  const DefinitionSet* definitions = FindService<DefinitionSet>().get();
  const MapDefinition* definition = definitions ? definitions->Find(map.Definition) : nullptr;
  if (definition == nullptr) {
    throw InvalidOperationError("The active map has no definition");
  }
  const std::string label = definition->AddressableLabel;
  if (!label.empty() && co_await services->Downloads.AddressableDownloadRequired({label})) {
    const auto started = std::chrono::steady_clock::now();
    if (analytics) {
      analytics->Send(AssetDownloadStart(label));
    }
    const AddressableDownloadResult result = co_await HandleAddressableDownloadWithRetry(label);
    if (analytics) {
      analytics->Send(AssetDownloadFinish(
          label,
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count(),
          result.Succeded(), result.ErrorMessage()));
    }
  }

  loadingOverlay->SetText(LOADING_ENVIRONMENT_TEXT);
  loadingOverlay->SetPercentage(85, 20);
  performance.Add("LoadEnvironment");
  // The scene of the map first, from its description; then what each kind of destination sets down on it.
  performance.Add("LoadEnvironment_LoadEnvironmentVisual");
  // The map's model is the continent's, so that zones opened through either are open for both. Its ground, water,
  // track and woods are set down in the same frame once the trains stand, so that they are generated until then.
  if (const std::shared_ptr<MapModel> model = continents->ActiveMapModel()) {
    world->Build(*definition, model, MapWorld::LandscapeSetDown::Later);
  } else {
    world->Build(*definition, map, MapWorld::LandscapeSetDown::Later);
  }
  // The map's interaction is made with the map's camera, so it is set up once the scene stands rather than before the
  // continent loads; the register it joins was emptied above all the same.
  performance.Add("MapInteractionSetup");
  world->MapInteractionSetup();
  performance.Add("MapInteractionSetup");
  // The spawn points take their places as they start. They are started here rather than in the next frame, so that
  // the scene's building and what each kind of destination sets down on it share one frame, and the pause before the
  // map shows, which counts from that frame's start, runs while they are made.
  Navigation().Loop().StartPending();
  performance.Add("LoadEnvironment_LoadEnvironmentVisual");
  performance.Add("LoadEnvironment_LoadEnvironmentSubsystems");
  world->LoadEnvironment(map.Id);
  performance.Add("LoadEnvironment_LoadEnvironmentSubsystems");
  loadingOverlay->SetPercentage(70, 1);
  performance.Add("LoadEnvironment");
  SendPerformanceEvent("LoadEnvironment");
  if (analytics) {
    analytics->Send(LoadedMap{});
  }

  performance.Add("CreateCrossroads");
  world->CreateCrossroads();
  loadingOverlay->SetPercentage(90, 1);
  performance.Add("CreateCrossroads");

  performance.Add("SpawnTrainsOnRails");
  if (const auto trainCache = FindService<TrainCache>()) {
    std::vector<Train> trains;
    for (const auto& [id, train] : trainCache->Trains) {
      trains.push_back(train);
    }
    world->SpawnTrainsOnRails(trains, map.Id);
  }
  loadingOverlay->SetPercentage(95, 1);
  performance.Add("SpawnTrainsOnRails");
  SendPerformanceEvent("SpawnTrainsOnRails");

  performance.Add("RespawnTrainsOnMission");
  loadingOverlay->SetPercentage(100, 1);
  performance.Add("RespawnTrainsOnMission");
  world->SetDownLandscape();
  // The pause before the map shows stands as it is; the chest's start and the reading of what the map opens with take
  // no frame of their own, so they are done while it runs rather than after it.
  const Task<> pause = Navigation().Loop().Delay(TimeSpan::FromMilliseconds(100), TimeKind::Real);
  StartChest();

  appStartEvent.reset();
  liveOpsEventQuestScreenOpenEvent.reset();
  if (const auto* start = info->Opened<AppStartEvent>(ScreenNames::MapLoading)) {
    appStartEvent = *start;
  }
  if (const auto* quest = info->Opened<LiveOpsEventQuestScreenOpenEvent>(ScreenNames::MapLoading)) {
    liveOpsEventQuestScreenOpenEvent = *quest;
  }
  // The frame after the build, while the overlay still covers the map, readies what the map's first frame draws with.
  co_await Navigation().Loop().NextFrame();
  if (const auto stage = FindService<IWorldStage>()) {
    stage->ReadyFirstFrame();
  }
  co_await pause;
  // What was loaded is not whole: the connection errors say so, and the player tries again from the start.
  built = !unreadable.Seen();
}

Task<> MapLoadingState::OnPostTransitionIn() {
  if (!built) {
    co_return;
  }
  services->Performance.End();
  auto& controller = static_cast<MapLoadingViewController&>(Controller());
  if (!controller.IsLoadingTimeSent()) {
    SendPerformanceEvent(PerformanceLogger::LoadingTime);
    controller.SetLoadingTimeSent();
  }
  if (!services->MapScreen) {
    // No screen goes over the map yet: it stays, drawn and running, under nothing.
    loadingOverlay->Hide();
    logger.Information("The map is up");
    co_return;
  }
  if (liveOpsEventQuestScreenOpenEvent) {
    ShowDisplayableUrl(LiveOpsEventQuestLink(liveOpsEventQuestScreenOpenEvent->Id));
    co_return;
  }
  if (appStartEvent) {
    ShowDisplayable(*services->MapScreen, *appStartEvent);
  } else {
    ShowDisplayable(*services->MapScreen);
  }
}

Task<> MapLoadingState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (loadingOverlay) {
    loadingOverlay->Hide();
  }
  co_return;
}

Task<AddressableDownloadResult> MapLoadingState::HandleAddressableDownloadWithRetry(std::string label) {
  while (true) {
    AddressableDownloadResult result =
        co_await services->Downloads.DownloadAddressables({label}, [this](const AddressableDownloadProgress& progress) {
          UpdateOverlayWithDownloadProgress(progress.bytes, progress.totalBytes);
        });
    if (result.Status != DownloadStatus::Failed) {
      co_return result;
    }
    logger.Error("Error during addressables download");
    if (!dialogs) {
      co_return result;
    }
    ADialog* shown = co_await ConfirmationDialogHelper::ShowConfirmationDialog(
        dialogs.get(), "Error", "Cannot download Game Content. Check internet connection and retry.", "Retry",
        [this] { dialogs->Hide(); }, {}, {}, {}, {}, true);
    if (shown != nullptr) {
      co_await Navigation().Loop().WaitUntil([this, shown] { return !dialogs->HasOpenThisDialog(*shown); });
    }
    co_await Navigation().Loop().Delay(TimeSpan::FromMilliseconds(100), TimeKind::Real);
  }
}

void MapLoadingState::UpdateOverlayWithDownloadProgress(std::int64_t downloaded, std::int64_t total) {
  const AddressableDownloadProgress progress{.bytes = downloaded, .totalBytes = total};
  const float percent = progress.GetPercent();
  // The whole percent, halved as a whole number.
  const int half = static_cast<int>(percent) / 2;
  loadingOverlay->SetPercentage(static_cast<float>(half), 1);
  loadingOverlay->SetText(DOWNLOADING_TEXT,
                          FormatDownloadProgress(percent, progress.GetDownloadedMb(), progress.GetTotalMb()));
}

void MapLoadingState::StartChest() {
  const auto onboarding = FindService<OnboardingApi>();
  if (!onboarding) {
    // A game without a tutorial has nothing to wait for.
    Event<> never;
    world->StartChest(false, never);
    return;
  }
  world->StartChest(onboarding->IsOnboardingInProgress(ChestOnboardingStepId), onboarding->OnboardingEndEvent());
}

std::int32_t MapLoadingState::PlayerLevel() const {
  const auto level = FindService<PlayerLevelApi>();
  return level ? level->Level() : 0;
}

void MapLoadingState::SendPerformanceEvent(std::string_view step) {
  if (!analytics) {
    return;
  }
  try {
    analytics->Send(
        PerformanceEvent(std::string(step), services->Performance.GetTimeInMilliseconds(step), PlayerLevel()));
  } catch (const std::exception&) {
    logger.Error("SendPerformanceEvent failed", std::current_exception());
  }
}

void RegisterMapLoadingScreens(ViewVortexManager& navigation) {
  navigation.RegisterDisplayable<MapLoadingState>();
}

}  // namespace Tavrin::Lumex
