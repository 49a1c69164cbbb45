// The studio's own analytics collector: events stamped with the standard header, turned into their untyped form for
// one data set and posted one at a time, in order, to the collector's "/fire-event/" address. The sending layer also
// runs the retention timer, whose events join the same queue without a header.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/async/lifetime.h"
#include "base/clock.h"
#include "framework/host/communication_hub.h"
#include "framework/services/log_manager.h"
#include "platform/net/http_client.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/analytics/retention.h"

namespace Tavrin {

struct AnalyticsConfiguration {
  std::string Dataset;
  std::string ServerRootUrl;
};
BOOST_DESCRIBE_STRUCT(AnalyticsConfiguration, (), (Dataset, ServerRootUrl))

// What a post of the collector needs of the game: its one HTTP client, the game's waits and its run time.
struct AnalyticsCollectorEnvironment {
  // None where nothing may be posted.
  IHttpClient* Http = nullptr;
  Delay Wait;
  std::function<double()> RunTime;
  // A post that takes longer is dropped and made again.
  TimeSpan Timeout = TimeSpan::FromSeconds(100);
};

enum class PostOutcome { Completed, Cancelled };

class AnalyticsServerClient {
 public:
  AnalyticsServerClient(AnalyticsConfiguration settings, IHttpClient& httpClient) noexcept
      : settings(std::move(settings)), httpClient(httpClient) {}

  // The root address without its trailing slashes, then "/fire-event/".
  std::string EventAddress() const;

  // Whatever the answer, the task completes; it is cancelled when the token is.
  Task<PostOutcome> SendEventToServerAsync(Kestro::UntypedAnalyticsEvent event, CancellationToken cancellation);

 private:
  AnalyticsConfiguration settings;
  IHttpClient& httpClient;
};

class IAnalyticsSendingLayer {
 public:
  virtual ~IAnalyticsSendingLayer() = default;

  virtual void Send(std::shared_ptr<Kestro::AAnalyticsEvent> event) = 0;
};

class ClientSendingLayer final : public IAnalyticsSendingLayer, public Lifetime {
 public:
  enum class State { Idle = 0, Working = 1 };

  ClientSendingLayer(AnalyticsConfiguration configuration, AnalyticsCollectorEnvironment environment);
  ~ClientSendingLayer() override;

  void Send(std::shared_ptr<Kestro::AAnalyticsEvent> event) override;
  void StopTrackingRetention();

  State CurrentState() const;

 private:
  Task<> ProcessQueue();

  mutable std::mutex mutex;
  State state = State::Idle;
  std::optional<Kestro::UntypedAnalyticsEvent> currentEvent;
  std::deque<Kestro::UntypedAnalyticsEvent> workQueue;
  // Cancels the post in flight.
  CancellationSource inFlight;
  std::optional<AnalyticsServerClient> serverClient;
  AnalyticsConfiguration configuration;
  AnalyticsCollectorEnvironment environment;
  std::optional<Kestro::RetentionSystem> retentionSystem;
  CancellationSource retentionCancellation;
  Logger logger = LogManager::GetLogger("ClientSendingLayer");
};

// The studio's form of the analytics facade: only the events reach its collector; the vendor calls do nothing.
class AnalyticsService final : public Kestro::IAnalyticsService {
 public:
  AnalyticsService(Logger logger, std::shared_ptr<IAnalyticsSendingLayer> analyticsSendingLayer, const IClock& clock);

  bool StandardDataExists() const override;
  bool IsFirstSession() const override { return false; }
  void SetStandardData(Kestro::StandardHeaderData header) override;
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override;
  void HandleLog(std::string_view, std::string_view, Kestro::LogEntryType) override {}
  std::string GetFirebaseAppInstanceId() const override { return {}; }
  void RealCurrencyPayment(std::string, double, std::string, std::string) override {}
  void StartProgressionEvent(std::string, std::int32_t, std::string) override {}
  void EndProgressionEvent(std::string, bool, std::int32_t, Kestro::Amounts, Kestro::Amounts) override {}
  void VirtualCurrencyPayment(std::string, std::string, std::int32_t, std::int32_t, std::string) override {}
  void VirtualCurrencyPayment(std::string, std::string, std::int32_t, Kestro::Resources) override {}
  void AdImpression(std::string, double, std::string, std::string) override {}
  void UpdateTrackingAvailability(bool) override {}
  void ClaimBattlePassStage(std::int32_t) override {}
  void LevelUp(std::int32_t) override {}
  void SendTrain() override {}
  void SendServerSideTestEvent(bool) override {}
  void ThrowServerSideException(std::string) override {}
  void OnSpawnOnboardingStep(std::int32_t, bool) override {}
  void OnCompleteOnboardingStep(std::int32_t, bool) override {}
  void CacheGameServicesLoginTime(float) override {}
  float GetCachedGameServicesLoginTime() const override { return 0; }

 private:
  std::shared_ptr<IAnalyticsSendingLayer> analyticsSendingLayer;
  const IClock& clock;
  mutable std::mutex mutex;
  std::optional<Kestro::StandardHeaderData> standardHeaderData;
  Logger logger;
};

namespace AnalyticsServiceFactory {

std::shared_ptr<Kestro::IAnalyticsService> Create(AnalyticsConfiguration configuration,
                                                  AnalyticsCollectorEnvironment environment, const IClock& clock);
std::shared_ptr<Kestro::IAnalyticsService> Create(std::string dataSet, std::string serverRoot,
                                                  AnalyticsCollectorEnvironment environment, const IClock& clock);

}  // namespace AnalyticsServiceFactory

}  // namespace Tavrin
