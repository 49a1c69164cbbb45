/*
 * Turns the raw links of a queue element into tracking links and keeps a record of the shown ad
 * for the units and the log. FromAdData reads the element once and puts a TrackingEventsAndroid
 * beside the fields it takes over. Clicks and Impressions then build their links at each call
 * through ProcessUrls, which asks the virtual BuildReplaceMap for the placeholder values and
 * appends the gathered parameters. A parameter therefore appears only in links requested after it
 * was added.
 */
#include "sdk/cross_promo/tracking_events.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/metadata.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

// Works byte by byte, so a character of several UTF-8 bytes becomes several groups: a space gives
// "%20" and "é" gives "%C3%A9".
std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char letter : text) {
    // Plain char may be signed; without the cast a byte above 0x7F could turn negative and would
    // not format as two hex digits.
    const auto code = static_cast<unsigned char>(letter);
    const bool unreserved = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                            (code >= '0' && code <= '9') || code == '-' || code == '.' || code == '_' || code == '~';
    if (unreserved) {
      encoded += letter;
    } else {
      encoded += fmt::format("%{:02X}", code);
    }
  }
  return encoded;
}

// The parameter is moved from in the initializer, so the body reads the member. A null element is
// allowed and leaves the links and parameters empty.
TrackingEvents::TrackingEvents(std::shared_ptr<AdData> element) : adData(std::move(element)) {
  if (!adData) {
    return;
  }
  clickUrlsRaw = adData->clickUrlsRaw;
  impressionUrlsRaw = adData->impressionUrlsRaw;
  const Content* content = adData->CurrentContent();
  const auto video = content ? content->VideoAsset() : nullptr;
  // A video without AssetInfo still adds both parameters, with empty values, which gives
  // "&af_ad_id=&af_ad=". A creative without a video adds neither.
  if (video) {
    additionalAssetParams.insert_or_assign(std::string(AssetIdParam),
                                           video->AssetInfo ? video->AssetInfo->assetId : "");
    additionalAssetParams.insert_or_assign(std::string(AssetUnitFormatParam),
                                           video->AssetInfo ? video->AssetInfo->originalName : "");
  }
}

// With no links stored, Clicks and Impressions return empty lists; ProcessUrls still works on
// links passed to it, with empty campaign and creative values.
TrackingEvents::TrackingEvents(const std::string& assetId, const std::string& assetOriginalName) {
  additionalAssetParams.insert_or_assign(std::string(AssetIdParam), assetId);
  additionalAssetParams.insert_or_assign(std::string(AssetUnitFormatParam), assetOriginalName);
}

void TrackingEvents::AddParameter(const std::string& key, const std::string& value) {
  additionalAssetParams.insert_or_assign(key, value);
}

// Id "12" and name "clip" give "&af_ad_id=12&af_ad=clip"; no parameters give an empty string.
// Nothing is escaped here, as ProcessUrls encodes the finished text.
std::string TrackingEvents::AdditionalAssetParams() const {
  std::string text;
  for (const auto& [key, value] : additionalAssetParams) {
    text += "&" + key + "=" + value;
  }
  return text;
}

// A missing metadata service or element gives an empty value, not a missing entry, so the
// placeholder is still removed from the link.
Tavrin::OrderedMap<std::string, std::string> TrackingEvents::BuildReplaceMap() const {
  const auto metadata = Core::GetService<IApplicationMetadataService>();
  const CrossPromoPlatform& platform = CurrentCrossPromoPlatform();
  return {
      {"{SOURCE_APP_ID}", metadata ? metadata->StoreApplicationIdentifier() : std::string()},
      {"{CAMPAIGN_ID}", adData ? adData->campaignId : std::string()},
      {"{CREATIVE_ID}", adData ? adData->creativeId : std::string()},
      {"{DEVICE_MODEL}", platform.DeviceModel},
      {"{REGION}", platform.Region},
      {"{CREATIVE_NAME}", adData ? adData->creativeName : std::string()},
  };
}

std::vector<std::string> TrackingEvents::ProcessUrls(const std::vector<std::string>& urls) const {
  // Encoded once for all links, separators included: "&a=1" becomes "%26a%3D1". With campaign 42,
  // "x?c={CAMPAIGN_ID}" then becomes "x?c=42%26a%3D1", and "x" becomes "x?%26a%3D1".
  const std::string parameters = PercentEncode(AdditionalAssetParams());
  std::vector<std::string> processed;
  for (const std::string& url : urls) {
    if (url.empty()) {
      continue;
    }
    if (url.find('?') == std::string::npos) {
      processed.push_back(url + "?" + parameters);
      continue;
    }
    std::string filled = url;
    // The call is virtual, so for Android links the map also holds the advertising id and the
    // system version.
    for (const auto& [placeholder, value] : BuildReplaceMap()) {
      filled = Tavrin::ReplaceAll(filled, placeholder, value);
    }
    processed.push_back(filled + parameters);
  }
  return processed;
}

