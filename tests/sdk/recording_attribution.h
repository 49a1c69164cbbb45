// An attribution provider that keeps the events, ad revenues and additional data it is given, and reports the
// conversion status it is told.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "sdk/analytics/attribution.h"

namespace Ombrel::Testing {

// Tests set the public Status and read the three records after the calls. The provider always
// counts as started, has no conversion or deep link data, and ignores purchases, custom user ids
// and the start call.
class RecordingAttribution final : public IAttributionService {
 public:
  ConversionStatus ConversionDataStatus() const override { return Status; }
  bool IsAttributionProviderStarted() const override { return true; }
  std::string UniqueDeviceId() const override { return "device"; }
  std::optional<Tavrin::JsonObject> ConversionData() const override { return std::nullopt; }
  DeepLinkStatus DeepLinkDataStatus() const override { return DeepLinkStatus::Unspecified; }
  std::optional<Tavrin::JsonObject> DeepLinkData() const override { return std::nullopt; }
  void StartAttributionProvider() override {}
  void SetCustomUserId(std::string) override {}
  // The parameters are dropped, so a test can check only the names and their order.
  void SendEvent(std::string eventName, std::optional<AttributionParameters>) override {
    Events.push_back(std::move(eventName));
  }
  void TrackPurchase(double, std::string, std::string) override {}
  void LogAdRevenue(std::string network, AdRevenueMediation mediation, double revenue, std::string currency,
                    AttributionParameters parameters) override {
    // Gives one line in the order network, mediation as its number, revenue, currency and ad unit,
    // such as "net 2 0.5 USD top". The parameters must hold "ad_unit".
    Revenues.push_back(fmt::format("{} {} {} {} {}", network, static_cast<int>(mediation), revenue, currency,
                                   parameters.at("ad_unit")));
  }
  // A later call replaces the data; it is not merged with the earlier entries.
  void SetAdditionalData(AttributionParameters data) override { Additional = std::move(data); }

  ConversionStatus Status = ConversionStatus::Unspecified;
  std::vector<std::string> Events;
  std::vector<std::string> Revenues;
  AttributionParameters Additional;
};

}  // namespace Ombrel::Testing
