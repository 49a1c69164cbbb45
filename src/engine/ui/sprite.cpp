/*
 * Scales a sprite's rectangle to shares of its texture: (64, 0, 32, 32) in a 128 by 64 texture
 * gives (0.5, 0, 0.25, 0.5).
 */
#include "engine/ui/sprite.h"

#include "base/types/float_compare.h"

namespace Tavrin {

glm::vec4 SpriteData(const Sprite& sprite) {
  const glm::vec2 texture = sprite.TextureSize;
  if (Approximately(sprite.Rect.z, texture.x) || Approximately(sprite.Rect.w, texture.y)) {
    return glm::vec4(0);
  }
  return {sprite.Rect.x / texture.x, sprite.Rect.y / texture.y, sprite.Rect.z / texture.x, sprite.Rect.w / texture.y};
}

}  // namespace Tavrin
