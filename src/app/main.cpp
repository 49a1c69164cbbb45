// lumex [--data DIR]: the game. Opens its window, holds the player's folder against a second copy of the game, and
// starts the game in its fixed order.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/root.h"
#include "app/root_behaviour.h"
#include "app/trains_application.h"
#include "base/paths.h"
#include "base/process_memory.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_device.h"
#include "engine/qt/graphics_driver.h"
#include "engine/qt/quick_host.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "kernel/log/stack_trace.h"
#include "platform/data_folder.h"
#include "platform/device_info.h"
#include "platform/preferences.h"
#include "platform/qt/desktop.h"
#include "platform/window_place.h"

namespace Tavrin::Lumex {
namespace {

constexpr std::string_view Usage =
    "Usage: lumex [--data DIR]\n"
    "  --data DIR   keep the save, preferences and device id in DIR (default $XDG_DATA_HOME/lumex,\n"
    "               else ~/.local/share/lumex)\n"
    "  --help       show this and leave\n"
    "  --version    show the version and leave\n";

// Exit codes: 2 for a wrong command line, 3 without a display, 4 when the player's folder cannot be had.
enum ExitCode : int { Done = 0, WrongUse = 2, NoDisplay = 3, FolderRefused = 4 };

struct Options {
  std::optional<std::filesystem::path> Data;
  bool Help = false;
  bool Version = false;
};

std::optional<Options> Parse(const std::vector<std::string_view>& arguments, std::string& error) {
  Options options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
    } else if (argument == "--version") {
      options.Version = true;
    } else if (argument == "--data") {
      if (index + 1 == arguments.size()) {
        error = "--data takes a folder";
        return std::nullopt;
      }
      options.Data = std::filesystem::path(arguments[++index]);
    } else {
      error = fmt::format("There is no option {}", argument);
      return std::nullopt;
    }
  }
  return options;
}

int Play(const Options& options, GraphicsDriverWarmUp& graphicsDriver) {
  const auto folder = ChooseDataFolder(options.Data, ProcessEnvironment());
  if (!folder) {
    fmt::print(stderr, "lumex: there is no folder for the save: give --data DIR, or set HOME\n");
    return FolderRefused;
  }
  // The folder first, so that a second copy of the game touches nothing in it.
  const DataFolderLock lock(*folder);
  if (!lock.IsHeld()) {
    fmt::print(stderr, "lumex: {}\n", lock.Refusal());
    return FolderRefused;
  }
  const std::string deviceId = LoadDeviceIdentifier(*folder);
  Preferences preferences(*folder / "preferences.json");

  // The machine's sound output, current for as long as the game plays: every sound is made on it and goes before it.
  // A machine without one plays silently.
  std::unique_ptr<AudioDevice> sound;
  AssetCatalog catalog;
  // The window only holds the catalogue until the root starts, and nothing sounds before then: the device is opened
  // and the content's files are listed on a thread of their own while the window opens.
  std::exception_ptr readyFailure;
  std::jthread ready([&sound, &catalog, &readyFailure] {
    try {
      sound = AudioDevice::OpenDefault();
      catalog.AddFolder(ContentFolder());
    } catch (...) {
      readyFailure = std::current_exception();
    }
  });
  const BehaviourTypes behaviours = GameBehaviours();
  FrameLoop loop;
  QuickHost host(loop, catalog, behaviours,
                 {.Shown = Display::Window, .FitToScreen = true, .LastPlace = LastWindowPlace(preferences)});
  // The window holds the driver now.
  graphicsDriver.Release();
  ready.join();
  if (readyFailure) {
    std::rethrow_exception(readyFailure);
  }

  SystemClock clock;
  const BootTimeClock bootTime;
  const auto links = MakeDesktopLinkOpener();
  const auto notifications = MakeDesktopNotificationService(clock);
  SceneObject& rootObject = loop.PersistentScene().CreateObject("Root");
  auto& driver = rootObject.AddBehaviour<RootBehaviour>(
      RootSettings{.Loop = loop,
                   .Preferences = preferences,
                   .Device = ReadDeviceInfo(deviceId),
                   .Graphics = host.Graphics(),
                   .DataFolder = *folder,
                   .Clock = clock,
                   .Monotonic = &bootTime,
                   .World = host.World(),
                   .Assets = catalog,
                   .Fonts = &host.Fonts(),
                   .Pointer = &host.Pointer(),
                   .Devices = &host.Devices(),
                   .HitTest = [&host](glm::vec2 point) { return host.HitTest(point); },
                   .CanvasSize = [&host] { return host.CanvasSize(); },
                   .WindowPixels = [&host] { return host.WindowPixels(); },
                   .DotsPerInch = [&host] { return host.DotsPerInch(); },
                   .Links = links.get(),
                   .RunSoon = [&host](std::function<void()> work) { host.RunSoon(std::move(work)); },
                   .Notifications = notifications.get()});
  static_cast<void>(driver);
  const int code = host.Run();
  if (const auto place = host.Place()) {
    KeepWindowPlace(preferences, *place);
  }
  EndGame(loop);
  preferences.Save();
  return code;
}

}  // namespace
}  // namespace Tavrin::Lumex

int main(int argumentCount, char** arguments) {
  using namespace Tavrin::Lumex;
  // Qt's settings go into the environment before the first thread starts: a thread that reads the environment while
  // it is written may read freed memory, and the sound device's library reads it on its thread as it opens.
  Tavrin::SetQtEnvironment(Tavrin::Display::Window);
  // The start's warnings tell their stacks, and the first reads the names of the program's functions: they are read
  // on a thread of their own while the window opens.
  const std::jthread names([] { Tavrin::StackTrace::ReadProgramNames(); });
  Tavrin::LimitRetainedFreeMemory();
  const std::vector<std::string_view> given(arguments + 1, arguments + argumentCount);
  std::string error;
  const auto options = Parse(given, error);
  if (!options) {
    fmt::print(stderr, "lumex: {}\n{}", error, Usage);
    return WrongUse;
  }
  if (options->Help) {
    fmt::print("{}", Usage);
    return Done;
  }
  if (options->Version) {
    fmt::print("lumex {}\n", ApplicationVersion);
    return Done;
  }
  try {
    // The graphics driver loads while the player's folder is read and the window is made ready.
    Tavrin::GraphicsDriverWarmUp graphicsDriver;
    return Play(*options, graphicsDriver);
  } catch (const Tavrin::NoDisplayError& failure) {
    fmt::print(stderr, "lumex: {}\n", failure.what());
    return NoDisplay;
  }
}
