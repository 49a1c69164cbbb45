/*
 * Samples four formats as they stand; every other code answers false.
 */
#include "engine/assets/texture.h"

namespace Tavrin::TextureFormat {

bool IsSampled(int format) {
  return format == RGB24 || format == RGBA32 || format == ARGB32 || format == Default;
}

}  // namespace Tavrin::TextureFormat
