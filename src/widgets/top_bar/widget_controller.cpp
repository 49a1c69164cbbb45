/*
 * Keeps rows of pooled counters in step with the player's balances. An update fills in missing
 * services, then spawns the row or recounts it, depending on whether it holds a counter; both ways
 * lead to Recount, which reads the amount last shown and stores the new one. Spawns under way are
 * kept by currency, so that overlapping requests share one counter. The currency list adds
 * short-lived counters as targets for fly-to effects, and the interactive list turns taps into
 * screen events.
 */
#include "widgets/top_bar/widget_controller.h"

#include <algorithm>
#include <numeric>

#include "base/async/cancellation.h"
#include "client/currency/currency_api.h"
#include "client/episode/onboarding_api.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

void TopBarServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  // Balances is not among the described members that the call below fills, so it is fetched from
  // the currency API by hand. A value already set is kept.
  if (!Balances) {
    if (const auto currencies = locator.TryGet<CurrencyApi>()) {
      Balances = &currencies->Balances();
    }
  }
  FillDescribedFromLocator(*this);
  if (!IsOnboardingInProgress) {
    if (const auto onboarding = locator.TryGet<OnboardingApi>()) {
      IsOnboardingInProgress = [onboarding](std::int32_t step) { return onboarding->IsOnboardingInProgress(step); };
    }
  }
}

Task<> WidgetController::UpdateWidgets(Count how) {
  count = how;
  services.FillFromLocator();
  // An emptied list counts as never filled: after Clear, or once its last counter is despawned,
  // the next update goes through Spawn again.
  if (currencyWidgets.empty()) {
    co_await Spawn();
  } else {
    co_await OnUpdate();
  }
}

Task<> WidgetController::GetWidgetsSorted(std::vector<CurrencyBinding> bindings) {
  // By weight; equal weights keep the order of listing.
  std::vector<std::size_t> order(bindings.size());
  // Positions are sorted instead of the bindings, so that the position can break ties, which
  // std::sort alone would leave in no fixed order. Weights 5, 2, 5 give the order 1, 0, 2.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    const auto leftWeight = bindings[left].CurrencyDefinition->Weight;
    const auto rightWeight = bindings[right].CurrencyDefinition->Weight;
    return leftWeight != rightWeight ? leftWeight < rightWeight : left < right;
  });
  for (const std::size_t index : order) {
    co_await SpawnWidget(bindings[index], false);
  }
  // Takes in every counter the list holds, not just those of this call. The warehouse list adds
  // single counters through here and needs this step to reveal them.
  for (auto* widget : Widgets()) {
    widget->Object().SetActive(true);
  }
}

Task<> WidgetController::SpawnWidget(CurrencyBinding binding, bool show) {
  const Id id = binding.CurrencyDefinition->Id;
  try {
    CurrencyWidget* widget = Widget(id);
    if (!widget) {
      if (const auto pending = spawnTasks.find(id); pending != spawnTasks.end()) {
        // Another call is already spawning this counter, and a second spawn would put up two for
        // one currency. The task is copied because the other call erases the map entry when it
        // resumes.
        const Task<CurrencyWidget*> spawning = pending->second;
        widget = co_await spawning;
      } else {
        if (!services.Pool) {
          throw std::runtime_error("No pool to spawn counters from");
        }
        const auto spawning = services.Pool->SpawnUnderParentAsync<CurrencyWidget>(GetWidgetKey(), ParentFor(id));
        spawnTasks.insert_or_assign(id, spawning);
        try {
          widget = co_await spawning;
        } catch (...) {
          // A failed spawn is not kept, so that the next update tries again.
          spawnTasks.erase(id);
          throw;
        }
        // Entered only once the spawn is done, so ContainsWidget stays false while it is under
        // way.
        currencyWidgets.insert_or_assign(id, *widget);
        spawnTasks.erase(id);
      }
    }
    bindings.insert_or_assign(id, binding);
    widget->Object().SetActive(show);
    co_await Recount(widget, binding);
    OnSetup(*widget, id);
  } catch (const TaskCancelled&) {
    // Cancellation passes on to the caller, while other failures end in the log below, so that the
    // rest of the row still gets its counters.
    throw;
  } catch (...) {
    logger.Error("SpawnWidget", std::current_exception());
  }
}

Task<> WidgetController::RecountAll(std::vector<CurrencyBinding> bindings) {
  std::vector<Task<>> updates;
  for (CurrencyBinding& binding : bindings) {
    if (auto* widget = Widget(binding.CurrencyDefinition->Id)) {
      updates.push_back(Recount(widget, binding));
    } else {
      updates.push_back(AddMissing(binding));
    }
  }
  co_await WhenAll(std::move(updates));
}