// Extends the base map, so its two entries are replaced after the common ones. Without the service
// the advertising id is empty.
Tavrin::OrderedMap<std::string, std::string> TrackingEventsAndroid::BuildReplaceMap() const {
  auto map = TrackingEvents::BuildReplaceMap();
  const auto service = Core::GetService<CrossPromoService>();
  map.insert_or_assign(std::string(GaidKey), service ? service->CachedAdvertisingId() : std::string());
  map.insert_or_assign(std::string(OsVersionKey), CurrentCrossPromoPlatform().OperatingSystem);
  return map;
}

// The element must not be null, as it is read without a check. Values that depend on the current
// creative are those of the moment of this call.
std::shared_ptr<DisplayedAdInfo> DisplayedAdInfo::FromAdData(const std::shared_ptr<AdData>& adData,
                                                             const std::string& placement) {
  auto info = std::make_shared<DisplayedAdInfo>();
  info->placementIdentifier = placement;
  info->creationId = adData->creationId;
  info->promotedAppId = adData->internalIdentifier;
  info->promotedAppName = adData->name;
  info->clickTrackingUrls = adData->ClickUrls();
  info->impressionTrackingUrls = adData->ImpressionUrls();
  // The platform's own tracking links: ours is Android's.
  info->trackingEvents = std::make_shared<TrackingEventsAndroid>(adData);
  info->DirectClickLink = adData->directClickLink;
  info->promotedMediaType = adData->mediaType;
  info->appStoreProductPageId = adData->appStoreProductPageId;
  info->alternativeClickUrl = adData->alternativeClickUrl;
  info->bundleId = adData->bundleId;
  info->vendorBundleId = adData->vendorBundleId;
  info->appStoreId = adData->appStoreId;
  info->useDefaultPage = adData->useDefaultPage;
  info->storeUrl = adData->storeUrl;
  info->webUrl = adData->webUrl;
  info->utmSource = adData->utmSource;
  const Content* content = adData->CurrentContent();
  info->additionalAssetParams = content && content->VideoAsset() ? adData->AdditionalAssetParams() : std::string();
  info->isSplitAd = adData->IsSplit();
  info->isMoreGames = adData->IsMoreGames();
  info->adData = adData;
  return info;
}

// The links are rebuilt at each call, so they include parameters added since the ad was created.
// The stored list serves only when there is no trackingEvents.
std::vector<std::string> DisplayedAdInfo::Clicks() const {
  return trackingEvents ? trackingEvents->Clicks() : clickTrackingUrls;
}

std::vector<std::string> DisplayedAdInfo::Impressions() const {
  return trackingEvents ? trackingEvents->Impressions() : impressionTrackingUrls;
}

namespace {

// How the log shows each kind of field.
std::string Shown(const std::string& text) {
  return text.empty() ? std::string("(null)") : text;
}

std::string Shown(bool on) {
  return on ? "True" : "False";
}

// The pointer overloads print a fixed word or "(null)", never the contents of the object.
std::string Shown(const std::shared_ptr<TrackingEvents>& events) {
  return events ? "TrackingEventsAndroid" : "(null)";
}

std::string Shown(const std::shared_ptr<AdData>& data) {
  return data ? "AdData" : "(null)";
}

// Takes any container of strings that can be iterated, here a vector or a set. A field `urls`
// holding "a" and "b" prints as "urls [ a, b], ".
template <typename List>
std::string ShownList(std::string_view name, const List& items) {
  std::string joined;
  for (const auto& item : items) {
    joined += (joined.empty() ? "" : ", ") + item;
  }
  return fmt::format("{} [ {}], ", name, joined);
}

}  // namespace

// Walks the public members described to Boost.Describe, so a field left out of the description is
// not logged. A described field of a new type needs its own Shown overload or a list branch, or
// this does not compile.
std::string DisplayedAdInfo::ToString() const {
  std::string text;
  boost::mp11::mp_for_each<boost::describe::describe_members<DisplayedAdInfo, boost::describe::mod_public>>(
      [&](auto member) {
        // `value` is a const reference; the type is stripped of both before the comparison, as
        // is_same_v would otherwise match neither list type.
        const auto& value = this->*member.pointer;
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::vector<std::string>> || std::is_same_v<Value, std::set<std::string>>) {
          text += ShownList(member.name, value);
        } else {
          text += fmt::format("{}: {}, ", member.name, Shown(value));
        }
      });
  return text;
}

}  // namespace Ombrel::CrossPromo
