// Finishing a travelling train at once: a text, a button that pays the speed-up price, and unless the screen turns it
// off, a button that finishes it for a video. The dialog only presents the choice; the screen says what each does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "client/ads/ads_manager.h"
#include "client/currency/currency_cache.h"
#include "framework/content/version_content.h"
#include "model/train/train.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

// What the speed-up dialog reads the price, the balance and the video's readiness from.
struct SpeedupServices {
  const VersionContent* Definitions = nullptr;
  CurrencyCache* Currencies = nullptr;
  AdsManager* Ads = nullptr;
  const IClock* Clock = nullptr;
};

struct SpeedupConfirmDialogData : ADialogData {
  static constexpr const char* SpeedupText = "UI/Popup/SpeedupText";
  static constexpr const char* SpeedupTextNoAds = "UI/Popup/SpeedupTextNoAds";
  static constexpr const char* Placement = "RV_Speed_Up";

  SpeedupConfirmDialogData() { DialogAssetKey = "SpeedupDialog"; }

  std::shared_ptr<const Lumex::Train> Train;
  std::function<void()> OnVideoConfirmAction;
  bool ShowAds = true;
  std::string ConfirmButtonBottomText;
  std::string ConfirmAdsButtonBottomText;
  std::string ConfirmAdsButtonAmountText;
  SpeedupServices Services;
};

class SpeedupConfirmDialog : public ADialogOf<SpeedupConfirmDialogData> {
 public:
  Ref<Label> speedupText;
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;
  Ref<UIIconStrokeAmountButton> confirmAdsButtonWithIcon;
  Ref<TextStyleChanger> textStyleChanger;
  Ref<Label> confirmButtonBottomText;
  Ref<Label> confirmAdsButtonBottomText;

  void OnTick() override;
  const std::optional<DateTime>& NextResetTime() const { return nextResetTime; }

 protected:
  Task<> OnShow(std::shared_ptr<SpeedupConfirmDialogData> data) override;
  void OnClear() override;

 private:
  Task<> UpdateSpeedupButton();
  std::string Text(const std::string& key) const;

  SpeedupServices services;
  std::shared_ptr<const Lumex::Train> train;
  std::optional<DateTime> nextResetTime;
};
BOOST_DESCRIBE_STRUCT(SpeedupConfirmDialog, (ADialog),
                      (speedupText, confirmButtonWithIcon, confirmAdsButtonWithIcon, textStyleChanger,
                       confirmButtonBottomText, confirmAdsButtonBottomText))

}  // namespace Tavrin::Lumex
