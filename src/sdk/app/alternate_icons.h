// Alternate launcher icons: the icons built into the app, and the service that asks for another one. Only iOS
// changes the icon while the app runs; elsewhere the request is logged and nothing changes.
#pragma once

#include <string>
#include <vector>

#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

struct AlternateIcon {
  // What the editing tools say beside each field.
  static constexpr std::string_view NameHint = "Alternate icon names needs differ to each other";
  static constexpr std::string_view TexturePathHint = "e.g. 'Assets/Textures/Icons/IconVariant1.png'";

  std::string alternateIconName;
  // The picture that a build makes the icon from.
  std::string iconTexturePath;
};
BOOST_DESCRIBE_STRUCT(AlternateIcon, (), (alternateIconName, iconTexturePath))

struct AlternateIconsConfigNode final : ConfigNodeOf<AlternateIconsConfigNode> {
  static constexpr std::string_view ConfigKey = "AlternateIconsConfigNode";

  std::vector<AlternateIcon> alternateIcons;
};
BOOST_DESCRIBE_STRUCT(AlternateIconsConfigNode, (), (alternateIcons))

class AlternateIconLiveTestService final : public CoreService {
 public:
  static constexpr std::string_view DefaultIconName = "AppIcon";

  void SetAlternateIcon(const std::string& iconName);
};

}  // namespace Ombrel
