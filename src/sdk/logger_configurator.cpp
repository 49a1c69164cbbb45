/*
 * Load reads the config node, keeps it in one process-wide pointer and relays the node's external
 * updates as the loader's own change event. The other accessors read that pointer, which is null
 * until a first Load.
 */
#include "sdk/logger_configurator.h"

#include "sdk/config_tools.h"
#include "sdk/core.h"

namespace Ombrel {

namespace {

// One node for the whole process, whichever loader holds it.
std::shared_ptr<LoggerConfiguratorConfigNode> sharedNode;

}  // namespace

const std::vector<CategoryConfig>* LoggerConfiguratorConfigNode::Categories() const {
  // The merged list is built on the first call and then reused, so later edits to the source lists
  // don't show while it is set.
  if (!allCategories) {
    allCategories.emplace(predefinedCategories.categories);
    allCategories->insert(allCategories->end(), customCategories.begin(), customCategories.end());
    for (const CategoryGroup& group : groupedCategories) {
      allCategories->insert(allCategories->end(), group.categories.begin(), group.categories.end());
    }
  }
  return &*allCategories;
}

std::shared_ptr<LoggerConfiguratorConfigNode> LoggerConfiguratorOutputLoader::Node() {
  return sharedNode;
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
  return sharedNode && sharedNode->releaseBuildFilterSettings.autogenerateCategories;
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorOutputLoader::Load() {
  // Dropping the old subscription first keeps a reload from relaying one update twice.
  following.Reset();
  sharedNode = ConfigTools::LoadConfig()->GetConfigNode<LoggerConfiguratorConfigNode>();
  following = sharedNode->UpdatedExternally.Subscribe([this] { ConfigChangedFrom.Raise(sharedNode, sharedNode); });
  return sharedNode;
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorService::LoggerOutputConfig() const {
  return sharedNode;
}

}  // namespace Ombrel
