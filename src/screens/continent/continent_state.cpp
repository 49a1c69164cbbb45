/*
 * Drives the choice of a map: it decides which map to show on entry and whether a tap previews,
 * unlocks, switches or only goes back. The id of the map last shown sits in a shared holder that
 * the registration passes to each new screen, and SelectMap compares taps with it. Loading cards,
 * pins and the destination panel is left to the view controller, while unlocking and switching go
 * through the continent client. A successful unlock or switch continues on the map loading screen.
 */
#include "screens/continent/continent_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/host/locator_fill.h"
#include "kernel/log/log.h"
#include "screens/continent/continent_screen_names.h"
#include "screens/map_loading/map_loading_screen_names.h"
#include "screens/rate_us/rate_us.h"
#include "screens/settings/settings_dialog.h"
#include "widgets/events/screen_events.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void ContinentState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &ContinentState::OnScreenClose, &ContinentState::OnSelectMap, &ContinentState::OnMineOpen,
                      &ContinentState::OnRefineryOpen, &ContinentState::OnFactoryOpen,
                      &ContinentState::OnTrainDispatcherOpen, &ContinentState::OnWarehouseOpen,
                      &ContinentState::OnShopOpen, &ContinentState::OnOpenSettings, &ContinentState::OnOpenRateUs);
}

const ContinentDefinition* ContinentState::FindContinentDefinition() const {
  const auto& continent = services->Continent ? services->Continent->Continent() : nullptr;
  if (!continent) {
    Log::Error("The continent screen opened before the continent was loaded");
    return nullptr;
  }
  const ContinentDefinition* definition = services->Common.Definitions->Find(continent->Definition);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find region map definition with id: {}", continent->Definition.DefinitionId));
  }
  return definition;
}

const Map* ContinentState::OwnedMap(Id definitionId) const {
  if (!services->Continent) {
    return nullptr;
  }
  const auto& maps = services->Continent->Maps();
  // Matches the definition's id, not the map's own Id; the client's SelectMap takes the latter.
  const auto found = std::ranges::find_if(
      maps, [definitionId](const auto& map) { return map->Definition.DefinitionId == definitionId; });
  return found == maps.end() ? nullptr : found->get();
}

Task<> ContinentState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // The map under this screen is hidden: nothing of it needs drawing.
  services->Common.SetRenderState(RenderState::OnlyUI);
  co_await ViewController().UpdateWidgets();
  const ContinentDefinition* continent = FindContinentDefinition();
  if (continent == nullptr) {
    co_return;
  }
  // Zero means that no map was shown yet. The remembered id can also name a map the player does
  // not own, because SelectMap stores it before the unlock has succeeded; both cases fall back to
  // the active map.
  const Map* shown = *mapDefinitionId > 0 ? OwnedMap(*mapDefinitionId) : nullptr;
  if (shown == nullptr) {
    // Continent is not null here: FindContinentDefinition returns a definition only when it is
    // set.
    shown = services->Continent->ActiveMap();
    if (shown == nullptr) {
      Log::Error("The continent has no active map");
      co_return;
    }
    *mapDefinitionId = shown->Definition.DefinitionId;
  }
  co_await ShowMap(*shown, *continent);
  ViewController().SetVerticalLayoutGroupPosition();
}

// Takes both arguments by value, so the coroutine keeps its own copies while the two loads run
// side by side.
Task<> ContinentState::ShowMap(Map map, ContinentDefinition continent) {
  ContinentViewController& controller = ViewController();
  co_await WhenAll(controller.LoadContinentMap(map, std::move(continent)), controller.LoadDestinationWidget(map));
}

