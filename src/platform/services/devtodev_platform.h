// The second analytics vendor's SDK: custom events, payments, progression, the tutorial, levels, ad impressions and
// the user card, started for one player with the application's key, and its A/B experiments' remote configuration.
// The desktop's sends nothing: it starts at once, is ready at once and names the player 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tavrin {

// What the SDK takes as a custom event's parameter or a user card's value.
using DevToDevValue = std::variant<std::int64_t, double, std::string>;
using DevToDevParameters = std::vector<std::pair<std::string, DevToDevValue>>;

// One start's settings, handed whole to either start method. The desktop ignores them; the
// recording one keeps the struct in `Starts` but writes only `Key` into its line of text.
struct DevToDevStart {
  std::string Key;
  std::string ApplicationVersion;
  std::int32_t LogLevel = 0;
  // Tracking counts as allowed unless the caller says otherwise; SetTrackingAvailability passes
  // the same choice separately from a start.
  bool TrackingAvailable = true;
  std::int32_t CurrentLevel = 1;
  std::string UserId;
};

// `Empty` is apart from `Failure`: nothing arrived, yet nothing went wrong. The desktop always
// answers with it.
enum class DevToDevReceiveResult : std::int32_t { Failure = 0, Success = 1, Empty = 2 };
enum class DevToDevChangeResult : std::int32_t { Failure = 0, Success = 1 };

// The SDK's remote-configuration listener.
struct DevToDevRemoteConfigListener {
  // May be left empty: the desktop checks this one and `Changed` before it calls them.
  std::function<void(DevToDevReceiveResult)> Received;
  // The desktop calls `Received` and `Changed` but not this one, so nothing that must happen there
  // can hang on it.
  std::function<void()> PrepareToChange;
  // The error text goes with the result; the desktop sends an empty one with `Success`.
  std::function<void(DevToDevChangeResult, std::string error)> Changed;
};

// Order matters to a caller that must work with the desktop's implementation: the completion
// callback has to be set before a start, as only a start calls it, while the identifiers listener
// has to be set once started, as it is not kept for later.
class IDevToDevPlatform {
 public:
  virtual ~IDevToDevPlatform() = default;

  virtual void SetLogLevel(std::int32_t level) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetInitializationCompleteCallback(std::function<void()> callback) = 0;
  // Called with the SDK's own id of the player, each time it tells it.
  virtual void SetIdentifiersListener(std::function<void(std::int64_t)> listener) = 0;
  virtual void Initialize(const DevToDevStart& start) = 0;
  // The experiments' keys with their defaults; the listener hears of the configuration's arrival and change.
  virtual void InitializeWithAbTests(const DevToDevStart& start, const std::map<std::string, std::string>& defaults,
                                     DevToDevRemoteConfigListener listener) = 0;
  // Applies the configuration that arrived and answers it.
  virtual std::map<std::string, std::string> ApplyConfig() = 0;
  // The applied configuration's value of a key, none when the key has none.
  virtual std::optional<std::string> RemoteConfigValue(std::string_view key) const = 0;

  // No parameters at all and an empty list are different arguments, and the recording
  // implementation keeps them apart.
  virtual void CustomEvent(std::string_view name, const std::optional<DevToDevParameters>& parameters) = 0;
  virtual void SetUserCard(std::string_view key, const DevToDevValue& value) = 0;
  virtual void Tutorial(std::int32_t step) = 0;
  virtual void RealCurrencyPayment(std::string_view orderId, double price, std::string_view productId,
                                   std::string_view currencyCode) = 0;
  virtual void VirtualCurrencyPayment(std::string_view purchaseId, std::string_view purchaseType, std::int32_t amount,
                                      const std::map<std::string, std::int32_t>& resources) = 0;
  virtual void StartProgressionEvent(std::string_view name, std::int32_t difficulty, std::string_view source) = 0;
  virtual void FinishProgressionEvent(std::string_view name, bool successful, std::int32_t duration,
                                      const std::map<std::string, std::int64_t>& spent,
                                      const std::map<std::string, std::int64_t>& earned) = 0;
  virtual void AdImpression(std::string_view network, double revenue, std::string_view placement,
                            std::string_view unit) = 0;
  virtual void SetTrackingAvailability(bool available) = 0;
  virtual void LevelUp(std::int32_t level) = 0;
  virtual void SocialNetworkConnect(std::string_view network) = 0;
};

