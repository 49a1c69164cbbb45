// The name of the graphics renderer that windows of this process draw with, as its driver gives it, such as
// "llvmpipe (LLVM 15.0.6, 256 bits)" for a renderer that draws on the processor.
#pragma once

#include <string>

namespace Tavrin {

// Asks the driver through a small context of its own, so it may be called before any window is shown. Empty where
// no OpenGL context can be made.
std::string ReadGraphicsRenderer();

}  // namespace Tavrin
