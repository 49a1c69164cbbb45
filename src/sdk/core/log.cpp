/*
 * Routes each message from Log's static functions to the outputs whose filters accept it. Get
 * makes the one Logger on first use, and Dispatch then asks every entry's filter before that
 * entry's output writes. Entries sit in an immutable list that is replaced as a whole under a
 * mutex, so Dispatch reads it without locking. Loaders supply configs during Build and later
 * through Reload. While Build runs, Get returns null and messages go unfiltered to the engine's
 * report.
 */
#include "sdk/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "base/strings.h"
#include "sdk/core/logger_configurator.h"

namespace Ombrel {

namespace {

// The mask holds Severity's bits: a mask of 5 takes Info (1) and Error (4) but not Warning (2).
bool Takes(std::int32_t mask, Severity severity) {
  return (mask & static_cast<std::int32_t>(severity)) != 0;
}

class EngineLogOutput final : public ILoggerOutput {
 public:
  void Write(std::string_view message, std::uint32_t, Severity severity) override {
    if (const auto level = LevelOf(severity)) {
      Tavrin::Report(*level, message);
    }
  }
};

class ConsoleOutput final : public ILoggerOutput {
 public:
  void Write(std::string_view message, std::uint32_t, Severity severity) override {
    if (LevelOf(severity)) {
      // Written by size, because a string_view need not end in a null byte.
      std::fwrite(message.data(), 1, message.size(), stdout);
      std::fputc('\n', stdout);
    }
  }
};

class BuiltInOutputConfig final : public ILoggerOutputConfig {
 public:
  const std::vector<CategoryConfig>* Categories() const override { return nullptr; }
  std::int32_t TypeFilter() const override { return EverySeverity; }
  std::string OutputProviderType() const override { return std::string(EngineLogOutputName); }
  bool DisableBuiltInOutput() const override { return false; }
};

// Hands out the same config object on every Load. Configs are compared by pointer, so adding it a
// second time counts as already loaded.
class BuiltInOutputConfigLoader final : public ILoggerOutputConfigLoader {
 public:
  bool AutogenerateCategories() const override { return false; }
  std::shared_ptr<ILoggerOutputConfig> Load() override { return config; }

 private:
  std::shared_ptr<ILoggerOutputConfig> config = std::make_shared<BuiltInOutputConfig>();
};

// One config with the output it feeds. It is filled in before it is published and const
// afterwards, so threads can share it. Output stays null when the provider type names no known
// output, and Dispatch then skips the entry.
struct OutputConfiguration {
  std::shared_ptr<ILoggerOutputConfig> Config;
  std::shared_ptr<ILoggerOutput> Output;
  std::vector<CategoryConfig> SortedCategories;
};

using OutputList = std::vector<std::shared_ptr<const OutputConfiguration>>;

// "A.B.C" gives "A", "A.B" and "A.B.C", so a filter set on any level of the name can match.
std::vector<std::string> CategoriesOf(std::string_view qualified) {
  std::vector<std::string> categories;
  for (std::size_t dot = qualified.find('.'); dot != std::string_view::npos; dot = qualified.find('.', dot + 1)) {
    categories.emplace_back(qualified.substr(0, dot));
  }
  categories.emplace_back(qualified);
  return categories;
}

// Counts name parts: "A.B" has one dot and depth 2. The least depth is 1, even for an empty name.
std::size_t Depth(const CategoryConfig& category) {
  return static_cast<std::size_t>(std::ranges::count(category.category, '.')) + 1;
}

}  // namespace

// Uses the same bits as Severity, so info and error without warning give 1 | 4 = 5.
std::int32_t CategoryConfig::EvaluateSeverityFilter(bool info, bool warning, bool error) {
  return (info ? 1 : 0) | (warning ? 2 : 0) | (error ? 4 : 0);
}

std::shared_ptr<ILoggerOutputConfigLoader> BuiltInLoader() {
  return std::make_shared<BuiltInOutputConfigLoader>();
}

OutputFactory FindOutput(std::string_view name) {
  if (name == EngineLogOutputName || name == "EngineLogOutput") {
    return [] { return std::make_shared<EngineLogOutput>(); };
  }
  if (name == ConsoleOutputName || name == "ConsoleOutput") {
    return [] { return std::make_shared<ConsoleOutput>(); };
  }
  return nullptr;
}

// The anonymous namespace marker goes first, because its own parenthesis would otherwise end the
// name at the cut before the parameters. What follows the last space is then kept, which drops the
// return type.
std::string CallerCategory(const std::source_location& caller) {
  // Clang names a function as "void Ombrel::Core::Initialize(bool)"; lambdas and templates add more after the name.
  const std::string full = Tavrin::ReplaceAll(caller.function_name(), "(anonymous namespace)::", "");
  std::string_view name = full;
  name = name.substr(0, name.find('('));
  if (const auto space = name.rfind(' '); space != std::string_view::npos) {
    name = name.substr(space + 1);
  }
  return Tavrin::ReplaceAll(name, "::", ".");
}

class Logger {
 public:
  explicit Logger(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> chosen) : loaders(std::move(chosen)) {}

