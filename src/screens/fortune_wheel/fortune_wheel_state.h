// The fortune wheel screen, opened from the shop: the premium wheel, whose tokens are bought for gems, and the free
// wheel, whose tokens come from the daily login, the pass or a video, one shown at a time under two tabs, with the
// mayor beside them commenting on the wheel. A spin asks the server for the tile, turns the wheel to it and shows the
// reward; every spin counts towards the wheel's bonus, claimed from its panel. Closing returns to the shop's wheel tab.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/store/store_api.h"
#include "framework/navigation/displayable.h"
#include "screens/fortune_wheel/fortune_wheel_panel.h"
#include "widgets/delivery/quest_giver.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/events/screen_events.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace FortuneWheelConstants {
inline constexpr const char* FORTUNE_WHEEL_KEY = "FortuneWheel";
inline constexpr const char* FORTUNE_WHEEL_VIEW_KEY = "FortuneWheelView";
inline constexpr const char* FORTUNE_WHEEL_RV_FREE_TOKEN = "RV_FortuneWheelFreeToken";
inline constexpr Id SingleTokenItem = 151;
inline constexpr Id TripleTokenItem = 152;
inline constexpr const char* PremiumFigure = "QuestGiverAnimator_Mayor_E02";
inline constexpr const char* FreeFigure = "QuestGiverAnimator_E03_Mayor";
// A spin or a bonus whose answer carries no reward.
inline constexpr const char* NoReward = "UI/Toasts/FortuneWheel/NoReward";
}  // namespace FortuneWheelConstants

// One token pack of the purchase dialog: its name, picture and buy section, which the dialog sets up with the pack's
// item.
class FortuneWheelIAPComponent : public Behaviour {
 public:
  Ref<Label> iapNameLabel;
  Ref<UIAddressableImage> iapImage;
  Ref<BuySection> buySection;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelIAPComponent, (), (iapNameLabel, iapImage, buySection))

struct FortuneWheelIAPDialogData : ADialogData {
  FortuneWheelIAPDialogData() { DialogAssetKey = "FortuneWheel_IAP_Dialog"; }

  std::function<void()> OnBuySingle;
  std::function<void()> OnBuyTriple;
  // The packs, whose buy sections show their prices; a pack the store lacks shows nothing to buy.
  std::optional<StoreItemModel> SingleItem;
  std::optional<StoreItemModel> TripleItem;
  ShopItemServices Items;
};

class FortuneWheelIAPDialog : public ADialogOf<FortuneWheelIAPDialogData> {
 public:
  Ref<FortuneWheelIAPComponent> singleIAPComponent;
  Ref<FortuneWheelIAPComponent> tripleIAPComponent;

 protected:
  Task<> OnShow(std::shared_ptr<FortuneWheelIAPDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelIAPDialog, (ADialog), (singleIAPComponent, tripleIAPComponent))

// One tile's row of the possible rewards: the amount and name, the picture and the chance.
class FortuneWheelRewardPreviewComponent : public Behaviour {
 public:
  static constexpr const char* AssetKey = "FortuneWheelRewardPreviewRow";

  Ref<Label> rewardNameLabel;
  Ref<Label> rewardChanceLabel;
  Ref<UIAddressableImage> rewardImage;

  Task<> Initialize(std::int32_t counter, std::string rewardAssetKey, std::string rewardName, float rewardChance);
  // The chance as shown: times 100, one decimal, grouped, and a per cent sign.
  static std::string FormatChance(float chance);
};
BOOST_DESCRIBE_STRUCT(FortuneWheelRewardPreviewComponent, (), (rewardNameLabel, rewardChanceLabel, rewardImage))

struct FortuneWheelRewardsPreviewDialogData : ADialogData {
  FortuneWheelRewardsPreviewDialogData() { DialogAssetKey = "FortuneWheel_PossibleRewards_Dialog"; }

  std::vector<FortuneWheelRewardDefinition> Rewards;
  const DefinitionSet* Definitions = nullptr;
};

class FortuneWheelRewardsPreviewDialog : public ADialogOf<FortuneWheelRewardsPreviewDialogData> {
 public:
  Ref<SceneObject> previewComponentsParent;

  Task<> FillRewards(std::vector<FortuneWheelRewardDefinition> rewards, const DefinitionSet* definitions);
  std::size_t RowCount() const { return rewardPreviews.size(); }

 protected:
  Task<> OnShow(std::shared_ptr<FortuneWheelRewardsPreviewDialogData> data) override;
  // The rows stay for the next showing.
  void OnClear() override {}

 private:
  std::vector<Ref<FortuneWheelRewardPreviewComponent>> rewardPreviews;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelRewardsPreviewDialog, (ADialog), (previewComponentsParent))

class FortuneWheelView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  Ref<CurrencyWidgetController> currencyWidgetController;
  // The mayor stands beside the wheel as the 2D figure that every screen's quest giver is, laid out by the view for
  // any shape of window, in place of a 3D model filmed into a picture by a camera of its own.
  Ref<QuestGiverWidget> questGiverWidget;
  Ref<UIButton> openPremiumWheelButton;
  Ref<UIButton> openFreeWheelButton;
  Ref<FortuneWheelContentComponent> premiumWheelContentComponent;
  Ref<FortuneWheelContentComponent> freeWheelContentComponent;
  Ref<Particles> confettiParticles;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelView, (),
                      (closeScreenBtn, currencyWidgetController, questGiverWidget, openPremiumWheelButton,
                       openFreeWheelButton, premiumWheelContentComponent, freeWheelContentComponent, confettiParticles))

