/*
 * Turns the program's arguments into a ParsedDriveOptions in one pass from left to right. The loop
 * stops at the first error, so options read before it stay set beside the error text. A caller has
 * to look at Error first, since the other fields may then be only partly filled. Whether two flags
 * conflict is judged after the pass, when their order no longer matters.
 */
#include "platform/drive/drive_options.h"

#include <fmt/format.h>

#include "base/strings.h"

namespace Tavrin {

const std::string_view DriveUsage =
    "Usage: lumex-drive [--data DIR] [--content DIR] [--seed N] [--clock 2027-01-04T12:00:00Z] [--window] "
    "[--size 1280x720] [--server-only] [--untaught]\n"
    "Reads one command a line from standard input and answers each with one line of JSON.\n";

ParsedDriveOptions ParseDriveOptions(std::span<const std::string_view> arguments) {
  ParsedDriveOptions parsed;
  DriveOptions& options = parsed.Options;
  for (std::size_t index = 0; index < arguments.size() && parsed.Error.empty(); ++index) {
    const std::string_view option = arguments[index];
    // Steps index onto the value, so that the loop's own increment goes on to the next option.
    // With --seed 7 at indexes 0 and 1, index becomes 1 here and 2 for the next round.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (index + 1 >= arguments.size()) {
        parsed.Error = fmt::format("{} needs a value", option);
        return std::nullopt;
      }
      return arguments[++index];
    };

    if (option == "--window") {
      options.Window = true;
    } else if (option == "--server-only") {
      options.ServerOnly = true;
    } else if (option == "--untaught") {
      options.Untaught = true;
    } else if (option == "--help" || option == "-h") {
      parsed.HelpAsked = true;
    } else if (option == "--data" || option == "--content") {
      if (const auto folder = value()) {
        (option == "--data" ? options.Data : options.Content) = std::filesystem::path(*folder);
      }
    } else if (option == "--seed") {
      if (const auto text = value()) {
        options.Seed = ParseNumber<std::uint64_t>(*text);
        if (!options.Seed) {
          parsed.Error = fmt::format("--seed takes a whole number from 0, not \"{}\"", *text);
        }
      }
    } else if (option == "--size") {
      if (const auto text = value()) {
        const std::size_t cross = text->find('x');
        const auto width = cross == std::string_view::npos ? std::nullopt : ParseNumber<int>(text->substr(0, cross));
        const auto height = cross == std::string_view::npos ? std::nullopt : ParseNumber<int>(text->substr(cross + 1));
        // Without an x both numbers are empty and end in the error branch. For 1280x720, cross is
        // 4, which gives 1280 and 720; 300x720 is refused, as its width is under 320.
        if (width && height && *width >= 320 && *height >= 240 && *width <= 7680 && *height <= 4320) {
          options.Size = std::pair(*width, *height);
        } else {
          parsed.Error = fmt::format("--size takes a width and height from 320x240 to 7680x4320, not \"{}\"", *text);
        }
      }
    } else if (option == "--clock") {
      if (const auto text = value()) {
        options.Clock = DateTime::Parse(*text);
        if (!options.Clock) {
          parsed.Error = fmt::format("--clock takes a date and time such as 2027-01-04T12:00:00Z, not \"{}\"", *text);
        }
      }
    } else {
      parsed.Error = fmt::format("Unknown option \"{}\"", option);
    }
  }
  // Replaces an error from the loop when both flags were read before it.
  if (parsed.Options.Window && parsed.Options.ServerOnly) {
    parsed.Error = "--window and --server-only cannot go together: the server alone draws nothing";
  }
  return parsed;
}

}  // namespace Tavrin
