/*
 * Shows the depot: a tab for each map that has a definition, and under them the cards of the
 * chosen map's trains. The state opens the screen and answers its events, while the controller
 * takes tabs and cards from the pool and gives them back. A tab press raises IsLoadingTrains and
 * fires an event; the state then calls ShowTrainsOf, which replaces the cards and lowers the flag,
 * and presses in between are ignored. Open tests the essential services first, because the
 * controller uses several of them without a check.
 */
#include "screens/depot/train_station_screen.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log.h"
#include "model/depot/train_station.h"
#include "screens/rewards/reward_items.h"

namespace Tavrin::Lumex {
namespace {

constexpr const char* TrainDetailScreen = "TrainDetailState";
constexpr const char* ShopScreen = "ShopScreenState";

std::string Decimal(std::int64_t value) {
  return fmt::format("{}", value);
}

// Shared by cards and tabs, so a tab's badge appears exactly when one of its trains could be
// upgraded or evolved.
bool CanImprove(const TrainModel& model) {
  return model.IsOwned() && (model.CanUpgrade() || model.CanEvolve());
}

}  // namespace

// The three fields below are filled only where they are empty, so services a caller has set are
// kept. What comes from the locator is stored as a bare pointer, which does not keep the service
// alive.
void DepotScreenServices::FillFromLocator() {
  Common.FillFromLocator();
  auto& locator = CommonLocator::Global();
  if (!TrainModels) {
    TrainModels = locator.TryGet<TrainApi>().get();
  }
  if (!Continent) {
    Continent = locator.TryGet<ContinentApi>().get();
  }
  if (!Quality) {
    Quality = locator.TryGet<DynamicQualitySettings>().get();
  }
}

// DepotScenes belongs to one frame loop, so a kept one is used only if its loop matches. The
// search goes from this object's own to the locator's and then to a new one, which is registered
// so that other copies of the services on the same loop find it instead of making their own.
DepotScenes& DepotScreenServices::DepotsOf(FrameLoop& loop) {
  if (!Depots || &Depots->Loop() != &loop) {
    auto& locator = CommonLocator::Global();
    auto kept = locator.TryGet<DepotScenes>();
    if (!kept || &kept->Loop() != &loop) {
      kept = std::make_shared<DepotScenes>(loop, Quality);
      locator.Register<DepotScenes>(kept);
    }
    Depots = std::move(kept);
  }
  return *Depots;
}

// Either label may be absent from a prefab; the other is still written.
void TrainAttributeComponent::SetValues(const std::string& current, const std::string& max) {
  if (currentTxt) {
    currentTxt->SetText(current);
  }
  if (maxTxt) {
    maxTxt->SetText(max);
  }
}

void TrainCardPoolable::SetSelected(bool selected) {
  if (trainCardAnimator) {
    trainCardAnimator->SetTrigger(selected ? "Select" : "Deselect");
  }
}

Task<> TrainCardPoolable::LoadModel(TrainCardData data, const DefinitionSet* definitions, const ITextsApi* texts) {
  const TrainModel& model = data.Model;
  const TrainDefinition& train = *model.Definitions().Train;
  nameTxt->SetText(texts ? texts->GetText(train.Name) : train.Name);
  if (data.IsSelected) {
    SetSelected(true);
  }
  // Train 42 gets the key train_card_42. OnDespawn clears it, since the card may show another
  // train next time.
  btn->SetOnboardingKey(fmt::format("train_card_{}", train.Id));
  const auto cap = model.GetCurrentMaxLevelDefinition();
  const std::string maxCargo = cap ? Decimal(cap->Cargo) : std::string();
  if (rarityTint) {
    if (const auto colour = ParseHtmlColour(model.Definitions().Rarity->HexColor)) {
      rarityTint->SetTint(*colour);
    }
  }
  ownedGroup->SetActive(model.IsOwned());
  notOwnedOverlay->SetActive(!model.IsOwned());
  const Ref<TrainCardPoolable> self(*this);
  // A train that is not owned has no star level of its own, so its card shows the cargo of the
  // chart's level 1 against the limit.
  if (!model.IsOwned()) {
    const auto& chart = model.Definitions().StarLevelChart->StarLevels;
    // Searches for the entry whose Level is 1, wherever it stands in the chart. If there is none,
    // the load ends here, before the pictures are set.
    const auto first = std::ranges::find(chart, 1, &StarLevelDefinition::Level);
    if (first == chart.end()) {
      Log::Error("Could not find first level definition for " + train.Name);
      co_return;
    }
    cargoComponent->SetValues(Decimal(first->Cargo), maxCargo);
  } else {
    upgradeButtonAnimator->SetTrigger(CanImprove(model) ? UpgradeAvailable : UpgradeNotAvailable);
    cargoComponent->SetVisible(true);
    const auto current = model.GetCurrentLevelDefinition();
    cargoComponent->SetValues(current ? Decimal(current->Cargo) : std::string(), maxCargo);
    // The highest evolution level is the second number the stars need: a train at 2 in a rarity
    // that reaches 5 passes 2 and 5.
    std::int32_t top = 0;
    for (const auto& level : model.Definitions().Rarity->EvolutionLevels) {
      top = std::max(top, level.Level);
    }
    co_await evolutionStarsWidget->Setup(model.Train()->Evolution.Level, top, false);
    // The card may have gone during the wait, and the images below are its members.
    if (!self) {
      co_return;
    }
  }
  std::string classIcon;
  if (const auto* trainClass = model.Definitions().Class) {
    classIcon = trainClass->Asset2DKey;
  }
  // Both image tasks are created before either is awaited, so the icon need not wait for the
  // picture to finish.
  Task<> picture = thumbnailImage->SetImage(train.Large2DAssetKey);
  Task<> icon = trainClassIcon->SetImage(classIcon);
  co_await std::move(picture);
  co_await std::move(icon);
  (void)definitions;
}

// Undoes what LoadModel and ShowTrainCard put on the card. A handler left behind would open the
// detail screen of the train shown before, and an old picture would be seen until the new one
// arrives.
void TrainCardPoolable::OnDespawn() {
  thumbnailImage->Clear();
  trainClassIcon->Clear();
  btn->SetOnboardingKey({});
  btn->RemoveEventTrigger();
  nameTxt->SetText({});
  evolutionStarsWidget->Clear();
  Poolable::OnDespawn();
}

void TrainDispatcherWidget::UpdateTrainDispatcherWidget() {
  // A depot set on the widget goes before the shared one. With no depot or no station the labels
  // keep what they show.
  TrainStationApi* depot = Depot ? Depot : CommonLocator::Global().TryGet<TrainStationApi>().get();
  if (depot == nullptr || !depot->TrainStation()) {
    return;
  }
  const auto& slots = depot->GetSlots();
  // With 3 of 5 slots occupied the labels read 3 and 5. The buy button is shown only while a
  // further depot level is defined.
  firstText->SetText(Decimal(std::ranges::count_if(slots, &TrainSlot::IsOccupied)));
  lastText->SetText(Decimal(static_cast<std::int64_t>(slots.size())));
  buySlotButton->Object().SetActive(depot->GetNextLevelDefinition().has_value());
}

void TrainStationTabPoolable::OnDespawn() {
  btn->RemoveEventTrigger();
  // Drops the tab's share in the map, so that a tab waiting in the pool does not keep the map
  // alive.
  TabMap.reset();
  Poolable::OnDespawn();
}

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
  // Smaller keys come first: owned is false and sorts before true, and the minus signs put heavier
  // rarities and more stars in front. An owned train of weight 2 with 3 stars gives (false, -2,
  // -3, index) and so precedes an unowned one of weight 5, (true, -5, 0, index).
  const auto keys = [&](std::size_t index) {
    const TrainModel& model = models[index];
    return std::tuple(!model.IsOwned(), -model.Definitions().Rarity->Weight, -starsOf(model), index);
  };
  // The sort itself is not stable; with the index as last key no two entries are equal, which
  // fixes the result. Moving indices also leaves models untouched while the keys are read from it.
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return keys(a) < keys(b); });
  std::vector<TrainModel> sorted;
  sorted.reserve(models.size());
  for (const std::size_t index : order) {
    sorted.push_back(models[index]);
  }
  models = std::move(sorted);
}

