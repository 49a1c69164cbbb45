// The cross-promotion module's HTTP layer: JSON queries to the cross-promotion server and tracking GETs, retried with
// doubling waits inside a time window, with cool-off pauses and a longer window after server errors. Tracking links
// that could not be delivered are kept and sent again once the connection is back. The `Offline` flag, which decides
// whether ads come from the queue "offline", follows the last outcome of any handler.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"

namespace Ombrel::CrossPromo {

// At most `Size` distinct links, oldest first.
class CachedRequests {
 public:
  static constexpr std::size_t Size = 15;

  // A link already held, or one beyond the size, is dropped.
  void AddRequest(const std::string& url);
  // The oldest link held, taken out; empty when none.
  std::string ConsumeRequest();
  std::size_t Count() const { return urls.size(); }

 private:
  std::vector<std::string> urls;
};

class NetworkHandler final : public std::enable_shared_from_this<NetworkHandler> {
 public:
  static constexpr double InitialWindowSeconds = 30;
  static constexpr double ServerErrorWindowSeconds = 1800;
  static constexpr double CoolOffSeconds = 30;
  static constexpr double InitialRetryDelaySeconds = 0.5;
  static constexpr double CachedResendPauseSeconds = 0.5;

  static std::shared_ptr<NetworkHandler> Create();

  // The body of a usable answer, which may be empty, or none. With `returnEarly`, a lost connection or a time-out ends
  // the call at once. The payload is already JSON.
  Tavrin::Task<std::optional<std::string>> SendJsonPostAsync(std::string serverUrl, std::string apiRoute,
                                                             std::string payload, std::string logPrefix,
                                                             bool returnEarly = false);
  Tavrin::Task<std::optional<std::string>> SendJsonPostAsyncNoRetries(std::string serverUrl, std::string apiRoute,
                                                                      std::string payload, std::string logPrefix);
  // Whether the tracking call counts as delivered.
  Tavrin::Task<bool> SendGetAsync(std::string url, std::string logPrefix);
  void CancelRequests() { stopDownload = true; }

  static bool Offline();
  static void SetOffline(bool offline);
  static bool IsNetworkNotReachable();

  const CachedRequests& Cached() const { return cachedRequests; }

 private:
  NetworkHandler() = default;

  void StartCachedRequestRoutine();
  Tavrin::Task<> SendCachedRequest();

  bool stopDownload = false;
  CachedRequests cachedRequests;
};

// `serverUrl` with its path, query and fragment replaced by `route`.
std::string ReplaceUrlPath(std::string_view serverUrl, std::string_view route);

}  // namespace Ombrel::CrossPromo
