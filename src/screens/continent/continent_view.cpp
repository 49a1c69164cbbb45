/*
 * Spawns the continent's picture and the map cards from the pool and remembers them, so that a
 * repeated request uses what is already there. One picture is current at a time, while the cards
 * are kept by map name. The column of cards is laid out after each card's load and, while
 * UpdateLayout is set, on every frame.
 */
#include "screens/continent/continent_view.h"

#include <ranges>

#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

Task<ContinentComponent*> ContinentView::LoadContinentComponent(std::string assetKey) {
  if (assetKey == currentContinentAssetKey && currentContinentComponent) {
    co_return currentContinentComponent.Get();
  }
  // Stored before the wait so that a call can tell it was overtaken: if B is requested while A
  // still spawns, A resumes, finds B's key here, returns its own picture to the pool and yields
  // the current one.
  currentContinentAssetKey = assetKey;
  if (auto* shown = currentContinentComponent.Get(); shown && shown->IsSpawned()) {
    poolManager->Despawn(*shown);
  }
  currentContinentComponent = {};
  const Ref<ContinentView> self(this);
  auto* spawned = co_await poolManager->SpawnUnderParentAsync<ContinentComponent>(assetKey, worldMapContainer.Get());
  if (!self || assetKey != currentContinentAssetKey) {
    // Another picture was asked for meanwhile.
    if (spawned) {
      poolManager->Despawn(*spawned);
    }
    co_return self ? currentContinentComponent.Get() : nullptr;
  }
  spawned->Initialize(*poolManager);
  currentContinentComponent = spawned;
  co_return spawned;
}

Task<MapContinentWidget*> ContinentView::LoadContinentWidgets(MapDefinition definition, EventBuilder* events,
                                                              ContinentMapPinState state, const ITextsApi* texts) {
  MapContinentWidget* card = nullptr;
  // An entry whose card is gone counts as missing, and a new card replaces it.
  if (const auto found = mapContinentWidgets.find(definition.Name);
      found != mapContinentWidgets.end() && found->second) {
    card = found->second.Get();
  } else {
    const Ref<ContinentView> self(this);
    card = co_await poolManager->SpawnUnderParentAsync<MapContinentWidget>(MapContinentWidget::Key,
                                                                           mapContinentWidgetContainer.Get());
    if (!self) {
      co_return nullptr;
    }
    mapContinentWidgets[definition.Name] = card;
  }
  const Ref<ContinentView> self(this);
  // The callback ends the layout on every frame that LoadContinentMap switches on; it checks the
  // view because it may run after the view is gone.
  co_await card->Load(definition, events, state, texts, [self] {
    if (self) {
      self->UpdateLayout = false;
    }
  });
  if (self) {
    if (auto* column = dynamic_cast<InterfaceNode*>(&mapContinentWidgetContainer->Node())) {
      column->ForceLayout();
    }
  }
  co_return card;
}

MapContinentWidget* ContinentView::GetCurrentlyOpenMapWidget() const {
  // The map is sorted by name, so with several open cards the first name in that order wins.
  for (const auto& [name, card] : mapContinentWidgets) {
    if (card && card->IsOpen()) {
      return card.Get();
    }
  }
  return nullptr;
}

void ContinentView::Update() {
  if (!UpdateLayout) {
    return;
  }
  if (auto* column = dynamic_cast<InterfaceNode*>(&mapContinentWidgetContainer->Node())) {
    column->ForceLayout();
  }
}

}  // namespace Tavrin::Lumex
