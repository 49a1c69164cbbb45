// What reaches the game from the window itself: fingers on a touch screen, the window minimised and given back, and
// the window closed. These come from the desktop rather than from the host's own input calls.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/qt/quick_host.h"
#include "engine/ui/widgets.h"
#include "support/temporary_folder.h"

namespace Tavrin {

void AddTestCard(BehaviourTypes& types);
int UpgradesOf(const SceneObject& card);

namespace {

using testing::ElementsAre;

// Records what the loop tells its behaviours of pauses.
class PauseWatch final : public Behaviour {
 public:
  std::vector<bool> Pauses;

 protected:
  void OnPause(bool paused) override { Pauses.push_back(paused); }
};

struct WindowEventsTest : testing::Test {
  // The host member is already built when this body runs, so the folders and behaviours added here
  // reach it only because it refers to these members instead of copying them.
  WindowEventsTest() {
    catalog.AddFolder(ContentFolder());
    catalog.AddFolder(Testing::FixtureFolder() / "engine" / "fixtures");
    AddTestCard(behaviours);
  }

  // Looks the window up afresh on each call and takes the first visible Qt Quick one, so a test
  // must not have another such window open.
  QQuickWindow& Window() const {
    for (auto* window : QGuiApplication::topLevelWindows()) {
      if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) {
        return *quick;
      }
    }
    throw std::logic_error("The host shows no window");
  }

  // A canvas point (y up) where the window's own events carry it.
  QPoint InWindow(glm::vec2 point) const {
    const double scale = Window().height() / static_cast<double>(QuickHost::CanvasHeight);
    return QPointF(point.x * scale, (QuickHost::CanvasHeight - point.y) * scale).toPoint();
  }

  void Frame() { host.Step(TimeSpan::FromSeconds(1.0 / 60)); }

  // The host is built from the three members above it, so they must stay declared before it.
  FrameLoop loop;
  AssetCatalog catalog;
  BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours};
  QPointingDevice* screen = QTest::createTouchDevice();
};

TEST_F(WindowEventsTest, AFingerTapsAControlAndTwoFingersPinchTheWorld) {
  auto& card = loop.Instantiate("TestCard");
  Frame();
  const auto button = glm::vec2(card.FindDescendant("upgrade")->WorldPosition());
  // Each touchEvent sequence is sent when its statement ends, so the press and the release arrive
  // as two events. Chained calls, as in the pinch below, put both fingers into one.
  QTest::touchEvent(&Window(), screen).press(0, InWindow(button));
  QTest::touchEvent(&Window(), screen).release(0, InWindow(button));
  Frame();
  EXPECT_EQ(UpgradesOf(card), 1);

  // Fingers that land beside every control spread apart: the world hears a pinch that grows.
  std::vector<float> scales;
  auto pinched = host.Pointer().Pinched.Subscribe([&](const PinchGesture& pinch) { scales.push_back(pinch.Scale); });
  const glm::vec2 left{1300, 300};
  const glm::vec2 right{1500, 300};
  QTest::touchEvent(&Window(), screen).press(0, InWindow(left)).press(1, InWindow(right));
  // Each finger moves 25 further out per step, so the gap of 200 grows to 250, 300, 350 and 400.
  for (int step = 1; step <= 4; ++step) {
    const glm::vec2 spread{step * 25.0f, 0};
    QTest::touchEvent(&Window(), screen).move(0, InWindow(left - spread)).move(1, InWindow(right + spread));
  }
  QTest::touchEvent(&Window(), screen).release(0, InWindow(left - glm::vec2(100, 0))).release(1, InWindow(right));
  Frame();
  ASSERT_FALSE(scales.empty());
  float total = 1;
  // Each scale is relative to the one before, so their product is the whole spread: 1.25 * 1.2 *
  // 1.167 * 1.143 is about 2, or 400 / 200.
  for (const float scale : scales) {
    EXPECT_GT(scale, 1);
    total *= scale;
  }
  EXPECT_NEAR(total, 400.0f / 200.0f, 0.05f);
  EXPECT_EQ(UpgradesOf(card), 1);
}

TEST_F(WindowEventsTest, MinimisingPausesAndGivingTheWindowBackResumes) {
  auto& watch = loop.ActiveScene().CreateObject("Watch").AddBehaviour<PauseWatch>();
  Frame();
  Window().showMinimized();
  // No frame is stepped from here on: the pause and the resume must come from the window's events
  // alone.
  QCoreApplication::processEvents();
  EXPECT_TRUE(loop.IsPaused());
  // Window() still finds the window here, since Qt counts a minimised window as visible.
  Window().showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(loop.IsPaused());
  EXPECT_THAT(watch.Pauses, ElementsAre(true, false));
}

TEST_F(WindowEventsTest, ClosingTheWindowIsACleanQuit) {
  std::vector<std::string> heard;
  auto quitting = loop.Quitting.Subscribe([&] { heard.push_back("quitting"); });
  Frame();
  Window().close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(loop.IsQuitting());
  // Exactly one entry: the closing must not announce the quit twice.
  EXPECT_THAT(heard, ElementsAre("quitting"));
}

TEST_F(WindowEventsTest, TheMouseAndTheAltKeyAreKnownAsHeld) {
  DeviceInput& devices = host.Devices();
  QTest::mousePress(&Window(), Qt::MiddleButton, {}, InWindow({300, 200}));
  EXPECT_TRUE(devices.IsHeld(MouseButton::Middle));
  EXPECT_FALSE(devices.IsHeld(MouseButton::Left));
  // InWindow rounds to whole window pixels, so the position comes back slightly off the canvas
  // point.
  EXPECT_LT(glm::distance(devices.MousePosition(), glm::vec2(300, 200)), 2.0f);
  QTest::mouseRelease(&Window(), Qt::MiddleButton, {}, InWindow({300, 200}));
  EXPECT_FALSE(devices.IsHeld(MouseButton::Middle));

  QTest::keyPress(&Window(), Qt::Key_Alt);
  EXPECT_TRUE(devices.IsHeld(HeldKey::LeftAlt));
  QTest::keyRelease(&Window(), Qt::Key_Alt);
  EXPECT_FALSE(devices.IsHeld(HeldKey::LeftAlt));

  // Turns add up with their signs while no frame is stepped between them: 2 - 0.5 = 1.5.
  host.Wheel(2);
  host.Wheel(-0.5f);
  EXPECT_FLOAT_EQ(devices.WheelTurned(), 1.5f);
}

}  // namespace
}  // namespace Tavrin