// Answers every start at once, as a started SDK would, and keeps nothing.
class DesktopDevToDevPlatform final : public IDevToDevPlatform {
 public:
  void SetLogLevel(std::int32_t) override {}
  void SetUserId(std::string_view) override {}
  // Only kept here, replacing the one before; a callback set after the start waits for another
  // start to be called.
  void SetInitializationCompleteCallback(std::function<void()> callback) override { complete = std::move(callback); }
  void SetIdentifiersListener(std::function<void(std::int64_t)> listener) override {
    // The listener is called before this returns and then dropped. Set before the start it hears
    // nothing, since `started` is still false; set after it, it gets 0 once.
    if (started && listener) {
      listener(0);
    }
  }
  void Initialize(const DevToDevStart&) override { Start(); }
  void InitializeWithAbTests(const DevToDevStart&, const std::map<std::string, std::string>&,
                             DevToDevRemoteConfigListener listener) override {
    // The same order on each call: completion first, then the arrival, then the change. All of it
    // happens before this method returns, so whatever the callbacks touch must be ready before the
    // call.
    Start();
    if (listener.Received) {
      // `Empty` agrees with ApplyConfig and RemoteConfigValue below, which have no values to give,
      // so callers fall back on their own defaults.
      listener.Received(DevToDevReceiveResult::Empty);
    }
    if (listener.Changed) {
      // The change is reported as a success though nothing was applied, so a caller that waits for
      // the configuration before going on is not left waiting.
      listener.Changed(DevToDevChangeResult::Success, {});
    }
  }
  std::map<std::string, std::string> ApplyConfig() override { return {}; }
  std::optional<std::string> RemoteConfigValue(std::string_view) const override { return std::nullopt; }
  void CustomEvent(std::string_view, const std::optional<DevToDevParameters>&) override {}
  void SetUserCard(std::string_view, const DevToDevValue&) override {}
  void Tutorial(std::int32_t) override {}
  void RealCurrencyPayment(std::string_view, double, std::string_view, std::string_view) override {}
  void VirtualCurrencyPayment(std::string_view, std::string_view, std::int32_t,
                              const std::map<std::string, std::int32_t>&) override {}
  void StartProgressionEvent(std::string_view, std::int32_t, std::string_view) override {}
  void FinishProgressionEvent(std::string_view, bool, std::int32_t, const std::map<std::string, std::int64_t>&,
                              const std::map<std::string, std::int64_t>&) override {}
  void AdImpression(std::string_view, double, std::string_view, std::string_view) override {}
  void SetTrackingAvailability(bool) override {}
  void LevelUp(std::int32_t) override {}
  void SocialNetworkConnect(std::string_view) override {}

 private:
  // Shared by both ways of starting. Nothing guards against a second start, which calls the
  // completion callback again.
  void Start() {
    // Set before the callback runs: a callback that calls SetIdentifiersListener then finds the
    // SDK started and its listener gets 0 at once. Set afterwards, that listener would be dropped
    // unheard.
    started = true;
    if (complete) {
      complete();
    }
  }

  bool started = false;
  std::function<void()> complete;
};

