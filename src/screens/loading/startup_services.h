// What the loading screens need of the program around them, handed over by the scene root through the locator: the
// stores of the device, the sign-in, the connection to the game server, the application's identity, the timing log
// and the asset downloads; and the way both screens find and start the client APIs they load.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/types/id.h"
#include "framework/content/local_storage.h"
#include "framework/host/common_locator.h"
#include "framework/host/server_profiles.h"
#include "platform/links.h"
#include "platform/preferences.h"
#include "platform/services/sign_in_platform.h"
#include "screens/loading/account_manager.h"
#include "screens/loading/asset_downloads.h"
#include "screens/main_map/main_screen_names.h"
#include "widgets/performance_logger.h"

namespace Tavrin::Lumex {

struct StartupServices {
  Tavrin::Preferences& Preferences;
  LocalStorageHelper& Storage;
  ISignInPlatform& SignIn;
  LumexLoginProvider& LoginProvider;
  ServerManager& Server;
  PerformanceLogger& Performance;
  IAssetDownloads& Downloads;
  ILinkOpener& Links;
  std::string ServerType;
  std::string ApplicationVersion;
  std::string ApplicationIdentifier;
  // The client data that the server keeps of the user: the device's id, the platform's name and the country.
  std::string VendorId;
  std::string Platform;
  std::string Country;
  // Hands the loaded user's id to the application.
  std::function<void(Id userId)> OnGetUser;
  // Puts freshly loaded or restored definitions in the hands of the client.
  std::function<void()> ApplyContent;
  // The screen the map-loading screen opens once the map stands; none to leave the map idle under no screen.
  std::optional<MainScreen> MapScreen;
  // A value of the remote configuration; none when it has no such key.
  std::function<std::optional<std::string>(std::string_view key)> RemoteValue;
  // Whether the second analytics vendor has started and applied its remote configuration; without it loading does
  // not wait for the vendor.
  std::function<bool()> AnalyticsVendorReady;
  // A value that the vendor's running experiment sent, none for a default or a missing key.
  std::function<std::optional<std::string>(std::string_view key)> ExperimentValue;
};

// A service of the locator; null when none is registered.
template <typename T>
std::shared_ptr<T> FindService() {
  return CommonLocator::Global().TryGet<T>();
}

// Starts the load of an API that is there; a missing one is passed over.
template <typename Api>
void StartLoad(std::vector<Task<>>& loads) {
  if (const auto api = FindService<Api>()) {
    loads.emplace_back(api->Load());
  }
}

}  // namespace Tavrin::Lumex
