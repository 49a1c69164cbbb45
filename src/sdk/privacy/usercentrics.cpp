/*
 * Carries a question about consent from a view to the consent platform's bridge and brings the
 * reply back as one ConsentViewResult. An ask goes through Request, which marks the view busy,
 * hands the bridge a callback and returns a task. The reply enters through the listener, possibly
 * on another thread, moves to the main thread, is read from JSON and reaches that callback, which
 * frees the view and completes the task. The advertising-identifier view skips the bridge and
 * awaits a service.
 */
#include "sdk/privacy/usercentrics.h"

#include <fmt/format.h>

#include "base/json/json.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

constexpr std::string_view ViewName = "UsercentricsConsentView";

// A failure that says nothing still must not pass for an answer without consents.
constexpr std::string_view SilentFailure = "The consent platform failed without saying why.";

}  // namespace

// An unreadable text becomes a result with Error set instead of an exception. A missing consents
// list counts as an empty one and yields a result without consents or error.
ConsentViewResult ReadUsercentricsAnswer(const std::string& json, bool* shouldCollectConsent) {
  UsercentricsConsentResult answer;
  try {
    answer = Tavrin::FromJson<UsercentricsConsentResult>(json);
  } catch (const std::exception& error) {
    return {.Error = fmt::format("The consent platform's answer could not be read: {}", error.what())};
  }
  // Written only after a successful read, so the caller has to give its flag a starting value.
  if (shouldCollectConsent != nullptr) {
    *shouldCollectConsent = answer.shouldCollectConsent;
  }
  ConsentViewResult result;
  for (const UsercentricsConsent& consent : answer.consents.value_or(std::vector<UsercentricsConsent>{})) {
    result.Consents.push_back({.Type = ConsentType::Legal,
                               .ServiceIdentifier = consent.templateId,
                               .Status = consent.status ? ConsentStatus::Granted : ConsentStatus::Denied});
  }
  return result;
}

void UsercentricsProxyListener::ResponseReceived(std::string json) {
  // The closure owns the text, so it outlives the call that brought it.
  ThreadUtility::ExecuteOnMainThread([this, json = std::move(json)] { OnResponseReceived(json); });
}

void UsercentricsProxyListener::ResponseFailed(std::string message) {
  ThreadUtility::ExecuteOnMainThread([this, message = std::move(message)] { OnResponseFailed(message); });
}

void UsercentricsProxyListener::OnResponseReceived(const std::string& json) const {
  Log::InfoFormat("{0}::{1}", className, "OnResponseReceived");
  Log::Info(json);
  bool shouldCollectConsent = false;
  ConsentViewResult result = ReadUsercentricsAnswer(json, &shouldCollectConsent);
  // Both outcomes go on to the callback below: an unreadable answer has to end the ask too, or its
  // awaiter would keep waiting.
  if (result.Succeeded()) {
    Log::InfoFormat("shouldCollectConsent: {0} count: {1}", shouldCollectConsent ? "True" : "False",
                    result.Consents.size());
  } else {
    Log::Error(result.Error);
  }
  // A copy: the callback may end the view that owns this listener.
  if (const ConsentViewCallback callback = showCallback) {
    callback(std::move(result));
  }
}

void UsercentricsProxyListener::OnResponseFailed(const std::string& message) const {
  Log::ErrorFormat("{0}::{1} Error message: {2}", className, "OnResponseFailed", message);
  if (const ConsentViewCallback callback = showCallback) {
    callback({.Error = message.empty() ? std::string(SilentFailure) : message});
  }
}

UsercentricsNativeProxyWrapper& UsercentricsConsentView::Proxy() {
  // Made on first need, then kept for later asks.
  if (!lazyNativeProxy) {
    lazyNativeProxy = makeProxy();
  }
  return *lazyNativeProxy;
}

Tavrin::Task<ConsentViewResult> UsercentricsConsentView::Show() {
  Log::InfoFormat("{0}::Show", ViewName);
  return Request(
      "UsercentricsConsentView is unable to show consent view, this instance is already busy showing another view.",
      &UsercentricsNativeProxyWrapper::ShowFirstLayerIfNeeded);
}

Tavrin::Task<ConsentViewResult> UsercentricsConsentView::ShowLegalConsentManagement() {
  Log::InfoFormat("{0}::ShowConsentManagement", ViewName);
  return Request(
      "UsercentricsConsentView is unable to show consent management view, this instance is already busy showing "
      "another view.",
      &UsercentricsNativeProxyWrapper::ShowSecondLayer);
}

Tavrin::Task<ConsentViewResult> UsercentricsConsentView::Request(
    std::string_view busyError, void (UsercentricsNativeProxyWrapper::*show)(ConsentViewCallback)) {
  if (taskCompletionSource) {
    Log::Error(busyError);
    // Refused, not answered: an empty success would read as a player who chose nothing.
    return Tavrin::CompletedTask(ConsentViewResult{.Error = std::string(busyError)});
  }
  // Only the view and its bridge hold the source, and no waiting coroutine does: a view that goes unanswered takes
  // its source along, which ends the wait as cancelled.
  const Tavrin::TaskSource<ConsentViewResult> pending;
  // Marks the view busy before the bridge is called. A bridge that answers within the call then
  // finds the mark and clears it; set afterwards, it would stay and refuse later asks.
  taskCompletionSource = pending;
  Tavrin::Task<ConsentViewResult> answer = pending.GetTask();
  try {
    (Proxy().*show)([this, pending](ConsentViewResult result) {
      // A bridge may answer the same ask twice. The repeat must stop here, or it would clear the
      // mark of a newer ask.
      if (pending.IsDone()) {
        return;
      }
      // Before the answer: whoever awaits it may end this view.
      taskCompletionSource.reset();
      pending.SetResult(std::move(result));
    });
  } catch (...) {
    // Covers a bridge that cannot be made as well as a show that throws; the view is free for
    // another try.
    taskCompletionSource.reset();
    throw;
  }
  return answer;
}

void UsercentricsConsentView::ReinitializeConsent() {
  Log::InfoFormat("{0}::ReinitializeConsent", ViewName);
  Proxy().ReinitializeConsent();
}

Tavrin::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show() {
  // An empty function and a null service end in the same error.
  const auto advertising = service ? service() : nullptr;
  if (!advertising) {
    throw std::logic_error("There is no advertising-id service (IAdvertisingIdService)");
  }
  // The local shared pointer keeps the service alive while this coroutine is suspended.
  const AdvertisingIdInfo info = co_await advertising->GetAdvertisingIdInfoAsync();
  co_return ConsentViewResult{
      .Consents = {Consent{.Type = ConsentType::AdvertisingIdentifier, .Status = info.ConsentStatus}}};
}

Tavrin::Task<ConsentViewResult> AdvertisingIdentifierConsentView::ShowLegalConsentManagement() {
  // Not a coroutine, so this throws from the call itself, before there is a task to await.
  throw std::logic_error("The advertising identifier has no consent management view");
}

void RecordingUsercentricsProxy::ShowFirstLayerIfNeeded(ConsentViewCallback callback) {
  ++script->FirstLayers;
  // Stored before Answer, which replies through the listener and so needs the callback of this
  // show.
  showCallback = std::move(callback);
  Answer();
}

void RecordingUsercentricsProxy::ShowSecondLayer(ConsentViewCallback callback) {
  ++script->SecondLayers;
  showCallback = std::move(callback);
  Answer();
}

}  // namespace Ombrel
