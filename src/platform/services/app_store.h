// The publisher's library's store calls: a store's page of another game, a deep link into a store app, or the game
// itself when it is installed. A call that fails throws, as a failing native call does.
#pragma once

#include <string>
#include <vector>

namespace Tavrin {

class ILinkOpener;

class IAppStore {
 public:
  virtual ~IAppStore() = default;

  // "Open": the store app of `vendorBundleId` at the page of `storeLink`.
  virtual void Open(const std::string& vendorBundleId, const std::string& storeLink) = 0;
  // "OpenDeeplinkWithIntent": `deeplink` in the store app, over this app when `overlayMode` is set.
  virtual void OpenDeeplinkWithIntent(const std::string& vendorBundleId, const std::string& deeplink, bool overlayMode,
                                      const std::string& packageId) = 0;
  // "OpenAppDirectly": starts the installed app.
  virtual void OpenAppDirectly(const std::string& bundleId) = 0;
};

// The desktop has no store apps: a store link that is an http or https page opens in the browser; anything else fails.
class DesktopAppStore final : public IAppStore {
 public:
  explicit DesktopAppStore(ILinkOpener* links) : links(links) {}

  void Open(const std::string& vendorBundleId, const std::string& storeLink) override;
  void OpenDeeplinkWithIntent(const std::string& vendorBundleId, const std::string& deeplink, bool overlayMode,
                              const std::string& packageId) override;
  void OpenAppDirectly(const std::string& bundleId) override;

 private:
  void OpenPage(const std::string& link);

  ILinkOpener* links;
};

// Keeps every call as its method name followed by its arguments, "|" between them; fails each while `FailWith` is set.
class RecordingAppStore final : public IAppStore {
 public:
  void Open(const std::string& vendorBundleId, const std::string& storeLink) override;
  void OpenDeeplinkWithIntent(const std::string& vendorBundleId, const std::string& deeplink, bool overlayMode,
                              const std::string& packageId) override;
  void OpenAppDirectly(const std::string& bundleId) override;

  std::vector<std::string> Calls;
  std::string FailWith;

 private:
  void Keep(std::string call);
};

}  // namespace Tavrin
