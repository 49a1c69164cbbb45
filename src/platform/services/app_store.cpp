/*
 * Opens store pages in the browser on the desktop, where both page calls end in OpenPage and
 * failures are thrown, while the recording store writes each call down as text for later
 * inspection.
 */
#include "platform/services/app_store.h"

#include <stdexcept>

#include "platform/links.h"

namespace Tavrin {

// A link of the wrong kind throws invalid_argument before the opener is tried; a null opener or
// one that reports failure throws runtime_error.
void DesktopAppStore::OpenPage(const std::string& link) {
  if (!IsOpenableLink(link)) {
    throw std::invalid_argument("Only http and https store pages open on this platform: " + link);
  }
  if (!links || !links->Open(link)) {
    throw std::runtime_error("Could not open the store page " + link);
  }
}

void DesktopAppStore::Open(const std::string&, const std::string& storeLink) {
  OpenPage(storeLink);
}

// The vendor, overlay and package arguments have no effect here.
void DesktopAppStore::OpenDeeplinkWithIntent(const std::string&, const std::string& deeplink, bool,
                                             const std::string&) {
  OpenPage(deeplink);
}

void DesktopAppStore::OpenAppDirectly(const std::string& bundleId) {
  throw std::runtime_error("Installed apps cannot be started on this platform: " + bundleId);
}

// The call is recorded before the throw, so failed calls appear in Calls too.
void RecordingAppStore::Keep(std::string call) {
  Calls.push_back(std::move(call));
  if (!FailWith.empty()) {
    throw std::runtime_error(FailWith);
  }
}

void RecordingAppStore::Open(const std::string& vendorBundleId, const std::string& storeLink) {
  Keep("Open|" + vendorBundleId + "|" + storeLink);
}

void RecordingAppStore::OpenDeeplinkWithIntent(const std::string& vendorBundleId, const std::string& deeplink,
                                               bool overlayMode, const std::string& packageId) {
  // For example, vendor "a", link "b", overlay on and package "c" give
  // "OpenDeeplinkWithIntent|a|b|true|c".
  Keep("OpenDeeplinkWithIntent|" + vendorBundleId + "|" + deeplink + "|" + (overlayMode ? "true" : "false") + "|" +
       packageId);
}

void RecordingAppStore::OpenAppDirectly(const std::string& bundleId) {
  Keep("OpenAppDirectly|" + bundleId);
}

}  // namespace Tavrin
