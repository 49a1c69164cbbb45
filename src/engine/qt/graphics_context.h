// What the graphics device says of itself through a context that is already made, as a window's own is.
#pragma once

#include <QOpenGLContext>

#include "engine/qt/graphics_renderer.h"

namespace Tavrin {

// Reads the device through the context, which is current on the calling thread.
GraphicsDevice ReadGraphicsDevice(QOpenGLContext& current);

}  // namespace Tavrin
