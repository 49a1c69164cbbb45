#include "screens/depot/train_station_state.h"

#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* TrainDetailScreen = "TrainDetailState";
constexpr const char* ShopScreen = "ShopScreenState";

}  // namespace

TrainStationState::TrainStationState(ViewVortexManager& manager, DepotScreenServices screenServices)
    : Displayable(manager, std::make_unique<TrainStationViewController>(screenServices)),
      services(std::move(screenServices)) {}

void TrainStationState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &TrainStationState::OnClose);
  events.AddListener(*this, &TrainStationState::OnTrainDetailOpen);
  events.AddListenerAsync(*this, &TrainStationState::OnSelectRegionTab);
  events.AddListener(*this, &TrainStationState::OnOpenShop);
}

Task<> TrainStationState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  co_await Open();
}

Task<> TrainStationState::Open() {
  if (services.Common.WorldShown) {
    services.Common.WorldShown->SetRenderState(RenderState::OnlyUI);
  }
  auto& controller = ViewController();
  controller.ClearPoolables();
  if (!services.HasEssentials()) {
    Log::Error("The depot lacks the client's trains, continent, stock, definitions, clock or pool");
    co_return;
  }
  const auto maps = services.Continent->Maps();
  const Map* active = services.Continent->ActiveMap();
  co_await controller.SetupMapTabButtons(maps, active);
  controller.IsLoadingTrains = true;
  Task<> topBar = controller.UpdateWidgets();
  if (active != nullptr) {
    co_await controller.ShowTrainsOf(*active);
  } else {
    controller.IsLoadingTrains = false;
  }
  co_await std::move(topBar);
}

void TrainStationState::OnClose(const ScreenCloseEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

void TrainStationState::OnTrainDetailOpen(const TrainDetailOpenEvent& event) {
  if (Navigation().IsRegistered(TrainDetailScreen)) {
    ShowDisplayable(TrainDetailScreen, event);
  }
}

Task<> TrainStationState::OnSelectRegionTab(SelectRegionTabEvent event) {
  if (event.SelectedMap) {
    co_await ViewController().ShowTrainsOf(*event.SelectedMap);
  } else {
    ViewController().IsLoadingTrains = false;
  }
}

void TrainStationState::OnOpenShop(const ShopScreenOpenEvent& event) {
  if (Navigation().IsRegistered(ShopScreen)) {
    ShowDisplayable(ShopScreen, ShopScreenArguments{event.ScreenType, event.DefinitionName});
  }
}

}  // namespace Tavrin::Lumex
