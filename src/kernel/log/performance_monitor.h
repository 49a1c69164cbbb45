// Times nested segments of code. A segment opens with Start and closes when its guard goes; segments opened inside
// another become its children. The default monitor keeps one stopwatch for each path of segment names, so the same
// nested step measured again reuses its node and holds the time of its last run.
#pragma once

#include <chrono>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "kernel/collections/trie.h"

namespace Tavrin {

class IPerformanceMonitor {
 public:
  virtual ~IPerformanceMonitor() = default;

  virtual std::string Id() const = 0;
  virtual void StartSegment(const std::string& name) = 0;
  virtual void EndSegment() = 0;
};

struct PerformanceNode {
  std::string Name;
  std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::duration> Elapsed;

  void Restart();
  void Stop();
};

// One for the whole process, without a lock: segments are opened and closed on one thread at a time, strictly
// nested. Each path of names is a word of the trie, its node the word's record.
class PerformanceTree final : public IPerformanceMonitor, private Trie<std::string, PerformanceNode> {
 public:
  using Trie::Count;

  // The current thread's number.
  std::string Id() const override;
  void StartSegment(const std::string& name) override;
  void EndSegment() override;

  // The node of a path of names, outermost first; null when it was never measured.
  const PerformanceNode* Find(const std::vector<std::string>& path) const;

 private:
  bool enabled = true;
  std::vector<std::string> currentPrefix;
  std::vector<PerformanceNode*> currentPrefixNodes;
};

class PerformanceMonitor {
 public:
  // Closes its segment when it goes.
  class [[nodiscard]] Guard {
   public:
    explicit Guard(IPerformanceMonitor& owner) : monitor(&owner) {}
    Guard(Guard&& other) noexcept : monitor(std::exchange(other.monitor, nullptr)) {}
    Guard& operator=(Guard&&) = delete;
    ~Guard();

   private:
    IPerformanceMonitor* monitor;
  };

  static PerformanceTree& Monitor();

  // The segment is named as a log header: "File::Method", and ".suffix" with one.
  static Guard Start(const std::optional<std::string>& nameSuffix = std::nullopt,
                     std::source_location where = std::source_location::current());
  static Guard Start(IPerformanceMonitor& monitor, const std::optional<std::string>& nameSuffix = std::nullopt,
                     std::source_location where = std::source_location::current());
};

}  // namespace Tavrin
