// Install attribution as the library offers it: the install's conversion data and deep links, the start signal, and
// the events, purchases and ad revenue that the attribution provider is told of.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/json/json.h"

namespace Ombrel {

// Unspecified means that no result has reached this service instance yet.
enum class ConversionStatus : std::int32_t { Unspecified = 0, Received = 1, Failed = 2 };
enum class DeepLinkStatus : std::int32_t { Unspecified = 0, Found = 1, NotFound = 2, Error = 3 };
// The values index the table of network names in AppsFlyerService::LogAdRevenue. A new network
// needs a name at the same position, and Other must stay beyond the table's end.
enum class AdRevenueMediation : std::int32_t { LevelPlay = 0, AppLovinMax = 1, Custom = 2, Direct = 3, Other = 4 };
// Boost.Describe sees only the enumerators listed here, so a new one must be added to both lists.
BOOST_DESCRIBE_ENUM(AdRevenueMediation, LevelPlay, AppLovinMax, Custom, Direct, Other)

using AttributionParameters = std::map<std::string, std::string>;

class IAttributionService {
 public:
  virtual ~IAttributionService() = default;

  // The reference is meant for the duration of the call; a handler that needs the data later
  // should copy it or ask ConversionData.
  Tavrin::Event<const Tavrin::JsonObject&> ConversionDataReceived;
  Tavrin::Event<const std::string&> ConversionDataFailed;
  Tavrin::Event<const Tavrin::JsonObject&> DeepLinkDataReceived;
  Tavrin::Event<const std::string&> DeepLinkDataFailed;
  Tavrin::Event<> AttributionProviderStarted;

  virtual ConversionStatus ConversionDataStatus() const = 0;
  virtual bool IsAttributionProviderStarted() const = 0;
  virtual std::string UniqueDeviceId() const = 0;
  // Empty until conversion data has arrived.
  virtual std::optional<Tavrin::JsonObject> ConversionData() const = 0;
  virtual DeepLinkStatus DeepLinkDataStatus() const = 0;
  virtual std::optional<Tavrin::JsonObject> DeepLinkData() const = 0;

  // May return without having started, for instance while consent is pending;
  // AttributionProviderStarted signals the actual start.
  virtual void StartAttributionProvider() = 0;
  virtual void SetCustomUserId(std::string customUserId) = 0;
  // Default arguments follow the static type of the call, so an override must repeat the same
  // default.
  virtual void SendEvent(std::string eventName, std::optional<AttributionParameters> parameters = std::nullopt) = 0;
  virtual void TrackPurchase(double revenue, std::string currency, std::string contentId) = 0;
  virtual void LogAdRevenue(std::string monetizationNetwork, AdRevenueMediation mediation, double revenue,
                            std::string revenueCurrency, AttributionParameters revenueParameters) = 0;
  virtual void SetAdditionalData(AttributionParameters additionalData) = 0;
};

}  // namespace Ombrel
