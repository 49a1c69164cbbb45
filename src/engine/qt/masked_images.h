// Masked pictures made on the processor, for the software renderer, which draws no shader effects: the look of a
// masked image arrives in its address, and the picture is made once per look and kept by Qt's image cache.
//   image://masked/<AARRGGBB>/<0 or 1>/<x,y,w,h of the picture's sprite>/<x,y,w,h of the mask's>/
//     <percent-encoded address of the mask>/<percent-encoded address of the picture>
// A sprite's four numbers are where it lies in its texture, as shares of it; all zero for the whole texture.
#pragma once

#include <QQuickImageProvider>
#include <glm/glm.hpp>

namespace Tavrin {

class MaskedImages final : public QQuickImageProvider {
 public:
  static constexpr const char* Name = "masked";

  MaskedImages() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// What the shader does for the other renderers: the picture's sprite, each pixel's opacity multiplied by the mask's
// at the same place of the mask's sprite. The mask is stretched over the sprite.
QImage Mask(const QImage& picture, const QImage& mask, glm::vec4 pictureSprite, glm::vec4 maskSprite);

}  // namespace Tavrin
