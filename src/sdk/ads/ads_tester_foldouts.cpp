#include "sdk/ads/ads_tester_foldouts.h"

#include <fmt/format.h>

#include "base/report.h"
#include "sdk/ads/marvik.h"
#include "sdk/analytics/attribution.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/core.h"

namespace Ombrel {
namespace {

constexpr std::string_view DefaultPlacementIdentifier = "default";

}  // namespace

void FillMarvikAds(IElementFactory& factory) {
  const std::string placement(DefaultPlacementIdentifier);
  AddButton(factory, "Show Rewarded Video", [placement] { Kestro::Marvik::ShowRewarded(placement); });
  AddButton(factory, "Show Interstitial", [placement] { Kestro::Marvik::ShowInterstitial(placement); });
  AddButton(factory, "Show Banner", [] { Kestro::Marvik::ShowBanner(); });
  AddButton(factory, "Hide Banner", [] { Kestro::Marvik::HideBanner(); });
  AddLabel(factory, "IsReady");
  AddButton(factory, "Is Rewarded ready",
            [placement] { Tavrin::ReportInfo(fmt::format("{}", Kestro::Marvik::IsRewardedReady(placement))); });
  AddButton(factory, "Is Interstitial ready",
            [placement] { Tavrin::ReportInfo(fmt::format("{}", Kestro::Marvik::IsInterstitialReady(placement))); });
}

void FillFirebase(IElementFactory& factory) {
  std::weak_ptr<IElementFactory> weak = factory.shared_from_this();
  AddButton(factory, "Test Event", [weak] {
    const auto into = weak.lock();
    if (!into) {
      return;
    }
    const auto service = Core::GetService<IFirebaseService>();
    AddLabel(*into, fmt::format("  var service = Core.GetService<IFirebaseService>(); return exists ? {0}",
                                service != nullptr));
    AddLabel(*into, R"(  var parameters = { keyA = 1.0f, keyB = "val2", keyC = 15 };)");
    AddLabel(*into, R"(  service.LogEvent("testEvent", parameters);)");
    if (service) {
      service->LogEvent("testEvent", Tavrin::JsonObject{{"keyA", 1.0F}, {"keyB", "val2"}, {"keyC", 15}});
    }
  });
  AddButton(factory, "Fetch Remote Config", [weak] {
    const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
    if (!remote) {
      Tavrin::ReportInfo("No FirebaseRemoteConfig");
      return;
    }
    remote->Fetcher().FetchRemoteConfig(
        [](const RemoteConfigValues& values) {
          std::string text = "[FirebaseTester]: Config Received :\n";
          for (const auto& [key, value] : values) {
            text += "Firebase: " + key + "=" + value + "\n";
          }
          Tavrin::ReportInfo(text);
        },
        [] { Tavrin::ReportInfo("[FirebaseTester]: Fetch failed"); });
    if (const auto into = weak.lock()) {
      into->LogResult("Core.GetService<IFirebaseRemoteConfigService>().FetchRemoteConfig(); called");
    }
  });
}

void FillUserJourney(IElementFactory& factory) {
  if (const auto attribution = Core::GetService<IAttributionService>()) {
    AddCopiableValue(factory, "User Id (Attribution Service)", attribution->UniqueDeviceId());
  }
}

}  // namespace Ombrel
