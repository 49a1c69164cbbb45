// Icons recoloured on the processor, for the software renderer, which draws no shader effects: an image's tint and
// grey arrive in its address, and the picture is made once per look and kept by Qt's image cache.
//   image://recoloured/<AARRGGBB>/<0 or 1>/<percent-encoded address of the picture>
#pragma once

#include <QQuickImageProvider>

namespace Tavrin {

class RecolouredImages final : public QQuickImageProvider {
 public:
  static constexpr const char* Name = "recoloured";

  RecolouredImages() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// What the shader does for the other renderers: grey takes the colour away, then the tint multiplies.
QImage Recolour(QImage picture, QColor tint, bool grey);

}  // namespace Tavrin
