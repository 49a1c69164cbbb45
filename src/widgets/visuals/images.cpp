/*
 * Parses HTML colours and shows pictures by asset key, switching an image's object on when one
 * loads and off when it is let go. A key passes through SetImage, which drops the previous picture
 * through Clear before trying the new one. The stroke group drives two such images from one key.
 */
#include "widgets/visuals/images.h"

#include <charconv>

#include "base/report.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

std::optional<Colour> ParseHtmlColour(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
    return std::nullopt;
  }
  Colour colour{0, 0, 0, 1};
  for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    unsigned value = 0;
    const char* first = text.data() + 1 + channel * 2;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops at the first character that is no hex digit and still succeeds, so the end
    // check is what rejects "#1G0000".
    if (error != std::errc() || end != first + 2) {
      return std::nullopt;
    }
    colour[static_cast<glm::length_t>(channel)] = static_cast<float>(value) / 255.0f;
  }
  return colour;
}

Image& UIAddressableImage::Picture() const {
  return Object().Require<Image>();
}

void UIAddressableImage::Start() {
  if (Picture().Key().empty()) {
    Object().SetActive(false);
  }
}

Task<> UIAddressableImage::SetImage(std::string key) {
  if (IsSameAssetKeyLoaded(key)) {
    co_return;
  }
  Clear();
  if (key.empty()) {
    ReportWarning("AssetKey is null or empty to load image for UIAddressableImage");
    co_return;
  }
  if (!Picture().SetImage(key)) {
    ReportWarning("No Sprite was loaded for asset Key: " + key);
    co_return;
  }
  // Recorded only once the picture has loaded, so a key that failed is tried again when it is next
  // asked for.
  assignedKey = key;
  Object().SetActive(true);
}

void UIAddressableImage::Clear() {
  auto& picture = Picture();
  if (!picture.Key().empty() && !assignedKey.empty()) {
    Object().SetActive(false);
    picture.Clear();
  }
  if (picture.Key().empty()) {
    assignedKey.clear();
  }
}

Task<> UIIconStrokeGroup::LoadIconStrokeImage(std::string key) {
  canvasGroup->SetAlpha(1);
  auto outline = iconStroke->SetImage(key + StrokeSuffix);
  co_await icon->SetImage(key);
  co_await outline;
}

Task<> UIIconStrokeGroup::LoadIconImage(std::string key) {
  canvasGroup->SetAlpha(0);
  co_await icon->SetImage(std::move(key));
}

void UIIconStrokeGroup::Clear() {
  icon->Clear();
  iconStroke->Clear();
}

}  // namespace Tavrin::Lumex
