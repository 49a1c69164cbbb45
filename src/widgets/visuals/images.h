// Pictures that depend on game data, loaded by asset key: an image that remembers the key it shows and hides itself
// while it shows nothing, and an icon with its outline behind it, loaded from the same key with "_Stroke".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

// A colour as content writes it, "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits; none for anything else.
std::optional<Colour> ParseHtmlColour(std::string_view text);

class UIAddressableImage : public Behaviour {
 public:
  Image& Picture() const;

  // The same key twice in a row loads nothing. An empty or unknown key leaves the image empty, with a warning.
  Task<> SetImage(std::string key);
  bool IsSameAssetKeyLoaded(const std::string& key) const { return !assignedKey.empty() && assignedKey == key; }
  // Lets go of a picture loaded by key; one that the prefab names itself stays.
  void Clear();
  const std::string& AssignedKey() const { return assignedKey; }

 protected:
  void Start() override;

 private:
  std::string assignedKey;
};

class UIIconStrokeGroup : public Behaviour {
 public:
  static constexpr const char* StrokeSuffix = "_Stroke";

  Ref<UIAddressableImage> iconStroke;
  Ref<UIAddressableImage> icon;
  // Fades the outline.
  Ref<Group> canvasGroup;

  Task<> LoadIconStrokeImage(std::string key);
  // The icon alone; the outline fades out and keeps its picture.
  Task<> LoadIconImage(std::string key);
  void Clear();
};
BOOST_DESCRIBE_STRUCT(UIIconStrokeGroup, (), (iconStroke, icon, canvasGroup))

}  // namespace Tavrin::Lumex
