#include <chrono>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/camera/projection.h"
#include "engine/qt/graphics_renderer.h"
#include "engine/qt/quick_host.h"
#include "support/alone.h"

namespace Tavrin {
namespace {

// The window's own context tells the device as a context made for the asking does, and the window draws on after it
// was asked; without a window the host asks through a context of its own.
TEST(GraphicsDevice, IsReadThroughTheWindowsOwnContextInAWindow) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  if (!Testing::RunsAlone()) {
    return;
  }
  FrameLoop loop;
  AssetCatalog catalog;
  const BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours, HostOptions{.Shown = Display::Window}};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.FramesDrawn() == 0 && std::chrono::steady_clock::now() < deadline) {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  ASSERT_GT(host.FramesDrawn(), 0U) << "the window never drew a frame";

  const GraphicsDevice own = ReadGraphicsDevice();
  const GraphicsDevice window = host.Graphics();
  EXPECT_FALSE(window.Renderer.empty());
  EXPECT_EQ(window.Renderer, own.Renderer);
  EXPECT_EQ(window.MemoryMb, own.MemoryMb);
  EXPECT_EQ(window.ShaderLevel, own.ShaderLevel);

  // A moved camera asks the window for a frame, which it draws with its context as it left it.
  const std::uint64_t drawn = host.FramesDrawn();
  CameraView view;
  view.Placement = Pose::Facing({0, 100, -100}, {0, -1, 1});
  host.World().SetCamera(view);
  const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.FramesDrawn() == drawn && std::chrono::steady_clock::now() < later) {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  EXPECT_GT(host.FramesDrawn(), drawn) << "the window drew no more once its context was asked";
}

}  // namespace
}  // namespace Tavrin
