/*
 * Keeps the top-bar lists by object name and passes refreshes, clears and position requests on to
 * them. The map holds Refs and does not own the lists, so each walk over it skips those that are
 * gone.
 */
#include "widgets/top_bar/currency_widgets_manager.h"

#include <vector>

namespace Tavrin::Lumex {

void CurrencyWidgetsManager::RegisterWidgetController(WidgetController& controller, EventBuilder& events) {
  const auto& name = controller.Object().Name();
  if (!controllers.contains(name)) {
    // The services and shown amounts are handed over once, before the list's first Setup.
    // Registering the same name again only runs Setup with the new bus, so a name must be
    // unregistered before another list can take it.
    controller.Use(services);
    controller.UseShownAmounts(lastAnimatedValues);
    controllers.insert_or_assign(name, controller);
  }
  controller.Setup(events);
}

void CurrencyWidgetsManager::UnregisterWidgetController(WidgetController& controller) {
  if (const auto found = controllers.find(controller.Object().Name()); found != controllers.end()) {
    controllers.erase(found);
  }
}

Task<> CurrencyWidgetsManager::Refresh(Count count) {
  std::vector<Task<>> updates;
  for (auto& [name, controller] : controllers) {
    if (controller) {
      // The updates are gathered first and awaited together, so that no list waits for the one
      // before it to finish.
      updates.push_back(controller->UpdateWidgets(count));
    }
  }
  co_await WhenAll(std::move(updates));
}

void CurrencyWidgetsManager::Clear() {
  for (auto& [name, controller] : controllers) {
    if (controller) {
      controller->Clear();
    }
  }
}

WidgetController* CurrencyWidgetsManager::FirstOfType(CurrencyType type) const {
  for (const auto& [name, controller] : controllers) {
    if (controller && controller->GetWidgetType() == type) {
      return controller.Get();
    }
  }
  return nullptr;
}

Task<std::optional<glm::vec2>> CurrencyWidgetsManager::GetWidgetPosition(CurrencyDefinition definition) {
  // A plain currency list found first means that there is no list to fly to.
  auto* interactive = dynamic_cast<CurrencyInteractiveWidgetController*>(FirstOfType(CurrencyType::Currency));
  if (interactive && interactive->ContainsWidget(definition.Id)) {
    co_return co_await interactive->GetPosition(definition);
  }
  // This is tried even when there is no interactive list, so a resource the warehouse lists still
  // gets a position.
  if (auto* warehouse = FirstOfType(CurrencyType::Resource); warehouse && warehouse->ContainsWidget(definition.Id)) {
    co_return co_await warehouse->GetPosition(definition);
  }
  if (interactive) {
    // Reached when neither list holds the currency; the interactive one is asked all the same.
    co_return co_await interactive->GetPosition(definition);
  }
  co_return std::nullopt;
}

WidgetController* CurrencyWidgetsManager::GetController(const std::string& name) const {
  const auto* found = controllers.Find(name);
  // Null stands both for a name that is not registered and for a list that no longer exists.
  return found ? found->Get() : nullptr;
}

}  // namespace Tavrin::Lumex
