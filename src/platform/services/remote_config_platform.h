// Remote configuration: values under text keys that the publisher may change without a new build. The desktop's
// answers the values it was given, at once; the shipped settings give none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tavrin {

using RemoteConfigEntries = std::vector<std::pair<std::string, std::string>>;

struct RemoteConfigFetch {
  // False when the back end kept the values it had and sent none.
  bool Fetched = true;
  RemoteConfigEntries ChangedEntries;
  std::vector<std::string> RemovedKeys;
};

class IRemoteConfigPlatform {
 public:
  virtual ~IRemoteConfigPlatform() = default;

  // True once the back end can fetch.
  virtual Task<bool> Initialize() = 0;

  // Nothing when the back end could not fetch; a failed task, whose error is the back end's reason, when its answer
  // could not be read.
  virtual Task<std::optional<RemoteConfigFetch>> Fetch() = 0;

  // Values that change while the game runs.
  virtual void SetUpdateListener(std::function<void(const RemoteConfigFetch& update)> listener) = 0;
};

class DesktopRemoteConfigPlatform final : public IRemoteConfigPlatform {
 public:
  explicit DesktopRemoteConfigPlatform(RemoteConfigEntries values = {}) : values(std::move(values)) {}

  Task<bool> Initialize() override { return CompletedTask(true); }
  Task<std::optional<RemoteConfigFetch>> Fetch() override {
    return CompletedTask(std::optional<RemoteConfigFetch>(RemoteConfigFetch{.ChangedEntries = values}));
  }
  void SetUpdateListener(std::function<void(const RemoteConfigFetch& update)>) override {}

 private:
  RemoteConfigEntries values;
};

// Counts fetches and answers each with `Answer` at once, or leaves them waiting while `Waiting` is set, for a test
// to finish through `Pending`.
class RecordingRemoteConfigPlatform final : public IRemoteConfigPlatform {
 public:
  Task<bool> Initialize() override { return CompletedTask(true); }
  Task<std::optional<RemoteConfigFetch>> Fetch() override {
    ++Fetches;
    if (Waiting) {
      Pending.emplace_back();
      return Pending.back().GetTask();
    }
    return CompletedTask(Answer);
  }
  void SetUpdateListener(std::function<void(const RemoteConfigFetch& update)> listener) override {
    Updated = std::move(listener);
  }

  int Fetches = 0;
  bool Waiting = false;
  std::optional<RemoteConfigFetch> Answer = RemoteConfigFetch{};
  std::vector<TaskSource<std::optional<RemoteConfigFetch>>> Pending;
  std::function<void(const RemoteConfigFetch& update)> Updated;
};

}  // namespace Tavrin
