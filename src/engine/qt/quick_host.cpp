#include "engine/qt/quick_host.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestmouse.h>
#include <fmt/format.h>
#include <time.h>

#include "base/paths.h"
#include "base/report.h"
#include "base/scope_guard.h"
#include "engine/qt/font_library.h"
#include "engine/qt/graphics_context.h"
#include "engine/qt/masked_images.h"
#include "engine/qt/pixel_images.h"
#include "engine/qt/prefab_loader.h"
#include "engine/qt/qml_types.h"
#include "engine/qt/quick_node.h"
#include "engine/qt/recoloured_images.h"
#include "engine/qt/shader_warm_up.h"
#include "engine/qt/shape_images.h"
#include "engine/qt/world_view.h"

namespace Tavrin {

namespace {

std::atomic<bool> stopAsked = false;

TimeSpan ThreadProcessorTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return TimeSpan::FromTicks(static_cast<std::int64_t>(now.tv_sec) * TimeSpan::TicksPerSecond + now.tv_nsec / 100);
}

void AskToStop(int) {
  stopAsked = true;
}

}  // namespace

glm::ivec2 FitWindowToScreen(glm::ivec2 wanted, glm::ivec2 free) {
  if (wanted.x <= 0 || wanted.y <= 0 || free.x <= 0 || free.y <= 0 || (wanted.x <= free.x && wanted.y <= free.y)) {
    return wanted;
  }
  const double scale = std::min(static_cast<double>(free.x) / wanted.x, static_cast<double>(free.y) / wanted.y);
  return {std::max(1, static_cast<int>(wanted.x * scale)), std::max(1, static_cast<int>(wanted.y * scale))};
}

WindowPlace OpeningPlace(const std::optional<WindowPlace>& last, WindowPlace free) {
  const auto within = [&free](const WindowPlace& place) {
    return place.Size.x > 0 && place.Size.y > 0 && place.Position.x >= free.Position.x &&
           place.Position.y >= free.Position.y && place.Position.x + place.Size.x <= free.Position.x + free.Size.x &&
           place.Position.y + place.Size.y <= free.Position.y + free.Size.y;
  };
  if (last && within(*last)) {
    return *last;
  }
  if (free.Size.x <= 0 || free.Size.y <= 0) {
    return {.Position = free.Position, .Size = {1280, 720}};
  }
  // A little short of the whole free area, so that the window reads as one and its frame stays on the screen.
  constexpr double Share = 0.9;
  constexpr int Widest = 1920;
  const double scale = std::min(Share, static_cast<double>(Widest) / free.Size.x);
  const glm::ivec2 size{static_cast<int>(free.Size.x * scale), static_cast<int>(free.Size.y * scale)};
  return {.Position = free.Position + (free.Size - size) / 2, .Size = size};
}

namespace {

// Moves the look's animations by the frame loop's time rather than the wall clock's.
// Qt counts the time in whole milliseconds; the frames' fractions are summed, so that sixty frames of a sixtieth of a
// second move the animations by a second and not by 960 ms.
class SteppedAnimationDriver final : public QAnimationDriver {
 public:
  void Step(TimeSpan elapsed) {
    now += elapsed.TotalMilliseconds();
    advance();
  }
  qint64 elapsed() const override { return static_cast<qint64>(now); }

 private:
  double now = 0;
};

QGuiApplication& Application(Display shown) {
  if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (shown == Display::Window && QGuiApplication::platformName() == "offscreen") {
      throw NoDisplayError("This program already runs without a display, so it cannot open a window");
    }
    return *existing;
  }
  if (shown == Display::Window) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      throw NoDisplayError("There is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
  } else {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
  SetQtEnvironment(shown);
  static int argumentCount = 1;
  static char name[] = "lumex";
  static char* arguments[] = {name, nullptr};
  // It lives as long as the process: destroyed among the statics at exit, it would outlive some of Qt's own.
  static auto* application = new QGuiApplication(argumentCount, arguments);
  return *application;
}

}  // namespace

