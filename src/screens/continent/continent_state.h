// The continent screen, where the player changes map. Every map of the continent is a card in the list and a pin on
// the picture; a tap on another owned map previews it (its card opens and the panel shows its mines and refineries),
// a second tap switches to it, a tap on a map not yet owned whose level is reached unlocks and switches at once, and a
// map above the player's level says what level it needs. From the panel and the top bar the player opens the mine,
// refinery, factory, dispatcher, warehouse and shop screens. The 3D map is not drawn under it.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/continent/continent_view_controller.h"
#include "screens/dispatcher/dispatcher_screen_names.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

namespace ContinentConstants {
inline constexpr const char* CONTINENT_REQUIRED_LEVEL = "UI_States_Continent_Toast_RequiredLevel";
}  // namespace ContinentConstants

class ContinentState final : public DisplayableOf<ContinentViewController> {
 public:
  // `mapDefinitionId` is the map last shown, kept by the registration from one visit to the next.
  ContinentState(ViewVortexManager& manager, ContinentScreenServices services, std::shared_ptr<Id> mapDefinitionId)
      : ContinentState(manager, std::make_unique<ContinentScreenServices>(std::move(services)),
                       std::move(mapDefinitionId)) {}
  // Its waiting selections unwind while the services they read are still there.
  ~ContinentState() override { EndLifetime(); }

  Id MapDefinitionId() const { return *mapDefinitionId; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnFocusGained(TransitionInfoPtr /*info*/) override { co_await ViewController().UpdateWidgets(); }

 private:
  ContinentState(ViewVortexManager& manager, std::unique_ptr<ContinentScreenServices> owned,
                 std::shared_ptr<Id> mapDefinitionId)
      : DisplayableOf(manager, std::make_unique<ContinentViewController>(owned.get())),
        services(std::move(owned)),
        mapDefinitionId(std::move(mapDefinitionId)) {}

  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  void OnSelectMap(const SelectMapEvent& event) { Detach(SelectMap(event.MapDefinitionId)); }
  void OnMineOpen(const MineScreenOpenEvent& event) { ShowDisplayable(ScreenNames::Mine, event); }
  void OnRefineryOpen(const RefineryScreenOpenEvent& event) { ShowIfRegistered(OpeningOf(event)); }
  void OnFactoryOpen(const FactoryScreenOpenEvent& event) { ShowIfRegistered(OpeningOf(event)); }
  void OnTrainDispatcherOpen(const OpenTrainDispatcherEvent& /*event*/) {
    ShowIfRegistered(ScreenNames::TrainDispatcher);
  }
  void OnWarehouseOpen(const WarehouseScreenOpenEvent& event) { ShowIfRegistered(OpeningOf(event)); }
  void OnShopOpen(const ShopScreenOpenEvent& event);
  void OnOpenSettings(const OpenSettingsEvent& event);
  void OnOpenRateUs(const OpenRateUsEvent& event);

  Task<> SelectMap(Id mapDefinitionId);
  // The continent's definition; null, with the error logged, when it is missing.
  const ContinentDefinition* FindContinentDefinition() const;
  // The player's map of that definition; null when the player does not own one.
  const Map* OwnedMap(Id mapDefinitionId) const;
  Task<> ShowMap(Map map, ContinentDefinition continent);

  std::unique_ptr<ContinentScreenServices> services;
  std::shared_ptr<Id> mapDefinitionId;
};

// Registers "ContinentState"; what the services leave unset each new screen takes from the common locator.
void RegisterContinentScreen(ViewVortexManager& navigation, ContinentScreenServices services = {});
void AddContinentScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
