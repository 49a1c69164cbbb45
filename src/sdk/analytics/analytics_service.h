// The one analytics facade of the game. Every feature sends its typed events through it; it stamps the standard
// header, gives the core event log its form of the event, holds events back until the player has consented or loading
// has ended, and then hands them to the vendors on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/async/executor.h"
#include "base/async/task.h"
#include "base/clock.h"
#include "kernel/log/analytics_event.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/consent.h"

namespace Kestro {

enum class LogEntryType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

using Resources = std::map<std::string, std::int32_t>;
using Amounts = std::map<std::string, std::int64_t>;

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  virtual bool StandardDataExists() const = 0;
  virtual bool IsFirstSession() const = 0;
  virtual void SetStandardData(StandardHeaderData header) = 0;

  // Returns at once; the event may be delivered later.
  virtual void SendEvent(std::shared_ptr<AAnalyticsEvent> event) = 0;

  template <typename Event>
  void Send(Event event) {
    SendEvent(std::make_shared<Event>(std::move(event)));
  }

  // Every line that the engine logs; exceptions and failed assertions become events.
  virtual void HandleLog(std::string_view message, std::string_view stackTrace, LogEntryType type) = 0;
  virtual std::string GetFirebaseAppInstanceId() const = 0;

  virtual void RealCurrencyPayment(std::string orderId, double price, std::string productId,
                                   std::string currencyCode) = 0;
  virtual void StartProgressionEvent(std::string eventName, std::int32_t difficulty, std::string source) = 0;
  virtual void EndProgressionEvent(std::string eventName, bool successful, std::int32_t duration, Amounts spent,
                                   Amounts earned) = 0;
  virtual void VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType, std::int32_t purchaseAmount,
                                      std::int32_t purchasePrice, std::string purchaseCurrency) = 0;
  virtual void VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType, std::int32_t purchaseAmount,
                                      Resources resources) = 0;
  virtual void AdImpression(std::string network, double revenue, std::string placement, std::string unit) = 0;
  virtual void UpdateTrackingAvailability(bool available) = 0;
  virtual void ClaimBattlePassStage(std::int32_t stageIndex) = 0;
  virtual void LevelUp(std::int32_t level) = 0;
  virtual void SendTrain() = 0;
  virtual void SendServerSideTestEvent(bool value) = 0;
  virtual void ThrowServerSideException(std::string message) = 0;
  virtual void OnSpawnOnboardingStep(std::int32_t stepId, bool sendOnStart) = 0;
  virtual void OnCompleteOnboardingStep(std::int32_t stepId, bool sendOnStart) = 0;
  virtual void CacheGameServicesLoginTime(float seconds) = 0;
  virtual float GetCachedGameServicesLoginTime() const = 0;
};

// One receiver of analytics: a vendor, or the attribution milestones. What a receiver does not take, it leaves alone.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;

  virtual void LogEvent(std::string_view /*name*/, const AnalyticsParameters& /*parameters*/) {}
  virtual void SetUserId(std::string_view /*userId*/) {}
  virtual std::string AppInstanceId() const { return {}; }
  virtual void RealCurrencyPayment(const std::string& /*orderId*/, double /*price*/, const std::string& /*productId*/,
                                   const std::string& /*currencyCode*/) {}
  virtual void StartProgressionEvent(const std::string& /*name*/, std::int32_t /*difficulty*/,
                                     const std::string& /*source*/) {}
  virtual void EndProgressionEvent(const std::string& /*name*/, bool /*successful*/, std::int32_t /*duration*/,
                                   const Amounts& /*spent*/, const Amounts& /*earned*/) {}
  virtual void VirtualCurrencyPayment(const std::string& /*id*/, const std::string& /*type*/, std::int32_t /*amount*/,
                                      const Resources& /*resources*/) {}
  virtual void AdImpression(const std::string& /*network*/, double /*revenue*/, const std::string& /*placement*/,
                            const std::string& /*unit*/) {}
  virtual void SetTrackingAvailability(bool /*available*/) {}
  virtual void ClaimBattlePassStage(std::int32_t /*stageIndex*/) {}
  virtual void LevelUp(std::int32_t /*level*/) {}
  virtual void SendTrain() {}
  virtual void Tutorial(std::int32_t /*step*/) {}
};

// The calls that reach the game server's debug analytics service.
class IServerAnalyticsCalls {
 public:
  virtual ~IServerAnalyticsCalls() = default;

  virtual Tavrin::Task<> SendServerSideTestEvent(bool value) = 0;
  virtual Tavrin::Task<> ThrowServerSideException(std::string message) = 0;
  virtual Tavrin::Task<> UpdateDevToDevId(std::int64_t id) = 0;
};