// What the wheel screen works with; unset members are taken from the common locator.
struct FortuneWheelScreenServices {
  DestinationServices Common;
  FortuneWheelApi* Wheel = nullptr;
  StoreApi* Store = nullptr;
  PurchaseHelper* Purchases = nullptr;
  std::function<bool(const std::string&)> HasScreen;

  FortuneWheelContentComponent::Services Panel() const {
    std::function<bool()> videoReady;
    if (AdsManager* ads = Common.Ads) {
      videoReady = [ads] { return ads->IsRewardedReady(FortuneWheelConstants::FORTUNE_WHEEL_RV_FREE_TOKEN); };
    }
    return {.Definitions = Common.Definitions,
            .Texts = Common.Texts,
            .Clock = Common.Clock,
            .FreeVideoReady = std::move(videoReady)};
  }
};
BOOST_DESCRIBE_STRUCT(FortuneWheelScreenServices, (), (Common, Wheel, Store, Purchases))

class FortuneWheelViewController final : public ViewController<FortuneWheelView> {
 public:
  explicit FortuneWheelViewController(const FortuneWheelScreenServices* services) : services(services) {}
  ~FortuneWheelViewController() override;

  Task<> OpenPremiumWheel() { return OpenWheel(true); }
  Task<> OpenFreeWheel() { return OpenWheel(false); }
  void RefreshLastWheel();
  void SpinTheWheel(bool premium, const SpinFortuneWheelResult& spinResult, std::function<void(bool)> onComplete);
  void ShowAppriopriateText(bool isPremium, bool jackpot);
  void PlayConfetti();
  void ShowHint();
  bool AnyFreeSpinAvailable() const;
  bool IsSpinning() const;

  bool LastWheelOpenedPremium() const { return lastWheelOpenedPremium; }
  std::string HintText() const;
  FortuneWheelContentComponent& Panel(bool premium) const;

 protected:
  void OnBackButton() override;
  std::string OnGetViewKey() const override { return FortuneWheelConstants::FORTUNE_WHEEL_VIEW_KEY; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> OpenWheel(bool premium);
  void SetBottomTabButtonsState(bool premiumOpened);
  void SetHint(std::string_view key);
  std::int32_t TokensOf(bool premium) const;
  // None before the wheel's first load.
  const FortuneWheel* Record() const;
  std::int32_t SpinsOf(bool premium) const;

  const FortuneWheelScreenServices* services;
  bool lastWheelOpenedPremium = true;
  bool willBeBackFromGacha = false;
};

class FortuneWheelState final : public DisplayableOf<FortuneWheelViewController> {
 public:
  FortuneWheelState(ViewVortexManager& manager, FortuneWheelScreenServices services);
  ~FortuneWheelState() override;

  // Whether a spin runs, from its tap to three frames after its reward screen was asked for.
  bool IsSpinRunning() const { return spinning; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  // The mayor's word shows once the view is enabled, which closes his bubble.
  Task<> OnPostTransitionIn() override;

 private:
  void OnShopScreenOpenEvent(const ShopScreenOpenEvent& event);
  Task<> OnPurchaseStoreItemCompletedEvent(PurchaseStoreItemCompletedEvent event);
  void OnVideoClaimEvent(const FortuneWheelVideoClaimEvent& event);
  Task<> OnFreeTokenClaimEvent();
  void OnScreenClose(const ScreenCloseEvent& event);
  Task<> OnWheelSpin(FortuneWheelSpinEvent event);
  Task<> OnSpinFinished(bool isPremium, bool jackpot, Reward reward);
  Task<> ReceiveGuaranteedFortuneWheelReward(FortuneWheelReceiveGuaranteedRewardEvent event);
  Task<> OpenIAPDialog(FortuneWheelOpenIAPDialogEvent event);
  Task<> OpenRewardPreviewDialog(FortuneWheelOpenRewardsPreviewEvent event);
  // The odds of what the bonus reward gives, over the screen.
  Task<> OpenGuaranteedRewardInfo(FortuneWheelShowGuaranteedReward event);
  void BuySingleToken() { BuyToken(singleTokenItem, "buyFortuneWheelSingleToken"); }
  void BuyTripleToken() { BuyToken(tripleTokenItem, "buyFortuneWheelTripleToken"); }
  void BuyToken(const std::optional<StoreItemModel>& item, std::string source);
  void ShowReward(const Reward& reward);
  void ShowError(const std::string& error);

  FortuneWheelScreenServices services;
  std::optional<StoreItemModel> singleTokenItem;
  std::optional<StoreItemModel> tripleTokenItem;
  Ref<FortuneWheelIAPDialog> iapDialog;
  WaitingDialogHelper waiting;
  bool spinning = false;
  // Whether the shop opened the wheel, which a close returns to; else the close opens the shop.
  bool openedFromShop = false;
};

}  // namespace Tavrin::Lumex