// A map whose depot definition is not found yields an empty list, which then shows neither cards
// nor a badge.
std::vector<TrainModel> TrainStationViewController::ModelsOf(const MapDefinition& map) const {
  std::vector<TrainModel> models;
  const auto* depot = services.Common.Definitions->Find(map.TrainStationDefinitionSelection);
  if (depot == nullptr) {
    return models;
  }
  const TrainModelWrapper wrapper = services.TrainModels->GetAllTrainModelsByDefinitionId(depot->TrainDefinitionIds);
  for (const TrainModel* model : wrapper.GetTrainModels()) {
    // Copied out, because the wrapper is a local and is gone once the method returns.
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
      continue;
    }
    const auto models = ModelsOf(*definition);
    auto* tab = co_await pool->SpawnUnderParentAsync<TrainStationTabPoolable>(TrainStationTabPoolable::AssetKey,
                                                                              View()->TabContainer.Get());
    tab->TabMap = map;
    tab->text->SetText(definition->Name);
    // The number is the map's place in the list, not a count of tabs: if the second of three maps
    // has no definition, the tabs read 1 and 3.
    tab->dioramaNumberText->SetText(Decimal(static_cast<std::int64_t>(index) + 1));
    tab->notification->SetTrigger(std::ranges::any_of(models, CanImprove) ? "Show" : "Hidden");
    spawnedTabs.emplace_back(*tab);
    const bool isSelected = selected != nullptr && selected->Id == map->Id;
    tab->animator->SetTrigger(isSelected ? "Selected" : "Normal");
    if (isSelected) {
      selectedTab = Ref<TrainStationTabPoolable>(*tab);
    }
    // The handler holds a Ref rather than the bare pointer, so it can tell when the tab has gone.
    tab->btn->AddEventTrigger([this, pressed = Ref<TrainStationTabPoolable>(*tab)] {
      if (IsLoadingTrains || !pressed || pressed.Get() == selectedTab.Get()) {
        return;
      }
      // Raised before the event is fired, so a second press cannot start another load. Whoever
      // handles the event has to end in lowering it, or the tabs stop answering.
      IsLoadingTrains = true;
      if (auto* previous = selectedTab.Get()) {
        previous->animator->SetTrigger("Normal");
      }
      pressed->animator->SetTrigger("Selected");
      selectedTab = pressed;
      Events().FireEvent(SelectRegionTabEvent{pressed->TabMap});
    });
  }
}

