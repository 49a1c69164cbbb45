// Web links that the platform routes to the app: the intent that opened the app, and word when a new one arrives
// while it runs. The desktop is never opened through such a link.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Tavrin {

struct AppIntent {
  std::string Action;
  std::string DataString;
};

class IAppLinksPlatform {
 public:
  virtual ~IAppLinksPlatform() = default;

  // The current intent of the activity; none where there is no activity.
  virtual std::optional<AppIntent> getIntent() const = 0;
  // `newIntentReceived` runs after the activity made a new intent its current one.
  virtual void setCallbackListener(std::function<void()> newIntentReceived) = 0;
};

class DesktopAppLinksPlatform final : public IAppLinksPlatform {
 public:
  std::optional<AppIntent> getIntent() const override { return std::nullopt; }
  void setCallbackListener(std::function<void()> /*newIntentReceived*/) override {}
};

class RecordingAppLinksPlatform final : public IAppLinksPlatform {
 public:
  std::optional<AppIntent> getIntent() const override { return Intent; }
  void setCallbackListener(std::function<void()> newIntentReceived) override {
    Listener = std::move(newIntentReceived);
  }

  // A new intent arrives, as the platform reports it.
  void Receive(AppIntent intent) {
    Intent = std::move(intent);
    if (Listener) {
      Listener();
    }
  }

  std::optional<AppIntent> Intent;
  std::function<void()> Listener;
};

}  // namespace Tavrin
