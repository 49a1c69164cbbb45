// How long the publisher's library takes to start from the shipped configuration, with a stored Local container.
#include <benchmark/benchmark.h>

#include "base/paths.h"
#include "engine/scene/frame_loop.h"
#include "platform/crash_reports.h"
#include "platform/net/http_client.h"
#include "platform/preferences.h"
#include "platform/services/analytics_platform.h"
#include "platform/services/remote_config_platform.h"
#include "platform/services/review_flow.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/services.h"
#include "sdk/data/data_service.h"
#include "support/temporary_folder.h"

namespace {

void SdkStartsFromTheShippedConfiguration(benchmark::State& state) {
  Tavrin::DesktopAnalyticsPlatform analytics;
  Tavrin::DesktopRemoteConfigPlatform remoteConfig(
      Ombrel::ReadRemoteConfigSettings(Tavrin::ContentFolder() / "config" / "remote_config.json"));
  Tavrin::Preferences preferences;
  Tavrin::DesktopCrashReportPlatform crashes;
  Tavrin::DesktopReviewFlowPlatform review;
  // The shipped configuration fetches nothing.
  Tavrin::RecordingHttpClient http;
  Tavrin::FrameLoop loop;
  const Tavrin::Testing::TemporaryFolder data;
  const Ombrel::SdkPlatforms platforms{.Analytics = &analytics,
                                       .RemoteConfig = &remoteConfig,
                                       .Preferences = &preferences,
                                       .CrashReports = &crashes,
                                       .ReviewFlow = &review,
                                       .Http = &http,
                                       .Frames = &loop,
                                       .SystemLanguage = "English"};
  // A Local container stored by an earlier run, as the game's start finds it.
  Ombrel::StartShippedLibrary(platforms, data.Path(), Tavrin::GeneratedFolder());
  if (const auto stored = Ombrel::Core::Data()) {
    // The chosen language, as the game stores it, and a dozen values more of the size analytics keep.
    for (int property = 0; property < 12; ++property) {
      stored->GetProperty<std::string>("bench" + std::to_string(property), std::string(64, 'v'), "Local");
    }
    stored->SaveAll(nullptr, true);
  }
  for (auto _ : state) {
    // Everything from reading the files on, as at a start of the game.
    Ombrel::Core::Reset();
    Ombrel::Log::Reset();
    Ombrel::StartShippedLibrary(platforms, data.Path(), Tavrin::GeneratedFolder());
    if (!Ombrel::Core::IsInitialized()) {
      state.SkipWithError("The library did not start");
      break;
    }
  }
  // The start read the stored container rather than starting empty.
  if (const auto read = Ombrel::Core::Data();
      !read || read->GetProperty<std::string>("bench0", std::string(), "Local")->Value() != std::string(64, 'v')) {
    state.SkipWithError("The stored Local container was not read");
  }
  Ombrel::Core::Reset();
}
BENCHMARK(SdkStartsFromTheShippedConfiguration)->Unit(benchmark::kMillisecond);

}  // namespace
