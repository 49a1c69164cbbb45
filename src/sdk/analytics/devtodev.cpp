/*
 * Connects the game to the DevToDev platform layer in two steps: CustomDevToDevSDK picks the
 * credentials and starts the SDK, and DevToDevAnalyticsService decides when that happens and what
 * is sent. InitializeSDK stores the player's id and subscribes to the frame update, whose handler
 * creates the CustomDevToDevSDK and starts it. Two answers then come back through the main thread,
 * the completed start and the vendor's id, in either order. Custom events wait in
 * enqueuedLogEvents until both flags are set, and the later answer sends them. Payments,
 * progression events and user-card values do not pass through that queue.
 */
#include "sdk/analytics/devtodev.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Kestro {

namespace {

// The user card takes 32- and 64-bit integers, texts and single-precision numbers; a custom event also takes bools,
// as texts. Anything else is left out.
std::optional<Tavrin::DevToDevValue> CardValue(const AnalyticsValue& value) {
  // The platform's value is built from the wide types, so 32-bit integers are widened to 64 bits
  // and floats to double. The widening is exact but shows the float's own rounding: 0.1f arrives
  // as about 0.100000001.
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    return Tavrin::DevToDevValue(static_cast<std::int64_t>(*number));
  }
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    return Tavrin::DevToDevValue(*number);
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    return Tavrin::DevToDevValue(*text);
  }
  if (const auto* number = std::get_if<float>(&value)) {
    return Tavrin::DevToDevValue(static_cast<double>(*number));
  }
  return std::nullopt;
}

// Handles bools first because CardValue returns nothing for them; every other type follows the
// user card's rules.
std::optional<Tavrin::DevToDevValue> EventValue(const AnalyticsValue& value) {
  if (const auto* flag = std::get_if<bool>(&value)) {
    return Tavrin::DevToDevValue(std::string(*flag ? "True" : "False"));
  }
  return CardValue(value);
}

// Makes text for the log only, so it also covers types that CardValue drops. The bool branch must
// stay ahead of the arithmetic one: bool is an arithmetic type too, and fmt would write it as
// "true" instead of "True".
std::string TextOf(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return "";
        } else if constexpr (std::is_same_v<Held, bool>) {
          return held ? "True" : "False";
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return held;
        } else if constexpr (std::is_arithmetic_v<Held>) {
          return fmt::format("{}", held);
        } else {
          return "";
        }
      },
      value);
}

}  // namespace

const std::vector<std::string> CustomDevToDevSDK::ABTEST_LIST_KEY{"version_suffix"};

CustomDevToDevSDK::CustomDevToDevSDK(Tavrin::IDevToDevPlatform& sdk, std::shared_ptr<const DevToDevConfigNode> config,
                                     std::string version)
    : platform(sdk), node(std::move(config)), applicationVersion(std::move(version)) {}

std::vector<std::string> CustomDevToDevSDK::GetOnlyABTestInterstitialTriggers() {
  std::vector<std::string> keys = ABTEST_LIST_KEY;
  std::erase_if(keys, [](const std::string& key) { return key == "interstitial_level" || key == "interstitial_cd"; });
  return keys;
}

// Starts the platform with the first Android entry of the credentials; without one it sets the log
// level and returns, and nothing is started. The level goes over as the enum's number, so Info is
// passed as 4.
void CustomDevToDevSDK::Initialize(const std::string& userId) {
  const auto level = static_cast<std::int32_t>(node->logLevel);
  platform.SetLogLevel(level);
  const std::vector<std::string> keys = ABTEST_LIST_KEY;
  const auto credentials = std::ranges::find(node->credentials, DTDPlatform::Android, &DTDCredentials::platform);
  if (credentials == node->credentials.end()) {
    return;
  }
  const Tavrin::DevToDevStart start{.Key = credentials->key,
                                    .ApplicationVersion = applicationVersion,
                                    .LogLevel = level,
                                    .TrackingAvailable = true,
                                    .CurrentLevel = 1,
                                    .UserId = userId};
  // The plain start installs no remote configuration listener, so on this path OnConfigChanged is
  // not raised.
  if (keys.empty()) {
    platform.Initialize(start);
    return;
  }
  std::map<std::string, std::string> defaults;
  for (const std::string& key : keys) {
    defaults.emplace(key, "");
  }
  // The listener's callbacks capture this, so the object has to stay alive and at the same address
  // for as long as the platform may call them.
  platform.InitializeWithAbTests(
      start, defaults,
      Tavrin::DevToDevRemoteConfigListener{
          .Received = [this](Tavrin::DevToDevReceiveResult result) { OnReceived(result); },
          .PrepareToChange = [this] { OnPrepareToChange(); },
          .Changed = [this](Tavrin::DevToDevChangeResult result, std::string error) { OnChanged(result, error); }});
}

