/*
 * Moves the loading bar, writes the line of text and the player's id, and runs the core download.
 * SetPercentage stores a target and may start a glide, Update advances that glide, and both change
 * the bar through ShowFill, which keeps the stored fill and the slider equal. The download reports
 * its progress through the same bar and text. Initialize has to come before the download, which
 * otherwise counts as not needed; the texts and the user are looked up on first use and kept.
 */
#include "screens/loading/loading_overlay.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "client/user/user_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"
#include "widgets/events/start_events.h"

namespace Tavrin::Lumex {

namespace {

Logger& OverlayLog() {
  static Logger log("LoadingOverlay");
  return log;
}

}  // namespace

std::string FormatDownloadProgress(float percent, double downloadedMb, double totalMb) {
  return fmt::format(": {:.1f}% - {:.0f}Mb / {:.0f}Mb", percent, downloadedMb, totalMb);
}

void LoadingOverlay::Initialize(IAssetDownloads& assetDownloads, std::shared_ptr<Kestro::IAnalyticsService> analytics) {
  downloads = &assetDownloads;
  // The locator may have none either, so the pointer can stay null and is tested before each
  // event.
  analyticsService = analytics ? std::move(analytics) : CommonLocator::Global().TryGet<Kestro::IAnalyticsService>();
}

void LoadingOverlay::Show() {
  Object().SetActive(true);
  if (covered != nullptr) {
    covered->SetCovered(true);
  }
}

void LoadingOverlay::Hide() {
  Object().SetActive(false);
  if (covered != nullptr) {
    covered->SetCovered(false);
  }
}

void LoadingOverlay::Cover(WorldShowSwitch& world) {
  covered = &world;
  // The world takes the overlay's present state at once, so Cover may be called before or after
  // Show. Only a pointer is kept: the world has to outlive its use here.
  world.SetCovered(IsShown());
}

bool LoadingOverlay::IsShown() const {
  return Object().ActiveSelf();
}

const std::string& LoadingOverlay::InfoText() const {
  return loadingInfoText->Text();
}

void LoadingOverlay::SetText(std::string_view localeKey, std::string_view appendingText) {
  // An empty key needs no lookup, and `appendingText` is dropped with it.
  if (localeKey.empty()) {
    loadingInfoText->SetText(std::string(localeKey));
    return;
  }
  if (!textsApi) {
    textsApi = CommonLocator::Global().TryGet<ITextsApi>();
  }
  if (!textsApi) {
    OverlayLog().Error("[LoadingOverlay] textsApi is null");
    // Without texts the line keeps its former words, but the id is still brought up to date.
    SetPlayerId();
    return;
  }
  loadingInfoText->SetText(textsApi->GetText(localeKey) + std::string(appendingText));
  SetPlayerId();
}

// Called with each text that has a key, since the user may be loaded only after the overlay is
// first shown.
void LoadingOverlay::SetPlayerId() {
  if (!playerIdText) {
    return;
  }
  if (!userApi) {
    userApi = CommonLocator::Global().TryGet<UserApi>();
  }
  if (!userApi) {
    return;
  }
  if (const auto& user = userApi->User()) {
    playerIdText->SetText(user->UserUniqueIdentifier);
  }
}

void LoadingOverlay::SetPercentage(float percentage, int duration) {
  const float from = totalProgressbarPercentage;
  const float to = percentage / 100;
  totalProgressbarPercentage = to;
  // A glide still running is dropped first, or Update would pull the bar back towards the older
  // target.
  currentTween.reset();
  // With the last target at 0.25, a call with (55, 0) shows 0.55 at once, while (55, 2) glides
  // there in two seconds.
  if (from > to || duration <= 0) {
    ShowFill(to);
    return;
  }
  // The glide starts from the last target, whatever the bar shows at this moment.
  ShowFill(from);
  currentTween = Glide{.From = from, .To = to, .Duration = static_cast<float>(duration)};
}

void LoadingOverlay::Update() {
  if (!currentTween) {
    return;
  }
  Glide& glide = *currentTween;
  glide.Elapsed += Time().UnscaledDeltaTime;
  // Duration is above zero for each glide SetPercentage makes. Half a second into a one-second
  // glide from 0.6 to 0.63 the bar shows 0.615; a long frame is capped at the target.
  const float share = std::min(1.0f, glide.Elapsed / glide.Duration);
  ShowFill(glide.From + (glide.To - glide.From) * share);
  if (share >= 1) {
    currentTween.reset();
  }
}

void LoadingOverlay::ShowFill(float value) {
  fill = value;
  progressBar->SetValue(value, Notify::No);
}

Task<> LoadingOverlay::IsProgressBarDone() {
  if (std::abs(totalProgressbarPercentage - 1) > 0.001f) {
    co_await Loop().NextFrame();
  }
}

Task<> LoadingOverlay::DownloadCoreAddressables() {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<std::string> labels{std::string(CoreLabel)};
  // With no download source the bar goes straight to 55 %, as when the assets are already there.
  if (downloads == nullptr || !co_await downloads->AddressableDownloadRequired(labels)) {
    SetPercentage(55, 0);
    co_return;
  }
  if (analyticsService) {
    analyticsService->Send(AssetDownloadStart(std::string(CoreLabel)));
  }
  const AddressableDownloadResult result =
      co_await downloads->DownloadAddressables(labels, [this](const AddressableDownloadProgress& progress) {
        // An unknown total of 0 bytes counts as no progress. At 50 % the share is 0.5, so the bar
        // stands at 25 + 15 = 40 % while the text says 50.0%.
        const float share = progress.totalBytes == 0 ? 0 : progress.GetPercent() / 100;
        SetPercentage(25 + 30 * share, 0);
        SetText(LoadingOverlayConstants::DOWNLOADING_TEXT,
                FormatDownloadProgress(share * 100, progress.GetDownloadedMb(), progress.GetTotalMb()));
      });
  if (analyticsService) {
    const auto lasted = std::chrono::steady_clock::now() - started;
    // Sent for a failed download too, which does not stop the caller; the time includes the check
    // before the download.
    analyticsService->Send(AssetDownloadFinish(std::string(CoreLabel),
                                               std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count(),
                                               result.Succeded(), result.ErrorMessage()));
  }
}

std::string VersionWidget::FormatVersion(const ITextsApi* texts, std::string_view version,
                                         std::string_view serverType) {
  std::string text;
  if (texts != nullptr) {
    text = texts->GetText("UI/Settings/Version") + ": ";
  }
  return text + fmt::format("{} ({})", version, serverType);
}

void VersionWidget::SetVersion(std::string_view version, std::string_view serverType) {
  const auto texts = CommonLocator::Global().TryGet<ITextsApi>();
  versionText->SetText(FormatVersion(texts.get(), version, serverType));
}

}  // namespace Tavrin::Lumex
