/*
 * Answers questions about an ad's content, describes selector data as text and picks the
 * configuration of an ad unit. Content keeps its assets in a map under an HTML and a video key,
 * and its checks read them through HtmlAsset and VideoAsset, which give null for a missing asset.
 */
#include "sdk/cross_promo/records.h"

#include <stdexcept>

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

namespace Ombrel::CrossPromo {

std::string_view AdUnitName(AdUnit unit) {
  return boost::describe::enum_to_string(unit, "Unknown");
}

// Null assets are stored under their keys too, so a filled map does not mean that an asset exists.
Content::Content(std::shared_ptr<Asset> html, std::shared_ptr<Asset> video) {
  Assets.insert_or_assign(std::string(HtmlAssetKey), std::move(html));
  Assets.insert_or_assign(std::string(VideoAssetKey), std::move(video));
}

std::shared_ptr<Asset> Content::HtmlAsset() const {
  const auto* found = Assets.Find(std::string(HtmlAssetKey));
  return found ? *found : nullptr;
}

std::shared_ptr<Asset> Content::VideoAsset() const {
  const auto* found = Assets.Find(std::string(VideoAssetKey));
  return found ? *found : nullptr;
}

bool Content::IsSplitAd() const {
  const auto html = HtmlAsset();
  return html && html->AssetInfo && html->AssetInfo->isSplitScreen;
}

bool Content::IsMoreGames() const {
  const auto html = HtmlAsset();
  return html && html->AssetInfo && html->AssetInfo->isMoreGames;
}

// HTML with a remote address is enough alone for a split-screen or More Games ad. Otherwise a
// video with an address is required, and HTML may be absent but not present without an address.
bool Content::IsValid() const {
  if (Assets.empty()) {
    return false;
  }
  const auto html = HtmlAsset();
  if (html && !html->RemoteUri.empty() && (IsSplitAd() || IsMoreGames())) {
    return true;
  }
  const auto video = VideoAsset();
  return video && !video->RemoteUri.empty() && (!html || !html->RemoteUri.empty());
}

// Each key is kept; a null asset gives an empty address.
Tavrin::OrderedMap<std::string, std::string> Content::RemoteAssets() const {
  Tavrin::OrderedMap<std::string, std::string> remote;
  for (const auto& [key, asset] : Assets) {
    remote.insert_or_assign(key, asset ? asset->RemoteUri : std::string());
  }
  return remote;
}

// Patterns appear only when they differ from their initial values, the timeout in each case. With
// initial patterns, ecpmOn false and timeoutMs 500 the text is "Timeout: 500, ", trailing
// separator included.
std::string SelectorData::ToString() const {
  std::string text;
  if (defaultPattern != InitialDefaultPattern) {
    text += "D: " + defaultPattern + ", ";
  }
  if (payerPattern != InitialPayerPattern) {
    text += "Payer: " + payerPattern + ", ";
  }
  if (ecpmOn) {
    text += fmt::format("eCPM: {}, ", ecpmThreshold);
  }
  text += fmt::format("Timeout: {}, ", timeoutMs);
  return text;
}

// True means that the node was changed, not that it was valid: an empty source got the default.
bool CrossPromoConfigNode::Validate() {
  if (!waterfallsSource.empty()) {
    return false;
  }
  waterfallsSource = std::string(DefaultCrossPromoWaterfallSourceType);
  return true;
}

const AdUnitConfiguration& CrossPromoConfigNode::ConfigurationOf(AdUnit unit) const {
  switch (unit) {
    case AdUnit::EmbeddedSquare:
      return embeddedSquareConfiguration;
    case AdUnit::Banner:
      return bannerConfiguration;
    case AdUnit::Interstitial:
      return interstitialConfiguration;
    case AdUnit::Rewarded:
      return rewardedConfiguration;
    case AdUnit::MoreGames:
      return moreGamesConfiguration;
    case AdUnit::InteractiveIcon:
      return interactiveIconsConfiguration;
  }
  // Reached only by a value outside the enum. The references returned above point into this node
  // and must not outlive it.
  throw std::out_of_range("adUnit");
}

}  // namespace Ombrel::CrossPromo