Task<> TrainStationViewController::ShowTrainCard(TrainModel model, TrainCardType /*type*/, const MapDefinition* map) {
  const std::string key = TrainCardPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  auto* card =
      co_await services.Common.Pool->SpawnUnderParentAsync<TrainCardPoolable>(key, View()->InUseCardContainer.Get());
  spawnedCards.emplace_back(*card);
  // Both ids are read before the model is moved into LoadModel. The click handler then carries
  // plain values and depends neither on the model nor on the caller's map pointer.
  const Id trainDefinition = model.Definitions().Train->Id;
  const Id mapDefinition = map->Id;
  co_await card->LoadModel({.Model = std::move(model)}, services.Common.Definitions, services.Common.Texts);
  // Added after the load, so a tap opens nothing until the card is filled.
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
    // A copy that lives through all the waits below, since each card is given a pointer to it.
    const MapDefinition shown = *definition;
    for (TrainModel& model : models) {
      const TrainCardType type = model.IsOwned() ? TrainCardType::Owned : TrainCardType::NotOwned;
      // Awaited one at a time, so the cards are spawned in the sorted order.
      co_await ShowTrainCard(std::move(model), type, &shown);
    }
  }
  // Reached without a definition too, so the tabs answer again even when there was nothing to
  // show.
  IsLoadingTrains = false;
}

Task<> TrainStationViewController::UpdateWidgets() {
  if (services.Common.TopBar) {
    co_await services.Common.TopBar->Refresh();
  }
}

