// Builds the tracking links of a shown ad: placeholders such as the campaign and the device model are filled into the
// links that the server sent, and the extra parameters (the creative's asset id and name, and any the caller adds) are
// appended to each link.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/ordered_map.h"

namespace Ombrel::CrossPromo {

struct AdData;

class TrackingEvents {
 public:
  static constexpr std::string_view AssetIdParam = "af_ad_id";
  static constexpr std::string_view AssetUnitFormatParam = "af_ad";
  static constexpr std::string_view OsVersionKey = "{OS_VERSION}";

  // Takes the element's raw links; a creative with a video adds its asset's id and name as parameters.
  explicit TrackingEvents(std::shared_ptr<AdData> adData);
  // The two asset parameters alone, without an element or links.
  TrackingEvents(const std::string& assetId, const std::string& assetOriginalName);
  virtual ~TrackingEvents() = default;

  // Empty links are dropped. A link with a "?" gets its placeholders filled; every link gets the parameters,
  // percent-encoded as one string, after a "?" of its own when it had none.
  virtual std::vector<std::string> ProcessUrls(const std::vector<std::string>& urls) const;
  // Replaces an earlier value of the key, which keeps its place.
  virtual void AddParameter(const std::string& key, const std::string& value);
  virtual std::vector<std::string> Clicks() const { return ProcessUrls(clickUrlsRaw); }
  virtual std::vector<std::string> Impressions() const { return ProcessUrls(impressionUrlsRaw); }
  // The placeholders and their values, in the order they are replaced.
  virtual Tavrin::OrderedMap<std::string, std::string> BuildReplaceMap() const;

  // "&key=value" for each parameter, in the order added.
  std::string AdditionalAssetParams() const;

 protected:
  std::shared_ptr<AdData> adData;
  std::vector<std::string> clickUrlsRaw;
  std::vector<std::string> impressionUrlsRaw;
  Tavrin::OrderedMap<std::string, std::string> additionalAssetParams;
};

// The Android links also carry the advertising id and the operating system.
class TrackingEventsAndroid final : public TrackingEvents {
 public:
  static constexpr std::string_view GaidKey = "{GAID}";

  using TrackingEvents::TrackingEvents;

  Tavrin::OrderedMap<std::string, std::string> BuildReplaceMap() const override;
};

// Every character but RFC 3986's unreserved ones as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace Ombrel::CrossPromo
