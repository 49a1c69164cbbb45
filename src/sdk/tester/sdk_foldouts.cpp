#include "sdk/tester/sdk_foldouts.h"

#include "sdk/analytics/firebase.h"
#include "sdk/app/crash_reports.h"
#include "sdk/app/rate_me.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"

namespace Ombrel {

void FillFirebaseRemoteConfig(IElementFactory& factory) {
  AddButton(factory, "Fetch Remote Config", [] {
    Log::Info("FirebaseRemoteConfigFoldout :: Fetch Remote Config");
    const auto service = Core::GetService<IFirebaseRemoteConfigService>();
    if (!service) {
      Log::Info("FirebaseRemoteConfigFoldout :: No FirebaseRemoteConfig");
      return;
    }
    service->Fetcher().FetchRemoteConfig(
        [](const RemoteConfigValues& values) {
          Log::Info("FirebaseRemoteConfigFoldout :: Config Received :\n");
          for (const auto& [key, value] : values) {
            Log::Info("FirebaseRemoteConfigFoldout :: " + key + "=" + value);
          }
        },
        [] { Log::Info("FirebaseRemoteConfigFoldout :: Fetch failed"); });
  });
}

void FillFirebaseSdk(IElementFactory& factory) {
  AddButton(factory, "Test Event", [] {
    Log::Info("FirebaseSDKFoldout :: Test Event");
    if (const auto firebase = Core::GetService<IFirebaseService>()) {
      firebase->LogEvent("testEvent", {{"keyA", 1.0F}, {"keyB", "val2"}, {"keyC", 15}});
    }
  });
}

void FillFirebaseCrashlytics(IElementFactory& factory) {
  AddButton(factory, "Crash", [] {
    Log::Info("FirebaseCrashlyticsFoldout :: CrashTest");
    if (const auto crashes = Core::GetService<FirebaseCrashlyticsService>()) {
      crashes->Platform().uncaughtException("This is a test crash, ignore.");
    }
  });
}

void FillApplicationMetadata(IElementFactory& factory) {
  const auto metadata = Core::GetService<IApplicationMetadataService>();
  AddCopiableValue(factory, "App identifier",
                   metadata ? std::optional(metadata->StoreApplicationIdentifier()) : std::nullopt);
  if (metadata && !metadata->StoreApplicationIdentifier().empty()) {
    AddCopiableValue(factory, "StoreApplicationIdentifier", metadata->StoreApplicationIdentifier());
  } else {
    AddLabel(factory, "StoreApplicationIdentifier: No metadata service or value not set");
  }
  const auto config = Core::Config();
  if (const auto node = config ? config->GetConfigNode<ApplicationMetadataConfigNode>() : nullptr) {
    // Only an Apple build sets it.
    AddCopiableValue(factory, "AppStore Id (meta)",
                     node->appStoreId.empty() ? std::nullopt : std::optional(node->appStoreId));
  }
}

void FillRateMe(IElementFactory& factory) {
  AddButton(factory, "Launch Review Flow", [] {
    if (const auto rateMe = Core::GetService<IRateMeService>()) {
      rateMe->LaunchReviewFlow();
    }
  });
}

}  // namespace Ombrel
