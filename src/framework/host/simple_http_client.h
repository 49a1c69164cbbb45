// Sends a record as JSON over HTTP and answers whether it succeeded, with the body. Nothing it meets is thrown: a bad
// address, a failed request and an unsuccessful answer are logged and answered as a failure.
#pragma once

#include <optional>
#include <string>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/json/json.h"
#include "framework/services/log_manager.h"
#include "platform/net/http_client.h"

namespace Tavrin {

struct SimpleHttpAnswer {
  bool Success = false;
  std::string Body;
};

class SimpleHttpClient {
 public:
  // Relative addresses are taken against `baseAddress`, an http or https address; it may be empty.
  SimpleHttpClient(IHttpClient& http, std::string baseAddress,
                   Logger logger = LogManager::GetLogger("SimpleHttpClient"))
      : http(http), baseAddress(std::move(baseAddress)), logger(std::move(logger)) {}

  Task<SimpleHttpAnswer> SendRequest(std::string method, std::string url, CancellationToken cancellation = {}) {
    return Send(std::move(method), std::move(url), std::nullopt, cancellation);
  }

  template <typename T>
  Task<SimpleHttpAnswer> SendRequest(std::string method, std::string url, const T& content,
                                     CancellationToken cancellation = {}) {
    return Send(std::move(method), std::move(url), ToJson(content), cancellation);
  }

  // The address `url` names from `base`: itself when it has a scheme, else within the base's site or folder. Empty
  // when neither gives an http or https address.
  static std::string Resolve(const std::string& base, const std::string& url);

 private:
  Task<SimpleHttpAnswer> Send(std::string method, std::string url, std::optional<std::string> json,
                              CancellationToken cancellation);

  IHttpClient& http;
  std::string baseAddress;
  Logger logger;
};

}  // namespace Tavrin
