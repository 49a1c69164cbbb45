// The logger's filter as the library's configuration states it, and the loader that hands it to the logger again
// whenever a patch changes it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/core/log.h"

namespace Ombrel {

struct BuildFilterSettings {
  std::string outputType = std::string(EngineLogOutputName);
  std::int32_t typeFilter = EverySeverity;
  bool autogenerateCategories = true;
};
BOOST_DESCRIBE_STRUCT(BuildFilterSettings, (), (outputType, typeFilter, autogenerateCategories))

struct CategoryGroup {
  std::string name = "New Group";
  std::vector<CategoryConfig> categories;
};
BOOST_DESCRIBE_STRUCT(CategoryGroup, (), (name, categories))

// Only the release settings are in force; the others are kept for the authoring tools.
// A plain object, so its key in the tree is its qualified name.
class LoggerConfiguratorConfigNode final : public JsonConfigNodeOf<LoggerConfiguratorConfigNode>,
                                           public ILoggerOutputConfig {
 public:
  static constexpr std::string_view AssemblyQualifiedName =
      "Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, Ombrel.FilteredLoggerConfigurator, "
      "Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  BuildFilterSettings releaseBuildFilterSettings{.typeFilter = 6, .autogenerateCategories = false};
  BuildFilterSettings devBuildFilterSettings;
  BuildFilterSettings editorFilterSettings;
  CategoryGroup predefinedCategories{.name = "Predefined Categories"};
  std::vector<CategoryConfig> customCategories;
  std::vector<CategoryGroup> groupedCategories;

  // Made at the first read and kept, so the categories in force are those of that moment.
  const std::vector<CategoryConfig>* Categories() const override;
  std::int32_t TypeFilter() const override { return releaseBuildFilterSettings.typeFilter; }
  std::string OutputProviderType() const override { return releaseBuildFilterSettings.outputType; }
  bool DisableBuiltInOutput() const override { return true; }

 private:
  mutable std::optional<std::vector<CategoryConfig>> allCategories;
};
BOOST_DESCRIBE_STRUCT(LoggerConfiguratorConfigNode, (),
                      (releaseBuildFilterSettings, devBuildFilterSettings, editorFilterSettings, predefinedCategories,
                       customCategories, groupedCategories))

class LoggerConfiguratorOutputLoader final : public ILoggerOutputConfigLoader {
 public:
  ~LoggerConfiguratorOutputLoader() override;

  bool AutogenerateCategories() const override;
  std::shared_ptr<ILoggerOutputConfig> Load() override;

  // The node that the loader holds, shared by every loader of the process.
  static std::shared_ptr<LoggerConfiguratorConfigNode> Node();

  // Hands the logger the node of this configuration, when the logger was made from another one: whatever logs before
  // the library has loaded its own configuration makes the logger from an empty one.
  static void FollowConfig(const std::shared_ptr<Config>& config);

 private:
  Tavrin::Subscription following;
};

class ILoggerConfiguratorService : public virtual ICoreService {
 public:
  virtual std::shared_ptr<ILoggerOutputConfig> LoggerOutputConfig() const = 0;
};

class LoggerConfiguratorService final : public AsyncCoreService, public ILoggerConfiguratorService {
 public:
  std::shared_ptr<ILoggerOutputConfig> LoggerOutputConfig() const override;

 protected:
  void OnInitialize(std::function<void(bool)> done) override;
  void OnDeinitialize(std::function<void()> done) override { done(); }
};

}  // namespace Ombrel