  // Subscribes to each loader before loading from it. Categories are generated when there are no
  // loaders, or when at least one loader that delivered a config asks for them.
  void Build() {
    bool autogenerate = loaders.empty();
    for (const auto& loader : loaders) {
      subscriptions.push_back(loader->ConfigChangedFrom.Subscribe(
          [this](const auto& next, const auto& previous) { Reload(next, previous); }));
      if (auto config = loader->Load()) {
        AddConfig(config);
        autogenerate = autogenerate || loader->AutogenerateCategories();
      }
    }
    autogenerateCategories = autogenerate;

    const std::scoped_lock lock(mutex);
    OutputList list = *Snapshot();
    for (const auto& entry : list) {
      if (dynamic_cast<const BuiltInOutputConfig*>(entry->Config.get())) {
        builtIn = entry;
        break;
      }
    }
    // AddConfig could not hide the built-in entry while loading, since builtIn was still null, so
    // it is taken out here once all configs are in. builtIn keeps the entry so that RemoveConfig
    // can bring it back.
    if (std::ranges::any_of(list, [](const auto& entry) { return entry->Config->DisableBuiltInOutput(); })) {
      std::erase(list, builtIn);
      Publish(std::move(list));
    }
  }

  void AddConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
    // Carries the outcome past the lock, so the warnings are logged after it is released. A single
    // empty string means the config was already loaded; otherwise "?" comes first and the repeated
    // category names follow.
    std::vector<std::string> duplicates;
    {
      const std::scoped_lock lock(mutex);
      OutputList list = *Snapshot();
      if (std::ranges::any_of(list, [&](const auto& entry) { return entry->Config == config; })) {
        duplicates.emplace_back();
      } else {
        auto entry = std::make_shared<OutputConfiguration>();
        entry->Config = config;
        const std::string type = config->OutputProviderType();
        // Entries of the same provider type share one output object but keep their own filters. A
        // message that passes both filters is written twice.
        for (const auto& other : list) {
          if (other->Config->OutputProviderType() == type && other->Output) {
            entry->Output = other->Output;
            break;
          }
        }
        if (!entry->Output) {
          if (const OutputFactory factory = FindOutput(type)) {
            entry->Output = factory();
          }
        }
        if (const auto* categories = config->Categories()) {
          // Deepest first; equal depths keep their configured order.
          std::vector<CategoryConfig> sorted;
          std::size_t deepest = 0;
          for (const CategoryConfig& category : *categories) {
            deepest = std::max(deepest, Depth(category));
          }
          // Order matters because Accepts stops at the first match: with "A" and "A.B" configured,
          // a message from "A.B.C" must meet "A.B" first.
          for (std::size_t depth = deepest; depth > 0; --depth) {
            for (const CategoryConfig& category : *categories) {
              if (Depth(category) == depth) {
                sorted.push_back(category);
              }
            }
          }
          for (const CategoryConfig& category : sorted) {
            const bool seen = std::ranges::any_of(entry->SortedCategories,
                                                  [&](const auto& kept) { return kept.category == category.category; });
            if (!seen) {
              entry->SortedCategories.push_back(category);
            } else if (std::ranges::find(duplicates, category.category) == duplicates.end()) {
              duplicates.push_back(category.category);
            }
          }
        }
        if (config->DisableBuiltInOutput() && builtIn) {
          std::erase(list, builtIn);
        }
        list.push_back(entry);
        Publish(std::move(list));
        // Must follow Publish, since it reads the published list.
        RecomputeDefault();
        if (!duplicates.empty()) {
          duplicates.insert(duplicates.begin(), "?");
        }
      }
    }
    if (duplicates.size() == 1 && duplicates.front().empty()) {
      Log::Warning("You are trying to load already loaded config.");
    } else if (!duplicates.empty()) {
      Log::Write(Severity::Warning, 0, [&] {
        std::string text = "Output config '" + config->OutputProviderType() + "' contains duplicate categories:\n";
        for (std::size_t index = 1; index < duplicates.size(); ++index) {
          text += duplicates[index] + "\n";
        }
        return text +
               "First found category will be used and duplicates will be removed. Remove duplicates from config to "
               "get rid of this warning.";
      });
    }
  }

