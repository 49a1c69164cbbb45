/*
 * Turns the outside services a game supplies into the catalog that the core runs from, and sets up
 * the library's static helpers before handing that catalog over. Building the catalog creates no
 * service: each entry carries a Create function that the core calls later, and an entry tied to an
 * optional platform is added only when that platform is present. Entries refer to each other by
 * interface or class name, so a name changed in one place must change in the ordering lists too.
 * Services that need one another while running look each other up through Core at that moment, and
 * hold no captured instance.
 */
#include "sdk/core/services.h"

#include <ctime>

#include "sdk/ads/advertisements_service.h"
#include "sdk/ads/applovin_max.h"
#include "sdk/ads/gadsme.h"
#include "sdk/ads/shipped_advertisements.h"
#include "sdk/analytics/appsflyer.h"
#include "sdk/analytics/attribution_milestones.h"
#include "sdk/analytics/business_logic_service.h"
#include "sdk/analytics/devtodev.h"
#include "sdk/analytics/facebook.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/activity.h"
#include "sdk/app/alternate_icons.h"
#include "sdk/app/app_links.h"
#include "sdk/app/config_tools.h"
#include "sdk/app/crash_reports.h"
#include "sdk/app/rate_me.h"
#include "sdk/app/remote_config.h"
#include "sdk/assets/addressables.h"
#include "sdk/assets/assets_service.h"
#include "sdk/core/files.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/input_service.h"
#include "sdk/core/logger_configurator.h"
#include "sdk/core/metadata.h"
#include "sdk/core/module_info.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/data/data_service.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/tester/tester_fps.h"
#include "sdk/tester/tester_gui.h"
#include "sdk/tester/tester_launcher.h"
#include "sdk/texts/font_utility.h"
#include "sdk/texts/localization.h"
#include "sdk/texts/localization_extension.h"

namespace Ombrel {

namespace {

using Names = std::vector<std::string>;

// An empty default type names no class for the slot. The last argument becomes the slot's
// FailCoreOnFailure; the plugins and date-time slots below are the two that turn it off.
ServiceSlot Slot(std::string interfaceName, std::string typeKey, std::string defaultType, bool failCore = true) {
  return {.InterfaceName = std::move(interfaceName),
          .TypeKey = std::move(typeKey),
          .DefaultType = std::move(defaultType),
          .FailCoreOnFailure = failCore};
}

// The local time of the clock's moment, as the device's time zone gives it.
std::function<Tavrin::DateTime()> LocalTimeOf(const Tavrin::IClock* clock) {
  // Holds only the pointer, so a given clock must live as long as the returned function. The clock
  // is read afresh on each call, not when the function is made.
  return [clock] {
    // A null clock is allowed here and means the system's time.
    const Tavrin::DateTime utc = clock ? clock->UtcNow() : Tavrin::SystemClock().UtcNow();
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    // Converts into the local struct of this call; plain localtime would write to a buffer shared
    // by all threads.
    localtime_r(&seconds, &local);
    // The C struct counts years from 1900 and months from 0. A clock at 2024-03-05 23:30 UTC on a
    // device two hours ahead gives tm_year 124, tm_mon 2, tm_mday 6 and tm_hour 1, which becomes
    // 2024-03-06 01:30:00.
    return Tavrin::DateTime::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec);
  };
}

}  // namespace

