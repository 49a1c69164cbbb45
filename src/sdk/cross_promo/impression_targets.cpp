/*
 * Requests an ad's impression links over HTTP in two ways and tells the caller whether at least
 * one got through. The links come either from the ad's own snapshot or from the caller, and
 * Processed fills in the caller's links when asked. One target sends straight through the
 * platform's client and treats a failure as the loss of that link; the other awaits a network
 * handler for each link. Both take the links in order, one at a time.
 */
#include "sdk/cross_promo/impression_targets.h"

#include <stdexcept>

#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/network_handler.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/cross_promo/tracking_events.h"

namespace Ombrel::CrossPromo {

namespace {

// The ad's tracking object is needed only when processUrls is set; without the flag the links pass
// through unchanged and a missing object does not matter.
std::vector<std::string> Processed(const DisplayedAdInfo& adInfo, std::vector<std::string> links, bool processUrls) {
  if (!processUrls) {
    return links;
  }
  if (!adInfo.trackingEvents) {
    throw std::invalid_argument("The ad has no tracking events to process its links");
  }
  return adInfo.trackingEvents->ProcessUrls(links);
}

Tavrin::Task<bool> SendThroughHandler(std::string link) {
  const bool sent = co_await NetworkHandler::Create()->SendGetAsync(link, "[CP]");
  Log::Info(fmt::format("[CP] Impression tracking request was {}.", sent ? "success" : "failure"));
  co_return sent;
}

}  // namespace

Tavrin::Task<bool> WebRequestImpressionTarget::ExecuteImpression(AdUnit, std::shared_ptr<DisplayedAdInfo> adInfo) {
  // Impressions() has already filled in the links, so false keeps them from being processed twice.
  // The pointer is copied, not moved, because the same call also reads through it.
  return ExecuteImpression(adInfo, adInfo->Impressions(), false);
}

Tavrin::Task<bool> WebRequestImpressionTarget::ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                                                 std::vector<std::string> impressionEndpoints,
                                                                 bool processUrls) {
  // Tested before Processed, so an empty list gives false even for an ad without a tracking
  // object.
  if (impressionEndpoints.empty()) {
    co_return false;
  }
  const std::vector<std::string> links = Processed(*adInfo, std::move(impressionEndpoints), processUrls);
  Tavrin::IHttpClient* client = CurrentCrossPromoPlatform().Http;
  // This throw is outside the try of the loop, so a missing client ends the whole call with an
  // error instead of a false result.
  if (!client) {
    throw std::runtime_error("No HTTP client to send impressions through");
  }
  bool anySent = false;
  for (const std::string& link : links) {
    if (Tavrin::Trim(link).empty()) {
      Log::Warning("[CP] Skipping null, empty, or whitespace impression URL.");
      continue;
    }
    try {
      const Tavrin::HttpResponse response = co_await client->Send(Tavrin::HttpRequest{.Method = "GET",
                                                                                      .Url = link,
                                                                                      .Headers = {},
                                                                                      .ContentType = {},
                                                                                      .Body = {},
                                                                                      .Timeout = Timeout,
                                                                                      .FollowRedirects = true});
      if (response.IsSuccess()) {
        // One success decides the result: answers of 200, 503 and 200 give true, and the link that
        // got 503 is not sent again here.
        anySent = true;
        Log::Info(fmt::format("[CP] Impression tracking link fired -> {}", link));
      } else {
        const std::string error = response.Failure.empty()
                                      ? fmt::format("HTTP/1.1 {} {}", response.StatusCode, response.Reason)
                                      : response.Failure;
        Log::Warning(fmt::format("[CP] Impression tracking failed -> URL: {}, Error: {}", link, error));
      }
    } catch (const Tavrin::TaskCancelled&) {
      // Cancellation ends the whole call, with the remaining links unsent; the handler below lets
      // the loop go on to the next link.
      throw;
    } catch (const std::exception& error) {
      Log::Error(fmt::format("[CP] Exception during impression tracking for URL: {}, Error: {}", link, error.what()));
    }
  }
  co_return anySent;
}

Tavrin::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, std::shared_ptr<DisplayedAdInfo> adInfo) {
  bool anySent = false;
  for (const std::string& link : adInfo->Impressions()) {
    Log::Info(fmt::format("[CP] impression {}.", link));
    if (link.empty()) {
      continue;
    }
    // The await must stay on the left of the "or": with the operands swapped, the first success
    // would short-circuit the rest and leave their links unsent.
    anySent = co_await SendThroughHandler(link) || anySent;
  }
  co_return anySent;
}

Tavrin::Task<bool> DefaultImpressionTarget::ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                                              std::vector<std::string> impressionEndpoints,
                                                              bool processUrls) {
  bool anySent = false;
  for (const std::string& link : Processed(*adInfo, std::move(impressionEndpoints), processUrls)) {
    Log::Info(fmt::format("[CP] Sent impression at {}.", link));
    anySent = co_await SendThroughHandler(link) || anySent;
  }
  co_return anySent;
}

}  // namespace Ombrel::CrossPromo
