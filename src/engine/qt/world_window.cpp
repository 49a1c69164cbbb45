/*
 * Opens an on-screen Qt Quick window with one WorldView in it and reads its frames back as
 * pictures. Open builds the engine, the window and the view in that order, since the view is given
 * references into both others, and the destructor takes them down in reverse. Grab and SavePicture
 * let Qt handle its waiting events before they grab the window.
 */
#include "engine/qt/world_window.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "base/report.h"
#include "engine/qt/world_view.h"

namespace Tavrin {

struct WorldWindow::Parts {
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<WorldView> view;
};

WorldWindow::WorldWindow(std::unique_ptr<Parts> made) : parts(std::move(made)) {}

WorldWindow::~WorldWindow() {
  parts->view.reset();
  parts->window.reset();
  parts->engine.reset();
}

std::unique_ptr<WorldWindow> WorldWindow::Open(glm::ivec2 size) {
  auto parts = std::make_unique<Parts>();
  if (!QGuiApplication::instance()) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      return nullptr;
    }
    // One application serves every window the program opens, and lives as long as the program.
    static int argumentCount = 1;
    // QGuiApplication keeps hold of the count and the argument array for its whole life, so these
    // are static too.
    static char name[] = "lumex";
    static char* arguments[] = {name, nullptr};
    static auto* const application = new QGuiApplication(argumentCount, arguments);
    static_cast<void>(application);
  }
  // Checked apart from the variables above: a display may be there while Qt was told to use
  // another platform, or the application may have been made elsewhere.
  if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") {
    return nullptr;
  }

  parts->engine = std::make_unique<QQmlEngine>();
  parts->window = std::make_unique<QQuickWindow>();
  parts->window->resize(size.x, size.y);
  parts->window->contentItem()->setSize(QSizeF(size.x, size.y));
  try {
    parts->view = std::make_unique<WorldView>(*parts->engine, *parts->window->contentItem());
  } catch (const std::exception& error) {
    ReportError(error.what());
    return nullptr;
  }
  parts->window->show();
  return std::unique_ptr<WorldWindow>(new WorldWindow(std::move(parts)));
}

IWorldStage& WorldWindow::Stage() {
  return *parts->view;
}

Picture WorldWindow::Grab() {
  QCoreApplication::processEvents();
  const QImage image = parts->window->grabWindow().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  Picture picture;
  picture.Size = {image.width(), image.height()};
  picture.Bytes.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
  for (int row = 0; row < image.height(); ++row) {
    // Rows are packed without gaps: at a width of 100, row 2 starts at byte 800.
    std::memcpy(picture.Bytes.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width()) * 4,
                image.constScanLine(row), static_cast<std::size_t>(image.width()) * 4);
  }
  return picture;
}

bool WorldWindow::SavePicture(const std::filesystem::path& file) {
  QCoreApplication::processEvents();
  return parts->window->grabWindow().save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace Tavrin
