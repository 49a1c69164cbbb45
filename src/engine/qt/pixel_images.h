// Shows the pictures that code paints pixel by pixel (engine/ui/pixel_pictures.h):
//   image://pixels/<key>/<version>
// The version only makes each published picture a new address; the pixels are the key's latest.
#pragma once

#include <QQuickImageProvider>

namespace Tavrin {

class PixelImages final : public QQuickImageProvider {
 public:
  static constexpr const char* Name = "pixels";

  PixelImages() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace Tavrin
