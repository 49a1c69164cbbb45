/*
 * Stamps typed events with the session header, writes their internal form to the core log at once,
 * then holds them or passes them to the sinks on the main thread. Held events leave when a later
 * SendEvent finds consent granted, or when PushDelayedEvents lifts the wait for good. Payments,
 * progression, tutorial steps and the like go straight to the sinks on the caller's thread,
 * without that wait. `mutex` guards the header, the held events, the consent identifier and the
 * list of seen exceptions, and is released before any sink is called.
 */
#include "sdk/analytics/analytics_service.h"

#include <algorithm>
#include <iterator>
#include <regex>

#include "base/report.h"
#include "kernel/log/log.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk/core/log.h"

namespace Kestro {

namespace {

constexpr std::int64_t FirstMapId = 1;
// These marks travel through the same call as the step ids: -1 ahead of step 1, -2 once step 58
// completes.
constexpr std::int32_t TutorialStarted = -1;
constexpr std::int32_t TutorialFinished = -2;
constexpr std::int32_t LastTutorialStep = 58;

}  // namespace

KsAnalyticsService::KsAnalyticsService(Dependencies given, KsAnalyticsServiceSettings chosen)
    : dependencies(std::move(given)), settings(std::move(chosen)) {}

bool KsAnalyticsService::StandardDataExists() const {
  const std::scoped_lock lock(mutex);
  return header.has_value();
}

void KsAnalyticsService::SetStandardData(StandardHeaderData data) {
  {
    const std::scoped_lock lock(mutex);
    // Copied, not moved: the user id is still needed for the sinks after the lock is gone.
    header = data;
  }
  ForEachSink([&](IAnalyticsSink& sink) { sink.SetUserId(data.UserId); });
}

// Neither this write nor the read in SendEvent takes `mutex`, so register before other threads
// send events. A second call replaces the first translator.
void KsAnalyticsService::RegisterTranslator(Translator function) {
  translator = std::move(function);
}

void KsAnalyticsService::Stamp(AAnalyticsEvent& event) const {
  const std::scoped_lock lock(mutex);
  if (!header) {
    return;
  }
  event.ClientVersion = header->ClientVersion;
  event.SessionId = header->SessionId;
  event.UserId = header->UserId;
  event.UtcTime = dependencies.Clock->UtcNow();
}

// The consent callback runs under `mutex`, which is not recursive, so it must not call back into a
// method here that locks. A missing consent service counts as consent not given.
bool KsAnalyticsService::IsReadyLocked() const {
  if (overrideDelayingEvents) {
    return true;
  }
  const Ombrel::IConsentService* consent = dependencies.Consent ? dependencies.Consent() : nullptr;
  return consent && consent->GetConsentStatus(settings.ConsentServiceIdentifier) == Ombrel::ConsentStatus::Granted;
}

void KsAnalyticsService::SendEvent(std::shared_ptr<AAnalyticsEvent> event) {
  Stamp(*event);
  if (settings.UseInternal) {
    // The core log gets the event now, even if the vendors must wait. The event's own form wins
    // over the translator's; with neither, nothing is logged.
    std::optional<InternalAnalyticsEvent> internal = event->ToInternalEvent();
    if (!internal && translator) {
      internal = translator(*event);
    }
    if (internal) {
      if (dependencies.CoreLog) {
        dependencies.CoreLog(*internal);
      } else {
        Tavrin::AnalyticsLog::Event(internal->ToCoreLogEvent());
      }
    }
  }

  {
    // One step with the push: a release of the held events between the test and the push would strand this one.
    std::unique_lock lock(mutex);
    if (!IsReadyLocked()) {
      // Copied before the move below empties `event`, for the log line that follows the unlock.
      const std::string name(event->EventName());
      delayedEvents.push_back(std::move(event));
      lock.unlock();
      // A debug line: every event of a player who has not consented comes here.
      Tavrin::Log::Debug("Analytics service is not ready, posponing event " + name);
      return;
    }
  }
  // Held events go ahead of this newer one.
  ReleaseHeld();
  Deliver(std::move(event));
}

// The list is swapped out under the lock and delivered outside it, so a sink may send events
// itself without a deadlock. The second stamp gives the header to events that were held before
// SetStandardData; it also sets their UtcTime to the moment of release.
void KsAnalyticsService::ReleaseHeld() {
  std::vector<std::shared_ptr<AAnalyticsEvent>> held;
  {
    const std::scoped_lock lock(mutex);
    held.swap(delayedEvents);
  }
  for (auto& event : held) {
    Stamp(*event);
    Deliver(std::move(event));
  }
}

std::int32_t KsAnalyticsService::PushDelayedEvents() {
  std::int32_t count = 0;
  {
    // The count and the flag belong to one step: SendEvent tests the flag under the same lock, so
    // no event can be held after the counting.
    const std::scoped_lock lock(mutex);
    count = static_cast<std::int32_t>(delayedEvents.size());
    overrideDelayingEvents = true;
  }
  ReleaseHeld();
  return count;
}

// Runs on the spot when there is no executor, no way to tell the thread, or the caller is already
// on the main thread. Otherwise the posted closure owns the event until it is delivered.
void KsAnalyticsService::Deliver(std::shared_ptr<AAnalyticsEvent> event) {
  if (!dependencies.MainThread || !dependencies.IsMainThread || dependencies.IsMainThread()) {
    DeliverHere(*event);
    return;
  }
  dependencies.MainThread->Post(mainThreadGuard.Wrap([this, event = std::move(event)] { DeliverHere(*event); }));
}

void KsAnalyticsService::DeliverHere(const AAnalyticsEvent& event) {
  AnalyticsParameters parameters;
  try {
    parameters = ToParameters(event);
  } catch (const Tavrin::JsonError& error) {
    // A payload that lacks a required member fails its own event, and not the held events released after it.
    Ombrel::Log::ErrorFormat("Analytics event {0} was not sent: {1}", event.EventName(), error.what());
    return;
  }
  ForEachSink([&](IAnalyticsSink& sink) { sink.LogEvent(event.EventName(), parameters); });
}

// Asks FindSinks anew on each call. The returned list shares ownership, so a vendor that goes away
// meanwhile stays alive until the caller's loop ends.
std::vector<std::shared_ptr<IAnalyticsSink>> KsAnalyticsService::AllSinks() const {
  std::vector<std::shared_ptr<IAnalyticsSink>> sinks = dependencies.Sinks;
  if (dependencies.FindSinks) {
    std::ranges::move(dependencies.FindSinks(), std::back_inserter(sinks));
  }
  return sinks;
}

void KsAnalyticsService::ForEachSink(const std::function<void(IAnalyticsSink&)>& call) {
  for (const auto& sink : AllSinks()) {
    call(*sink);
  }
}

void KsAnalyticsService::SetConsentServiceIdentifier(std::string identifier) {
  const std::scoped_lock lock(mutex);
  settings.ConsentServiceIdentifier = std::move(identifier);
}

// First drops the "(at ...)" locations, then shortens qualified names: a repeated group keeps its
// last match, so "Game.Ui.Panel.Open" matches up to "Panel." and becomes "Panel.Open". If a regex
// throws, the text is kept as far as it was cleaned.
std::string KsAnalyticsService::CleanStackTrace(std::string_view stackTrace) {
  static const std::regex Locations(R"(\(at.*?\))");
  static const std::regex Namespaces(R"(([.\w]*?\.){1,4})");
  std::string text(stackTrace);
  try {
    text = std::regex_replace(text, Locations, "");
    text = std::regex_replace(text, Namespaces, "$1");
  } catch (const std::regex_error&) {
    Tavrin::ReportError("[Exception] Stacktrace parsing failed");
  }
  return text;
}

void KsAnalyticsService::HandleLog(std::string_view message, std::string_view stackTrace, LogEntryType type) {
  if (type != LogEntryType::Exception && type != LogEntryType::Assert) {
    return;
  }
  std::string cleaned = CleanStackTrace(stackTrace);
  {
    // The cleaned trace alone is the key, so a second exception with the same trace but another
    // message is dropped. Search and insertion share one lock, or two threads could both report
    // the same trace.
    const std::scoped_lock lock(mutex);
    if (std::ranges::find(loggedExceptions, cleaned) != loggedExceptions.end()) {
      return;
    }
    loggedExceptions.push_back(cleaned);
  }
  // Outside the lock, because SendEvent takes `mutex` again.
  Send(ExceptionEvent(message, cleaned));
}

// The first sink with a non-empty id answers; the fixed sinks are asked before the found ones.
std::string KsAnalyticsService::GetFirebaseAppInstanceId() const {
  for (const auto& sink : AllSinks()) {
    if (std::string id = sink->AppInstanceId(); !id.empty()) {
      return id;
    }
  }
  return {};
}

void KsAnalyticsService::RealCurrencyPayment(std::string orderId, double price, std::string productId,
                                             std::string currencyCode) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.RealCurrencyPayment(orderId, price, productId, currencyCode); });
}

