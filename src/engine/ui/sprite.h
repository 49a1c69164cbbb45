// A sprite is a picture's rectangle within the texture that holds it: the whole texture for a picture that has a file
// of its own, a part of it for one of a sheet. Shaders that draw a sprite with another one, as a mask does, are told
// where each lies in its texture by a four-number vector.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace Tavrin {

struct Sprite {
  // The picture's asset key; empty for none.
  std::string Key;
  // x, y, width and height within the texture, in the texture's own units.
  glm::vec4 Rect{0, 0, 1, 1};
  glm::vec2 TextureSize{1, 1};

  bool operator==(const Sprite&) const = default;
};

// (0, 0, 0, 0) for a sprite as wide or as high as its texture; otherwise its rectangle as shares of the texture's
// width and height: (x, y, width, height).
glm::vec4 SpriteData(const Sprite& sprite);

}  // namespace Tavrin
