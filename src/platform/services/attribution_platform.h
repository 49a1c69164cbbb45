// Install attribution: where the player came from, and the events and revenue that the attribution back end is told
// of. The desktop's attributes every install to nobody: its conversion data is the empty object, at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.h"

namespace Tavrin {

struct AdRevenue {
  std::string MonetizationNetwork;
  std::string MediationNetwork;
  std::string Currency;
  double Revenue = 0;
  JsonObject Parameters;
};

// What the back end found behind a link that opened the game: found 0, not found 1, an error 2.
struct DeepLinkResult {
  std::int32_t Status = 1;
  // The error's name, such as "TIMEOUT", when there was one.
  std::string Error;
  JsonObject Data;
};

class IAttributionPlatform {
 public:
  virtual ~IAttributionPlatform() = default;

  // The key of the publisher's account and the store's identifier of the game; settings, never built in.
  virtual void Initialize(std::string_view key, std::string_view applicationId) = 0;
  virtual void SetCustomerUserId(std::string_view userId) = 0;

  // Starts attribution. The install's conversion data, a JSON text, or the reason there is none, then arrives through
  // one of the two listeners.
  virtual void Start() = 0;
  virtual void SetConversionListeners(std::function<void(std::string data)> received,
                                      std::function<void(std::string error)> failed) = 0;

  // What the back end found of the purchases that the purchase connector logged: the validation's details, or its
  // error, as text.
  virtual void SetPurchaseValidationListeners(std::function<void(std::string info)> validated,
                                              std::function<void(std::string error)> failed) = 0;

  virtual void SubscribeForDeepLink(std::function<void(DeepLinkResult)> listener) = 0;
  virtual void SetIsDebug(bool debug) = 0;
  virtual void EnableTcfDataCollection(bool enabled) = 0;
  virtual void SetAppInviteOneLinkId(std::string_view oneLinkId) = 0;
  // Whether the store's billing library is there for the purchase connector to log purchases through.
  virtual bool HasBillingLibrary() const = 0;
  // Logs the store's purchases and subscriptions from now on.
  virtual void StartPurchaseConnector(bool sandbox) = 0;

  virtual void SendEvent(std::string_view name, const JsonObject& values) = 0;
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
  virtual void SetAdditionalData(const JsonObject& data) = 0;

  // The back end's id of this device.
  virtual std::string DeviceId() const = 0;
};

class DesktopAttributionPlatform final : public IAttributionPlatform {
 public:
  explicit DesktopAttributionPlatform(std::string deviceId) : deviceId(std::move(deviceId)) {}

  void Initialize(std::string_view, std::string_view) override {}
  void SetCustomerUserId(std::string_view) override {}
  void Start() override {
    if (received) {
      received("{}");
    }
  }
  void SetConversionListeners(std::function<void(std::string data)> onReceived,
                              std::function<void(std::string error)>) override {
    received = std::move(onReceived);
  }
  // No purchase is logged here, so none is validated.
  void SetPurchaseValidationListeners(std::function<void(std::string)>, std::function<void(std::string)>) override {}
  void SubscribeForDeepLink(std::function<void(DeepLinkResult)>) override {}
  void SetIsDebug(bool) override {}
  void EnableTcfDataCollection(bool) override {}
  void SetAppInviteOneLinkId(std::string_view) override {}
  bool HasBillingLibrary() const override { return false; }
  void StartPurchaseConnector(bool) override {}
  void SendEvent(std::string_view, const JsonObject&) override {}
  void LogAdRevenue(const AdRevenue&) override {}
  void SetAdditionalData(const JsonObject&) override {}
  std::string DeviceId() const override { return deviceId; }

 private:
  std::string deviceId;
  std::function<void(std::string data)> received;
};

// Keeps what it is told; a test plays the back end's part through the listeners.
class RecordingAttributionPlatform final : public IAttributionPlatform {
 public:
  void Initialize(std::string_view key, std::string_view applicationId) override {
    Key = key;
    ApplicationId = applicationId;
  }
  void SetCustomerUserId(std::string_view userId) override { CustomerUserId = userId; }
  void Start() override { ++Starts; }
  void SetConversionListeners(std::function<void(std::string data)> onReceived,
                              std::function<void(std::string error)> onFailed) override {
    Received = std::move(onReceived);
    Failed = std::move(onFailed);
  }
  void SetPurchaseValidationListeners(std::function<void(std::string info)> validated,
                                      std::function<void(std::string error)> failed) override {
    PurchaseValidated = std::move(validated);
    PurchaseValidationFailed = std::move(failed);
  }
  void SubscribeForDeepLink(std::function<void(DeepLinkResult)> listener) override { DeepLink = std::move(listener); }
  void SetIsDebug(bool debug) override { Debug = debug; }
  void EnableTcfDataCollection(bool enabled) override { TcfDataCollection = enabled; }
  void SetAppInviteOneLinkId(std::string_view oneLinkId) override { OneLinkId = oneLinkId; }
  bool HasBillingLibrary() const override { return BillingLibrary; }
  void StartPurchaseConnector(bool sandbox) override {
    ++PurchaseConnectors;
    Sandbox = sandbox;
  }
  void SendEvent(std::string_view name, const JsonObject& values) override { Events.emplace_back(name, values); }
  void LogAdRevenue(const AdRevenue& revenue) override { Revenues.push_back(revenue); }
  void SetAdditionalData(const JsonObject& data) override { AdditionalData = data; }
  std::string DeviceId() const override { return "recorded-device"; }

  std::string Key;
  std::string ApplicationId;
  std::string CustomerUserId;
  int Starts = 0;
  bool Debug = false;
  bool TcfDataCollection = false;
  std::string OneLinkId;
  bool BillingLibrary = false;
  int PurchaseConnectors = 0;
  bool Sandbox = false;
  std::vector<std::pair<std::string, JsonObject>> Events;
  std::vector<AdRevenue> Revenues;
  JsonObject AdditionalData;
  std::function<void(std::string data)> Received;
  std::function<void(std::string error)> Failed;
  std::function<void(DeepLinkResult)> DeepLink;
  std::function<void(std::string info)> PurchaseValidated;
  std::function<void(std::string error)> PurchaseValidationFailed;
};

}  // namespace Tavrin