void CustomDevToDevSDK::OnReceived(Tavrin::DevToDevReceiveResult result) {
  static constexpr std::array Names{"Failure", "Success", "Empty"};
  // The number is checked against the table before it is used: 1 gives "Success", while 3, or a
  // negative value turned into a huge index, gives "Unknown".
  const auto index = static_cast<std::size_t>(result);
  Ombrel::Log::InfoFormat("[DevtToDev] Configuration received, result {0}",
                          index < Names.size() ? Names.at(index) : "Unknown");
}

void CustomDevToDevSDK::OnPrepareToChange() {
  Ombrel::Log::Info("[DevtToDev] Experiment found");
}

// A failed change ends here without raising OnConfigChanged, so the service's configInitialized
// stays false.
void CustomDevToDevSDK::OnChanged(Tavrin::DevToDevChangeResult result, const std::string& error) {
  if (result != Tavrin::DevToDevChangeResult::Success) {
    Ombrel::Log::Error("[DevtToDev] DTDRemoteConfigError: " + error);
    return;
  }
  // Applies the configuration before the event is raised, so that listeners which then ask for
  // RemoteConfigValue come after the change.
  for (const auto& [key, value] : platform.ApplyConfig()) {
    Ombrel::Log::InfoFormat("[DevtToDev] Experiment found key: {0}, value: {1}: ", key, value);
  }
  OnConfigChanged.Raise();
}

// Keeps a reference to the platform, not a copy, so the platform must outlive the service.
DevToDevAnalyticsService::DevToDevAnalyticsService(Tavrin::IDevToDevPlatform& sdk, std::string version,
                                                   std::function<void(std::int64_t)> report)
    : platform(sdk), applicationVersion(std::move(version)), reportId(std::move(report)) {}

void DevToDevAnalyticsService::OnInitialize() {
  configInitialized = false;
}

// Drops a start that is still waiting for its frame, and stops listening for the configuration.
void DevToDevAnalyticsService::OnDeinitialize() {
  nextFrame.Reset();
  configChanged.Reset();
}

// The id is stored at once but read only when the frame comes, so a second call before that frame
// replaces both the id and the subscription, and the SDK starts once, with the later id.
void DevToDevAnalyticsService::InitializeSDK(std::string userId) {
  userID = std::move(userId);
  // The start itself always runs on the main thread, at the next frame.
  Ombrel::ThreadUtility::ExecuteOnMainThread([this] {
    const auto frames = Ombrel::Core::FrameHost();
    if (!frames) {
      return;
    }
    nextFrame = frames->Update.Subscribe([this] { InitializeSDKOnMainThread(); });
  });
}

void DevToDevAnalyticsService::InitializeSDKOnMainThread() {
  Ombrel::Log::Info("[DevToDev] InitializeSDKOnMainThread " + userID);
  // Gone at the end of this frame's handler: a start with an empty id waits for the next InitializeSDK.
  Tavrin::Subscription ending = std::move(nextFrame);
  // Lets one service object start the SDK at most once: cachedDevToDevSDK is set from the first
  // start on, even while its completion is still awaited, and is not cleared again. Later calls of
  // InitializeSDK only store their id.
  if (sdkInitialized || userID.empty() || cachedDevToDevSDK) {
    return;
  }
  platform.SetUserId(userID);
  cachedDevToDevSDK = std::make_unique<CustomDevToDevSDK>(
      platform, Ombrel::Core::Config()->GetConfigNode<DevToDevConfigNode>(), applicationVersion);
  // The platform's callbacks are handed on to the main thread, so the flags and the queue are not
  // changed on whatever thread the platform calls from.
  platform.SetInitializationCompleteCallback(
      [this] { Ombrel::ThreadUtility::ExecuteOnMainThread([this] { OnSDKInitializationComplete(); }); });
  // Before the start: an SDK that applies its configuration at once must still be heard.
  configChanged = cachedDevToDevSDK->OnConfigChanged.Subscribe([this] {
    // Listens for one change only; configInitialized then stays true through later changes.
    configChanged.Reset();
    configInitialized = true;
  });
  cachedDevToDevSDK->Initialize(userID);
  platform.SetIdentifiersListener(
      [this](std::int64_t id) { Ombrel::ThreadUtility::ExecuteOnMainThread([this, id] { OnIdentifiersSet(id); }); });
}