// Fills the three parts of the catalog in turn: slots, services, handlers. The Create functions
// copy what they need out of the argument, so the struct itself may go away after the call, but
// the objects its pointers lead to may not. A few helpers are made right here rather than in a
// Create function: the remote-config fetcher, the fallback advertising-id services and the ads
// registry.
ServiceCatalog ShippedServices(const SdkPlatforms& platforms) {
  ServiceCatalog catalog;
  // The slots of the library. Those whose class this build lacks stay empty.
  catalog.Slots = {
      Slot("Ombrel.IActivityService", "activityModuleType", "Ombrel.ActivityService"),
      Slot("Ombrel.Data.IDataService", "dataServiceType", "Ombrel.Data.DataService"),
      Slot("Ombrel.Engine.IFrameHostService", "frameHostServiceType", "Ombrel.Engine.FrameHostService"),
      Slot("Ombrel.Input.IInputService", "inputServiceType", "Ombrel.Input.InputService"),
      Slot("Ombrel.Localization.ILocalizationService", "localizationServiceType",
           "Ombrel.Localization.LocalizationService"),
      Slot("Ombrel.Logging.ILoggerConfiguratorService", "loggerConfiguratorServiceType",
           "Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorService"),
      Slot("Ombrel.Assets.IAssetsService", "assetsServiceType", "Ombrel.Assets.AssetsService"),
      Slot("Ombrel.States.IStateService", "stateServiceType", ""),
      Slot("Ombrel.UI.IUIService", "uiModuleType", ""),
      Slot("Ombrel.Audio.IAudioService", "audioServiceType", ""),
      Slot("Ombrel.Advertisements.IAdvertsService", "advertsServiceType", ""),
      Slot("Ombrel.Plugins.IPluginsService", "pluginsServiceType", "", false),
      Slot("Ombrel.Store.IStoreService", "storeServiceType", ""),
      Slot("Ombrel.IDateTimeProviderService", "dateTimeServiceType", "", false),
  };

  // One fetcher is shared by the remote-config service and by the handler at the end of the
  // catalog, so both work with the same object. The remote-config platform is dereferenced while
  // the catalog is built, so a caller must supply it.
  const auto fetcher = std::make_shared<FirebaseRemoteConfig>(*platforms.RemoteConfig, [] {
    // The consent consumer is looked up on demand, since no Firebase service exists yet while the
    // catalog is being built. A null service stays null through the cast.
    return static_cast<IConsentConsumer*>(Core::GetService<IFirebaseService>().get());
  });

  // These entries are declared whatever optional platforms are present. RequiredServices and
  // InitializeAfterServices both set the order, but only a missing required service leaves the
  // core without a start order, so a service that may be absent belongs in the second list. An
  // entry whose class fills a slot, as "Ombrel.ActivityService" does by default, is started
  // through that slot and not a second time from this list.
  catalog.Services = {
      {.ClassName = "Ombrel.ActivityService",
       .Identity = "Ombrel.IActivityService",
       .Create = [] { return std::make_shared<ActivityService>(); },
       .RequiredServices = Names{},
       .InitializeAfterServices = Names{"Ombrel.Logging.ILoggerConfiguratorService"}},
      {.ClassName = "Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorService",
       .Identity = "Ombrel.Logging.ILoggerConfiguratorService",
       .Create = [] { return std::make_shared<LoggerConfiguratorService>(); },
       .RequiredServices = Names{}},
      {.ClassName = "Ombrel.Privacy.ConsentService",
       .Identity = "Ombrel.Privacy.IConsentService",
       .Create =
           [bridge = platforms.ConsentBridge, advertising = platforms.AdvertisingId
                                                                ? platforms.AdvertisingId
                                                                : std::make_shared<DesktopAdvertisingIdService>()] {
             // Views are keyed by class name, and the map is built anew for each consent service.
             // The std::less<> comparator lets a lookup use a string view without making a
             // std::string.
             std::map<std::string, ConsentViewFactory, std::less<>> views;
             // Without a bridge the view's name is simply absent from the map, so nothing can
             // create a view that has no platform behind it.
             if (bridge) {
               views.emplace(UsercentricsConsentView::ClassName,
                             [bridge] { return std::make_unique<UsercentricsConsentView>(bridge); });
             }
             // Registered in every case, because the capture above falls back to the desktop
             // service and is therefore not left null by a missing platform.
             views.emplace(AdvertisingIdentifierConsentView::ClassName, [advertising] {
               return std::make_unique<AdvertisingIdentifierConsentView>([advertising] { return advertising; });
             });
             // The status callback reads the same advertising service that the view is given, so
             // an answer cached there through the view is the one seen here. It asks at the time
             // of the call and stores no status of its own.
             return std::make_shared<ConsentService>(std::move(views),
                                                     [advertising] { return advertising->GetCachedConsentStatus(); });
           },
       .RequiredServices = Names{}},
      {.ClassName = "Ombrel.Firebase.FirebaseService",
       .Identity = "Ombrel.Firebase.IFirebaseService",
       .Create =
           [platforms] { return std::make_shared<FirebaseService>(*platforms.Analytics, *platforms.Preferences); },
       .RequiredServices = Names{},
       .InitializeAfterServices = Names{"Ombrel.Privacy.IConsentService"},
       .FailCoreOnFailure = true},
      {.ClassName = "Ombrel.Firebase.FirebaseRemoteConfigService",
       .Identity = "Ombrel.Firebase.IFirebaseRemoteConfigService",
       .Create = [fetcher] { return std::make_shared<FirebaseRemoteConfigService>(fetcher); },
       .RequiredServices = Names{},
       .InitializeAfterServices = Names{"Ombrel.Firebase.IFirebaseService"},
       .FailCoreOnFailure = true},
      {.ClassName = "Ombrel.Localization.LocalizationService",
       .FormerNames = {"Ombrel.Localization.LocaleService", "Ombrel.Localization.Locale"},
       .Identity = "Ombrel.Localization.ILocalizationService",
       .Create = [language = platforms.SystemLanguage] { return std::make_shared<LocalizationService>(language); },
       .RequiredServices = Names{},
       .InitializeAfterServices = Names{"Ombrel.Data.IDataService"}},
  };

  // The loop is the condition for each entry that cannot work without frames. Entries below that
  // require the frame host repeat this test, so that they are not declared without it.
  if (platforms.Frames) {
    // FindClass also finds this entry by its former name, "Ombrel.Engine.FrameHost", so a
    // configuration that still uses that name keeps working.
    catalog.Services.push_back(
        {.ClassName = "Ombrel.Engine.FrameHostService",
         .FormerNames = {"Ombrel.Engine.FrameHost"},
         .Identity = "Ombrel.Engine.IFrameHostService",
         .Create = [loop = platforms.Frames] { return std::make_shared<FrameHostService>(*loop); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Logging.ILoggerConfiguratorService"}});
  }
  if (platforms.Preferences) {
    // A profile switch restarts the library with new services; the one that asked lives until the restart is done.
    const auto restart = [](std::function<void()> restarted) {
      // The old data service is fetched while the argument is built, before the shutdown begins.
      // Both nested callbacks hold it, so it is released only after the new start has reported
      // back. Starting again from inside the shutdown's callback keeps the two phases from
      // overlapping.
      Core::Deinitialize([keep = Core::Data(), restarted = std::move(restarted)] {
        Core::Initialize([keep, restarted](bool) {
          // The caller may pass no callback, and calling an empty std::function would throw.
          if (restarted) {
            restarted();
          }
        });
      });
    };
    // The frame host is required only when there is a loop. Without one it is not declared, and
    // requiring it would cost the whole library its start order, not just this service.
    catalog.Services.push_back(
        {.ClassName = std::string(DataService::ClassName),
         .Identity = "Ombrel.Data.IDataService",
         .Create =
             [preferences = platforms.Preferences, restart] {
               // The frame host and the configuration are passed as functions, so the data service
               // sees whatever the core holds when it asks. The store is made new for each
               // instance, over the same preferences.
               return std::make_shared<DataService>(
                   DataService::Host{.Store = std::make_shared<PreferencesStore>(*preferences),
                                     .FrameHost = [] { return Core::FrameHost(); },
                                     .Configuration = [] { return Core::Config(); },
                                     .RestartLibrary = restart});
             },
         .RequiredServices = platforms.Frames ? Names{"Ombrel.Engine.IFrameHostService"} : Names{}});
  }
  // Both are dereferenced at creation, so one without the other is not enough.
  if (platforms.Fonts && platforms.Assets) {
    catalog.Services.push_back({.ClassName = "Ombrel.Localization.LocalizationExtensionService",
                                .Identity = "Ombrel.Localization.ILocalizationExtensionService",
                                .Create =
                                    [fonts = platforms.Fonts, assets = platforms.Assets] {
                                      return std::make_shared<LocalizationExtensionService>(*fonts, *assets);
                                    },
                                .RequiredServices = Names{},
                                .InitializeAfterServices = Names{"Ombrel.Localization.ILocalizationService"}});
  }
  // Needs nothing but the application identifier, which is a plain string, so it is declared
  // without a condition.
  catalog.Services.push_back(
      {.ClassName = "Ombrel.Metadata.ApplicationMetadataService",
       .Identity = "Ombrel.Metadata.IApplicationMetadataService",
       .Create = [platforms] { return std::make_shared<ApplicationMetadataService>(platforms.ApplicationIdentifier); },
       .RequiredServices = Names{}});
  // Only the loop is tested. The pointer may be null, as in a run without a window, and is passed
  // on as it is.
  if (platforms.Frames) {
    catalog.Services.push_back(
        {.ClassName = "Ombrel.Input.InputService",
         .Identity = "Ombrel.Input.IInputService",
         .Create = [loop = platforms.Frames,
                    pointer = platforms.Pointer] { return std::make_shared<InputService>(*loop, pointer); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Logging.ILoggerConfiguratorService"}});
  }
  // Follows the frame host without requiring it, because links can be routed to the app where no
  // frame loop exists.
  if (platforms.AppLinks) {
    catalog.Services.push_back(
        {.ClassName = "Ombrel.AppLinks.AppLinksService",
         .Identity = "Ombrel.AppLinks.IAppLinksService",
         .Create = [links = platforms.AppLinks] { return std::make_shared<AppLinksService>(*links); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Engine.IFrameHostService"}});
  }
  if (platforms.Frames && platforms.Http) {
    // Static because the pointer to it is kept in the Create function, which runs after this call
    // has returned and again after a restart; a local clock would be gone by then.
    static const Tavrin::SystemClock systemClock;
    // The frame host is a hard requirement here, which the loop in the condition above allows. The
    // loop itself is not passed to the service.
    catalog.Services.push_back({.ClassName = "Ombrel.Assets.AssetsService",
                                .Identity = "Ombrel.Assets.IAssetsService",
                                .Create =
                                    [http = platforms.Http, clock = platforms.Clock ? platforms.Clock : &systemClock] {
                                      return std::make_shared<AssetsService>(*http, *clock);
                                    },
                                .RequiredServices = Names{"Ombrel.Engine.IFrameHostService"}});
  }
  // Follows the consent service, so the consents are dealt with before crash reporting starts.
  if (platforms.CrashReports) {
    catalog.Services.push_back(
        {.ClassName = "Ombrel.Firebase.FirebaseCrashlyticsService",
         .Identity = "Ombrel.Firebase.IFirebaseCrashlyticsService",
         .Create = [crashes =
                        platforms.CrashReports] { return std::make_shared<FirebaseCrashlyticsService>(*crashes); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Privacy.IConsentService"},
         .FailCoreOnFailure = true});
  }
  if (platforms.ReviewFlow) {
    catalog.Services.push_back(
        {.ClassName = "Ombrel.RateMe.RateMeService",
         .Identity = "Ombrel.RateMe.IRateMeService",
         .Create = [review = platforms.ReviewFlow] { return std::make_shared<RateMeService>(*review); },
         .RequiredServices = Names{}});
  }
  if (platforms.Frames) {
    // Static, so the Create function can name it without a capture and gives the same object to
    // each service made over the program's life, restarts included.
    static Tavrin::ShippedAddressables shipped;
    catalog.Services.push_back({.ClassName = "Fendle.Addressables.AddressablesService",
                                .Create = [] { return std::make_shared<AddressablesService>(shipped); },
                                .RequiredServices = Names{"Ombrel.Engine.IFrameHostService"}});
  }
  // Follows the frame host where there is one; with no loop the list is empty and the service
  // still runs.
  if (platforms.Preferences) {
    catalog.Services.push_back(
        {.ClassName = std::string(TesterGUIService::ClassName),
         .Identity = std::string(TesterGUIService::Identity),
         .Create = [preferences = platforms.Preferences] { return std::make_shared<TesterGUIService>(*preferences); },
         .RequiredServices = Names{},
         .InitializeAfterServices = platforms.Frames ? Names{"Ombrel.Engine.IFrameHostService"} : Names{}});
  }
  // Needs both the loop and the preferences. The tester GUI it follows is declared under the
  // preferences alone, so it is present whenever this entry is.
  if (platforms.Preferences && platforms.Frames) {
    catalog.Services.push_back(
        {.ClassName = std::string(FpsCounterService::ClassName),
         .Identity = "",
         .Create = [loop = platforms.Frames,
                    preferences =
                        platforms.Preferences] { return std::make_shared<FpsCounterService>(loop, *preferences); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Engine.IFrameHostService", std::string(TesterGUIService::Identity)}});
  }
  if (platforms.Frames) {
    // A copy, because the argument is const and the two gaps below are filled in. What the game
    // set for cross-promotion wins: with its own loop but no client, it keeps that loop and takes
    // the shared client.
    CrossPromo::CrossPromoPlatform crossPromo = platforms.CrossPromo;
    crossPromo.Http = crossPromo.Http ? crossPromo.Http : platforms.Http;
    crossPromo.Loop = crossPromo.Loop ? crossPromo.Loop : platforms.Frames;
    catalog.Services.push_back(
        {.ClassName = std::string(CrossPromo::CrossPromoService::ClassName),
         .Identity = "",
         .Create =
             [crossPromo, advertising = platforms.AdvertisingId ? platforms.AdvertisingId
                                                                : std::make_shared<DesktopAdvertisingIdService>()] {
               return std::make_shared<CrossPromo::CrossPromoService>(crossPromo,
                                                                      [advertising] { return advertising; });
             },
         .RequiredServices = Names{},
         .InitializeAfterServices =
             Names{"Ombrel.Assets.IAssetsService", "Ombrel.Privacy.IConsentService", "Ombrel.Engine.IFrameHostService",
                   "Ombrel.Metadata.IApplicationMetadataService"}});
  }
  // The consent, Firebase and metadata services come first, so attribution starts once they have
  // had their turn.
  if (platforms.Attribution) {
    catalog.Services.push_back(
        {.ClassName = std::string(AppsFlyerService::ClassName),
         .Identity = "Ombrel.Attribution.IAttributionService",
         .Create = [attribution = platforms.Attribution] { return std::make_shared<AppsFlyerService>(*attribution); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Privacy.IConsentService", "Ombrel.Firebase.IFirebaseService",
                                          "Ombrel.Metadata.IApplicationMetadataService"},
         .FailCoreOnFailure = true});
  }
  // Depends on the preferences and not on the attribution platform, so it is also declared in a
  // game without attribution. That is why the attribution service is looked up when asked for and
  // is not listed among the services to follow.
  if (platforms.Preferences) {
    catalog.Services.push_back(
        {.ClassName = "Tavrin.KsAnalyticsGroup.Client.AppsFlyerAnalyticsService",
         .Create =
             [preferences = platforms.Preferences] {
               return std::make_shared<AppsFlyerAnalyticsService>(
                   *preferences, [] { return Core::GetService<IAttributionService>(); });
             },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Data.IDataService", "Ombrel.Firebase.IFirebaseRemoteConfigService"}});
  }
  if (platforms.Facebook) {
    catalog.Services.push_back(
        {.ClassName = std::string(FacebookService::ClassName),
         .Identity = "Ombrel.Facebook.IFacebookService",
         .Create = [facebook = platforms.Facebook] { return std::make_shared<FacebookService>(*facebook); },
         .RequiredServices = Names{}});
  }
  // Follows the consent service, as the other services that deal with the player's data do above.
  if (platforms.Gadsme) {
    catalog.Services.push_back(
        {.ClassName = std::string(GadsmeService::ClassName),
         .Identity = "",
         .Create = [gadsme = platforms.Gadsme] { return std::make_shared<GadsmeService>(*gadsme); },
         .RequiredServices = Names{},
         .InitializeAfterServices = Names{"Ombrel.Privacy.IConsentService"}});
  }
  // The game's own factory runs at each creation, not while the catalog is built, so a restart
  // asks it for a service again.
  if (platforms.InAppPurchases) {
    catalog.Services.push_back({.ClassName = "Ombrel.IAP.InAppPurchasesService",
                                .Identity = std::string(IInAppPurchasesService::Identity),
                                .Create = [make = platforms.InAppPurchases] { return make(); },
                                .RequiredServices = Names{}});
  }
  if (platforms.Preferences) {
    const Names after{"Ombrel.Firebase.IFirebaseService", "Ombrel.Firebase.IFirebaseRemoteConfigService"};
    // The list grows with what this game declares. With attribution and a frame loop but no
    // Facebook, Gadsme or purchases, it ends with four names: the two Firebase ones, attribution
    // and the ads service. A new analytics or revenue service that the business logic talks to at
    // its start needs a line here.
    Names businessAfter = after;
    if (platforms.Attribution) {
      businessAfter.emplace_back("Ombrel.Attribution.IAttributionService");
    }
    if (platforms.Facebook) {
      businessAfter.emplace_back("Ombrel.Facebook.IFacebookService");
    }
    if (platforms.Gadsme) {
      // A class name works here as well as an interface name, since Initializer::Matches accepts
      // either.
      businessAfter.emplace_back(GadsmeService::ClassName);
    }
    if (platforms.InAppPurchases) {
      businessAfter.emplace_back(IInAppPurchasesService::Identity);
    }
    // The ads service's units are made at its start, and the business logic binds to them.
    if (platforms.Frames) {
      businessAfter.emplace_back(AdvertisementsService::Identity);
    }
    catalog.Services.push_back(
        {.ClassName = std::string(BusinessLogicService::ClassName),
         .Create =
             [preferences = platforms.Preferences, localTime = LocalTimeOf(platforms.Clock),
              isTablet = platforms.IsTablet] {
               // The display is asked once for each service made, and the answer is then fixed for
               // that instance, while the local time stays a function and moves on. The test
               // before the call guards against an empty function, which would throw; none given
               // yields false.
               return std::make_shared<BusinessLogicService>(BusinessLogicService::Host{
                   .Preferences = preferences, .LocalTime = localTime, .IsTablet = isTablet && isTablet()});
             },
         .RequiredServices = Names{},
         .InitializeAfterServices = businessAfter});
  }
  // Takes nothing from the platform itself and only follows the attribution service, so it is
  // declared under the same condition as that service.
  if (platforms.Attribution) {
    catalog.Services.push_back({.ClassName = std::string(AttributionLogicService::ClassName),
                                .Create = [] { return std::make_shared<AttributionLogicService>(); },
                                .RequiredServices = Names{},
                                .InitializeAfterServices = Names{"Ombrel.Attribution.IAttributionService"}});
  }
  // The version and the report function are copied into the entry. The report function may be
  // empty and is passed on unchecked.
  if (platforms.DevToDev) {
    catalog.Services.push_back(
        {.ClassName = std::string(Kestro::DevToDevAnalyticsService::ClassName),
         .Create =
             [devToDev = platforms.DevToDev, version = platforms.ApplicationVersion,
              report = platforms.ReportDevToDevId] {
               return std::make_shared<Kestro::DevToDevAnalyticsService>(*devToDev, version, report);
             },
         .RequiredServices = Names{},
         .InitializeAfterServices = platforms.Frames ? Names{"Ombrel.Engine.IFrameHostService"} : Names{}});
  }
  if (platforms.Frames) {
    // The registry is built in the capture list, so it is made once, from the platforms as they
    // are now. The timing object is made for each service, over the shared loop.
    catalog.Services.push_back({.ClassName = std::string(AdvertisementsService::ClassName),
                                .Identity = std::string(AdvertisementsService::Identity),
                                .Create =
                                    [registry = ShippedAdvertisements(platforms), loop = platforms.Frames] {
                                      return std::make_shared<AdvertisementsService>(AdvertisementsHost{
                                          .Registry = registry, .Timing = std::make_shared<FrameLoopAdsTiming>(*loop)});
                                    },
                                .RequiredServices = Names{},
                                .InitializeAfterServices = Names{"Ombrel.Engine.IFrameHostService",
                                                                 "Ombrel.Firebase.IFirebaseRemoteConfigService",
                                                                 "Ombrel.Privacy.IConsentService"}});
  }
  // This entry and the next take nothing from the platforms, so every catalog has them.
  catalog.Services.push_back(
      DeclareService<TesterGUILauncherService>(std::string(TesterGUILauncherService::ClassName), "", Names{}));
  catalog.Services.push_back(DeclareService<AlternateIconLiveTestService>(
      "AppleAlternateIcons.Runtime.AlternateIconLiveTestService", "", Names{}));

  // Each handler is made on request under its class name. The Firebase one gets the fetcher that
  // the remote-config service also holds; a second fetcher would separate the two.
  catalog.Handlers = {
      {std::string(PluginsRemoteConfigHandler::ClassName),
       [] { return std::make_unique<PluginsRemoteConfigHandler>(); }},
      {std::string(FirebaseRemoteConfigHandler::ClassName),
       [fetcher] { return std::make_unique<FirebaseRemoteConfigHandler>(fetcher); }},
  };
  return catalog;
}

void StartShippedLibrary(const SdkPlatforms& platforms, const std::filesystem::path& dataFolder,
                         const std::filesystem::path& resources) {
  // Comes first, so that the steps below already see this thread as the main one. Until it runs,
  // IsMainThread is false on every thread and ExecuteOnMainThread queues its callbacks instead of
  // running them.
  ThreadUtility::SetMainThreadId();
  // The shipped files become the data path and the player's files the persistent one. Both are
  // plain paths, so a swap would compile unnoticed.
  FileUtility::SetPaths({.DataPath = resources, .PersistentDataPath = dataFolder});
  // No pointer means no window, so a run without one counts as batch mode even when it has a frame
  // loop.
  Application::IsBatchMode = platforms.Pointer == nullptr;
  SystemLocaleProvider::Initialize(platforms.DeviceLanguage, platforms.DeviceCountry);
  ConfigTools::Setup(resources, platforms.Preferences);
  // Passed as text; an empty string means that the shipped configuration stays as it is.
  ConfigTools::SetNodeReplacements(platforms.ConfigReplacements);
  CoreModuleInfo::Setup(resources);
  FontUtility::SetFonts(platforms.Fonts);
  MaxSdk::Use(platforms.MaxSdk);
  // Comes last, so the paths, locale, configuration, fonts and ad SDK are in place before the core
  // receives its services.
  Core::Setup(ShippedServices(platforms));
}

}  // namespace Ombrel
