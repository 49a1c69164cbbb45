// lumex-prefab KEY [--picture FILE] [--window] [--size WIDTHxHEIGHT] [--content DIR] [--wait SECONDS] [--still SECONDS]
// Shows one prefab of the interface as the game would, alone on the canvas. With --picture it lets the prefab settle
// for --wait seconds of game time (0.5 by default), writes a PNG of it and leaves; otherwise it stays open in a window
// until that is closed. --still then watches the prefab for that many real seconds and tells how many frames the
// window drew meanwhile, which for a prefab that has settled should be none.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/paths.h"
#include "base/report.h"
#include "engine/qt/quick_host.h"

namespace Tavrin {
namespace {

constexpr std::string_view Usage =
    "Usage: lumex-prefab KEY [--picture FILE] [--window] [--size WIDTHxHEIGHT] [--content DIR] [--wait SECONDS]\n"
    "                        [--still SECONDS]\n";

struct Options {
  std::string Key;
  std::optional<std::filesystem::path> Picture;
  bool Window = false;
  glm::ivec2 Size{1280, 720};
  std::vector<std::filesystem::path> Content;
  double Wait = 0.5;
  double Still = 0;
};

std::optional<Options> Parse(std::span<const std::string_view> arguments, std::string& error) {
  Options options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const auto argument = arguments[index];
    const auto value = [&]() -> std::optional<std::string> {
      if (index + 1 >= arguments.size()) {
        error = fmt::format("{} needs a value", argument);
        return std::nullopt;
      }
      return std::string(arguments[++index]);
    };
    if (argument == "--window") {
      options.Window = true;
    } else if (argument == "--picture" || argument == "--size" || argument == "--content" || argument == "--wait" ||
               argument == "--still") {
      const auto given = value();
      if (!given) {
        return std::nullopt;
      }
      if (argument == "--picture") {
        options.Picture = *given;
      } else if (argument == "--content") {
        options.Content.emplace_back(*given);
      } else if (argument == "--size") {
        int width = 0;
        int height = 0;
        if (std::sscanf(given->c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
          error = fmt::format("--size takes WIDTHxHEIGHT, not {}", *given);
          return std::nullopt;
        }
        options.Size = {width, height};
      } else {
        char* end = nullptr;
        const auto seconds = std::strtod(given->c_str(), &end);
        if (end == given->c_str() || *end != '\0' || seconds < 0 || seconds > 600) {
          error = fmt::format("{} takes seconds, not {}", argument, *given);
          return std::nullopt;
        }
        (argument == "--wait" ? options.Wait : options.Still) = seconds;
      }
    } else if (argument.starts_with("--")) {
      error = fmt::format("There is no option {}", argument);
      return std::nullopt;
    } else if (options.Key.empty()) {
      options.Key = std::string(argument);
    } else {
      error = "Name one prefab";
      return std::nullopt;
    }
  }
  if (options.Key.empty()) {
    error = "Name a prefab";
    return std::nullopt;
  }
  return options;
}

int Show(const Options& options) {
  AssetCatalog catalog;
  catalog.AddFolder(ContentFolder());
  for (const auto& folder : options.Content) {
    catalog.AddFolder(folder);
  }
  // The game's behaviours come with the game: a viewer shows the look of a prefab and leaves its Scripts out.
  BehaviourTypes behaviours;
  FrameLoop loop;
  QuickHost host(loop, catalog, behaviours,
                 {.Shown = options.Window ? Display::Window : Display::Offscreen,
                  .WindowSize = options.Size,
                  .Title = "Lumex: " + options.Key,
                  .Scripts = UnknownScripts::Skip});
  host.World().SetShown(false);
  loop.Instantiate(options.Key);
  host.Advance(TimeSpan::FromSeconds(options.Wait));

  if (options.Still > 0) {
    const auto before = host.FramesDrawn();
    host.Idle(TimeSpan::FromSeconds(options.Still));
    fmt::print("{} frames drawn in {} s\n", host.FramesDrawn() - before, options.Still);
  }
  if (options.Picture) {
    return host.SavePicture(*options.Picture) ? 0 : 1;
  }
  return host.Run();
}

}  // namespace
}  // namespace Tavrin

int main(int argumentCount, char** arguments) {
  const std::vector<std::string_view> given(arguments + 1, arguments + argumentCount);
  std::string error;
  const auto options = Tavrin::Parse(given, error);
  if (!options) {
    fmt::print(stderr, "lumex-prefab: {}\n{}", error, Tavrin::Usage);
    return 2;
  }
  try {
    return Tavrin::Show(*options);
  } catch (const Tavrin::NoDisplayError& failure) {
    fmt::print(stderr, "lumex-prefab: {}\n", failure.what());
    return 3;
  } catch (const Tavrin::PrefabError& failure) {
    fmt::print(stderr, "lumex-prefab: {}\n", failure.what());
    return 1;
  }
}