void KsAnalyticsService::StartProgressionEvent(std::string eventName, std::int32_t difficulty, std::string source) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.StartProgressionEvent(eventName, difficulty, source); });
}

void KsAnalyticsService::EndProgressionEvent(std::string eventName, bool successful, std::int32_t duration,
                                             Amounts spent, Amounts earned) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.EndProgressionEvent(eventName, successful, duration, spent, earned); });
}

void KsAnalyticsService::VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType,
                                                std::int32_t purchaseAmount, std::int32_t purchasePrice,
                                                std::string purchaseCurrency) {
  // Sinks know only the map form: a price of 50 in "gems" becomes {"gems": 50}.
  VirtualCurrencyPayment(std::move(purchaseId), std::move(purchaseType), purchaseAmount,
                         Resources{{std::move(purchaseCurrency), purchasePrice}});
}

void KsAnalyticsService::VirtualCurrencyPayment(std::string purchaseId, std::string purchaseType,
                                                std::int32_t purchaseAmount, Resources resources) {
  ForEachSink(
      [&](IAnalyticsSink& sink) { sink.VirtualCurrencyPayment(purchaseId, purchaseType, purchaseAmount, resources); });
}

void KsAnalyticsService::AdImpression(std::string network, double revenue, std::string placement, std::string unit) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.AdImpression(network, revenue, placement, unit); });
}