  void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
    const std::scoped_lock lock(mutex);
    OutputList list = *Snapshot();
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry->Config == config; });
    if (found == list.end()) {
      return;
    }
    // Read before the erase, which invalidates the iterator.
    const bool disabled = (*found)->Config->DisableBuiltInOutput();
    list.erase(found);
    // The built-in entry returns only when no remaining config hides it: with two such configs,
    // removing the first changes nothing and removing the second restores it.
    if (disabled && builtIn &&
        std::ranges::none_of(list, [](const auto& entry) { return entry->Config->DisableBuiltInOutput(); })) {
      list.push_back(builtIn);
    }
    Publish(std::move(list));
    RecomputeDefault();
  }

  template <typename Make>
  void Dispatch(Severity severity, std::uint32_t priority, const std::source_location& caller, const Make& make) {
    // Holds one snapshot for the whole message, so configs may be added or removed meanwhile
    // without disturbing the loop. A removed entry lives until the last snapshot holding it is
    // dropped.
    const auto list = Snapshot();
    // Shared by all entries, so the caller's name is split at most once per message, and only if
    // an output has category filters.
    std::optional<std::vector<std::string>> categories;
    for (const auto& entry : *list) {
      if (Accepts(*entry, severity, priority, caller, categories) && entry->Output) {
        entry->Output->Write(make(), priority, severity);
      }
    }
  }

  // A null config asks the default entry, which is read under the mutex because it is a plain
  // shared_ptr. A config that is not in the list gives true.
  bool CanDisplay(const std::shared_ptr<ILoggerOutputConfig>& config, Severity severity, std::uint32_t priority,
                  const std::source_location& caller) {
    std::shared_ptr<const OutputConfiguration> entry;
    if (config) {
      for (const auto& candidate : *Snapshot()) {
        if (candidate->Config == config) {
          entry = candidate;
        }
      }
    } else {
      const std::scoped_lock lock(mutex);
      entry = defaultConfiguration;
    }
    if (!entry) {
      return true;
    }
    std::optional<std::vector<std::string>> categories;
    return Accepts(*entry, severity, priority, caller, categories);
  }

  std::atomic<bool> autogenerateCategories = true;

 private:
  // The output's own severity mask comes first and can refuse alone. After that the deepest
  // matching category decides by itself; shallower ones are not consulted. If it has
  // minimumPriority 1, it refuses Log::Info, which passes 0. With no matching category, or with
  // category generation off, the message is accepted.
  bool Accepts(const OutputConfiguration& entry, Severity severity, std::uint32_t priority,
               const std::source_location& caller, std::optional<std::vector<std::string>>& categories) const {
    if (!Takes(entry.Config->TypeFilter(), severity)) {
      return false;
    }
    if (entry.SortedCategories.empty()) {
      return true;
    }
    if (!categories) {
      if (!autogenerateCategories) {
        return true;
      }
      categories = CategoriesOf(CallerCategory(caller));
    }
    for (const CategoryConfig& category : entry.SortedCategories) {
      if (std::ranges::find(*categories, category.category) != categories->end()) {
        return Takes(category.logTypeFilter, severity) && priority >= category.minimumPriority;
      }
    }
    return true;
  }

  // The old config goes first, so that a next config with the same pointer is not taken for a
  // duplicate. The flag is then recomputed from all loaders, replacing a value set through
  // SetAutogenerateCategories.
  void Reload(const std::shared_ptr<ILoggerOutputConfig>& next, const std::shared_ptr<ILoggerOutputConfig>& previous) {
    if (previous) {
      RemoveConfig(previous);
    }
    if (next) {
      AddConfig(next);
    }
    autogenerateCategories =
        std::ranges::any_of(loaders, [](const auto& loader) { return loader->AutogenerateCategories(); });
  }

  std::shared_ptr<const OutputList> Snapshot() const { return std::atomic_load(&outputs); }
  // Call it with the mutex held from the Snapshot that the list was copied from, or a concurrent
  // change would be lost.
  void Publish(OutputList list) { std::atomic_store(&outputs, std::make_shared<const OutputList>(std::move(list))); }

  // The first entry that hides the built-in output becomes the default; without one it is the
  // built-in entry, which may be null.
  void RecomputeDefault() {
    defaultConfiguration = builtIn;
    for (const auto& entry : *Snapshot()) {
      if (entry->Config->DisableBuiltInOutput()) {
        defaultConfiguration = entry;
        break;
      }
    }
  }

  std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
  // Declared after the loaders, so these are destroyed before the loaders whose events they came
  // from.
  std::vector<Tavrin::Subscription> subscriptions;
  std::recursive_mutex mutex;
  std::shared_ptr<const OutputList> outputs = std::make_shared<const OutputList>();
  std::shared_ptr<const OutputConfiguration> builtIn;
  std::shared_ptr<const OutputConfiguration> defaultConfiguration;
};