Task<> WidgetController::Recount(CurrencyWidget* widget, CurrencyBinding binding) {
  widget->CurrencyBinding = binding;
  std::int32_t previous = 0;
  // Has to run before Setup, as it fills in the starting amount. Its result is not needed: for an
  // unchanged balance the start equals the end, and there is nothing to count.
  EvaluateValueChanged(binding.CurrencyDefinition->Id, binding.Currency.Amount, previous);
  co_await widget->Setup(previous, binding.Currency.Amount, binding.CurrencyDefinition->Asset2DKey.Asset2DKey, false, 0,
                         count == Count::AtOnce ? 0.0f : CurrencyWidget::CountUpDelay);
}

void WidgetController::Despawn(Id currencyId) {
  if (auto* widget = Widget(currencyId); widget && services.Pool) {
    services.Pool->Despawn(*widget);
  }
  // The entries go even when no widget was found, which also forgets a pending spawn. The amount
  // last shown stays, so a counter that returns counts on from it.
  currencyWidgets.erase(currencyId);
  bindings.erase(currencyId);
  spawnTasks.erase(currencyId);
}

void WidgetController::Clear() {
  for (auto& [id, widget] : currencyWidgets) {
    if (widget && services.Pool) {
      services.Pool->Despawn(*widget);
    }
  }
  currencyWidgets.clear();
  bindings.clear();
  spawnTasks.clear();
  OnClear();
}

bool WidgetController::EvaluateValueChanged(Id currencyId, std::int32_t newAmount, std::int32_t& previous) {
  auto& shown = *lastAnimatedValues;
  bool changed = false;
  // A currency not seen before starts at its own amount, so a first showing of 50 does not count
  // up from 0. With 50 stored and 80 now, the start is 50, 80 is stored and the result is true.
  previous = newAmount;
  if (const auto found = shown.find(currencyId); found != shown.end()) {
    previous = found->second;
    changed = found->second != newAmount;
  }
  shown.insert_or_assign(currencyId, newAmount);
  return changed;
}

CurrencyWidget* WidgetController::Widget(Id currencyId) const {
  const auto found = currencyWidgets.find(currencyId);
  return found == currencyWidgets.end() ? nullptr : found->second.Get();
}

const CurrencyBinding* WidgetController::Binding(Id currencyId) const {
  const auto found = bindings.find(currencyId);
  return found == bindings.end() ? nullptr : &found->second;
}

std::vector<CurrencyWidget*> WidgetController::Widgets() const {
  std::vector<CurrencyWidget*> widgets;
  for (const auto& [id, widget] : currencyWidgets) {
    if (widget) {
      widgets.push_back(widget.Get());
    }
  }
  // The map runs in the order of the ids, which says nothing about the places on screen.
  std::sort(widgets.begin(), widgets.end(), [](const CurrencyWidget* left, const CurrencyWidget* right) {
    return left->Object().SiblingIndex() < right->Object().SiblingIndex();
  });
  return widgets;
}

Currency WidgetController::BalanceOf(Id currencyId) const {
  if (services.Balances) {
    for (const Currency& balance : services.Balances->All()) {
      if (balance.CurrencyDefinitionId == currencyId) {
        return balance;
      }
    }
  }
  return Currency{.CurrencyDefinitionId = currencyId};
}

void CurrencyWidgetController::SetDynamicCurrency(std::vector<Id> currencies) {
  // Compares with the old list, so it has to run before the new one replaces it. Going from 1, 2
  // to 2, 3 despawns 1 here, while 3 gets its counter at the next update.
  for (const Id id : dynamicCurrencies) {
    if (std::find(currencies.begin(), currencies.end(), id) == currencies.end()) {
      Despawn(id);
      momentary.erase(id);
    }
  }
  // A currency the screen now names has its place in the row.
  for (const Id id : currencies) {
    if (momentary.erase(id) > 0) {
      // This counter may stand in the moment container. Once it is despawned and no longer
      // momentary, the next update spawns it in the row.
      Despawn(id);
    }
  }
  dynamicCurrencies = std::move(currencies);
}

std::vector<CurrencyBinding> CurrencyWidgetController::GetCurrencies() {
  // Shared by both calls, so a currency that is both included and dynamic is listed once, at its
  // included place.
  std::set<Id> listed;
  auto result = CreateDataBinding(listed, includeCurrencies);
  auto dynamic = CreateDataBinding(listed, dynamicCurrencies);
  result.insert(result.end(), dynamic.begin(), dynamic.end());
  return result;
}

