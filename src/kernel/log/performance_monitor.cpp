#include "kernel/log/performance_monitor.h"

#include <functional>
#include <thread>

#include "kernel/log/log.h"

namespace Tavrin {

void PerformanceNode::Restart() {
  Started = std::chrono::steady_clock::now();
  Elapsed.reset();
}

void PerformanceNode::Stop() {
  Elapsed = std::chrono::steady_clock::now() - Started;
}

std::string PerformanceTree::Id() const {
  return std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

void PerformanceTree::StartSegment(const std::string& name) {
  if (!enabled) {
    return;
  }
  currentPrefix.push_back(name);
  PerformanceNode* node = FindByWord(currentPrefix);
  if (node != nullptr) {
    node->Restart();
  } else {
    Add(currentPrefix, PerformanceNode{.Name = name});
    node = FindByWord(currentPrefix);
  }
  currentPrefixNodes.push_back(node);
}

void PerformanceTree::EndSegment() {
  if (!enabled || currentPrefixNodes.empty()) {
    return;
  }
  currentPrefix.pop_back();
  currentPrefixNodes.back()->Stop();
  currentPrefixNodes.pop_back();
}

const PerformanceNode* PerformanceTree::Find(const std::vector<std::string>& path) const {
  return FindByWord(path);
}

PerformanceMonitor::Guard::~Guard() {
  if (monitor) {
    monitor->EndSegment();
  }
}

PerformanceTree& PerformanceMonitor::Monitor() {
  static auto* tree = new PerformanceTree;
  return *tree;
}

PerformanceMonitor::Guard PerformanceMonitor::Start(const std::optional<std::string>& nameSuffix,
                                                    std::source_location where) {
  return Start(Monitor(), nameSuffix, where);
}

PerformanceMonitor::Guard PerformanceMonitor::Start(IPerformanceMonitor& monitor,
                                                    const std::optional<std::string>& nameSuffix,
                                                    std::source_location where) {
  const auto name = Log::GetHeader(where, nameSuffix);
  try {
    monitor.StartSegment(name);
    return Guard(monitor);
  } catch (...) {
    Log::Error(std::current_exception(),
               "Error during PerformanceMonitor.Start for monitor " + monitor.Id() + " '" + name + "'!");
    Monitor().StartSegment(name);
    return Guard(Monitor());
  }
}

}  // namespace Tavrin
