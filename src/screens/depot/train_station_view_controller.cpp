/*
 * Fills the depot view with pooled tabs and cards and turns presses on them into events. Tabs are
 * built once per opening, while cards are replaced each time a map is chosen. A tab press marks
 * the tab, raises the loading flag and fires the event whose handler calls ShowTrainsOf, which
 * lowers the flag when the last card is in. Spawned objects are kept in two lists, so that leaving
 * the screen or reloading can hand them back to the pool.
 */
#include "screens/depot/train_station_view_controller.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "model/depot/train_station.h"

namespace Tavrin::Lumex {

// A pooled tab is used again for another map, so its press handler and its hold on the map go
// before it returns.
void TrainStationTabPoolable::OnDespawn() {
  btn->RemoveEventTrigger();
  TabMap.reset();
  Poolable::OnDespawn();
}

// Sorts positions instead of models, then rebuilds the list in that order. Smaller keys come
// first, so ownership is inverted and weight and stars are negated. For an unowned train of weight
// 3 followed by two owned ones of weight 1 with 2 stars, the keys start (true, -3), (false, -1,
// -2, 1) and (false, -1, -2, 2), which gives the order 1, 2, 0. Every model needs a rarity; a
// model without a train counts as 0 stars.
void SortDepotCards(std::vector<TrainModel>& models) {
  const auto starsOf = [](const TrainModel& model) {
    const Train* train = model.Train();
    return train ? train->StarLevel : 0;
  };
  // By the three keys, then by the train API's place, so that equals keep its order.
  std::vector<std::size_t> order(models.size());
  for (std::size_t index = 0; index < order.size(); ++index) {
    order[index] = index;
  }
  const auto keys = [&](std::size_t index) {
    const TrainModel& model = models[index];
    // The index comes last because std::ranges::sort may reorder equal elements; with it, no two
    // keys are equal.
    return std::tuple(!model.IsOwned(), -model.Definitions().Rarity->Weight, -starsOf(model), index);
  };
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return keys(a) < keys(b); });
  std::vector<TrainModel> sorted;
  sorted.reserve(models.size());
  for (const std::size_t index : order) {
    sorted.push_back(models[index]);
  }
  models = std::move(sorted);
}

// Returns copies, which callers may sort and move from freely. A map whose depot definition is not
// found gives an empty list.
std::vector<TrainModel> TrainStationViewController::ModelsOf(const MapDefinition& map) const {
  std::vector<TrainModel> models;
  const auto* depot = services.Common.Definitions->Find(map.TrainStationDefinitionSelection);
  if (depot == nullptr) {
    return models;
  }
  const TrainModelWrapper wrapper = services.TrainModels->GetAllTrainModelsByDefinitionId(depot->TrainDefinitionIds);
  for (const TrainModel* model : wrapper.GetTrainModels()) {
    models.push_back(*model);
  }
  return models;
}

Task<> TrainStationViewController::SetupMapTabButtons(std::vector<std::shared_ptr<Map>> maps, const Map* selected) {
  ClearTabs();
  auto* pool = services.Common.Pool;
  for (std::size_t index = 0; index < maps.size(); ++index) {
    const std::shared_ptr<const Map> map = maps[index];
    const auto* definition = map ? services.Common.Definitions->Find(map->Definition) : nullptr;
    if (definition == nullptr) {
      // A map without a definition gets no tab but still uses up its number: if the second of
      // three is skipped, the tabs read 1 and 3.
      continue;
    }
    const auto models = ModelsOf(*definition);
    auto* tab = co_await pool->SpawnUnderParentAsync<TrainStationTabPoolable>(TrainStationTabPoolable::AssetKey,
                                                                              View()->TabContainer.Get());
    tab->TabMap = map;
    tab->text->SetText(definition->Name);
    // The slot counter counts the active map's depot, and says so.
    if (auto* caption = View()->SlotCounter->caption.Get(); caption && selected && map->Id == selected->Id) {
      caption->SetText(ReplaceAll(services.Common.Text(DepotTexts::SlotCounter), "{map}", definition->Name));
    }
    tab->dioramaNumberText->SetText(fmt::format("{}", index + 1));
    tab->notification->SetTrigger(std::ranges::any_of(models, CanBeImproved) ? "Show" : "Hidden");
    spawnedTabs.emplace_back(*tab);
    const bool isSelected = selected != nullptr && selected->Id == map->Id;
    tab->animator->SetTrigger(isSelected ? "Selected" : "Normal");
    if (isSelected) {
      selectedTab = Ref<TrainStationTabPoolable>(*tab);
    }
    tab->btn->AddEventTrigger([this, pressed = Ref<TrainStationTabPoolable>(*tab)] {
      // Presses are dropped while cards load, so two loads cannot mix their cards, and a press on
      // the selected tab does nothing.
      if (IsLoadingTrains || !pressed || pressed.Get() == selectedTab.Get()) {
        return;
      }
      IsLoadingTrains = true;
      if (auto* previous = selectedTab.Get()) {
        previous->animator->SetTrigger("Normal");
      }
      pressed->animator->SetTrigger("Selected");
      // The selection changes before the event fires, so handlers already see the new tab as
      // selected.
      selectedTab = pressed;
      Events().FireEvent(SelectRegionTabEvent{pressed->TabMap});
    });
  }
}