void SetQtEnvironment(Display shown) {
  const auto set = [](const char* name, const char* value) {
    if (qgetenv(name) != value) {
      qputenv(name, value);
    }
  };
  // The player's own choice stands.
  const auto setUnlessSet = [](const char* name, const char* value) {
    if (!qEnvironmentVariableIsSet(name)) {
      qputenv(name, value);
    }
  };
  if (shown == Display::Offscreen) {
    set("QT_QPA_PLATFORM", "offscreen");
  }
  // Frames are drawn on the host's thread, in step with the frame loop.
  set("QSG_RENDER_LOOP", "basic");
  // What changes the interface or the world asks the window system for a frame, which it hands back after this many
  // milliseconds. The frame loop draws the frame itself; at none, the ask comes back while the same step handles its
  // events, so that the step knows whether there is anything new to draw.
  setUnlessSet("QT_QPA_UPDATE_IDLE_TIME", "0");
  // Qt sizes the one texture that holds the interface's small images by the window, 2048 by 1024 texels at 1280x720
  // and twice that on a larger screen, and takes all of it at once; the game's icons fill a small part of it.
  for (const char* side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
    setUnlessSet(side, "1024");
  }
}

struct QuickHost::Private : QObject {
  // Readies the shader compiler for the 3D view's first frame while the window opens and the game loads.
  std::jthread shaderWarmUp;
  // Readies the fonts and the picture readers for the interface's first frame while the window opens.
  std::jthread librariesWarmUp;
  FrameLoop& loop;
  const AssetCatalog& catalog;
  HostOptions options;
  PointerInput pointer;
  DeviceInput devices;
  InputBlocker blocker;
  std::unique_ptr<QtFontLibrary> fonts;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* worldItem = nullptr;
  std::unique_ptr<IWorldStage> world;
  QQuickItem* canvas = nullptr;
  PointerSurface* surface = nullptr;
  InputShield* shield = nullptr;
  SteppedAnimationDriver* driver = nullptr;
  std::unique_ptr<PrefabLoader> prefabs;
  std::uint64_t frames = 0;
  // Whether the canvas's transform has been moved once with the interface under it, and the frame to look again.
  bool canvasRoot = false;
  std::uint64_t canvasCheck = 0;
  double pixelsPerUnit = 0;
  TimeSpan lastGameTime;
  // Steps draw the frames themselves: the window system's own requests to draw, which whatever changes on the window
  // makes, are only noted, so that the window draws once a step, and only when something on it asked for it. While
  // the host idles, the window draws of itself.
  bool idling = false;
  bool drawAsked = true;
  bool drawing = false;
  // The time stamp of pointer events, in milliseconds of frames run, as a window system counts it.
  double eventTime = 0;
  // Work handed to the main thread by RunSoon, in the order it came, and what guards it.
  std::mutex soonMutex;
  std::deque<std::function<void()>> soon;
  // Whether a step runs, and what the window's run does once work run between steps is done.
  bool stepping = false;
  std::function<void()> ranBetweenSteps;
  Subscription blockerChanged;

  Private(FrameLoop& frameLoop, const AssetCatalog& assets, HostOptions chosen)
      : loop(frameLoop),
        catalog(assets),
        options(std::move(chosen)),
        fonts(std::make_unique<QtFontLibrary>(options.FontFamily)) {}

  double Scale() const { return window->height() / static_cast<double>(CanvasHeight); }

