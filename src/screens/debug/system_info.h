// The debug menu's system report: the player, the app, the platform, the device, its graphics, the quality settings
// and the client version, one line each, in a fixed order. The game says what it knows; a value the platform does
// not report reads "unknown".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "kernel/log/log.h"
#include "platform/device_info.h"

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

// What the game tells of itself for the report.
struct SystemSources {
  // The player, once the game has one.
  std::shared_ptr<const IContext> Player;
  std::string CompanyName;
  std::string ProductName;
  std::string Version;
  std::string Platform;
  DeviceInfo Device;
  // The graphics driver's name for the renderer; empty when it does not say.
  std::string Renderer;
  std::function<int()> TargetFrameRate;
  // The window's size in pixels, zero without a window; none where nothing is drawn.
  std::function<glm::ivec2()> WindowPixels;
  std::function<int()> QualityLevel;
};
// The lines the game can fill, read when the report is built; the client version comes from the locator.
SystemFacts GatherSystemFacts(const SystemSources& sources);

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