// The first tap on an owned map previews it and the second acts on it, which is told by comparing
// with the remembered id. A map not owned has no preview step.
Task<> ContinentState::SelectMap(Id definitionId) {
  const Map* owned = OwnedMap(definitionId);
  if (owned == nullptr) {
    const auto* definition = services->Common.Definitions->Find<MapDefinition>(definitionId);
    // At level 7, a map that requires 10 ends here with a toast that closes with "10". A map
    // without a definition skips this check, and the client's answer decides.
    if (definition && services->PlayerLevel() < definition->RequiredLevel) {
      if (services->Common.Toasts) {
        services->Common.Toasts->ShowToast(
            fmt::format("{} {}", services->Common.Text(ContinentConstants::CONTINENT_REQUIRED_LEVEL),
                        definition->RequiredLevel),
            ToastType::Default);
      }
      co_return;
    }
    *mapDefinitionId = definitionId;
    const Result unlocked = co_await services->Continent->UnlockAndSelectMap(definitionId);
    if (unlocked.HasError()) {
      Log::Error(unlocked.Error);
      co_return;
    }
    ShowDisplayable(ScreenNames::MapLoading);
    co_return;
  }
  if (owned->Definition.DefinitionId != *mapDefinitionId) {
    // A preview: the map's card opens, its pin lights up and the panel shows its destinations.
    *mapDefinitionId = definitionId;
    // Map and continent are copied before the first wait, since the pointers lead into data held
    // elsewhere that may change while the pictures load.
    const Map preview = *owned;
    const ContinentDefinition* continent = FindContinentDefinition();
    if (continent == nullptr) {
      co_return;
    }
    const ContinentDefinition copy = *continent;
    co_await ViewController().LoadContinentMap(preview, copy);
    co_await ViewController().LoadDestinationWidget(preview);
    co_return;
  }
  // The tapped map is already the one shown. If it is also the active one there is nothing to
  // switch, so the screen just closes.
  const Map* active = services->Continent->ActiveMap();
  if (active != nullptr && active->Id == owned->Id) {
    SwitchToPreviousCheckpoint();
    co_return;
  }
  const Result selected = co_await services->Continent->SelectMap(owned->Id);
  if (selected.HasError()) {
    Log::Error(selected.Error);
    co_return;
  }
  ShowDisplayable(ScreenNames::MapLoading);
}

void ContinentState::OnShopOpen(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void ContinentState::OnOpenSettings(const OpenSettingsEvent& /*event*/) {
  DialogManager* dialogs = services->Common.Dialogs;
  if (dialogs == nullptr) {
    return;
  }
  auto data = std::make_shared<SettingsDialogData>();
  data->HeaderText = "Settings";
  if (services->Users && services->Users->User()) {
    data->UserId = services->Users->User()->UserUniqueIdentifier;
  }
  // Captures the dialog manager rather than this state, so the action does not depend on the
  // screen still being there.
  data->OnCancelAction = [dialogs] { dialogs->Hide(); };
  Detach(dialogs->Show<SettingsDialog>(std::move(data), true));
}

void ContinentState::OnOpenRateUs(const OpenRateUsEvent& /*event*/) {
  if (services->Common.Dialogs) {
    ShowRateUsPopup(*services->Common.Dialogs);
  }
}

void RegisterContinentScreen(ViewVortexManager& navigation, ContinentScreenServices services) {
  // The map last shown outlives each visit's screen.
  auto shown = std::make_shared<Id>(0);
  // The factory holds the shared id, so it lives as long as the registration, and a new screen
  // starts from the map the previous one left.
  navigation.RegisterDisplayable(
      DisplayableDefinition{.Name = ScreenNames::Continent,
                            .Make = [services, shown](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                              ContinentScreenServices made = services;
                              // Filled on a copy for each new screen, so the locator is read when
                              // the screen is made and not at registration.
                              FillServicesFromLocator(made);
                              return std::make_unique<ContinentState>(manager, std::move(made), shown);
                            }});
}

void AddContinentScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<ContinentView, MapContinentWidget, MapPinComponent, ContinentMapPinPlacement, ContinentComponent,
                MapDestinationWidget, MineContinentWidget, RefineryContinentWidget>(types);
}

}  // namespace Tavrin::Lumex
