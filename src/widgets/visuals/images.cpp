#include "widgets/visuals/images.h"

#include "base/report.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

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
