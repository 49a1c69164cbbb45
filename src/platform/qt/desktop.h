// The desktop's notifications, link opener and clipboard, over Qt. They belong to Qt's thread, which is the game's main
// thread.
#pragma once

#include <memory>

#include "base/clock.h"
#include "platform/clipboard.h"
#include "platform/links.h"
#include "platform/notifications.h"

namespace Tavrin {

std::unique_ptr<INotificationService> MakeDesktopNotificationService(const IClock& clock);
std::unique_ptr<ILinkOpener> MakeDesktopLinkOpener();
std::unique_ptr<IClipboard> MakeDesktopClipboard();

}  // namespace Tavrin
