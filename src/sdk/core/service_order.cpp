#include "sdk/core/service_order.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"
#include "sdk/core/utilities.h"

namespace Ombrel {

namespace {

// The names of the services that a declaration requires: its own list, or else every slot's interface.
std::vector<std::string> RequiredNamesOf(const ServiceCatalog& catalog, const ServiceDeclaration& declaration) {
  if (declaration.RequiredServices) {
    return *declaration.RequiredServices;
  }
  std::vector<std::string> required;
  for (const ServiceSlot& slot : catalog.Slots) {
    required.push_back(slot.InterfaceName);
  }
  return required;
}

// Adds the initializers that answer to any of the names, in the order of `run`.
void AppendMatches(const std::vector<Initializer*>& run, const std::vector<std::string>& names,
                   std::vector<Initializer*>& matches) {
  for (Initializer* other : run) {
    for (const std::string& name : names) {
      if (other->Matches(name)) {
        matches.push_back(other);
      }
    }
  }
}

// Whether each required service has exactly one implementation among those to run; logs what is missing or doubled.
bool HasRequiredServices(const ServiceDeclaration& declaration, const std::vector<std::string>& required,
                         const std::vector<Initializer*>& run) {
  std::vector<std::string> missing;
  std::vector<std::pair<std::string, std::vector<std::string>>> redundant;
  for (const std::string& name : required) {
    std::vector<std::string> implementations;
    for (const Initializer* other : run) {
      if (other->Matches(name)) {
        implementations.push_back(other->ClassName());
      }
    }
    if (implementations.empty()) {
      missing.push_back(name);
    } else if (implementations.size() > 1) {
      redundant.emplace_back(name, implementations);
    }
  }
  if (missing.empty() && redundant.empty()) {
    return true;
  }
  std::string text =
      "Cannot Initialize Core. Services required by '" + declaration.ClassName + "' are not set up correctly.";
  if (!missing.empty()) {
    text += "\nMissing required services: ";
    for (std::size_t index = 0; index < missing.size(); ++index) {
      text += (index ? ", '" : "'") + missing[index] + "'";
    }
    text += ".";
  }
  if (!redundant.empty()) {
    text += "\nRedundant implementations found of required service types:";
    for (const auto& [name, implementations] : redundant) {
      text += "\n'" + name + "': ";
      for (const std::string& implementation : implementations) {
        text += "'" + implementation + "', ";
      }
    }
  }
  text +=
      "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of "
      "services.";
  Log::Error(text);
  return false;
}

// The initializers that `service` waits for, in order; `failed` is set when a service it requires is missing or has
// more than one implementation.
std::vector<Initializer*> DependenciesOf(const ServiceCatalog& catalog, const Initializer& service,
                                         const std::vector<Initializer*>& run, bool& failed) {
  const ServiceDeclaration& declaration = *service.Declaration;
  const std::vector<std::string> required = RequiredNamesOf(catalog, declaration);
  std::vector<Initializer*> dependencies;
  if (declaration.InitializeAfterServices) {
    AppendMatches(run, *declaration.InitializeAfterServices, dependencies);
    // A service that names only those it follows waits for no other.
    if (!declaration.RequiredServices) {
      return dependencies;
    }
  }
  AppendMatches(run, required, dependencies);
  if (declaration.RequiredServices && !HasRequiredServices(declaration, required, run)) {
    failed = true;
  }
  return dependencies;
}

}  // namespace

const ServiceDeclaration* FindClass(const ServiceCatalog& catalog, std::string_view name) {
  for (const ServiceDeclaration& declaration : catalog.Services) {
    if (declaration.ClassName == name ||
        std::ranges::find(declaration.FormerNames, name) != declaration.FormerNames.end()) {
      return &declaration;
    }
  }
  return nullptr;
}

std::vector<std::unique_ptr<Initializer>> MakeInitializers(const ServiceCatalog& catalog, const SlotResolver& resolve) {
  std::vector<std::unique_ptr<Initializer>> all;
  for (const ServiceDeclaration& declaration : catalog.Services) {
    const bool fillsSlot = std::ranges::any_of(
        catalog.Slots, [&](const ServiceSlot& slot) { return slot.InterfaceName == declaration.Identity; });
    if (!fillsSlot) {
      auto service = std::make_unique<Initializer>();
      service->Declaration = &declaration;
      service->Identity = declaration.Identity.empty() ? declaration.ClassName : declaration.Identity;
      service->FailCoreOnFailure = declaration.FailCoreOnFailure;
      all.push_back(std::move(service));
    }
  }
  for (const ServiceSlot& slot : catalog.Slots) {
    const auto className = resolve(slot);
    if (!className) {
      continue;
    }
    const ServiceDeclaration* declaration = FindClass(catalog, *className);
    if (declaration->Identity != slot.InterfaceName) {
      Exceptions::Throw(std::invalid_argument(fmt::format(
          "'{}' is not an implementation of '{}'. Invalid 'Services Facade Config'.", *className, slot.InterfaceName)));
      continue;
    }
    auto service = std::make_unique<Initializer>();
    service->Declaration = declaration;
    service->Identity = slot.InterfaceName;
    service->FailCoreOnFailure = slot.FailCoreOnFailure;
    all.push_back(std::move(service));
  }
  return all;
}

std::optional<std::vector<Initializer*>> InDependencyOrder(const ServiceCatalog& catalog,
                                                           const std::vector<std::unique_ptr<Initializer>>& all) {
  std::vector<Initializer*> run;
  for (const auto& service : all) {
    run.push_back(service.get());
  }
  bool failed = false;
  std::vector<Initializer*> ordered;
  try {
    ordered = TopologicalSort<Initializer*>(
        run, [&](Initializer* service) { return DependenciesOf(catalog, *service, run, failed); }, true,
        [](Initializer* service) { return service->Text(); });
  } catch (const std::logic_error& cycle) {
    Log::Error(
        fmt::format("Core initialization failed. Cyclic dependency between services found. Details can be "
                    "found in inner exception:\n'{}'",
                    cycle.what()));
    return std::nullopt;
  }
  if (failed) {
    return std::nullopt;
  }
  return ordered;
}

}  // namespace Ombrel