std::vector<CurrencyBinding> CurrencyWidgetController::CreateDataBinding(std::set<Id>& listed,
                                                                         const std::vector<Id>& ids) {
  std::vector<CurrencyBinding> result;
  for (const Id id : ids) {
    if (listed.contains(id)) {
      continue;
    }
    const auto* definition = Services().Definitions ? Services().Definitions->Find<CurrencyDefinition>(id) : nullptr;
    if (!definition) {
      Log().Error("Could not find currency definition with id: {0}", id);
      continue;
    }
    result.push_back({.Currency = BalanceOf(id), .CurrencyDefinition = definition});
    listed.insert(id);
  }
  return result;
}

SceneObject* CurrencyWidgetController::ParentFor(Id currencyId) const {
  return momentContainer && momentary.contains(currencyId) ? momentContainer.Get() : container.Get();
}

Task<glm::vec2> CurrencyWidgetController::GetPosition(CurrencyDefinition definition) {
  if (!ContainsWidget(definition.Id)) {
    if (std::find(dynamicCurrencies.begin(), dynamicCurrencies.end(), definition.Id) == dynamicCurrencies.end()) {
      dynamicCurrencies.push_back(definition.Id);
      // Marked before the update, because ParentFor reads the mark when the counter is spawned.
      momentary.insert(definition.Id);
    }
    co_await UpdateWidgets();
    // The position is read right after this, so the layout is forced now to give the new counter
    // its place.
    if (SceneObject* parent = ParentFor(definition.Id)) {
      if (auto* layout = parent->Get<Tavrin::Widget>()) {
        layout->ForceLayout();
      }
    }
    // Skipped when the counter was already there: such a call neither removes a listed counter nor
    // prolongs the stay of a momentary one.
    DelayCurrencyDespawn(definition.Id);
  }
  // Looked up afresh, since SpawnWidget logs a failure instead of passing it on; without a counter
  // the answer is the origin.
  auto* widget = Widget(definition.Id);
  co_return widget ? widget->GetPosition() : glm::vec2(0);
}

void CurrencyWidgetController::DelayCurrencyDespawn(Id currencyId) {
  Detach(DespawnLater(currencyId));
}

Task<> CurrencyWidgetController::DespawnLater(Id currencyId) {
  co_await Loop().Delay(TimeSpan::FromSeconds(3));
  // Taken off the list before the update below, which would otherwise list the currency and spawn
  // it again.
  std::erase(dynamicCurrencies, currencyId);
  Despawn(currencyId);
  momentary.erase(currencyId);
  co_await UpdateWidgets();
}

std::string CurrencyInteractiveWidgetController::ShopTabOf(const std::string& currencyName) {
  std::string tab;
  // These names must match in full and in case: "coins" leaves the tab empty, which OnTap answers
  // with the warehouse.
  if (currencyName == "Coins") {
    tab = ShopTabs::Gold;
  } else if (currencyName == "Gem") {
    tab = ShopTabs::Gems;
  } else if (currencyName == "Keys" || currencyName == "Train Ticket") {
    tab = ShopTabs::Gacha;
  }
  // Gears are matched by a part of the name, the mythic ones first because their name also
  // contains "Gears": "Gears Mythic" gives Offers, "Gears Rare" gives Gacha.
  if (currencyName.find("Gears Mythic") != std::string::npos) {
    tab = ShopTabs::Offers;
  } else if (currencyName.find("Gears") != std::string::npos) {
    tab = ShopTabs::Gacha;
  }
  return tab;
}

void CurrencyInteractiveWidgetController::OnSetup(CurrencyWidget& widget, Id currencyId) {
  auto* interactive = dynamic_cast<CurrencyInteractiveWidget*>(&widget);
  if (interactive && interactive->button) {
    // Captures the id and not the binding, so a tap works with the binding held at that moment.
    interactive->button->AddEventTrigger([this, currencyId] { OnTap(currencyId); });
  }
}

void CurrencyInteractiveWidgetController::OnTap(Id currencyId) {
  const auto& onboarding = Services().IsOnboardingInProgress;
  // The function is tested first, as calling an empty std::function throws.
  if (onboarding && onboarding(OnboardingStep)) {
    return;
  }
  const auto* binding = Binding(currencyId);
  auto* events = Events();
  // The binding is gone once the currency is despawned, and the events are null until Setup hands
  // them over; a tap then does nothing.
  if (!binding || !events) {
    return;
  }
  const auto tab = ShopTabOf(binding->CurrencyDefinition->Name);
  if (tab.empty()) {
    events->FireEvent(WarehouseScreenOpenEvent{});
    return;
  }
  std::string sourceKey;
  if (auto* widget = dynamic_cast<CurrencyInteractiveWidget*>(Widget(currencyId)); widget && widget->button) {
    // The key of the button goes along with the shop event; without a button it stays empty and
    // the shop event is still fired.
    sourceKey = widget->button->Key();
  }
  events->FireEvent(ShopScreenOpenEvent{.ScreenType = tab, .SourceKey = sourceKey});
}

}  // namespace Tavrin::Lumex
