#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/desktop.h"

namespace Tavrin {
namespace {

// Qt's clipboard, which lives as long as the application does.
class DesktopClipboard final : public IClipboard {
 public:
  void SetText(const std::string& text) override {
    if (auto* clipboard = qGuiApp != nullptr ? QGuiApplication::clipboard() : nullptr) {
      clipboard->setText(QString::fromStdString(text));
    }
  }
};

}  // namespace

std::unique_ptr<IClipboard> MakeDesktopClipboard() {
  return std::make_unique<DesktopClipboard>();
}

}  // namespace Tavrin