  // Queues work for the main thread; the first of a batch also asks Qt for a run, for when no frame comes first.
  void Soon(std::function<void()> work) {
    bool first = false;
    {
      const std::scoped_lock lock(soonMutex);
      first = soon.empty();
      soon.push_back(std::move(work));
    }
    if (first) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            RunLanded();
            if (!stepping && ranBetweenSteps) {
              ranBetweenSteps();
            }
          },
          Qt::QueuedConnection);
    }
  }

  // Runs the work queued so far, in order; what it queues waits for the next run. False when there was none.
  bool RunLanded() {
    std::deque<std::function<void()>> landed;
    {
      const std::scoped_lock lock(soonMutex);
      landed.swap(soon);
    }
    for (auto& work : landed) {
      work();
    }
    return !landed.empty();
  }

  // Whether any item counts, or only those that take presses, the world's surface and the input shield among them;
  // Shown counts those that would take presses if they were all enabled.
  enum class Presses { Any, Taken, Shown };
  QQuickItem* Topmost(glm::vec2 point, Presses presses) const;

  void Fit() {
    const auto scale = Scale();
    // The interface asks for its pictures in the window's pixels, `pixelsPerUnit` to a unit of the canvas, and makes
    // them again when that changes.
    if (const double pixels = scale * window->devicePixelRatio(); pixels != pixelsPerUnit) {
      pixelsPerUnit = pixels;
      engine.rootContext()->setContextProperty("pixelsPerUnit", pixels);
    }
    canvas->setScale(scale);
    canvas->setSize(QSizeF(window->width() / scale, CanvasHeight));
    surface->setSize(canvas->size());
    shield->setSize(canvas->size());
    worldItem->setSize(QSizeF(window->width(), window->height()));
  }

  // Qt's renderer merges the interface's text and shapes into a few draw calls only below a transform that it treats
  // as a root of its own, and it makes one of a transform that changes while it holds much to draw. The canvas's
  // scale is set once, before there is anything under it, so the interface would cost a draw call for every text.
  // Once the interface has grown, the scale is moved and put back in one frame, which changes nothing on the screen.
  void RootTheCanvas() {
    constexpr int EnoughItems = 150;
    if (canvasRoot || frames < canvasCheck) {
      return;
    }
    canvasCheck = frames + 30;
    int count = 0;
    const std::function<void(QQuickItem*)> countItems = [&](QQuickItem* item) {
      for (QQuickItem* child : item->childItems()) {
        if (count >= EnoughItems) {
          return;
        }
        if (child->isVisible()) {
          ++count;
          countItems(child);
        }
      }
    };
    countItems(canvas);
    if (count < EnoughItems) {
      return;
    }
    const qreal scale = canvas->scale();
    canvas->setScale(scale * 1.001);
    canvas->setScale(scale);
    canvasRoot = true;
  }

  QPointF ToWindow(glm::vec2 point) const {
    const auto scale = Scale();
    return {point.x * scale, (CanvasHeight - point.y) * scale};
  }

  void SendMouse(QEvent::Type type, glm::vec2 point, Qt::MouseButtons buttons) {
    const auto at = ToWindow(point);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &event);
  }

  // A drag goes in as the window system's own pointer events do, so that Qt keeps where the press began and when each
  // move came: a scroll view measures the drag from the press, and its flick from the moves' times.
  void SendSystemMouse(QEvent::Type type, glm::vec2 point, Qt::MouseButtons buttons) {
    const auto at = ToWindow(point);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(window.get(), at, window->mapToGlobal(at), buttons, button, type, Qt::NoModifier,
                        static_cast<int>(eventTime));
  }

  glm::vec2 FromWindow(QPointF point) const {
    const auto scale = Scale();
    return {static_cast<float>(point.x() / scale), static_cast<float>(CanvasHeight - point.y() / scale)};
  }

  // What is held stays known whatever item takes the event, which goes on to it.
  void FollowDevices(QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        devices.MoveMouse(FromWindow(mouse->position()));
        devices.SetHeld(MouseButton::Left, (mouse->buttons() & Qt::LeftButton) != 0);
        devices.SetHeld(MouseButton::Right, (mouse->buttons() & Qt::RightButton) != 0);
        devices.SetHeld(MouseButton::Middle, (mouse->buttons() & Qt::MiddleButton) != 0);
        break;
      }
      case QEvent::Wheel:
        devices.TurnWheel(static_cast<float>(static_cast<QWheelEvent*>(event)->angleDelta().y()) / 120);
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
          devices.SetHeld(HeldKey::LeftAlt, event->type() == QEvent::KeyPress);
        }
        break;
      case QEvent::FocusOut:
        devices.ReleaseAll();
        break;
      default:
        break;
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window.get()) {
      if (event->type() == QEvent::UpdateRequest && !idling && !drawing) {
        drawAsked = true;
        return true;
      }
      FollowDevices(event);
      if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Back) {
          pointer.Back();
          return true;
        }
        if (key == Qt::Key_F10 || key == Qt::Key_F12) {
          pointer.PressKey(key == Qt::Key_F10 ? FunctionKey::F10 : FunctionKey::F12);
          return true;
        }
      } else if (event->type() == QEvent::Close) {
        loop.Quit();
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

QuickHost::QuickHost(FrameLoop& loop, const AssetCatalog& catalog, const BehaviourTypes& behaviours,
                     HostOptions options) {
  Application(options.Shown);
  RegisterQmlTypes();
  self = std::make_unique<Private>(loop, catalog, std::move(options));
  auto& host = *self;
  if (host.options.Shown == Display::Window) {
    host.shaderWarmUp = WarmShaderCompiler();
    host.librariesWarmUp = WarmInterfaceLibraries(host.options.FontFamily);
  }

  const auto controls = host.options.Controls.empty() ? ContentFolder() / "ui" : host.options.Controls;
  host.engine.addImportPath(QString::fromStdString(controls.string()));
  host.engine.setOutputWarningsToStandardError(false);
  // The engine owns it.
  host.engine.addImageProvider(RecolouredImages::Name, new RecolouredImages);
  host.engine.addImageProvider(MaskedImages::Name, new MaskedImages);
  host.engine.addImageProvider(ShapeImages::Name, new ShapeImages);
  host.engine.addImageProvider(PixelImages::Name, new PixelImages);
  QObject::connect(&host.engine, &QQmlEngine::warnings, &host, [](const QList<QQmlError>& warnings) {
    for (const auto& warning : warnings) {
      const auto text = warning.toString().toStdString();
      warning.messageType() >= QtCriticalMsg ? ReportError(text) : ReportWarning(text);
    }
  });

  host.window = std::make_unique<QQuickWindow>();
  host.window->setTitle(QString::fromStdString(host.options.Title));
  host.window->setColor(QColor("#24384a"));
  glm::ivec2 size = host.options.WindowSize;
  if (host.options.Shown == Display::Window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect free = screen->availableGeometry();
      if (host.options.FitToScreen) {
        const auto place = OpeningPlace(host.options.LastPlace,
                                        {.Position = {free.x(), free.y()}, .Size = {free.width(), free.height()}});
        size = place.Size;
        host.window->setPosition(place.Position.x, place.Position.y);
      } else {
        size = FitWindowToScreen(size, glm::ivec2(free.width(), free.height()));
      }
    }
  }
  host.window->resize(size.x, size.y);
  host.window->installEventFilter(&host);
  QObject::connect(host.window.get(), &QQuickWindow::frameSwapped, &host, [&host] { ++host.frames; });
  QObject::connect(host.window.get(), &QWindow::visibilityChanged, &host, [&host](QWindow::Visibility visibility) {
    host.loop.SetPaused(visibility == QWindow::Minimized || visibility == QWindow::Hidden);
  });
  QObject::connect(host.window.get(), &QWindow::activeChanged, &host,
                   [&host] { host.loop.SetFocused(host.window->isActive()); });

  host.worldItem = new QQuickItem(host.window->contentItem());
  host.worldItem->setObjectName("World");
  host.canvas = new QQuickItem(host.window->contentItem());
  host.canvas->setTransformOrigin(QQuickItem::TopLeft);
  host.canvas->setObjectName("Canvas");
  host.surface = new PointerSurface(host.canvas);
  host.surface->setZ(-1000000);
  host.surface->Input = &host.pointer;
  host.shield = new InputShield(host.canvas);
  host.shield->setZ(1000000);
  host.shield->setVisible(false);
  host.blockerChanged = host.blocker.Changed.Subscribe([&host](bool blocked) {
    host.shield->setVisible(blocked);
    if (blocked) {
      host.pointer.Cancel();
    }
  });
  QObject::connect(host.window.get(), &QWindow::widthChanged, &host, [&host] { host.Fit(); });
  QObject::connect(host.window.get(), &QWindow::heightChanged, &host, [&host] { host.Fit(); });
  QObject::connect(host.window.get(), &QWindow::screenChanged, &host, [&host] { host.Fit(); });
  host.Fit();
  if (host.options.Shown == Display::Window) {
    try {
      host.world = std::make_unique<WorldView>(host.engine, *host.worldItem);
    } catch (const std::exception& failure) {
      ReportError(fmt::format("The world cannot be drawn: {}", failure.what()));
    }
  }
  if (!host.world) {
    host.world = std::make_unique<UndrawnStage>();
  }

  host.prefabs = std::make_unique<PrefabLoader>(host.engine, *host.canvas, catalog, behaviours,
                                                host.options.Scripts == UnknownScripts::Skip);
  loop.SetPrefabSource(host.prefabs.get());

  host.driver = new SteppedAnimationDriver();
  host.driver->setParent(&host);
  host.driver->install();
  host.window->show();
  QCoreApplication::processEvents();
}