struct KsAnalyticsServiceSettings {
  // The consent platform's name of the analytics vendor, whose consent releases events.
  std::string ConsentServiceIdentifier;
  bool UseInternal = true;
};

class KsAnalyticsService final : public IAnalyticsService {
 public:
  struct Dependencies {
    const Tavrin::IClock* Clock = nullptr;
    // Where vendor delivery runs; events from that thread are delivered on the spot.
    Tavrin::IExecutor* MainThread = nullptr;
    std::function<bool()> IsMainThread;
    // The core event log; the kernel's AnalyticsLog when none is given. It throws for an event that it refuses.
    std::function<void(const InternalAnalyticsEvent&)> CoreLog;
    std::function<const Ombrel::IConsentService*()> Consent;
    std::vector<std::shared_ptr<IAnalyticsSink>> Sinks;
    // The vendors that are there at the moment of each call, after `Sinks`: the library's services come and go.
    std::function<std::vector<std::shared_ptr<IAnalyticsSink>>()> FindSinks;
    std::function<IServerAnalyticsCalls*()> ServerCalls;
    // The definition id of the map being played, when there is one.
    std::function<std::optional<std::int64_t>()> ActiveMapId;
  };

  KsAnalyticsService(Dependencies dependencies, KsAnalyticsServiceSettings settings);

  // The consent platform's name of the vendor, once the library's configuration tells it.
  void SetConsentServiceIdentifier(std::string identifier);

  bool StandardDataExists() const override;
  bool IsFirstSession() const override { return firstSession; }
  void SetFirstSession(bool first) { firstSession = first; }
  void SetStandardData(StandardHeaderData header) override;
  void SendEvent(std::shared_ptr<AAnalyticsEvent> event) override;
  void HandleLog(std::string_view message, std::string_view stackTrace, LogEntryType type) override;
  std::string GetFirebaseAppInstanceId() const override;
  void RealCurrencyPayment(std::string orderId, double price, std::string productId, std::string currencyCode) override;
  void StartProgressionEvent(std::string eventName, std::int32_t difficulty, std::string source) override;
  void EndProgressionEvent(std::string eventName, bool successful, std::int32_t duration, Amounts spent,
                           Amounts earned) override;
  void VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType, std::int32_t purchaseAmount,
                              std::int32_t purchasePrice, std::string purchaseCurrency) override;
  void VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType, std::int32_t purchaseAmount,
                              Resources resources) override;
  void AdImpression(std::string network, double revenue, std::string placement, std::string unit) override;
  void UpdateTrackingAvailability(bool available) override;
  void ClaimBattlePassStage(std::int32_t stageIndex) override;
  void LevelUp(std::int32_t level) override;
  void SendTrain() override;
  void SendServerSideTestEvent(bool value) override;
  void ThrowServerSideException(std::string message) override;
  void OnSpawnOnboardingStep(std::int32_t stepId, bool sendOnStart) override;
  void OnCompleteOnboardingStep(std::int32_t stepId, bool sendOnStart) override;
  void CacheGameServicesLoginTime(float seconds) override { loginTime = seconds; }
  float GetCachedGameServicesLoginTime() const override { return loginTime; }

  void UpdateDevToDevId(std::int64_t id);

  // The internal form of events that have none of their own; none, for a class it does not know.
  using Translator = std::function<std::optional<InternalAnalyticsEvent>(const AAnalyticsEvent&)>;
  void RegisterTranslator(Translator translator);

  // Releases the held events for good and returns how many there were. From then on nothing waits for consent.
  std::int32_t PushDelayedEvents();

  // The stack trace as it is kept to report each exception once.
  static std::string CleanStackTrace(std::string_view stackTrace);

 private:
  // With `mutex` held.
  bool IsReadyLocked() const;
  void Stamp(AAnalyticsEvent& event) const;
  void ReleaseHeld();
  void Deliver(std::shared_ptr<AAnalyticsEvent> event);
  void DeliverHere(const AAnalyticsEvent& event);
  std::vector<std::shared_ptr<IAnalyticsSink>> AllSinks() const;
  void ForEachSink(const std::function<void(IAnalyticsSink&)>& call);
  void Tutorial(std::int32_t step);
  bool IsOnFirstMap() const;

  Dependencies dependencies;
  KsAnalyticsServiceSettings settings;
  mutable std::mutex mutex;
  std::optional<StandardHeaderData> header;
  std::vector<std::shared_ptr<AAnalyticsEvent>> delayedEvents;
  bool overrideDelayingEvents = false;
  Translator translator;
  std::vector<std::string> loggedExceptions;
  float loginTime = 0;
  bool firstSession = false;
  // Deliveries posted to the main thread are dropped once the service is gone.
  Ombrel::MainThreadGuard mainThreadGuard;
};

}  // namespace Kestro
