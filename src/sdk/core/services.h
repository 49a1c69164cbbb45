// The library's services as this game ships them, over the platform's outside services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/clock.h"
#include "engine/assets/asset_catalog.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/fonts.h"
#include "platform/app_links.h"
#include "platform/crash_reports.h"
#include "platform/net/http_client.h"
#include "platform/preferences.h"
#include "platform/services/analytics_platform.h"
#include "platform/services/attribution_platform.h"
#include "platform/services/devtodev_platform.h"
#include "platform/services/facebook_platform.h"
#include "platform/services/gadsme_platform.h"
#include "platform/services/max_sdk.h"
#include "platform/services/remote_config_platform.h"
#include "platform/services/review_flow.h"
#include "sdk/core/core.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk/store/in_app_purchases.h"

namespace Ombrel {

struct SdkPlatforms {
  Tavrin::IAnalyticsPlatform* Analytics = nullptr;
  Tavrin::IRemoteConfigPlatform* RemoteConfig = nullptr;
  // The consent platform's bridge; without one no view asks for the legal consents.
  UsercentricsConsentView::ProxyFactory ConsentBridge;
  // The desktop's when none.
  std::shared_ptr<IAdvertisingIdService> AdvertisingId;
  // Without them there is no install attribution, and no second analytics vendor.
  Tavrin::IAttributionPlatform* Attribution = nullptr;
  Tavrin::IDevToDevPlatform* DevToDev = nullptr;
  // Without it the business logic tells the social network nothing.
  Tavrin::IFacebookPlatform* Facebook = nullptr;
  // Makes the store's purchases service; none ships, so no store purchase counts as revenue.
  std::function<std::shared_ptr<IInAppPurchasesService>()> InAppPurchases;
  // The in-game ads SDK; without it there is no in-game ads service.
  Tavrin::IGadsmePlatform* Gadsme = nullptr;
  // The ad mediation SDK; the desktop's when none.
  Tavrin::IMaxSdk* MaxSdk = nullptr;
  // Takes the second vendor's id of the player to the game server; nothing is reported without it.
  std::function<void(std::int64_t)> ReportDevToDevId;
  std::string ApplicationVersion;
  Tavrin::Preferences* Preferences = nullptr;
  // Without them there are no crash reports and no review flow.
  Tavrin::ICrashReportPlatform* CrashReports = nullptr;
  Tavrin::IReviewFlowPlatform* ReviewFlow = nullptr;
  // Without a client the assets service does not start; without a clock it reads the system's.
  Tavrin::IHttpClient* Http = nullptr;
  const Tavrin::IClock* Clock = nullptr;
  // The links that open the app; none where nothing routes links to it.
  Tavrin::IAppLinksPlatform* AppLinks = nullptr;
  // The window's pointer input, for the input service's event system; none without a window.
  Tavrin::PointerInput* Pointer = nullptr;
  // The frame loop that the frame host service lives in; none where nothing draws frames.
  Tavrin::FrameLoop* Frames = nullptr;
  // The text engine's fonts and the content that fallback fonts are read from; without both no fonts join.
  Tavrin::IFontLibrary* Fonts = nullptr;
  const Tavrin::AssetCatalog* Assets = nullptr;
  // Whether the display is a tablet's, asked when the business logic starts; none counts as a phone.
  std::function<bool()> IsTablet;
  // The system language by its English name, such as "German"; empty when the system does not say.
  std::string SystemLanguage;
  // Two letters of ISO 639, such as "fr", and of ISO 3166, such as "FR"; empty when the system does not say.
  std::string DeviceLanguage;
  std::string DeviceCountry;
  std::string ApplicationIdentifier;
  // A JSON object whose nodes take the place of the shipped configuration's nodes of the same key; empty for none.
  std::string ConfigReplacements;
  // The device as cross-promotion sees it; its client and loop default to `Http` and `Frames`.
  CrossPromo::CrossPromoPlatform CrossPromo;
};

// The slots, services and remote-configuration handlers, in start order. The platforms must outlive the services.
ServiceCatalog ShippedServices(const SdkPlatforms& platforms);

// Starts the library as the game does, on the calling thread, which becomes its main thread: the player's files live
// in `dataFolder`, and the shipped "Core/" files in `resources`.
void StartShippedLibrary(const SdkPlatforms& platforms, const std::filesystem::path& dataFolder,
                         const std::filesystem::path& resources);

}  // namespace Ombrel
