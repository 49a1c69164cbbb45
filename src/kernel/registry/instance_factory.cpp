/*
 * Creates objects from their runtime type, handed back as shared_ptr<void>. Create turns away null
 * and abstract types, then takes one of two paths: without arguments it uses the type registry's
 * creator, and with arguments, which only a server may pass, a constructor registered earlier
 * through Add. Those constructors sit in one process-wide table under a mutex, together with the
 * one chosen for each type.
 */
#include "kernel/registry/instance_factory.h"

#include <mutex>
#include <unordered_map>

#include "base/types/type_registry.h"
#include "kernel/app/application_error.h"
#include "kernel/app/application_manager.h"
#include "kernel/log/exception_text.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {
namespace {

struct Candidate {
  // Not owned: type_info objects last as long as the program.
  std::vector<const std::type_info*> Parameters;
  std::function<std::shared_ptr<void>(std::span<const std::any>)> Construct;
};

struct Constructors {
  std::mutex Mutex;
  std::unordered_map<std::type_index, std::vector<Candidate>> Added;
  // The constructor first chosen for a type; the type alone is the key.
  std::unordered_map<std::type_index, Candidate> Chosen;
};

Constructors& Table() {
  // Never deleted, so static objects can still use it while the program shuts down.
  static auto* table = new Constructors;
  return *table;
}

bool Accepts(const Candidate& candidate, std::span<const std::any> args) {
  if (candidate.Parameters.size() != args.size()) {
    return false;
  }
  for (std::size_t index = 0; index < args.size(); ++index) {
    // The types must be equal, with no conversions: an int argument does not fit a long long
    // parameter.
    if (*candidate.Parameters[index] != args[index].type()) {
      return false;
    }
  }
  return true;
}

std::string ArgumentTypes(std::span<const std::any> args) {
  std::string names;
  for (const auto& arg : args) {
    names += (names.empty() ? "" : ",") + FullTypeName(arg.type());
  }
  return names;
}

std::shared_ptr<void> CreateWithArguments(const std::type_info& type, std::span<const std::any> args) {
  auto& table = Table();
  // Copied out under the lock and called after it is released: a constructor that itself creates
  // or registers something would otherwise lock the same mutex twice.
  Candidate chosen;
  {
    const std::scoped_lock lock(table.Mutex);
    if (const auto found = table.Chosen.find(type); found != table.Chosen.end()) {
      chosen = found->second;
    } else {
      // Candidates are tried in the order they were added, and the first that fits wins.
      for (const auto& candidate : table.Added[type]) {
        if (Accepts(candidate, args)) {
          chosen = candidate;
          table.Chosen.emplace(type, candidate);
          break;
        }
      }
    }
  }
  // An empty function here means that no candidate fitted.
  if (!chosen.Construct) {
    throw ArgumentError("Did not find constructor for type '" + FullTypeName(type) +
                        "' with appropriate argument list: [" + ArgumentTypes(args) + "]!");
  }
  return chosen.Construct(args);
}

std::shared_ptr<void> CreateEmpty(const std::type_info& type, bool server) {
  const auto* registered = TypeRegistry::Global().Find(type);
  if (registered && registered->Create) {
    return registered->Create();
  }
  // A server gets null for a type without a creator, so its callers must check the result;
  // elsewhere this is an error.
  if (server) {
    return nullptr;
  }
  throw ArgumentError("Could not find empty constructor for type '" + FullTypeName(type) + "'!");
}

}  // namespace

void InstanceFactory::ThrowAbstract(const std::type_info& type) {
  throw ArgumentError("Cannot create instance of abstract or interface '" + FullTypeName(type) + "' type!", "type");
}

void InstanceFactory::Add(const std::type_info& type, std::vector<const std::type_info*> parameters,
                          Constructor construct) {
  auto& table = Table();
  const std::scoped_lock lock(table.Mutex);
  table.Added[type].push_back({std::move(parameters), std::move(construct)});
}

std::shared_ptr<void> InstanceFactory::Create(const std::type_info* type, std::span<const std::any> args) {
  if (!type) {
    throw ArgumentNullError("type");
  }
  if (TypeRegistry::Global().IsAbstractBase(*type)) {
    ThrowAbstract(*type);
  }
  const bool server = ApplicationManager::IsServer();
  try {
    if (args.empty()) {
      return CreateEmpty(*type, server);
    }
    if (!server) {
      throw NotSupportedError("Constructor with parameters is not supported " + FullTypeName(*type) + "'!");
    }
    return CreateWithArguments(*type, args);
  } catch (ApplicationError& error) {
    // The caught object is added to by reference and rethrown with a bare throw, which keeps its
    // derived type for the caller's handlers.
    IncludeTrace(error);
    const Item named[] = {{"TYPE", FullTypeName(*type)}};
    Include(error, named);
    throw;
  }
}

}  // namespace Tavrin