// The rarity's name picks the prefab: a rarity named "Rare" would use the key "TrainCardRare".
Task<> TrainStationViewController::ShowTrainCard(TrainModel model, TrainCardType /*type*/, const MapDefinition* map) {
  const std::string key = TrainCardPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  auto* card =
      co_await services.Common.Pool->SpawnUnderParentAsync<TrainCardPoolable>(key, View()->InUseCardContainer.Get());
  // Listed before its content loads, so that ClearPoolables can also return a card that is still
  // loading.
  spawnedCards.emplace_back(*card);
  // Both ids are read out first, because the model is moved into the card below and the press
  // handler outlives the map pointer.
  const Id trainDefinition = model.Definitions().Train->Id;
  const Id mapDefinition = map->Id;
  co_await card->LoadModel({.Model = std::move(model)}, services.Common.Definitions, services.Common.Texts);
  card->Btn().AddEventTrigger([this, trainDefinition, mapDefinition] {
    Events().FireEvent(TrainDetailOpenEvent{.TrainDefinitionId = trainDefinition, .MapDefinitionId = mapDefinition});
  });
}

Task<> TrainStationViewController::ShowTrainsOf(Map map) {
  ClearPoolables();
  const auto* definition = services.Common.Definitions->Find(map.Definition);
  if (definition != nullptr) {
    auto models = ModelsOf(*definition);
    SortDepotCards(models);
    // A local copy keeps the address passed to each card valid while the loop waits for spawns and
    // loads.
    const MapDefinition shown = *definition;
    for (TrainModel& model : models) {
      const TrainCardType type = model.IsOwned() ? TrainCardType::Owned : TrainCardType::NotOwned;
      co_await ShowTrainCard(std::move(model), type, &shown);
    }
  }
  // Lowered even when the map has no definition, otherwise the tabs would stay blocked.
  IsLoadingTrains = false;
}

Task<> TrainStationViewController::UpdateWidgets() {
  co_await services.Common.RefreshTopBar();
}

void TrainStationViewController::ClearPoolables() {
  // The list is emptied before the loop, so a second call finds nothing to return twice. Cards
  // already back in the pool are skipped.
  for (const auto& card : std::exchange(spawnedCards, {})) {
    if (auto* spawned = card.Get(); spawned && spawned->IsSpawned()) {
      services.Common.Pool->Despawn(*spawned);
    }
  }
}

void TrainStationViewController::ClearTabs() {
  for (const auto& tab : std::exchange(spawnedTabs, {})) {
    if (auto* spawned = tab.Get(); spawned && spawned->IsSpawned()) {
      services.Common.Pool->Despawn(*spawned);
    }
  }
  // Without this, the next set of tabs would be compared with a tab that has gone back to the
  // pool.
  selectedTab = Ref<TrainStationTabPoolable>();
}

Task<> TrainStationViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainStationView* view = View();
  DestinationTopBar::RegisterList(services.Common, *view->CurrencyWidgetController, Events());
  view->CloseButton->AddEventTrigger([this] {
    // The callback ignores whether an ad was shown, so closing goes ahead in either case.
    const auto close = [events = &Events()](bool /*shown*/) { events->FireEvent(ScreenCloseEvent{}); };
    if (services.Common.Ads) {
      services.Common.Ads->ShowInterstitial("interstitial", "depot", close);
    } else {
      close(false);
    }
  });
  view->SlotCounter->BuySlotButton().AddEventTrigger([events = &Events()] { events->FireEvent(BuyTrainSlotEvent{}); });
  view->SlotCounter->UpdateTrainDispatcherWidget();
  if (services.Common.Environment) {
    services.Common.Environment->DisableMapInteraction();
  }
  co_return;
}

Task<> TrainStationViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // The view may be gone by now; map interaction is still restored and the pooled objects are
  // still returned.
  if (TrainStationView* view = dynamic_cast<TrainStationView*>(SpawnedView())) {
    DestinationTopBar::UnregisterList(services.Common, *view->CurrencyWidgetController);
  }
  if (services.Common.Environment) {
    services.Common.Environment->EnableMapInteraction();
  }
  ClearPoolables();
  ClearTabs();
  co_return;
}

// Goes through the close button, so back takes the same path, ad included, and does nothing while
// the button cannot be pressed.
void TrainStationViewController::OnBackButton() {
  TrainStationView* view = dynamic_cast<TrainStationView*>(SpawnedView());
  if (view != nullptr && view->CloseButton && view->CloseButton->Control().Interactable()) {
    view->CloseButton->Click();
  }
}

}  // namespace Tavrin::Lumex
