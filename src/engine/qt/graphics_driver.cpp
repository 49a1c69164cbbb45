#include "engine/qt/graphics_driver.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace Tavrin {

namespace {

// Whether Qt would draw the window through GLX on an X display, as its xcb platform does by default.
bool WindowDrawsThroughGlx() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  if (variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty()) {
    return false;
  }
  const std::string_view platform = variable("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb")) {
    return false;
  }
  const std::string_view integration = variable("QT_XCB_GL_INTEGRATION");
  return integration.empty() || integration == "xcb_glx";
}

}  // namespace

// The libraries are opened by name rather than linked, so that the program loads them on this thread and not before
// its first line runs.
struct GraphicsDriverWarmUp::Connection {
  void* x11 = nullptr;
  void* glx = nullptr;
  Display* display = nullptr;
  decltype(&XCloseDisplay) close = nullptr;
  std::atomic<bool> loaded = false;

  void Open() {
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    glx = x11 != nullptr ? dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (glx == nullptr) {
      return;
    }
    const auto threads = reinterpret_cast<decltype(&XInitThreads)>(dlsym(x11, "XInitThreads"));
    const auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
    close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
    const auto query = reinterpret_cast<decltype(&glXQueryExtensionsString)>(dlsym(glx, "glXQueryExtensionsString"));
    if (threads == nullptr || open == nullptr || close == nullptr || query == nullptr) {
      return;
    }
    // The window's own connection is used on the main thread meanwhile: Xlib is told that threads share it before
    // its first use here, as the libraries of today are of themselves.
    threads();
    display = open(nullptr);
    if (display == nullptr) {
      return;
    }
    // The display's first question to GLX finds its vendor and makes the driver's screen, which loads the driver.
    loaded = query(display, DefaultScreen(display)) != nullptr;
  }

  ~Connection() {
    if (display != nullptr) {
      close(display);
    }
    if (glx != nullptr) {
      dlclose(glx);
    }
    if (x11 != nullptr) {
      dlclose(x11);
    }
  }
};

GraphicsDriverWarmUp::GraphicsDriverWarmUp() {
  if (!WindowDrawsThroughGlx()) {
    return;
  }
  connection = std::make_unique<Connection>();
  thread = std::jthread([held = connection.get()] { held->Open(); });
}

GraphicsDriverWarmUp::~GraphicsDriverWarmUp() {
  Release();
}

void GraphicsDriverWarmUp::Release() {
  if (thread.joinable()) {
    thread.join();
  }
  if (connection != nullptr) {
    reached = connection->loaded;
    connection.reset();
  }
}

}  // namespace Tavrin
