/*
 * Fills the picked map's row with pooled widgets and keeps their figures current. The panel's Load
 * returns the old row to the pool, gathers the ids of the map's mines and refineries, and awaits
 * one LoadWidget for each of them together. The widgets keep an id and look their record up again
 * on each update, so a record that leaves the cache is simply not found. Their `services` are set
 * by Load and emptied by OnDespawn, which is what keeps Update from running on a widget back in
 * the pool. A counter on the panel tells a load that it has been overtaken by a newer one.
 */
#include "screens/continent/map_destination_widget.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

namespace {

// The stock of one currency of the refinery now; none when its store has no entry for it.
std::optional<std::int64_t> StockOf(const Refinery& refinery, Id currencyId, DateTime now) {
  // A missing entry arrives as std::out_of_range and leaves as an empty optional, because callers
  // treat it differently: the refinery's load shows 0, while its updates keep the last figure.
  try {
    return GetRefineryCurrencyAmount(refinery, currencyId, now);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

// 50 of 200 gives 0.25. A whole of zero or less gives 0 instead of a division by zero, and a part
// above the whole gives more than 1, as nothing is clamped here.
float Share(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

}  // namespace

// The mine's widget.

Task<> MineContinentWidget::Load(Id id, EventBuilder* events, ContinentWidgetServices widgetServices) {
  // Both members must be set before OnMineUpdated, which dereferences `services` and finds the
  // mine by `mineId`.
  services = widgetServices;
  mineId = id;
  const Mine* mine = services->Mines->Mines().Find(mineId);
  const MineDefinition* definition = mine ? services->Definitions->Find(mine->Definition) : nullptr;
  // Comes before the picture is awaited, so stock and indicators are already right while the icon
  // still loads.
  OnMineUpdated();
  EventBuilder* bus = events;
  btn->RemoveEventTrigger();
  btn->AddEventTrigger([bus, id] { bus->FireEvent(MineScreenOpenEvent{.Id = id, .DisableEnvironment = true}); });
  if (definition) {
    co_await icon->SetImage(definition->Asset2DKeyDefinitionPinPoint.Asset2DKey);
  }
}

void MineContinentWidget::Update() {
  if (IsSpawned() && services) {
    OnMineUpdated();
  }
}

void MineContinentWidget::OnMineUpdated() {
  Mine* mine = services->Mines->Mines().Find(mineId);
  const MineDefinition* definition = mine ? services->Definitions->Find(mine->Definition) : nullptr;
  const MineLevelDefinition* level = definition ? definition->LevelRow(mine->Level) : nullptr;
  if (level == nullptr) {
    return;
  }
  const DateTime now = services->Clock->UtcNow();
  // The cached mine itself moves on, so that the map and the mine's screen see the same stock.
  SettleMine(*mine, *level, now);
  // With 120 in stock and a capacity of 400 the text reads "120/400" and the bar stands at 0.3.
  // Both rest on SettleMine having run just before.
  valueText->SetText(fmt::format("{}/{}", mine->LastAmount, level->ResourceCapacity));
  progressFill->SetFill(Share(mine->LastAmount, level->ResourceCapacity));
  SetIndicatorsState(*mine, now);
}

void MineContinentWidget::SetIndicatorsState(const Mine& mine, DateTime now) {
  // An ended trip outranks those under way: with one train back and another still travelling, only
  // the checkmark shows. With no assignments neither indicator does.
  const bool ended =
      std::ranges::any_of(mine.Assignment, [now](const auto& entry) { return entry.second.HasAssignmentEnded(now); });
  checkmarkIndicator->SetActive(ended);
  deliveryIndicator->SetActive(!ended && !mine.Assignment.empty());
}

void MineContinentWidget::OnDespawn() {
  services.reset();
  Poolable::OnDespawn();
}

// The refinery's widget.

Task<> RefineryContinentWidget::Load(Id id, EventBuilder* events, ContinentWidgetServices widgetServices) {
  services = widgetServices;
  refineryId = id;
  // A reused widget may still be turning for its earlier refinery, and this load may return early,
  // so the wheel is stopped before anything else is decided.
  StopCogwheel();
  const Refinery* refinery = services->Refineries->Refineries().Find(id);
  const RefineryDefinition* definition = refinery ? services->Definitions->Find(refinery->Definition) : nullptr;
  if (!refinery || !definition) {
    co_return;
  }
  const DateTime now = services->Clock->UtcNow();
  const Id product = definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
  const std::int64_t stock = StockOf(*refinery, product, now).value_or(0);
  // A slot that is active but already claimable has finished and does not count. The number is
  // taken before the awaits; should the run end meanwhile, the next Update stops the wheel again.
  const auto running = std::ranges::count_if(
      refinery->ProductionSlots, [now](const auto& slot) { return slot.IsActive && !slot.IsClaimable(now); });
  std::vector<std::string> inputs;
  for (const RefineryCurrencyDefinition& slot : definition->RecipeSlotDefinitions) {
    const auto* currency = services->Definitions->Find(slot.CurrencyDefinitionSelection);
    // A currency without a definition still takes its place in the list, since SetRecipeSlots
    // matches pictures to recipe slots by index and leaving one out would shift those after it.
    inputs.push_back(currency ? currency->Asset2DKey.Asset2DKey : std::string());
  }
  const Ref<RefineryContinentWidget> self(this);
  co_await pinRecipeGroup->Show(std::move(inputs));
  // The widget may have been destroyed or merely returned to the pool during the await. In the
  // second case `services` is empty, and the code further down dereferences it.
  if (!self || !IsSpawned()) {
    co_return;
  }
  valueText->SetText(fmt::format("{}", stock));
  progressFill->SetFill(Share(stock, definition->ResultSlotDefinition.Capacity));
  SetIndicatorsState(*refinery, now);
  EventBuilder* bus = events;
  btn->RemoveEventTrigger();
  btn->AddEventTrigger([bus, id] { bus->FireEvent(RefineryScreenOpenEvent{.Id = id, .DisableEnvironment = true}); });
  const std::string pinPoint = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey;
  co_await icon->SetImage(pinPoint);
  if (!self || !IsSpawned()) {
    co_return;
  }
  if (running > 0) {
    if (!tweens) {
      tweens = std::make_unique<Tweens>(Loop());
    }
    // One round takes CogwheelSeconds and runs from 0 to -90 degrees, so a share of 0.5 stands at
    // -45; Restart then begins again at 0, without end. The step captures this widget, so
    // OnDisable and OnDespawn both have to stop it.
    tweenerCore = tweens->Make(CogwheelSeconds, [this](float share) { SetCogwheelRotation(CogwheelDegrees * share); })
                      .SetLoops(-1, LoopKind::Restart);
  }
  // Looked up afresh, because the cache may have changed while the pictures loaded.
  if (const Refinery* current = services->Refineries->Refineries().Find(id)) {
    SetRecipeSlots(*current, *definition, services->Clock->UtcNow());
  }
}

void RefineryContinentWidget::Update() {
  if (!IsSpawned() || !services) {
    return;
  }
  if (const Refinery* refinery = services->Refineries->Refineries().Find(refineryId)) {
    OnMineUpdated(*refinery);
  }
}

void RefineryContinentWidget::OnMineUpdated(const Refinery& refinery) {
  const RefineryDefinition* definition = services->Definitions->Find(refinery.Definition);
  if (definition == nullptr) {
    return;
  }
  const DateTime now = services->Clock->UtcNow();
  const Id product = definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
  // Without a stock entry the last figure stays, rather than dropping to 0 for a frame.
  if (const auto stock = StockOf(refinery, product, now)) {
    valueText->SetText(fmt::format("{}", *stock));
  }
  // From here on the bar tells of finished goods waiting, not of the stock.
  const bool finished =
      std::ranges::any_of(refinery.ProductionSlots, [now](const auto& slot) { return slot.IsClaimable(now); });
  progressFill->SetFill(finished ? 1.0f : 0.0f);
  SetIndicatorsState(refinery, now);
  SetCogwheelState(refinery, now);
  SetRecipeSlots(refinery, *definition, now);
}

void RefineryContinentWidget::SetIndicatorsState(const Refinery& refinery, DateTime now) {
  // FetchAssignments holds train ids only, so each trip is looked up in Assignment and an id
  // without an entry is passed over. A trip that ended but is no fetch lights neither indicator.
  const bool fetchEnded = std::ranges::any_of(refinery.FetchAssignments, [&](Id trainId) {
    const Assignment* trip = refinery.Assignment.Find(trainId);
    return trip && trip->HasAssignmentEnded(now);
  });
  const bool underWay = std::ranges::any_of(refinery.Assignment,
                                            [now](const auto& entry) { return !entry.second.HasAssignmentEnded(now); });
  checkmarkIndicator->SetActive(fetchEnded);
  deliveryIndicator->SetActive(!fetchEnded && underWay);
}

void RefineryContinentWidget::SetCogwheelState(const Refinery& refinery, DateTime now) {
  // The same test as the count in Load, so both agree on what counts as producing.
  const bool running = std::ranges::any_of(refinery.ProductionSlots,
                                           [now](const auto& slot) { return slot.IsActive && !slot.IsClaimable(now); });
  // A cogwheel that stopped turns again only with the next load.
  if (!running) {
    StopCogwheel();
  }
}

void RefineryContinentWidget::SetRecipeSlots(const Refinery& refinery, const RefineryDefinition& definition,
                                             DateTime now) {
  const auto& slots = definition.RecipeSlotDefinitions;
  const auto& shown = pinRecipeGroup->pinRecipes;
  // Slots and pictures are paired by index up to the shorter list: three slots with two pictures
  // update two.
  for (std::size_t index = 0; index < slots.size() && index < shown.size(); ++index) {
    PinRecipe* recipe = shown[index].Get();
    const auto stock = StockOf(refinery, slots[index].CurrencyDefinitionSelection.DefinitionId, now);
    // A picture that is gone or a currency without stock is passed over, which leaves its last
    // fill and state.
    if (recipe == nullptr || !stock) {
      continue;
    }
    // With a stock of 30, a capacity of 120 and a needed amount of 40, the fill is 0.25 and the
    // recipe counts as not covered.
    recipe->uiProgressImage->SetFill(Share(*stock, slots[index].Capacity));
    recipe->SetRecipeState(*stock >= slots[index].Amount);
  }
}

float RefineryContinentWidget::CogwheelRotation() const {
  const auto* item = dynamic_cast<const InterfaceNode*>(&cogwheelIndicator->Node());
  // The interface turns clockwise for positive angles, the game counterclockwise.
  return item ? -static_cast<float>(item->Number("rotation")) : 0.0f;
}

void RefineryContinentWidget::SetCogwheelRotation(float degrees) {
  // The sign is turned here and turned back in CogwheelRotation: -45 degrees is stored as 45 and
  // read as -45. Any other kind of node is left alone and reads as 0.
  if (auto* item = dynamic_cast<InterfaceNode*>(&cogwheelIndicator->Node())) {
    item->SetProperty("rotation", static_cast<double>(-degrees));
  }
}

void RefineryContinentWidget::OnDespawn() {
  StopCogwheel();
  services.reset();
  Poolable::OnDespawn();
}

void RefineryContinentWidget::StopCogwheel() {
  // Killed while the handle still refers to the tween; emptying the handle first would leave
  // nothing to kill it by. This also runs when no tween was ever made, as on a first load.
  tweenerCore.Kill();
  tweenerCore = {};
  if (cogwheelIndicator) {
    SetCogwheelRotation(0);
  }
}

// The panel.

Task<> MapDestinationWidget::Load(Map map, EventBuilder* events, ContinentWidgetServices widgetServices) {
  // Replaced before Clear, which returns the old row through these services, so a repeated load
  // has to bring the same pool that spawned that row.
  services = widgetServices;
  const std::uint64_t load = ++loads;
  const MapDefinition* definition = services->Definitions->Find(map.Definition);
  mapName->SetText(definition ? definition->Name : std::string());
  mapLevel->SetText(fmt::format("{}", definition ? definition->MapNumber : 0));
  Clear();
  // Only ids are gathered, since the widgets load across awaits during which the records may
  // change.
  std::vector<Id> mines;
  if (services->Mines) {
    for (const Mine& mine : services->Mines->Mines().All()) {
      if (mine.MapId == map.Id) {
        mines.push_back(mine.Id);
      }
    }
  }
  std::vector<Id> refineries;
  if (services->Refineries) {
    for (const Refinery& refinery : services->Refineries->Refineries().OnMap(map.Id)) {
      refineries.push_back(refinery.Id);
    }
  }
  std::vector<Task<>> loading;
  for (const Id mine : mines) {
    loading.push_back(LoadWidget(ContinentPoolKeys::MineWidget, mine, events, &mineWidgets));
  }
  for (const Id refinery : refineries) {
    loading.push_back(LoadWidget(ContinentPoolKeys::RefineryWidget, refinery, events, &refineryWidgets));
  }
  const Ref<MapDestinationWidget> self(this);
  co_await WhenAll(std::move(loading));
  // An overtaken load must not scroll the row that a newer one has filled. Only the horizontal
  // position goes to 0; the vertical one is kept.
  if (self && load == loads) {
    rect->SetNormalizedPosition({0, rect->NormalizedPosition().y});
  }
}

template <typename Widget>
Task<> MapDestinationWidget::LoadWidget(const char* key, Id id, EventBuilder* events, std::vector<Ref<Widget>>* into) {
  const std::uint64_t load = loads;
  // A copy of its own, so the pool can still be reached after the await even if the panel is gone
  // or has been given other services.
  const ContinentWidgetServices shared = *services;
  const Ref<MapDestinationWidget> self(this);
  auto* widget = co_await shared.Pool->SpawnUnderParentAsync<Widget>(key, destinationWidgetContainer.Get());
  // The Ref is tested first, because `loads` may be read only while the panel lives. If load 4
  // gets its widget after load 5 has begun, 4 differs from 5 and the widget goes straight back.
  if (!self || load != loads) {
    shared.Pool->Despawn(*widget);
    co_return;
  }
  // Listed before its own load is awaited, so a Clear in the meantime finds the widget and returns
  // it. `into` points at a member of the panel, hence its place after the check.
  into->emplace_back(widget);
  co_await widget->Load(id, events, shared);
}

void MapDestinationWidget::Clear() {
  if (services && services->Pool) {
    const auto despawn = [this](const auto& widgets) {
      for (const auto& widget : widgets) {
        // A widget that was destroyed or has already gone back is skipped, so none is returned
        // twice.
        if (widget && widget->IsSpawned()) {
          services->Pool->Despawn(*widget);
        }
      }
    };
    despawn(mineWidgets);
    despawn(refineryWidgets);
  }
  mineWidgets.clear();
  refineryWidgets.clear();
}

}  // namespace Tavrin::Lumex
