// The frames of a thread's stack, caught cheaply where something may go wrong and turned into text only when a log
// record needs it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace Tavrin {

class StackTrace {
 public:
  // Empty: a failure that was never raised has no stack.
  StackTrace() = default;

  // The stack of the calling code; `skipFrames` counts the frames above it that are left out as well.
  [[gnu::noinline]] static StackTrace Capture(std::size_t skipFrames = 0);

  // Reads the program's table of its functions, which the first trace told reads otherwise: a program whose start
  // tells traces can have it read on a thread of its own in the meantime.
  static void ReadProgramNames();

  bool IsEmpty() const { return count == 0; }

  // One line a frame, innermost first, each "  at " and the function, or its module and offset when it has no name.
  std::string ToString() const;

 private:
  static constexpr std::size_t MaximumFrames = 48;

  std::array<void*, MaximumFrames> frames{};
  std::size_t count = 0;
};

}  // namespace Tavrin
