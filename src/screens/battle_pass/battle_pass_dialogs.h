// The battle pass's dialogs and its button on the main map. The dialogs: the season that ended, the info, the premium
// offer with its two passes and the list of every premium reward, and the speed-up. The screen that opens one fills
// its data and the action that buys. The main map's button shows the season's picture, the points against the current
// stage and a dot while a reward waits, and opens the battle pass.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include <boost/describe.hpp>

#include "screens/battle_pass/battle_pass_track.h"
#include "widgets/controls/notification_button.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/shop/shop_item_widget.h"

namespace Tavrin::Lumex {

// What the dialogs read; filled by the screen that opens them.
struct BattlePassDialogServices {
  BattlePassTrackServices Track;
  ShopItemServices Items;
};

struct BattlePassEndedDialogData : ADialogData {
  BattlePassEndedDialogData() { DialogAssetKey = "BattlePassEndedDialog"; }
};

struct BattlePassInfoDialogData : ADialogData {
  BattlePassInfoDialogData() { DialogAssetKey = "BattlePassInfoDialog"; }
  // Carried; the dialog's body is its own.
  std::string InfoText;
};

struct BattlePassPremiumOfferDialogData : ADialogData {
  BattlePassPremiumOfferDialogData() { DialogAssetKey = BattlePassConstants::BATTLE_PASS_PREMIUM_OFFER_DIALOG; }
  std::function<void(const StoreItemModel&)> OnBuyAction;
  BattlePassDialogServices Services;
};

struct BattlePassPremiumOfferContentDialogData : ADialogData {
  BattlePassPremiumOfferContentDialogData() {
    DialogAssetKey = BattlePassConstants::BATTLE_PASS_PREMIUM_OFFER_CONTENT_DIALOG;
  }
  BattlePassDialogServices Services;
};

struct BattlePassSpeedupDialogData : ADialogData {
  explicit BattlePassSpeedupDialogData(std::optional<StoreItemModel> item = std::nullopt)
      : StoreItemModel(std::move(item)) {
    DialogAssetKey = "BattlePassSpeedupDialog";
  }
  std::function<void(const Lumex::StoreItemModel&)> OnBuyAction;
  // None where the store lacks the speed-up.
  std::optional<Lumex::StoreItemModel> StoreItemModel;
  BattlePassDialogServices Services;
};

class BattlePassEndedDialog : public ADialogOf<BattlePassEndedDialogData> {
 public:
  Ref<UIButton> confirmButton;
  Ref<UIButton> cancelButton;

 protected:
  Task<> OnShow(std::shared_ptr<BattlePassEndedDialogData> data) override;
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(BattlePassEndedDialog, (ADialog), (confirmButton, cancelButton))

class BattlePassInfoDialog : public ADialogOf<BattlePassInfoDialogData> {
 public:
  Ref<UIButton> accept;

 protected:
  Task<> OnShow(std::shared_ptr<BattlePassInfoDialogData> data) override;
  void OnClear() override { accept->RemoveEventTrigger(); }
};
BOOST_DESCRIBE_STRUCT(BattlePassInfoDialog, (ADialog), (accept))

// One pass of the offer: its name, what it gives and its buy button.
class BattlePassShopItemWidget : public Behaviour {
 public:
  Ref<Label> titleText;
  Ref<Label> descriptionText;
  Ref<BuySection> buySection;

  Task<> UpdateWidget(std::optional<StoreItemModel> itemModel, std::string title, std::string description,
                      std::function<void(const StoreItemModel&)> onBuyAction, ShopItemServices services);
  Task<> OnTimerTick();
  const std::optional<StoreItemModel>& ItemModel() const { return itemModel; }

