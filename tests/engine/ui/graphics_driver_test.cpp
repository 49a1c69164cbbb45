#include "engine/qt/graphics_driver.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <link.h>

#include "engine/camera/projection.h"
#include "engine/qt/quick_host.h"
#include "support/alone.h"

namespace Tavrin {
namespace {

// Whether the process has loaded a vendor's library of GLX, which the first question to GLX on a display loads
// along with the vendor's driver.
bool GlxVendorLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("/libGLX_") != std::string_view::npos && name.find("libGLX_indirect") == std::string_view::npos) {
          *static_cast<bool*>(data) = true;
        }
        return 0;
      },
      &found);
  return found;
}

// The driver is loaded before any window asks for it, and a window opened meanwhile draws on after the warm-up has
// let its own connection go.
TEST(GraphicsDriverWarmUp, LoadsTheDriverThatAWindowThenDrawsWith) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  if (!Testing::RunsAlone()) {
    return;
  }
  ASSERT_FALSE(GlxVendorLoaded()) << "this process had loaded the driver before the warm-up";
  // As the game does: the window's settings go into the environment before the warm-up's thread reads it.
  SetQtEnvironment(Display::Window);
  GraphicsDriverWarmUp warmUp;
  FrameLoop loop;
  AssetCatalog catalog;
  const BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours, HostOptions{.Shown = Display::Window}};
  warmUp.Release();
  EXPECT_TRUE(warmUp.ReachedTheDriver());
  EXPECT_TRUE(GlxVendorLoaded());
  warmUp.Release();
  EXPECT_TRUE(warmUp.ReachedTheDriver()) << "a second release changes nothing";

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int frame = 0; host.FramesDrawn() < 3 && std::chrono::steady_clock::now() < deadline; ++frame) {
    // A moved camera asks for a frame each time.
    CameraView view;
    view.Placement = Pose::Facing({0, 100 + static_cast<float>(frame % 2), -100}, {0, -1, 1});
    host.World().SetCamera(view);
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  EXPECT_GE(host.FramesDrawn(), 3U) << "the window stopped drawing once the warm-up let its connection go";
}

// Sets the variables for as long as it stands, an empty value taking the variable away, and then puts them back.
class Environment {
 public:
  explicit Environment(std::vector<std::pair<std::string, std::string>> values) {
    for (auto& [name, value] : values) {
      const char* before = std::getenv(name.c_str());
      kept.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    for (const auto& [name, value] : kept) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

// Where the window would not draw through GLX on an X display, nothing is loaded for it.
TEST(GraphicsDriverWarmUp, DoesNothingWhereTheWindowWouldNotUseGlx) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> cases{
      {{"DISPLAY", ""}},
      {{"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", "wayland-0"}},
      {{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "offscreen"}},
      {{"DISPLAY", ":99"}, {"QT_XCB_GL_INTEGRATION", "xcb_egl"}},
  };
  for (const auto& variables : cases) {
    const Environment environment(variables);
    GraphicsDriverWarmUp warmUp;
    warmUp.Release();
    EXPECT_FALSE(warmUp.ReachedTheDriver()) << variables.back().first << "=" << variables.back().second;
  }
}

}  // namespace
}  // namespace Tavrin
