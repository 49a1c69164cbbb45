// The debug menu's switch of the launcher icon: each switch asks for the next of the configured alternate icons, and
// the default switch for the main one. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace Tavrin::Lumex {

class AlternateIconsHelper {
 public:
  // The icon asked for; none when the library has no icon service or configuration, or no icons are configured.
  static std::optional<std::string> SwitchAlternateIcon();
  static void SwitchDefaultIcon();
  // Back to the first icon, for tests.
  static void Reset();
};

}  // namespace Tavrin::Lumex
