// The debug menu's system report: the player, the app, the platform, the device, its graphics, the quality settings
// and the client version, one line each, in a fixed order. The game says what it knows; a value the platform does
// not report reads "unknown".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Tavrin::Lumex {

struct SystemFacts {
  // By the line's label as the report shows it ("UserID: {0}", "Model: "), what the line reads now. A reader may
  // throw: the report then stops before that line.
  std::map<std::string, std::function<std::string()>, std::less<>> Values;

  void Set(std::string label, std::string value) {
    Values[std::move(label)] = [value = std::move(value)] { return value; };
  }
};

inline constexpr std::string_view UnknownValue = "unknown";
inline constexpr std::string_view ClientVersionLabel = "Current Client Version (+Variant): ";
// The report has two lines "Shadows: {0}"; the second, the quality level's shadow quality, is read under this key.
inline constexpr std::string_view QualityShadowsKey = "Quality Shadows: {0}";

// The report; `complete` tells whether every line was read, and `failure` what stopped it otherwise.
struct SystemReport {
  std::string Text;
  bool Complete = true;
  std::string Failure;
};
SystemReport BuildSystemInfo(const SystemFacts& facts);

// The last line's value: the client version with its suffix, a blank, and the mark of a suffix forced from the menu.
std::string ClientVersionLine(const std::string& clientVersion, bool forcedSuffix);

}  // namespace Tavrin::Lumex
