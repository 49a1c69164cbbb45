// What the graphics device that windows of this process draw with says of itself: the renderer's name as its driver
// gives it, such as "llvmpipe (LLVM 15.0.6, 256 bits)" for a renderer that draws on the processor, its memory and the
// level of shaders it runs.
#pragma once

#include <cstdint>
#include <string>

namespace Tavrin {

struct GraphicsDevice {
  std::string Renderer;
  // 0 where the driver does not say, as drivers that share the system's memory do not.
  std::int32_t MemoryMb = 0;
  // The shader model the device's OpenGL version offers, times ten: 30, 35, 40, 46 or 50; 0 where nothing draws.
  std::int32_t ShaderLevel = 0;
};

// The shader level of an OpenGL version: 50 with compute shaders (4.3), 46 with tessellation (4.0), 40 with geometry
// shaders (3.2), 35 with integers and texture arrays (3.0), else 30.
std::int32_t ShaderLevelOf(int majorVersion, int minorVersion);

// Asks the driver through a small context of its own, so it may be called before any window is shown. Empty where
// no OpenGL context can be made.
GraphicsDevice ReadGraphicsDevice();

}  // namespace Tavrin