// Keeps every call as a line of text; a test plays the SDK's part through the callbacks it was given.
class RecordingDevToDevPlatform final : public IDevToDevPlatform {
 public:
  // The lines have the form of the method's name, a space and one argument: level 2 gives
  // "SetLogLevel 2".
  void SetLogLevel(std::int32_t level) override { Calls.push_back("SetLogLevel " + std::to_string(level)); }
  void SetUserId(std::string_view userId) override { Calls.push_back("SetUserId " + std::string(userId)); }
  // Kept and not called, and no line is written. A start does not call it either, so a test
  // decides when the SDK is ready by calling `Complete`.
  void SetInitializationCompleteCallback(std::function<void()> callback) override { Complete = std::move(callback); }
  void SetIdentifiersListener(std::function<void(std::int64_t)> listener) override {
    // Unlike the desktop's, it is kept whether or not a start has come, and a test can call it
    // repeatedly with any id.
    Identifiers = std::move(listener);
  }
  void Initialize(const DevToDevStart& start) override {
    // The whole struct is kept because the line of text below tells only the key.
    Starts.push_back(start);
    Calls.push_back("Initialize " + start.Key);
  }
  void InitializeWithAbTests(const DevToDevStart& start, const std::map<std::string, std::string>& defaults,
                             DevToDevRemoteConfigListener listener) override {
    Starts.push_back(start);
    // The latest call's defaults replace earlier ones. They are here for a test to look at;
    // RemoteConfigValue does not fall back on them.
    Defaults = defaults;
    RemoteConfig = std::move(listener);
    Calls.push_back("InitializeWithAbTests " + start.Key);
  }
  std::map<std::string, std::string> ApplyConfig() override {
    // Copied, not moved, so `Arrived` stays and a second call applies the same values again. The
    // copy replaces the whole of `Applied`: a key that is missing from `Arrived` is gone
    // afterwards.
    Applied = Arrived;
    return Applied;
  }
  // Looks only in `Applied`. With "speed" set to "2" in `Arrived`, the answer is none until
  // ApplyConfig has run, and "2" after it.
  std::optional<std::string> RemoteConfigValue(std::string_view key) const override {
    // The map compares by std::string, so the view has to become one for the search.
    const auto found = Applied.find(std::string(key));
    return found == Applied.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  void CustomEvent(std::string_view name, const std::optional<DevToDevParameters>& parameters) override {
    // Events go to their own list with their parameters, so `Calls` does not show where an event
    // fell among the other calls.
    Events.emplace_back(std::string(name), parameters);
  }
  // Appends without looking for the key: setting one key twice leaves two entries, the later one
  // last.
  void SetUserCard(std::string_view key, const DevToDevValue& value) override { Card.emplace_back(key, value); }
  void Tutorial(std::int32_t step) override { Calls.push_back("Tutorial " + std::to_string(step)); }
  // Only the order's id is kept; a test cannot see the price, product or currency here.
  void RealCurrencyPayment(std::string_view orderId, double, std::string_view, std::string_view) override {
    Calls.push_back("RealCurrencyPayment " + std::string(orderId));
  }
  void VirtualCurrencyPayment(std::string_view purchaseId, std::string_view, std::int32_t,
                              const std::map<std::string, std::int32_t>&) override {
    // The type, amount and resources are left out of the line.
    Calls.push_back("VirtualCurrencyPayment " + std::string(purchaseId));
  }
  void StartProgressionEvent(std::string_view name, std::int32_t, std::string_view) override {
    Calls.push_back("StartProgressionEvent " + std::string(name));
  }
  void FinishProgressionEvent(std::string_view name, bool, std::int32_t, const std::map<std::string, std::int64_t>&,
                              const std::map<std::string, std::int64_t>&) override {
    // The outcome, duration and what was spent and earned are left out, so a won and a lost finish
    // of one name give the same line.
    Calls.push_back("FinishProgressionEvent " + std::string(name));
  }
  void AdImpression(std::string_view network, double, std::string_view, std::string_view) override {
    // Only the network is kept, not the revenue, placement or unit.
    Calls.push_back("AdImpression " + std::string(network));
  }
  void SetTrackingAvailability(bool available) override {
    // The first piece is made a std::string because two character arrays cannot be joined with +.
    Calls.push_back(std::string("SetTrackingAvailability ") + (available ? "true" : "false"));
  }
  void LevelUp(std::int32_t level) override { Calls.push_back("LevelUp " + std::to_string(level)); }
  void SocialNetworkConnect(std::string_view network) override {
    Calls.push_back("SocialNetworkConnect " + std::string(network));
  }

  // In order of calling, both kinds of start included. Custom events, card values, the setting of
  // callbacks and the configuration's calls leave no line here.
  std::vector<std::string> Calls;
  std::vector<DevToDevStart> Starts;
  std::map<std::string, std::string> Defaults;
  // What the next ApplyConfig applies.
  std::map<std::string, std::string> Arrived;
  // What RemoteConfigValue reads; empty until the first ApplyConfig.
  std::map<std::string, std::string> Applied;
  std::vector<std::pair<std::string, std::optional<DevToDevParameters>>> Events;
  std::vector<std::pair<std::string, DevToDevValue>> Card;
  // This and the callbacks below are empty until the code under test sets them, and calling an
  // empty std::function throws std::bad_function_call.
  std::function<void()> Complete;
  std::function<void(std::int64_t)> Identifiers;
  DevToDevRemoteConfigListener RemoteConfig;
};

}  // namespace Tavrin
