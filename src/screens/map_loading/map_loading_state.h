// Builds the player's active map: takes down what the last map left, loads the continent and every destination of
// the map, makes sure the map's assets are on the machine (asking again for ever when a download fails), sets down the
// 3D world with its crossroads and trains, and opens the main map screen. Shown by the loading screen at start-up with
// the start marker, which it passes on, and by other screens whenever the player changes map.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/loading/loading_overlay.h"
#include "screens/loading/startup_services.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/map_loading/map_loading_screen_names.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/events/screen_events.h"
#include "widgets/events/start_events.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {

class MapLoadingView : public GameView {
 public:
  // The time of the whole start-up goes to analytics once per view.
  bool IsLoadingTimeSent = false;
};
BOOST_DESCRIBE_STRUCT(MapLoadingView, (), ())

class MapLoadingViewController : public ViewController<MapLoadingView> {
 public:
  bool IsLoadingTimeSent() const {
    auto* view = dynamic_cast<MapLoadingView*>(SpawnedView());
    return view != nullptr && view->IsLoadingTimeSent;
  }
  void SetLoadingTimeSent() {
    if (auto* view = dynamic_cast<MapLoadingView*>(SpawnedView())) {
      view->IsLoadingTimeSent = true;
    }
  }

 protected:
  std::string OnGetViewKey() const override { return "MapLoadingView"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

class MapLoadingState : public Displayable {
 public:
  static constexpr std::string_view State = ScreenNames::MapLoading;
  // Where the game goes once the map stands, when that screen is registered; otherwise the map stays idle.
  static constexpr std::string_view MainStateName = ScreenNames::Main;

  // The tutorial step before which no chest is shown on the map.
  static constexpr Id ChestOnboardingStepId = 58;

  explicit MapLoadingState(ViewVortexManager& manager);

  // Downloads the label until it succeeds; each failure asks the player to retry.
  Task<AddressableDownloadResult> HandleAddressableDownloadWithRetry(std::string label);
  void UpdateOverlayWithDownloadProgress(std::int64_t downloaded, std::int64_t total);

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnPostTransitionIn() override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> Run(TransitionInfoPtr info);
  void SendPerformanceEvent(std::string_view step);
  void StartChest();
  std::int32_t PlayerLevel() const;

  Logger logger = LogManager::GetLogger("MapLoadingState");
  std::shared_ptr<StartupServices> services;
  std::shared_ptr<DialogManager> dialogs;
  std::shared_ptr<Kestro::IAnalyticsService> analytics;
  std::shared_ptr<MapWorld> world;
  Ref<LoadingOverlay> loadingOverlay;
  std::optional<AppStartEvent> appStartEvent;
  std::optional<LiveOpsEventQuestScreenOpenEvent> liveOpsEventQuestScreenOpenEvent;
  UnreadableAnswerWatch unreadable;
  bool built = false;
};

void RegisterMapLoadingScreens(ViewVortexManager& navigation);

}  // namespace Tavrin::Lumex