namespace {

// Plain objects rather than function-local statics: making the logger loads the configuration, which logs again.
std::mutex creation;
// Set only after Build has finished, so no thread sees a half-built logger; owner holds the object
// itself.
std::atomic<Logger*> logger = nullptr;
std::atomic<bool> constructing = false;
std::unique_ptr<Logger> owner;
std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> chosenLoaders;
bool loadersChosen = false;

void ReportStraight(Severity severity, std::string_view message) {
  EngineLogOutput().Write(message, 0, severity);
}

}  // namespace

// The first check avoids the lock once the logger exists, and the one under the lock stops two
// threads from each making one. The pointer lasts until Reset.
Logger* Log::Get() {
  if (Logger* made = logger.load()) {
    return made;
  }
  // Has to come before the lock: a message logged from inside Build would otherwise lock the same
  // non-recursive mutex again on its own thread.
  if (constructing.load()) {
    return nullptr;
  }
  const std::scoped_lock lock(creation);
  if (Logger* made = logger.load()) {
    return made;
  }
  constructing = true;
  auto loaders = loadersChosen ? chosenLoaders
                               : std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>{
                                     std::make_shared<BuiltInOutputConfigLoader>(),
                                     std::make_shared<LoggerConfiguratorOutputLoader>()};
  owner = std::make_unique<Logger>(std::move(loaders));
  owner->Build();
  logger = owner.get();
  constructing = false;
  return owner.get();
}

// Affects only the next logger to be made. An empty list counts as a choice too, and gives a
// logger without outputs.
void Log::UseLoaders(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders) {
  const std::scoped_lock lock(creation);
  chosenLoaders = std::move(loaders);
  loadersChosen = true;
}

// Also clears the chosen loaders, so a test calls UseLoaders after Reset. The pointer is cleared
// before the object is destroyed, so later calls to Get do not receive it.
void Log::Reset() {
  const std::scoped_lock lock(creation);
  logger = nullptr;
  owner.reset();
  chosenLoaders.clear();
  loadersChosen = false;
}

// Also true before the first use, when no logger exists yet.
bool Log::IsCreated() {
  return !constructing.load();
}

void Log::Write(Severity severity, std::uint32_t priority, std::string_view message, Caller caller) {
  Logger* made = Get();
  if (!made) {
    ReportStraight(severity, message);
    return;
  }
  made->Dispatch(severity, priority, caller.Where, [&] { return message; });
}

// While the logger is being made, no filter applies and the builder runs exactly once.
void Log::Write(Severity severity, std::uint32_t priority, const std::function<std::string()>& builder, Caller caller) {
  Logger* made = Get();
  if (!made) {
    ReportStraight(severity, builder());
    return;
  }
  made->Dispatch(severity, priority, caller.Where, builder);
}

bool Log::AutogenerateCategories() {
  Logger* made = Get();
  return !made || made->autogenerateCategories;
}

// Like AddConfig and RemoveConfig, makes the logger if needed and has no effect while it is being
// built.
void Log::SetAutogenerateCategories(bool on) {
  if (Logger* made = Get()) {
    made->autogenerateCategories = on;
  }
}

void Log::AddConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  if (Logger* made = Get()) {
    made->AddConfig(config);
  }
}

void Log::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
  if (Logger* made = Get()) {
    made->RemoveConfig(config);
  }
}

// Answers true while the logger is being made, which agrees with Write letting every severity
// through to the report then.
bool Log::CanDisplayLog(Severity severity, std::uint32_t priority, Caller caller) {
  Logger* made = Get();
  return !made || made->CanDisplay(nullptr, severity, priority, caller.Where);
}

bool Log::CanDisplayLog(const std::shared_ptr<ILoggerOutputConfig>& config, Severity severity, std::uint32_t priority,
                        Caller caller) {
  Logger* made = Get();
  return !made || made->CanDisplay(config, severity, priority, caller.Where);
}

}  // namespace Ombrel
