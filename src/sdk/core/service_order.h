// The order in which the core starts its services: one initializer for each service to run, and each after those it
// requires or follows. Pure functions of the catalog, so that the order can be reasoned about apart from the start.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "sdk/core/core.h"

namespace Ombrel {

// A service to run: its declaration, the name it answers to, and how the core follows it while it starts and stops.
struct Initializer {
  const ServiceDeclaration* Declaration = nullptr;
  std::string Identity;
  bool FailCoreOnFailure = false;
  std::shared_ptr<ICoreService> Instance;
  bool IsServiceInitialized = false;
  std::vector<Tavrin::Subscription> Subscriptions;
  std::function<void(bool)> PendingStart;
  std::function<void()> PendingStop;

  const std::string& ClassName() const { return Declaration->ClassName; }
  std::string Text() const { return ClassName() + " - Initializer"; }

  bool Matches(std::string_view name) const {
    return name == ClassName() || name == Identity ||
           std::ranges::find(Declaration->FormerNames, name) != Declaration->FormerNames.end();
  }
};

// The declaration of that class name or of one of its former names; null when the catalog has none.
const ServiceDeclaration* FindClass(const ServiceCatalog& catalog, std::string_view name);

// The class that fills a slot; none leaves the slot empty.
using SlotResolver = std::function<std::optional<std::string>(const ServiceSlot&)>;

// One initializer for each service that fills no slot, in catalog order, then one for each slot that the
// resolver fills. Throws when a slot is filled by a class that does not implement it.
std::vector<std::unique_ptr<Initializer>> MakeInitializers(const ServiceCatalog& catalog, const SlotResolver& resolve);

// Each service after its dependencies; none, after logging why, when they form a cycle or a required service is
// missing or doubled.
std::optional<std::vector<Initializer*>> InDependencyOrder(const ServiceCatalog& catalog,
                                                           const std::vector<std::unique_ptr<Initializer>>& all);

}  // namespace Ombrel