QuickHost::~QuickHost() {
  self->loop.SetPrefabSource(nullptr);
  // The scenes' items belong to the window, so the scenes go first.
  for (auto* scene : self->loop.Scenes()) {
    if (scene != &self->loop.PersistentScene()) {
      self->loop.UnloadScene(*scene);
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  self->driver->uninstall();
  self->world.reset();
}

FrameLoop& QuickHost::Loop() const {
  return self->loop;
}

IWorldStage& QuickHost::World() {
  return *self->world;
}

PointerInput& QuickHost::Pointer() {
  return self->pointer;
}

DeviceInput& QuickHost::Devices() {
  return self->devices;
}

InputBlocker& QuickHost::Blocker() {
  return self->blocker;
}

IFontLibrary& QuickHost::Fonts() {
  return *self->fonts;
}

glm::vec2 QuickHost::CanvasSize() const {
  return {self->canvas->width(), self->canvas->height()};
}

glm::ivec2 QuickHost::WindowPixels() const {
  if (self->options.Shown != Display::Window || !self->window) {
    return {0, 0};
  }
  const double ratio = self->window->devicePixelRatio();
  return {static_cast<int>(self->window->width() * ratio), static_cast<int>(self->window->height() * ratio)};
}

std::optional<WindowPlace> QuickHost::Place() const {
  if (self->options.Shown != Display::Window || !self->window) {
    return std::nullopt;
  }
  const QWindow& window = *self->window;
  return WindowPlace{.Position = {window.x(), window.y()}, .Size = {window.width(), window.height()}};
}

glm::vec2 QuickHost::DotsPerInch() const {
  if (self->options.Shown != Display::Window || !self->window) {
    return {0, 0};
  }
  const QScreen* screen = self->window->screen();
  if (screen == nullptr) {
    return {0, 0};
  }
  return {static_cast<float>(screen->physicalDotsPerInchX()), static_cast<float>(screen->physicalDotsPerInchY())};
}

GraphicsDevice QuickHost::Graphics() const {
  QQuickWindow* window = self->window.get();
  const QSGRendererInterface* renderer = window != nullptr ? window->rendererInterface() : nullptr;
  if (self->options.Shown == Display::Window && renderer != nullptr &&
      renderer->graphicsApi() == QSGRendererInterface::OpenGL) {
    // The window draws on this thread, so its context may be made current here between its frames.
    auto* context =
        static_cast<QOpenGLContext*>(renderer->getResource(window, QSGRendererInterface::OpenGLContextResource));
    if (context != nullptr && context->makeCurrent(window)) {
      return ReadGraphicsDevice(*context);
    }
  }
  return ReadGraphicsDevice();
}

void QuickHost::Step(TimeSpan elapsed) {
  auto& host = *self;
  ScopedFlag stepping(host.stepping);
  host.lastGameTime = TimeSpan();
  host.eventTime += elapsed.TotalMilliseconds();
  if (!host.loop.IsPaused()) {
    host.driver->Step(elapsed);
    const TimeSpan before = ThreadProcessorTime();
    host.loop.RunFrame(elapsed);
    host.lastGameTime = ThreadProcessorTime() - before;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  // Qt hands out only what was posted before its pass began, so work that landed while the frame handled its events,
  // such as a server's answer, would wait for the next frame's, after this one's draw. It runs now, and so does what
  // lands as it runs, as long as it keeps coming, so that a chain of requests and answers moves on within the frame.
  // The bound keeps a frame from running on for ever; what is left runs with the next frame's events.
  constexpr int LandedRuns = 16;
  for (int run = 0; run < LandedRuns && host.RunLanded(); ++run) {
  }
  host.RootTheCanvas();
  // The frame is drawn now, as a display would ask for it, when anything has asked for it since the last.
  if (host.drawAsked) {
    host.drawAsked = false;
    host.drawing = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(host.window.get(), &request);
    host.drawing = false;
  }
}

void QuickHost::Advance(TimeSpan span) {
  const auto frame = TimeSpan::FromSeconds(1.0 / 60);
  for (auto passed = TimeSpan(); passed < span; passed += frame) {
    Step(frame);
  }
}

void QuickHost::Idle(TimeSpan realTime) {
  QElapsedTimer clock;
  clock.start();
  self->idling = true;
  if (self->drawAsked) {
    self->drawAsked = false;
    self->window->requestUpdate();
  }
  while (clock.elapsed() < static_cast<qint64>(realTime.TotalMilliseconds())) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  self->idling = false;
}

int QuickHost::Run() {
  auto& host = *self;
  stopAsked = false;
  const auto previousInterrupt = std::signal(SIGINT, AskToStop);
  const auto previousTerminate = std::signal(SIGTERM, AskToStop);
  QTimer timer;
  // Each frame is given the real time since the last one began, to the nanosecond: counted in whole milliseconds,
  // every frame would lose its fraction and the game's clock would run some 3% slow at sixty frames a second.
  QElapsedTimer clock;
  clock.start();
  qint64 frameBegan = 0;
  // What starts the next frame: the frames' own pace, the end of a wait, or a wait for the next frame asked between
  // frames; when the pace would have started it, and whether the last frame came at that time.
  enum class Coming { Due, WaitEnd, NextFrame };
  Coming coming = Coming::Due;
  qint64 due = 0;
  bool cameWhenDue = true;
  // Work run between frames, such as a server's answer handled, that goes on in the next frame, has nothing to wait
  // for: that frame is brought forward to now, as it is to the end of a wait, after the frame just drawn. It takes the
  // place of the frame that was due, and the frame after it keeps to the pace, so that work which waits for the next
  // frame every time has the frames come no more often than the rate. Only a frame that came when due is followed by
  // one brought forward, and none is brought forward while the loop is paused, when a wait's end already starts it at
  // once, or while the window's own pace would.
  const auto bringForward = [&] {
    if (!cameWhenDue || coming == Coming::NextFrame || host.loop.IsPaused() || host.loop.IsQuitting() ||
        !host.loop.NextFrameAskedBetweenFrames() || timer.remainingTime() <= 0) {
      return;
    }
    coming = Coming::NextFrame;
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(0);
  };
  host.ranBetweenSteps = bringForward;
  QEventLoop events;
  QObject::connect(&timer, &QTimer::timeout, &host, [&] {
    if (stopAsked) {
      host.loop.Quit();
    }
    if (host.loop.IsQuitting()) {
      events.quit();
      return;
    }
    const auto rate = host.loop.TargetFrameRate() > 0 ? host.loop.TargetFrameRate() : 60;
    const qint64 began = clock.nsecsElapsed();
    const qint64 interval = 1000 / rate;
    // The frames keep to a coarse timer, whose wake-ups the system may merge with others'; only a frame brought
    // forward is timed precisely, and so is the one after a frame that took the place of one due, since a coarse
    // timer longer than a frame may come early, and the frames then more often than the rate.
    timer.setTimerType(Qt::CoarseTimer);
    cameWhenDue = coming == Coming::Due;
    if (const qint64 kept = due + interval * 1'000'000; coming == Coming::NextFrame && kept > began) {
      due = kept;
      timer.setTimerType(Qt::PreciseTimer);
      timer.start(static_cast<int>((due - began + 999'999) / 1'000'000));
    } else {
      timer.setInterval(static_cast<int>(interval));
      due = began + interval * 1'000'000;
    }
    coming = Coming::Due;
    const auto elapsed = TimeSpan::FromMilliseconds(static_cast<double>(began - frameBegan) / 1e6);
    // Counted before the step: a frame longer than the timer's interval lets the timer fire again while the step
    // handles its events, and that frame's time must run from this one's start, not from the one before it, or the
    // game's clock would count the same stretch twice and run ahead of the real time.
    frameBegan = began;
    Step(elapsed);
    // A wait on real time that ends before the next frame is due brings that frame forward to the wait's end, so that
    // it is not over up to a frame late. The timer counts whole milliseconds and, being precise, never fires early:
    // what is left is rounded up, so that the wait has surely ended when the frame comes, at most a millisecond after.
    // A paused loop's time stands, and so do its waits.
    if (const auto left = host.loop.IsPaused() ? std::nullopt : host.loop.RealWaitLeft()) {
      const double sinceBegan = static_cast<double>(clock.nsecsElapsed() - frameBegan) / 1e6;
      const auto wanted = static_cast<qint64>(std::ceil(left->TotalMilliseconds() - sinceBegan));
      if (wanted < timer.remainingTime()) {
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(static_cast<int>(std::max<qint64>(wanted, 0)));
        coming = Coming::WaitEnd;
      }
    }
    bringForward();
  });
  timer.start(0);
  events.exec();
  host.ranBetweenSteps = {};
  std::signal(SIGINT, previousInterrupt);
  std::signal(SIGTERM, previousTerminate);
  return 0;
}

void QuickHost::RunSoon(std::function<void()> work) {
  self->Soon(std::move(work));
}

void QuickHost::Tap(glm::vec2 point) {
  // A mouse comes to the point before it presses there, and stays over it after.
  self->SendMouse(QEvent::MouseMove, point, Qt::NoButton);
  self->SendMouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
  self->SendMouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
  QCoreApplication::processEvents();
}

void QuickHost::MovePointer(glm::vec2 point) {
  self->SendMouse(QEvent::MouseMove, point, Qt::NoButton);
  QCoreApplication::processEvents();
}

void QuickHost::Drag(glm::vec2 from, glm::vec2 to, int steps) {
  self->SendSystemMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  const auto count = std::max(steps, 1);
  for (int step = 1; step <= count; ++step) {
    self->SendSystemMouse(QEvent::MouseMove, glm::mix(from, to, static_cast<float>(step) / count), Qt::LeftButton);
    Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  self->SendSystemMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  QCoreApplication::processEvents();
}

void QuickHost::Wheel(float steps) {
  const auto at = self->ToWindow(CanvasSize() / 2.0f);
  QWheelEvent event(at, self->window->mapToGlobal(at), QPoint(), QPoint(0, static_cast<int>(steps * 120)), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(self->window.get(), &event);
}

void QuickHost::Back() {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(self->window.get(), &press);
}

bool QuickHost::Key(std::string_view name) {
  static const std::pair<std::string_view, Qt::Key> keys[] = {{"Escape", Qt::Key_Escape}, {"Back", Qt::Key_Back},
                                                              {"F10", Qt::Key_F10},       {"F12", Qt::Key_F12},
                                                              {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab}};
  const auto found = std::ranges::find(keys, name, &std::pair<std::string_view, Qt::Key>::first);
  if (found == std::end(keys)) {
    return false;
  }
  QKeyEvent press(QEvent::KeyPress, found->second, Qt::NoModifier);
  QCoreApplication::sendEvent(self->window.get(), &press);
  QKeyEvent release(QEvent::KeyRelease, found->second, Qt::NoModifier);
  QCoreApplication::sendEvent(self->window.get(), &release);
  return true;
}

bool QuickHost::Type(std::string_view text) {
  // The window always has some item in focus; only one that takes text is typed into.
  const QQuickItem* focused = self->window->activeFocusItem();
  if (focused == nullptr || !focused->flags().testFlag(QQuickItem::ItemAcceptsInputMethod)) {
    return false;
  }
  const auto typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
  QCoreApplication::sendEvent(self->window.get(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
  QCoreApplication::sendEvent(self->window.get(), &release);
  return true;
}

QQuickItem* QuickHost::Private::Topmost(glm::vec2 point, Presses presses) const {
  const auto scenePoint = ToWindow(point);
  // An item that only watches presses, as a press watch does, lets them on to what lies under it. So does a text
  // away from a link in it: it asks for presses only to follow its links, and the window hands every other press on
  // to what lies under it, as under a toast's message.
  const auto takes = [&](QQuickItem* item) {
    if (presses == Presses::Any) {
      return true;
    }
    if (!((item->acceptedMouseButtons() & Qt::LeftButton) || item->acceptTouchEvents()) ||
        item->property("passesPresses").toBool()) {
      return false;
    }
    if (item->inherits("QQuickText")) {
      const auto local = item->mapFromScene(scenePoint);
      QString link;
      QMetaObject::invokeMethod(item, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, local.x()),
                                Q_ARG(qreal, local.y()));
      return !link.isEmpty();
    }
    return true;
  };
  // As the window delivers presses: the topmost item that holds the point, looking inside every item that does not
  // clip, whatever its own size.
  const std::function<QQuickItem*(QQuickItem*)> topmost = [&](QQuickItem* item) -> QQuickItem* {
    const auto local = item->mapFromScene(scenePoint);
    const bool holds = item->contains(local);
    if (!holds && item->clip()) {
      return nullptr;
    }
    // Painted in order of z, and of sibling order among equals; the last painted is on top.
    std::vector<std::pair<qreal, qsizetype>> order;
    const auto children = item->childItems();
    for (qsizetype index = 0; index < children.size(); ++index) {
      order.emplace_back(children[index]->z(), index);
    }
    std::sort(order.begin(), order.end());
    for (auto entry = order.rbegin(); entry != order.rend(); ++entry) {
      auto* child = children[entry->second];
      const bool own = child == surface || child == shield;
      // A disabled item and all inside it let presses through to what lies under them, as the window does.
      const bool passes = presses == Presses::Taken && !child->isEnabled();
      if (child->isVisible() && !passes && (!own || presses != Presses::Any)) {
        if (auto* found = topmost(child)) {
          return found;
        }
      }
    }
    return holds && item != canvas && takes(item) ? item : nullptr;
  };
  return topmost(canvas);
}

SceneObject* QuickHost::HitTest(glm::vec2 point) const {
  auto* item = self->Topmost(point, Private::Presses::Any);
  return item ? QuickNode::ObjectOf(item) : nullptr;
}

SceneObject* QuickHost::PressTarget(glm::vec2 point) const {
  auto* item = self->Topmost(point, Private::Presses::Taken);
  return item && item != self->surface && item != self->shield ? QuickNode::ObjectOf(item) : nullptr;
}

SceneObject* QuickHost::ShownTarget(glm::vec2 point) const {
  auto* item = self->Topmost(point, Private::Presses::Shown);
  return item && item != self->surface && item != self->shield ? QuickNode::ObjectOf(item) : nullptr;
}

Picture QuickHost::Grab() {
  QCoreApplication::processEvents();
  const auto image = self->window->grabWindow().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  Picture picture;
  if (image.isNull()) {
    ReportError("The window could not be drawn");
    return picture;
  }
  picture.Size = {image.width(), image.height()};
  const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
  picture.Bytes.resize(rowBytes * static_cast<std::size_t>(image.height()));
  for (int row = 0; row < image.height(); ++row) {
    std::memcpy(picture.Bytes.data() + rowBytes * static_cast<std::size_t>(row), image.constScanLine(row), rowBytes);
  }
  return picture;
}

bool QuickHost::SavePicture(const std::filesystem::path& file) {
  QCoreApplication::processEvents();
  const auto image = self->window->grabWindow();
  if (image.isNull()) {
    ReportError(fmt::format("The window could not be drawn for {}", file.string()));
    return false;
  }
  if (!image.save(QString::fromStdString(file.string()), "PNG")) {
    ReportError(fmt::format("The picture {} could not be written", file.string()));
    return false;
  }
  return true;
}

std::uint64_t QuickHost::FramesDrawn() const {
  return self->frames;
}

TimeSpan QuickHost::LastGameTime() const {
  return self->lastGameTime;
}

}  // namespace Tavrin
