/*
 * Keeps one configuration node for the process and the loader in force, so that the logger and the
 * service read the same filter. Load takes the node from the loaded configuration; FollowConfig
 * later swaps in the node of another one, moves the subscription over and tells the logger through
 * ConfigChangedFrom.
 */
#include "sdk/core/logger_configurator.h"

#include "sdk/app/config_tools.h"
#include "sdk/core/core.h"

namespace Ombrel {

namespace {

// One node for the whole process, whichever loader holds it.
std::shared_ptr<LoggerConfiguratorConfigNode> sharedNode;
// The loader that the logger was made with.
LoggerConfiguratorOutputLoader* currentLoader = nullptr;

}  // namespace

// Joined in a fixed order: predefined, custom, then the groups; duplicates stay. The pointer leads
// into the node and is good only as long as the node lives.
const std::vector<CategoryConfig>* LoggerConfiguratorConfigNode::Categories() const {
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

// A loader that a later Load has replaced must not clear the pointer to its successor.
LoggerConfiguratorOutputLoader::~LoggerConfiguratorOutputLoader() {
  if (currentLoader == this) {
    currentLoader = nullptr;
  }
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorOutputLoader::Load() {
  currentLoader = this;
  following.Reset();
  sharedNode = ConfigTools::LoadConfig()->GetConfigNode<LoggerConfiguratorConfigNode>();
  // An external update changes the node in place, so the new and the previous configuration are
  // the same object here.
  following = sharedNode->UpdatedExternally.Subscribe([this] { ConfigChangedFrom.Raise(sharedNode, sharedNode); });
  return sharedNode;
}

void LoggerConfiguratorOutputLoader::FollowConfig(const std::shared_ptr<Config>& config) {
  if (!currentLoader || !config) {
    return;
  }
  auto node = config->GetConfigNode<LoggerConfiguratorConfigNode>();
  if (node == sharedNode) {
    return;
  }
  LoggerConfiguratorOutputLoader& loader = *currentLoader;
  // Holds the old node until the handlers have seen it.
  const auto previous = std::exchange(sharedNode, node);
  loader.following =
      sharedNode->UpdatedExternally.Subscribe([&loader] { loader.ConfigChangedFrom.Raise(sharedNode, sharedNode); });
  loader.ConfigChangedFrom.Raise(sharedNode, previous);
}

void LoggerConfiguratorService::OnInitialize(std::function<void(bool)> done) {
  LoggerConfiguratorOutputLoader::FollowConfig(Core::Config());
  done(true);
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorService::LoggerOutputConfig() const {
  return sharedNode;
}

}  // namespace Ombrel
