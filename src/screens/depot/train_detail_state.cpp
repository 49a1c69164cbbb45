/*
 * Runs the screen from opening to leaving: it builds a roster from a map's depot, keeps one train
 * selected, and answers events by stepping, upgrading, evolving or opening the shop. Opening and
 * stepping both settle selectedTrainDefinitionId first and then pass through SetupTrainView, which
 * loads the scene before the details. Upgrades and evolutions act on shown, and on success replace
 * it with a fresh model, if there is one, before the view reloads its level info. The flag
 * isLoadingTrain keeps steps from overlapping a load, and isUpgrading keeps one change from
 * overlapping another.
 */
#include "screens/depot/train_detail_state.h"

#include <charconv>

#include <fmt/format.h>

#include "base/strings.h"
#include "client/map/map_helper.h"
#include "engine/scene/scene_object.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/depot/train_station.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/depot/train_detail_dialogs.h"
#include "screens/rewards/reward_items.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {
namespace {}  // namespace

// The controller gets a copy and the member takes the moved original. Bases are initialized before
// members, so the copy is made while screenServices is still full; moving it in the base
// initializer would leave the member with an emptied object.
TrainDetailState::TrainDetailState(ViewVortexManager& manager, DepotScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<TrainDetailViewController>(screenServices)),
      services(std::move(screenServices)) {}

// Accepts the text only if all of it is one number that fits. "12" gives id 12, while "12a", an
// empty string and an overflowing number are logged and give 0. An id that the roster lacks is not
// fatal, since opening the screen then falls back to the first train. The link carries no map, so
// definition 1 is always used.
std::any TrainDetailState::ParseDeeplinkData(std::string text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) {
    Log::Error("Could not parse trainId from args: " + text);
    id = 0;
  }
  return TrainDetailOpenEvent{.TrainDefinitionId = id, .MapDefinitionId = 1};
}

void TrainDetailState::OnEventRegister(EventBuilder& events) {
  // Nothing but the type of its parameter ties a handler to an event here, so changing that type
  // changes what the handler listens to.
  events.AddListeners(*this, &TrainDetailState::OnScreenCloseHandler, &TrainDetailState::OnShowNextTrainHandler,
                      &TrainDetailState::OnUpgradeStarLevelEventHandler, &TrainDetailState::OnTrainPreviewOpenHandler,
                      &TrainDetailState::EvolveTrain, &TrainDetailState::OnOpenShopWindow);
}

void TrainDetailState::LoadTrainModels(Id mapDefinitionId) {
  const auto* map = services.Common.Definitions->Find<MapDefinition>(mapDefinitionId);
  if (map == nullptr) {
    Log::Error(fmt::format("Could not find map definition with id: {}", mapDefinitionId));
    return;
  }
  // Cleared before the depot lookup, so a map without a depot leaves an empty roster, which
  // OnTransitionIn answers by going back.
  trainModels.clear();
  const auto* depot = services.Common.Definitions->Find(map->TrainStationDefinitionSelection);
  if (depot == nullptr) {
    return;
  }
  const TrainModelWrapper wrapper = services.TrainModels->GetAllTrainModelsByDefinitionId(depot->TrainDefinitionIds);
  for (const TrainModel* model : wrapper.GetTrainModels()) {
    // Copies each model out, so the roster does not depend on the wrapper, which ends with this
    // function. The order is kept, and stepping follows it.
    trainModels.push_back(*model);
  }
}

// Searches afresh on each call, so the index is right for the current roster. An empty roster
// gives none.
std::optional<std::size_t> TrainDetailState::SelectedIndex() const {
  const auto found = std::ranges::find_if(trainModels, [this](const TrainModel& model) {
    return model.Definitions().Train->Id == selectedTrainDefinitionId;
  });
  if (found == trainModels.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - trainModels.begin());
}