 private:
  std::optional<StoreItemModel> itemModel;
  ShopItemServices services;
};
BOOST_DESCRIBE_STRUCT(BattlePassShopItemWidget, (), (titleText, descriptionText, buySection))

class BattlePassPremiumOfferDialog : public ADialogOf<BattlePassPremiumOfferDialogData> {
 public:
  Ref<UIButton> seeAllButton;
  Ref<TimerSection> timerSection;
  Ref<BattlePassShopItemWidget> premiumItemWidget;
  Ref<BattlePassShopItemWidget> premiumPlusItemWidget;

  void OnTick() override;

 protected:
  Task<> OnShow(std::shared_ptr<BattlePassPremiumOfferDialogData> data) override;
  void OnClear() override {}

 private:
  void OnShowContent();

  std::shared_ptr<BattlePassPremiumOfferDialogData> dialogData;
};
BOOST_DESCRIBE_STRUCT(BattlePassPremiumOfferDialog, (ADialog),
                      (seeAllButton, timerSection, premiumItemWidget, premiumPlusItemWidget))

// Opens the premium offer over the battle pass or the shop: `buy` buys the pass the player picks, and `cancelled` runs
// once the manager has closed the offer. Nothing opens without dialogs.
Task<> ShowPremiumOffer(DialogManager* dialogs, std::string header, BattlePassDialogServices services,
                        std::function<void(const StoreItemModel&)> buy, std::function<void()> cancelled);

class RewardContentWidget : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> iconImage;
  Ref<Label> textLabel;

  Task<> UpdateWidget(std::string text, std::string assetKey);
};
BOOST_DESCRIBE_STRUCT(RewardContentWidget, (), (iconImage, textLabel))

// Every reward of the season's two tracks, one row per reward name with its summed count.
class BattlePassPremiumOfferContentDialog : public ADialogOf<BattlePassPremiumOfferContentDialogData> {
 public:
  Ref<SceneObject> rewardContent;

  const std::map<std::size_t, Ref<RewardContentWidget>>& Rows() const { return rewardContentWidgets; }

 protected:
  Task<> OnShow(std::shared_ptr<BattlePassPremiumOfferContentDialogData> data) override;
  void OnClear() override {}

 private:
  std::map<std::size_t, Ref<RewardContentWidget>> rewardContentWidgets;
};
BOOST_DESCRIBE_STRUCT(BattlePassPremiumOfferContentDialog, (ADialog), (rewardContent))

class BattlePassSpeedupDialog : public ADialogOf<BattlePassSpeedupDialogData> {
 public:
  Ref<Label> stagesGainText;
  Ref<Label> descText;
  Ref<Label> availableSpeedupsText;
  Ref<BuySection> buySection;

  void OnTick() override;

 protected:
  Task<> OnShow(std::shared_ptr<BattlePassSpeedupDialogData> data) override;
  void OnClear() override {}

 private:
  std::optional<StoreItemModel> itemModel;
  ShopItemServices services;
};
BOOST_DESCRIBE_STRUCT(BattlePassSpeedupDialog, (ADialog), (stagesGainText, descText, availableSpeedupsText, buySection))

// The battle pass's button on the main map.
class BattlePassWidgetMainScreen : public Behaviour {
 public:
  Ref<UINotificationButton> button;
  Ref<UIAddressableImage> buttonImage;
  Ref<UIIconStrokeGroup> iconStrokeGroup;
  Ref<Label> amountText;
  Ref<Slider> progressBar;
  Ref<SceneObject> completed;

  Task<> Setup(EventBuilder* events, BattlePassModel model, std::int32_t battlePassPoints,
               const DefinitionSet* definitions);
  void UpdateNotification(const BattlePassModel& model, std::int32_t stageIndex, bool isLastStage,
                          std::int32_t currentMissingStagePoints);
  void UpdateProgressBar(std::int32_t currentPoints, std::int32_t maxPoints);
};
BOOST_DESCRIBE_STRUCT(BattlePassWidgetMainScreen, (),
                      (button, buttonImage, iconStrokeGroup, amountText, progressBar, completed))

}  // namespace Tavrin::Lumex