void KsAnalyticsService::UpdateTrackingAvailability(bool available) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.SetTrackingAvailability(available); });
}

void KsAnalyticsService::ClaimBattlePassStage(std::int32_t stageIndex) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.ClaimBattlePassStage(stageIndex); });
}

void KsAnalyticsService::LevelUp(std::int32_t level) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.LevelUp(level); });
}

void KsAnalyticsService::SendTrain() {
  ForEachSink([](IAnalyticsSink& sink) { sink.SendTrain(); });
}

void KsAnalyticsService::SendServerSideTestEvent(bool value) {
  // Does nothing without a callback or when it returns null. The task is detached, so the caller
  // never learns the outcome.
  if (IServerAnalyticsCalls* calls = dependencies.ServerCalls ? dependencies.ServerCalls() : nullptr) {
    calls->SendServerSideTestEvent(value).Detach();
  }
}

void KsAnalyticsService::ThrowServerSideException(std::string message) {
  if (IServerAnalyticsCalls* calls = dependencies.ServerCalls ? dependencies.ServerCalls() : nullptr) {
    calls->ThrowServerSideException(std::move(message)).Detach();
  }
}

void KsAnalyticsService::UpdateDevToDevId(std::int64_t id) {
  if (IServerAnalyticsCalls* calls = dependencies.ServerCalls ? dependencies.ServerCalls() : nullptr) {
    calls->UpdateDevToDevId(id).Detach();
  }
}

bool KsAnalyticsService::IsOnFirstMap() const {
  const auto map = dependencies.ActiveMapId ? dependencies.ActiveMapId() : std::nullopt;
  // An absent map compares unequal to 1, so no tutorial steps are reported while no map is active.
  return map == FirstMapId;
}

void KsAnalyticsService::Tutorial(std::int32_t step) {
  ForEachSink([&](IAnalyticsSink& sink) { sink.Tutorial(step); });
}

// Step 1 with `sendOnStart` sends -1, then 1; without it, only -1 is sent here and 1 follows on
// completion.
void KsAnalyticsService::OnSpawnOnboardingStep(std::int32_t stepId, bool sendOnStart) {
  if (!IsOnFirstMap()) {
    return;
  }
  if (stepId == 1) {
    Tutorial(TutorialStarted);
  }
  if (sendOnStart) {
    Tutorial(stepId);
  }
}

// The counterpart of OnSpawnOnboardingStep: `sendOnStart` must have the same value in both calls
// for a step to be reported exactly once. Step 58 without it sends 58, then -2; with it, only -2.
void KsAnalyticsService::OnCompleteOnboardingStep(std::int32_t stepId, bool sendOnStart) {
  if (!IsOnFirstMap()) {
    return;
  }
  if (!sendOnStart) {
    Tutorial(stepId);
  }
  if (stepId == LastTutorialStep) {
    Tutorial(TutorialFinished);
  }
}

}  // namespace Kestro