Task<> TrainDetailState::OnTransitionIn(TransitionInfoPtr info) {
  if (!services.HasEssentials()) {
    Log::Error("The train detail screen lacks the client's trains, continent, stock, definitions, clock or pool");
    co_return;
  }
  {
    isLoadingTrain = true;
    // Clears the flag on each way out of this block, including the early return for an empty
    // roster. Without it, one failed opening would leave the step buttons dead.
    const ScopeGuard loaded([this] { isLoadingTrain = false; });
    const auto* opened = info->Opened(ScreenNames::TrainDetail);
    // Without an open event for this screen, the event's default ids are used.
    const TrainDetailOpenEvent event = opened ? *opened : TrainDetailOpenEvent{};
    LoadTrainModels(event.MapDefinitionId);
    selectedTrainDefinitionId = event.TrainDefinitionId;
    if (trainModels.empty()) {
      // Nothing in the roster can be shown: an empty screen would be all there is to see.
      Log::Error(fmt::format("The depot of map definition {} has no trains to show", event.MapDefinitionId));
      SwitchToPreviousCheckpoint();
      co_return;
    }
    if (!SelectedIndex()) {
      // A train of another map, or one its depot does not list: the roster's first is shown.
      selectedTrainDefinitionId = trainModels.front().Definitions().Train->Id;
    }
    co_await SetupTrainView();
  }
  // Set only after the train has loaded; the early returns above leave the render state as it was.
  services.Common.SetRenderState(RenderState::OnlyUI);
}

Task<> TrainDetailState::SetupTrainView() {
  const auto index = SelectedIndex();
  if (!index) {
    co_return;
  }
  // A copy, not a reference: both awaits below can suspend, and the roster could be refilled
  // before they finish.
  const TrainModel entry = trainModels[*index];
  co_await LoadTrain(*entry.Definitions().Train);
  co_await LoadTrainDetail(entry);
}

Task<> TrainDetailState::LoadTrain(TrainDefinition train) {
  // The surroundings come from the active map, not from the map whose roster is shown, so trains
  // of another map stand in the active map's depot.
  const Map* active = services.Continent->ActiveMap();
  const auto* map = active ? services.Common.Definitions->Find(active->Definition) : nullptr;
  const auto* environment = map ? services.Common.Definitions->Find(map->EnvironmentDefinitionSelection) : nullptr;
  if (environment == nullptr) {
    Log::Error(fmt::format("Could not find environment definition with id: {}",
                           map ? map->EnvironmentDefinitionSelection.DefinitionId : 0));
    // Ends only this step. SetupTrainView goes on to load the details, so the card still appears
    // without the depot or the model.
    co_return;
  }
  co_await ViewController().LoadDepot(environment->DepotAssetKey);
  co_await ViewController().LoadTrainModel(std::move(train));
}

Task<> TrainDetailState::LoadTrainDetail(TrainModel model) {
  // Stored before the view loads, so events that arrive during the load already act on the new
  // train.
  shown = std::move(model);
  co_await ViewController().Load(*shown);
}