void TrainStationViewController::ClearPoolables() {
  // The exchange empties the list before the first despawn, so no card is handed back from it
  // twice. IsSpawned passes over cards that have already returned to the pool.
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
  // Without this the next set of tabs would be compared with a tab that is back in the pool.
  selectedTab = Ref<TrainStationTabPoolable>();
}

Task<> TrainStationViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainStationView* view = View();
  if (services.Common.TopBar) {
    services.Common.TopBar->RegisterWidgetController(*view->CurrencyWidgetController, Events());
  } else {
    view->CurrencyWidgetController->Setup(Events());
  }
  view->CloseButton->AddEventTrigger([this] {
    // The flag is ignored, so the screen closes whether or not the ad was shown. With an ad
    // service the closing waits for its callback; without one it happens at once.
    const auto close = [events = &Events()](bool /*shown*/) { events->FireEvent(ScreenCloseEvent{}); };
    if (services.Common.Ads) {
      services.Common.Ads->ShowInterstitial("interstitial", "depot", close);
    } else {
      close(false);
    }
  });
  if (services.Common.Environment) {
    // Paired with EnableMapInteraction in OnTransitionOut; leaving without that call would keep
    // the map from reacting.
    services.Common.Environment->DisableMapInteraction();
  }
  co_return;
}

Task<> TrainStationViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (TrainStationView* view = dynamic_cast<TrainStationView*>(SpawnedView())) {
    view->CurrencyWidgetController->Clear();
    if (services.Common.TopBar) {
      services.Common.TopBar->UnregisterWidgetController(*view->CurrencyWidgetController);
    }
  }
  if (services.Common.Environment) {
    services.Common.Environment->EnableMapInteraction();
  }
  ClearPoolables();
  ClearTabs();
  co_return;
}

void TrainStationViewController::OnBackButton() {
  TrainStationView* view = dynamic_cast<TrainStationView*>(SpawnedView());
  // Back goes through the close button, so the interstitial is asked for on this way out too, and
  // a button that is not interactable blocks both.
  if (view != nullptr && view->CloseButton && view->CloseButton->Control().Interactable()) {
    view->CloseButton->Click();
  }
}

// The base is initialised before the members, so the controller gets its copy of the services
// before they are moved into the state's own field.
TrainStationState::TrainStationState(ViewVortexManager& manager, DepotScreenServices screenServices)
    : Displayable(manager, std::make_unique<TrainStationViewController>(screenServices)),
      services(std::move(screenServices)) {}

void TrainStationState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &TrainStationState::OnClose);
  events.AddListener(*this, &TrainStationState::OnTrainDetailOpen);
  // Registered as asynchronous because its handler waits for the cards to load; the other three
  // finish at once.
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
  // Stops before any tab is made, leaving the depot empty with a line in the log.
  if (!services.HasEssentials()) {
    Log::Error("The depot lacks the client's trains, continent, stock, definitions, clock or pool");
    co_return;
  }
  const auto maps = services.Continent->Maps();
  const Map* active = services.Continent->ActiveMap();
  co_await controller.SetupMapTabButtons(maps, active);
  // No tab press led to this first load, so the flag is raised by hand. ShowTrainsOf lowers it,
  // and without an active map the else branch does.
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
  // If the detail screen is not registered, a tap on a card has no effect. Otherwise the event
  // itself is passed on as the screen's argument, with the ids of the train and its map.
  if (Navigation().IsRegistered(TrainDetailScreen)) {
    ShowDisplayable(TrainDetailScreen, event);
  }
}

Task<> TrainStationState::OnSelectRegionTab(SelectRegionTabEvent event) {
  if (event.SelectedMap) {
    co_await ViewController().ShowTrainsOf(*event.SelectedMap);
  } else {
    // With no map ShowTrainsOf is not called, so the flag raised by the tab press has to be
    // lowered here.
    ViewController().IsLoadingTrains = false;
  }
}

void TrainStationState::OnOpenShop(const ShopScreenOpenEvent& event) {
  if (Navigation().IsRegistered(ShopScreen)) {
    ShowDisplayable(ShopScreen, ShopScreenArguments{event.ScreenType, event.DefinitionName});
  }
}

}  // namespace Tavrin::Lumex
