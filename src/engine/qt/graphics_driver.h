// The first window that draws with OpenGL loads the machine's graphics driver when Qt looks for its pixel formats. A
// driver that draws on the processor brings a compiler's library of a hundred megabytes and more, whose relocations
// take the window's thread tens of milliseconds. A program with other work to do before its window opens loads the
// driver beforehand, on a thread of its own and through a display connection of its own, which it holds until the
// window holds the driver as well: loaded once, the driver stays while any connection uses it.
#pragma once

#include <memory>
#include <thread>

namespace Tavrin {

class GraphicsDriverWarmUp {
 public:
  // Starts the loading on a thread. Nothing is done where the window would not draw through an X display's OpenGL:
  // without a display, on Wayland, or where Qt is told to use another platform or interface. The thread reads the
  // environment, so whatever the program writes there (SetQtEnvironment) is written before.
  GraphicsDriverWarmUp();
  GraphicsDriverWarmUp(const GraphicsDriverWarmUp&) = delete;
  GraphicsDriverWarmUp& operator=(const GraphicsDriverWarmUp&) = delete;
  // As Release.
  ~GraphicsDriverWarmUp();

  // Waits for the thread and lets its connection go; the driver stays loaded for the windows opened meanwhile. A
  // second call does nothing.
  void Release();
  // Whether the thread reached the driver, once released; false where it did nothing. A window loads the driver
  // itself either way, so only a test asks.
  bool ReachedTheDriver() const { return reached; }

 private:
  struct Connection;
  std::unique_ptr<Connection> connection;
  std::jthread thread;
  bool reached = false;
};

}  // namespace Tavrin
