// What covers the screen from the start of the game until the map is shown, and again on every change of map: a
// progress bar, one line of text, the player's public id and the game's version. The bar moves towards the latest
// target over the time it was given and never glides backwards: a target below the last one shows at once. The
// overlay also runs the download of the core assets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "engine/world/world_show_switch.h"
#include "screens/loading/asset_downloads.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

class UserApi;

namespace LoadingOverlayConstants {
inline constexpr std::string_view PREPARING_ENVIRONMENT_TEXT = "UI/Loading/PreparingEnvironment";
inline constexpr std::string_view VERIFYING_DATA_TEXT = "UI/Loading/VerifyingData";
inline constexpr std::string_view VERSION_CHECK_TEXT = "UI/Loading/VersionCheck";
inline constexpr std::string_view DOWNLOADING_TEXT = "UI/General/DownloadingData";
inline constexpr std::string_view LOADING_ENVIRONMENT_TEXT = "UI/Loading/LoadingEnvironment";
inline constexpr std::string_view CONNECTING_TO_SERVER_TEXT = "UI/Loading/ConnectingToServer";
inline constexpr std::string_view FETCHING_PLAYER_DATA_TEXT = "UI/Loading/FetchingPlayerData";
}  // namespace LoadingOverlayConstants

// ": 42.0% - 3Mb / 7Mb", the text put after the downloading line while a label downloads.
std::string FormatDownloadProgress(float percent, double downloadedMb, double totalMb);

class LoadingOverlay : public Behaviour {
 public:
  static constexpr std::string_view AssetKey = "LoadingOverlay";
  static constexpr std::string_view CoreLabel = "core";

  Ref<Slider> progressBar;
  Ref<Label> loadingInfoText;
  Ref<Label> playerIdText;

  // The analytics service is taken from the locator when none is given.
  void Initialize(IAssetDownloads& downloads, std::shared_ptr<Kestro::IAnalyticsService> analytics = nullptr);

  void Show();
  void Hide();
  bool IsShown() const;
  // The world that the overlay covers whole: it is not drawn while the overlay shows, for the software renderer
  // would spend most of the loading drawing a map that no one sees.
  void Cover(WorldShowSwitch& world);
  // The key's text followed by `appendingText`. An empty key empties the line.
  void SetText(std::string_view localeKey, std::string_view appendingText = {});
  // Moves the bar to `percentage` (0 to 100) over `duration` seconds.
  void SetPercentage(float percentage, int duration);
  // Downloads the core label when it is not on the machine; the bar goes from 25 % to 55 % meanwhile.
  Task<> DownloadCoreAddressables();
  // Waits a frame unless the bar is bound for 100 %.
  Task<> IsProgressBarDone();

  // The bar's target, 0 to 1, and the fill it shows now.
  float Target() const { return totalProgressbarPercentage; }
  float Fill() const { return fill; }
  const std::string& InfoText() const;

 protected:
  void Update() override;

 private:
  void SetPlayerId();
  void ShowFill(float value);

  std::shared_ptr<Kestro::IAnalyticsService> analyticsService;
  std::shared_ptr<ITextsApi> textsApi;
  std::shared_ptr<UserApi> userApi;
  IAssetDownloads* downloads = nullptr;
  WorldShowSwitch* covered = nullptr;
  float totalProgressbarPercentage = 0;
  float fill = 0;
  // The running glide of the bar: from, to, its length and how far it has come, in seconds.
  struct Glide {
    float From = 0;
    float To = 0;
    float Duration = 0;
    float Elapsed = 0;
  };
  std::optional<Glide> currentTween;
};
BOOST_DESCRIBE_STRUCT(LoadingOverlay, (), (progressBar, loadingInfoText, playerIdText))

// The game's version under the overlay: "Version: 0.1.0 (offline)".
class VersionWidget : public Behaviour {
 public:
  Ref<Label> versionText;

  // The text before the texts are loaded leaves the word "Version" out.
  static std::string FormatVersion(const ITextsApi* texts, std::string_view version, std::string_view serverType);
  void SetVersion(std::string_view version, std::string_view serverType);
};
BOOST_DESCRIBE_STRUCT(VersionWidget, (), (versionText))

}  // namespace Tavrin::Lumex