// One half of the gate for custom events, OnIdentifiersSet being the other. If the start completes
// first, the queue stays where it is; when id 42 then arrives, it is reported and the queue is
// sent from there. A repeated completion changes nothing.
void DevToDevAnalyticsService::OnSDKInitializationComplete() {
  Ombrel::Log::Info("[DevToDev] OnSDKInitializationComplete");
  if (sdkInitialized) {
    return;
  }
  sdkInitialized = true;
  if (isDevToDevIdInitialized) {
    SendQueue();
  }
}

void DevToDevAnalyticsService::OnIdentifiersSet(std::int64_t id) {
  Ombrel::Log::Info(fmt::format("[DevToDev] OnIdentifiersSet {}", id));
  // The newest id is kept each time, but only the first one passes the check below and is
  // reported.
  devToDevId = id;
  if (isDevToDevIdInitialized) {
    return;
  }
  isDevToDevIdInitialized = true;
  // The callback may be empty, and calling an empty std::function throws.
  if (reportId) {
    reportId(id);
  }
  if (sdkInitialized) {
    SendQueue();
  }
}

void DevToDevAnalyticsService::LogEvent(std::string eventName, std::optional<AnalyticsParameters> parameters) {
  EnqueuedLogEvent event{.EventName = std::move(eventName), .EventParams = std::move(parameters)};
  if (sdkInitialized && isDevToDevIdInitialized) {
    LogEventInternal(event);
  } else {
    enqueuedLogEvents.push_back(std::move(event));
  }
}

// Wraps the parameters in an optional that is always filled, so an empty set reaches the platform
// as an empty list, not as the absent parameters that the other overload allows.
void DevToDevAnalyticsService::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  LogEvent(std::string(name), std::optional<AnalyticsParameters>(parameters));
}

void DevToDevAnalyticsService::TryDequeueEvents() {
  if (sdkInitialized && isDevToDevIdInitialized) {
    SendQueue();
  }
}

void DevToDevAnalyticsService::SendQueue() {
  // Takes the whole queue out before sending, so the loop runs over its own list, whatever happens
  // to enqueuedLogEvents meanwhile. Events go out in the order they were logged.
  const std::vector<EnqueuedLogEvent> queued = std::exchange(enqueuedLogEvents, {});
  for (const EnqueuedLogEvent& event : queued) {
    LogEventInternal(event);
  }
}

void DevToDevAnalyticsService::LogEventInternal(const EnqueuedLogEvent& event) {
  Ombrel::Log::Info("[DevToDev] LogEventInternal " + event.EventName);
  if (!event.EventParams) {
    platform.CustomEvent(event.EventName, std::nullopt);
    return;
  }
  Tavrin::DevToDevParameters parameters;
  // A value that EventValue cannot convert drops its own parameter, not the event: an int32 of 5
  // beside a date sends the event with the 5 alone.
  for (const auto& [key, value] : *event.EventParams) {
    if (auto converted = EventValue(value)) {
      parameters.emplace_back(key, std::move(*converted));
    }
  }
  platform.CustomEvent(event.EventName, parameters);
}

// The log line is written for every value, even one the card does not take: a bool is logged as
// "True" or "False" and goes no further.
void DevToDevAnalyticsService::SetUserProperty(std::string_view key, const AnalyticsValue& value) {
  Ombrel::Log::Info(fmt::format("[DevToDev] SetUserProperty key={} value={}", key, TextOf(value)));
  if (auto converted = CardValue(value)) {
    platform.SetUserCard(key, *converted);
  }
}

// Like the progression, virtual currency and ad calls below, this goes straight to the platform
// and does not look at sdkInitialized or the vendor's id.
void DevToDevAnalyticsService::RealCurrencyPayment(const std::string& orderId, double price,
                                                   const std::string& productId, const std::string& currencyCode) {
  platform.RealCurrencyPayment(orderId, price, productId, currencyCode);
}

void DevToDevAnalyticsService::StartProgressionEvent(const std::string& name, std::int32_t difficulty,
                                                     const std::string& source) {
  platform.StartProgressionEvent(name, difficulty, source);
}

void DevToDevAnalyticsService::EndProgressionEvent(const std::string& name, bool successful, std::int32_t duration,
                                                   const Amounts& spent, const Amounts& earned) {
  platform.FinishProgressionEvent(name, successful, duration, spent, earned);
}

void DevToDevAnalyticsService::VirtualCurrencyPayment(const std::string& id, const std::string& type,
                                                      std::int32_t amount, const Resources& resources) {
  platform.VirtualCurrencyPayment(id, type, amount, resources);
}

void DevToDevAnalyticsService::AdImpression(const std::string& network, double revenue, const std::string& placement,
                                            const std::string& unit) {
  platform.AdImpression(network, revenue, placement, unit);
}

}  // namespace Kestro
