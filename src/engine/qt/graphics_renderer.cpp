/*
 * Asks OpenGL for the renderer's name, memory and version, and turns the version into a shader
 * level. The call without arguments makes a context and an offscreen surface, makes them current,
 * and hands over to the one that reads a current context. If either step fails, it returns a
 * device with its default values.
 */
#include "engine/qt/graphics_renderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "engine/qt/graphics_context.h"

namespace Tavrin {

namespace {

// The extensions through which drivers tell their memory, in kilobytes.
constexpr GLenum TotalMemoryOfNvidia = 0x9048;
constexpr GLenum FreeTextureMemoryOfAmd = 0x87FC;

std::int32_t MemoryMbOf(QOpenGLContext& context) {
  QOpenGLFunctions& functions = *context.functions();
  GLint kilobytes[4] = {0, 0, 0, 0};
  if (context.hasExtension("GL_NVX_gpu_memory_info")) {
    functions.glGetIntegerv(TotalMemoryOfNvidia, kilobytes);
  } else if (context.hasExtension("GL_ATI_meminfo")) {
    // The first of the four is the memory free at start-up, the nearest these drivers come to what there is.
    functions.glGetIntegerv(FreeTextureMemoryOfAmd, kilobytes);
  }
  // The driver's kilobytes become whole megabytes: 8388608 gives 8192. The array starts at zero,
  // so with neither extension the answer is 0.
  return kilobytes[0] > 0 ? kilobytes[0] / 1024 : 0;
}

}  // namespace

std::int32_t ShaderLevelOf(int majorVersion, int minorVersion) {
  // Version 4.3 becomes 43. The tests run from the highest down, so a version between two steps
  // takes the lower one: 3.1 is 31 and gives 35.
  const int version = majorVersion * 10 + minorVersion;
  if (version >= 43) {
    return 50;
  }
  if (version >= 40) {
    return 46;
  }
  if (version >= 32) {
    return 40;
  }
  if (version >= 30) {
    return 35;
  }
  return 30;
}

GraphicsDevice ReadGraphicsDevice(QOpenGLContext& current) {
  GraphicsDevice device;
  // glGetString may return null, which a std::string must not be made from.
  const auto* name = reinterpret_cast<const char*>(current.functions()->glGetString(GL_RENDERER));
  device.Renderer = name ? name : "";
  device.MemoryMb = MemoryMbOf(current);
  const QSurfaceFormat format = current.format();
  device.ShaderLevel = ShaderLevelOf(format.majorVersion(), format.minorVersion());
  return device;
}

GraphicsDevice ReadGraphicsDevice() {
  QOpenGLContext context;
  if (!context.create()) {
    return {};
  }
  QOffscreenSurface surface;
  // The surface takes the format the context really got, since the two must be compatible for
  // makeCurrent.
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) {
    return {};
  }
  GraphicsDevice device = ReadGraphicsDevice(context);
  context.doneCurrent();
  return device;
}

}  // namespace Tavrin
