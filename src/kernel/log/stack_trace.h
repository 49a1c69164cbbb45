// The frames of a thread's stack, caught cheaply where something may go wrong and turned into text only when a log
// record needs it.
#pragma once

#include <array>
#include <chrono>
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

  // Lets go of the program's symbol table, about a megabyte and a half, which the next trace that tells a new frame of
  // the program reads again: the warnings of a start read it, and it would stay all the while the game runs. A table
  // that told a frame within the time is kept: warnings that come some tenths of a second apart, as a start's do, would
  // read it again for each, at a couple of milliseconds a time. The frames told so far keep their text.
  static void ReleaseSymbols(std::chrono::milliseconds unlessUsedWithin = std::chrono::seconds(1));

 private:
  static constexpr std::size_t MaximumFrames = 48;

  std::array<void*, MaximumFrames> frames{};
  std::size_t count = 0;
};

}  // namespace Tavrin