void TrainDetailState::OnScreenCloseHandler(const ScreenCloseEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

Task<> TrainDetailState::OnShowNextTrainHandler(ShowNextTrainEvent event) {
  // A step that arrives during a load is dropped, not queued, so fast tapping does not pile up
  // loads.
  if (isLoadingTrain || trainModels.empty()) {
    co_return;
  }
  isLoadingTrain = true;
  const ScopeGuard loaded([this] { isLoadingTrain = false; });
  const auto count = static_cast<std::int64_t>(trainModels.size());
  const auto at = SelectedIndex();
  // Signed arithmetic is needed because the index can fall below zero, where an unsigned one would
  // wrap to a huge value. With 5 trains, index 4 and direction 1 give 5, which becomes 0; index 0
  // and direction -1 give -1, which becomes 4. With no selection the start is -1, so a forward
  // step lands on 0.
  std::int64_t index = (at ? static_cast<std::int64_t>(*at) : -1) + event.Direction;
  if (index < 0) {
    index = count - 1;
  }
  if (index > count - 1) {
    index = 0;
  }
  selectedTrainDefinitionId = trainModels[static_cast<std::size_t>(index)].Definitions().Train->Id;
  co_await SetupTrainView();
}

Task<> TrainDetailState::OnUpgradeStarLevelEventHandler(UpgradeStarLevelEvent /*event*/) {
  if (!shown || !shown->IsOwned()) {
    co_return;
  }
  // Detached, so the event handler finishes at once and does not wait for the answer.
  // ConfirmUpgrade repeats the checks because it runs as a task of its own.
  Detach(ConfirmUpgrade());
}

Task<> TrainDetailState::ConfirmUpgrade() {
  if (!shown || !shown->IsOwned() || isUpgrading || shown->Train() == nullptr) {
    co_return;
  }
  // No await stands between the check above and this line, so a second request cannot slip in
  // between them.
  isUpgrading = true;
  const ScopeGuard done([this] { isUpgrading = false; });
  const Id trainId = shown->Train()->Id;
  const Result answer = co_await services.TrainModels->UpgradeTrain(trainId, true);
  if (!answer.HasError()) {
    if (auto fresh = services.TrainModels->GetOwnedTrainModel(trainId)) {
      shown = std::move(*fresh);
    }
    // A level with more wagons shows them on the map's rails without the map being loaded again.
    if (services.Common.World && shown->Train()) {
      services.Common.World->UpdateWagons(*shown->Train());
    }
    Detach(ViewController().ReloadLevelInfo());
  } else {
    services.Common.Toast(TrainDetailConstants::UpgradeRefused, ToastType::Default);
  }
}

void TrainDetailState::OnTrainPreviewOpenHandler(const TogglePreviewOpenEvent& event) {
  ViewController().SetUIActive(event.Activate);
}

Task<> TrainDetailState::EvolveTrain(EvolveTrainEvent /*event*/) {
  if (!shown || !shown->IsOwned() || isUpgrading || shown->Train() == nullptr) {
    co_return;
  }
  // What the client can see the player lacks is refused here, as the server would refuse it; what the player can pay
  // is asked first, with every price the evolution takes.
  const auto next = shown->GetNextEvolutionLevelDefinition();
  // A train with no further evolution takes the same way out as one the player cannot pay for: the
  // offers dialog.
  if (!next || !CanAfford(&services, next->UpgradePrice)) {
    ShowTrainOffers();
    co_return;
  }
  // With no dialog service there is nothing to ask with, so the evolution goes ahead unconfirmed.
  if (!services.Common.Dialogs) {
    co_await Evolve();
    co_return;
  }
  auto data = std::make_shared<NewTextRowDialogData>(EvolutionDialogData(*shown, *next));
  // Evolve checks the state again when it runs, because the train or the upgrade flag may have
  // changed while the dialog stood open.
  data->OnConfirmAction = [this] { Detach(Evolve()); };
  co_await services.Common.Dialogs->Show<NewTextRowDialog>(std::move(data), true);
}

// Reads model.Train() without a test, so it may be called only for an owned train, as EvolveTrain
// makes sure.
NewTextRowDialogData TrainDetailState::EvolutionDialogData(const TrainModel& model,
                                                           const TrainEvolutionLevelDefinition& next) const {
  NewTextRowDialogData dialog;
  dialog.DialogAssetKey = TrainDetailConstants::EvolveDialogKey;
  dialog.HeaderText = ReplaceAll(services.Common.Text(TrainDetailConstants::EvolveHeader), "{0}",
                                 services.Common.Text(model.Definitions().Train->Name));
  dialog.ConfirmLabelText = services.Common.Text(TrainDetailConstants::TRAIN_EVOLVE_KEY);
  dialog.LeftTitleText = services.Common.Text(TrainDetailConstants::EvolvePrice);
  std::vector<TextRowData> prices;
  for (const auto& entry : next.UpgradePrice) {
    const auto* currency = services.Common.Definitions->Find<CurrencyDefinition>(entry.DefinitionId());
    // Each price is checked alone, so a row tells whether that one currency suffices, even when
    // another falls short. An unknown currency still gets a row with its amount, but with an empty
    // icon and name.
    prices.push_back(UpgradeRows::Price(currency ? currency->Asset2DKey.Asset2DKey : std::string(),
                                        currency ? services.Common.Text(currency->Name) : std::string(), entry.Amount,
                                        CanAfford(&services, {entry})));
  }
  dialog.LeftTextRowData = std::move(prices);
  dialog.RightTitleText = services.Common.Text(TrainDetailConstants::EvolveGains);
  const auto cap = model.GetCurrentMaxLevelDefinition();
  const auto nextCap = model.GetCurrentMaxLevel(next.Level);
  // The first row sets the current level against the next: at evolution 2 with 3 to come, the
  // label ends in 2 and the gain reads 3.
  std::vector<TextRowData> gains{UpgradeRows::Gain(
      fmt::format("{} {}", services.Common.Text(TrainDetailConstants::EvolveLevel), model.Train()->Evolution.Level),
      std::to_string(next.Level))};
  // The capacity row needs both caps; if either is missing, only the level row is shown.
  if (cap && nextCap) {
    gains.push_back(UpgradeRows::Gain(
        fmt::format("{} {}", services.Common.Text(TrainDetailConstants::EvolveTopCapacity), cap->Cargo),
        std::to_string(nextCap->Cargo), TrainDetailConstants::CapacityIcon));
  }
  dialog.RightTextRowData = std::move(gains);
  return dialog;
}

Task<> TrainDetailState::Evolve() {
  if (!shown || !shown->IsOwned() || isUpgrading || shown->Train() == nullptr) {
    co_return;
  }
  if (services.Common.Dialogs) {
    services.Common.Dialogs->HideAll();
  }
  const Id trainId = shown->Train()->Id;
  // Declared outside the block so that the answer outlives the guard. The flag is thus cleared
  // before the offers, the reload or the celebration, and those do not hold up another change.
  Result answer;
  {
    isUpgrading = true;
    const ScopeGuard done([this] { isUpgrading = false; });
    answer = co_await services.TrainModels->EvolveTrain(trainId);
  }
  if (answer.HasError()) {
    ShowTrainOffers();
    co_return;
  }
  if (auto fresh = services.TrainModels->GetOwnedTrainModel(trainId)) {
    shown = std::move(*fresh);
    const auto cap = shown->GetCurrentMaxLevelDefinition();
    // The toast needs the cap for its {1}, so without one the evolution still succeeds but is not
    // announced this way.
    if (services.Common.Toasts && cap) {
      std::string said = services.Common.Text(TrainDetailConstants::Evolved);
      said = ReplaceAll(said, "{0}", services.Common.Text(shown->Definitions().Train->Name));
      said = ReplaceAll(said, "{1}", std::to_string(cap->Cargo));
      services.Common.Toasts->ShowToast(said, ToastType::Success);
    }
  }
  co_await ViewController().ReloadLevelInfo();
  ViewController().CelebrateEvolution();
}

void TrainDetailState::ShowTrainOffers() {
  if (!services.Common.Dialogs) {
    return;
  }
  auto data = std::make_shared<TrainOffersDialogData>();
  // Offers the shop buttons only if the shop can be opened. Otherwise the callbacks stay empty and
  // a cancel action that does nothing itself is set.
  if (Navigation().IsRegistered(ScreenNames::Shop)) {
    data->GoToTrainBoxesCallback = [this] { OpenShop(ShopTabs::Gacha); };
    data->GoToTrainOffersCallback = [this] { OpenShop(ShopTabs::Offers); };
  } else {
    data->OnCancelAction = [] {};
  }
  Detach(services.Common.Dialogs->Show<TrainOffersDialog>(std::move(data), true));
}

void TrainDetailState::OpenShop(std::string tab) {
  // Closes the dialogs first, since this runs from a button in one of them and it would otherwise
  // stay open as the shop comes up.
  if (services.Common.Dialogs) {
    services.Common.Dialogs->HideAll();
  }
  ShowDisplayable(ScreenNames::Shop, ShopScreenArguments{.ShopScreenType = std::move(tab)});
}

void TrainDetailState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void TrainDetailState::OnCloseHandler() {
  ViewController().CurrencyBarVisibility(true);
  if (services.Common.Dialogs) {
    services.Common.Dialogs->HideAll();
  }
  if (shown) {
    Detach(LoadTrainDetail(*shown));
  }
}

}  // namespace Tavrin::Lumex
