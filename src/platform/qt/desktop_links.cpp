#include <QProcess>
#include <QStringList>

#include "platform/links.h"
#include "platform/qt/desktop.h"

namespace Tavrin {
namespace {

// Hands the link to the desktop's opener as one argument, never through a shell.
class DesktopLinkOpener final : public ILinkOpener {
 public:
  bool Open(std::string_view url) override {
    if (!IsOpenableLink(url)) {
      return false;
    }
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))});
  }
};

}  // namespace

std::unique_ptr<ILinkOpener> MakeDesktopLinkOpener() {
  return std::make_unique<DesktopLinkOpener>();
}

}  // namespace Tavrin
