// The options of lumex-drive, which runs the game on a virtual clock and takes its commands one a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/date_time.h"

namespace Tavrin {

struct DriveOptions {
  // The save folder.
  std::optional<std::filesystem::path> Data;
  // Files that take the place of those in content/.
  std::optional<std::filesystem::path> Content;
  std::optional<std::uint64_t> Seed;
  // Where the virtual clock starts.
  std::optional<DateTime> Clock;
  // Draw into a window, which pictures need.
  bool Window = false;
  // The window's size in pixels, as --size 1280x720 gives it.
  std::optional<std::pair<int, int>> Size;
  // Run the server alone, without a client.
  bool ServerOnly = false;
  // A new game starts without the tutorial, as an older save does: every gate open.
  bool Untaught = false;
};

struct ParsedDriveOptions {
  DriveOptions Options;
  bool HelpAsked = false;
  // Why the arguments were refused; empty when they were not.
  std::string Error;
};

extern const std::string_view DriveUsage;

// The arguments after the program's name.
ParsedDriveOptions ParseDriveOptions(std::span<const std::string_view> arguments);

}  // namespace Tavrin
