/*
 * Connects the continent view to the services and turns the definitions into cards and pins. Entry
 * hooks up the top bar and buttons, whose taps become events on the screen's bus for the state to
 * handle, and leaving releases the top bar and the map. The state calls the loads separately, once
 * it knows which map to show. Each load looks the view up anew, because it may have gone during a
 * wait.
 */
#include "screens/continent/continent_view_controller.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/factory_environment.h"

namespace Tavrin::Lumex {

Task<> ContinentViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  ContinentView* view = View();
  view->Initialize(*services->Common.Pool);
  if (services->Common.Environment) {
    services->Common.Environment->DisableMapInteraction();
  }
  // Paired with Unregister in OnTransitionOut, which must name the same two widgets.
  DestinationTopBar::Register(services->Common,
                              {view->currencyWidgetController.Get(), view->warehouseWidgetController.Get()}, Events());
  EventBuilder* events = &Events();
  // Earlier triggers are removed before new ones are added; otherwise a button that still had one
  // would fire its event twice for one tap.
  view->closeScreenBtn->RemoveEventTrigger();
  view->closeScreenBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->trainDispatcherWidget->OpenButton().RemoveEventTrigger();
  view->trainDispatcherWidget->OpenButton().AddEventTrigger(
      [events] { events->FireEvent(OpenTrainDispatcherEvent{}); });
  const auto& factory = services->Factory ? services->Factory->CurrentFactory() : std::nullopt;
  view->factoryBtn->Object().SetActive(factory.has_value());
  view->factoryBtn->RemoveEventTrigger();
  if (factory) {
    // The id is copied out because the trigger outlives the local factory value.
    const Id factoryId = factory->Id;
    view->factoryBtn->AddEventTrigger(
        [events, factoryId] { events->FireEvent(FactoryScreenOpenEvent{.Id = factoryId}); });
  }
  co_await services->Common.RefreshTopBar();
}

Task<> ContinentViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (services->Common.Environment) {
    services->Common.Environment->EnableMapInteraction();
  }
  ContinentView* view = View();
  DestinationTopBar::Unregister(services->Common,
                                {view->currencyWidgetController.Get(), view->warehouseWidgetController.Get()},
                                DestinationTopBar::Leaving::Empties);
  co_return;
}

// Without a dispatcher client the widget is hidden and left unfilled.
void ContinentViewController::RefreshDispatcherWidget() {
  ContinentView* view = View();
  const bool shown = services->Dispatchers != nullptr;
  view->trainDispatcherWidget->Object().SetActive(shown);
  if (!shown) {
    return;
  }
  view->trainDispatcherWidget->Use(DispatcherWidgetServices::Of(services->Dispatchers, services->Common));
  view->trainDispatcherWidget->Refresh();
}

// Runs both on entry and when the screen regains focus, so changes made on a screen opened from
// here show on return.
Task<> ContinentViewController::UpdateWidgets() {
  RefreshDispatcherWidget();
  co_await services->Common.RefreshTopBar();
}

Task<> ContinentViewController::LoadContinentMap(Map map, ContinentDefinition continent) {
  ContinentView* view = View();
  ContinentComponent* picture = co_await view->LoadContinentComponent(continent.ContinentViewKey.Asset3DKey);
  // The view may have been despawned while the picture loaded, so it is fetched again and the load
  // stops if it is gone.
  view = dynamic_cast<ContinentView*>(SpawnedView());
  if (view == nullptr) {
    co_return;
  }
  // By map number; maps of one number keep the continent's order.
  std::vector<std::pair<std::int32_t, std::size_t>> order;
  std::vector<MapDefinition> listed;
  for (const auto& selection : continent.MapDefinitions) {
    if (const MapDefinition* definition = services->Common.Definitions->Find(selection)) {
      // Pairs the map number with the position in listed, so equal numbers sort by position.
      // Numbers 2, 1, 2 give (2,0), (1,1), (2,2), which sort to positions 1, 0, 2. Selections
      // without a definition are left out.
      order.emplace_back(definition->MapNumber, listed.size());
      listed.push_back(*definition);
    }
  }
  std::ranges::sort(order);
  std::vector<MapDefinition> definitions;
  for (const auto& [number, index] : order) {
    definitions.push_back(listed[index]);
  }
  const MapDefinition* shown = services->Common.Definitions->Find(map.Definition);
  const std::string shownName = shown ? shown->Name : std::string();
  const std::int64_t level = services->PlayerLevel();
  // Set before the loads start, since the callback given to each card is what clears it again.
  view->UpdateLayout = true;
  std::vector<Task<>> loading;
  for (const MapDefinition& definition : definitions) {
    // The shown map is Active even if its required level is above the player's. Unlocked means
    // only that the level is reached, not that the player owns the map: at level 5, a map
    // requiring 5 is Unlocked and one requiring 6 is Locked.
    const ContinentMapPinState state = definition.Name == shownName       ? ContinentMapPinState::Active
                                       : definition.RequiredLevel > level ? ContinentMapPinState::Locked
                                                                          : ContinentMapPinState::Unlocked;
    loading.push_back(view->LoadContinentWidgets(definition, &Events(), state, services->Common.Texts));
    // Without a picture the cards still load, only the pins are left out.
    if (picture != nullptr) {
      loading.push_back(picture->Load(definition, &Events(), state));
    }
  }
  co_await WhenAll(std::move(loading));
}

Task<> ContinentViewController::LoadDestinationWidget(Map map) {
  if (ContinentView* view = View()) {
    co_await view->mapDestinationWidget->Load(std::move(map), &Events(), services->Widgets());
  }
}

void ContinentViewController::SetVerticalLayoutGroupPosition() {
  if (ContinentView* view = View()) {
    // A vertical position of 1 is the top; the horizontal one is kept.
    view->rect->SetNormalizedPosition({view->rect->NormalizedPosition().x, 1});
  }
}

void ContinentViewController::OnBackButton() {
  ContinentView* view = View();
  MapContinentWidget* open = view ? view->GetCurrentlyOpenMapWidget() : nullptr;
  if (open == nullptr) {
    return;
  }
  UIButton& button = open->BtnOpen();
  // The button is pressed only if a player could press it too: visible, not disabled and
  // interactable. With no open card the back button does nothing.
  if (button.Object().ActiveInHierarchy() && button.State() != UIButtonState::Disabled &&
      button.Control().Interactable()) {
    button.Click();
  }
}

}  // namespace Tavrin::Lumex
