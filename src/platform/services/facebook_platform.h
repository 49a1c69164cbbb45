// The social network's SDK as far as the game's analytics use it: started once, then told of named events. The
// desktop's starts at once and sends nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavrin {

class IFacebookPlatform {
 public:
  virtual ~IFacebookPlatform() = default;

  // Calls back once, when the SDK has started.
  virtual void Initialize(std::function<void()> initialized) = 0;
  virtual void LogEvent(std::string_view name) = 0;
};

class DesktopFacebookPlatform final : public IFacebookPlatform {
 public:
  void Initialize(std::function<void()> initialized) override {
    if (initialized) {
      initialized();
    }
  }
  void LogEvent(std::string_view) override {}
};

// Keeps the events; a test starts the SDK by calling `Initialized`.
class RecordingFacebookPlatform final : public IFacebookPlatform {
 public:
  void Initialize(std::function<void()> initialized) override { Initialized = std::move(initialized); }
  void LogEvent(std::string_view name) override { Events.emplace_back(name); }

  std::function<void()> Initialized;
  std::vector<std::string> Events;
};

}  // namespace Tavrin
