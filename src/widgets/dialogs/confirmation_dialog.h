// The game's general question: a message and up to three buttons, positive, neutral and negative, each with its own
// caption and action, any of them left out. Tapping a button runs only its action; the dialog stays open unless the
// action closes it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

struct ConfirmationDialogActionData {
  // The caption is shown as it stands when true, and looked up as a text key otherwise.
  bool AlreadyLocalized = false;
  std::string ButtonText;
  std::function<void()> Action;
};

struct ConfirmationDialogData : ADialogData {
  ConfirmationDialogData() { DialogAssetKey = "ConfirmationDialog"; }

  // A text key, and the values of its "{0}", "{1}" ...
  std::string MessageText;
  std::vector<std::string> MessageValues;
  std::optional<ConfirmationDialogActionData> PositiveAction;
  std::optional<ConfirmationDialogActionData> NeutralAction;
  std::optional<ConfirmationDialogActionData> NegativeAction;
};

class ConfirmationDialog : public ADialogOf<ConfirmationDialogData> {
 public:
  Ref<Label> messageText;
  Ref<UIButton> positiveButton;
  Ref<UIButton> neutralButton;
  Ref<UIButton> negativeButton;

 protected:
  Task<> OnShow(std::shared_ptr<ConfirmationDialogData> data) override;
  void OnClear() override {}

 private:
  std::string Text(const std::string& key) const;
};
BOOST_DESCRIBE_STRUCT(ConfirmationDialog, (ADialog), (messageText, positiveButton, neutralButton, negativeButton))

// Swallows taps while a claim or a load waits for the server. Its dim overlay shows only after a delay, so that a quick
// answer does not flash the screen.
struct WaitingDialogData : ADialogData {
  WaitingDialogData() { DialogAssetKey = "WaitingDialog"; }

  // Seconds: negative for the default delay, 0 for none.
  float OverlayDelayOverride = -1;
};

class WaitingDialog : public ADialogOf<WaitingDialogData> {
 public:
  static constexpr float DefaultOverlayDelay = 0.5f;

  Ref<SceneObject> overlay;

  bool IsOverlayShown() const { return overlay && overlay->ActiveSelf(); }

 protected:
  Task<> OnShow(std::shared_ptr<WaitingDialogData> data) override;
  void OnClear() override;

 private:
  Task<> ShowOverlayAfter(float seconds, std::uint64_t show);

  std::uint64_t shows = 0;
};
BOOST_DESCRIBE_STRUCT(WaitingDialog, (ADialog), (overlay))

// Asks the player to unlock a locked destination for its price, saying what the price is and, when the player cannot
// pay it yet, what is missing.
struct UnlockDialogData : ADialogData {
  static constexpr const char* Key = "Popup_Overlay_Unlock_Dialog";
  std::string AssetKey() const override { return Key; }

  std::string Message;
};

class UnlockDialog : public ADialogOf<UnlockDialogData> {
 public:
  Ref<UIIconStrokeAmountButton> confirm;
  Ref<Label> messageText;

 protected:
  Task<> OnShow(std::shared_ptr<UnlockDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(UnlockDialog, (ADialog), (confirm, messageText))

// One line of a text-row dialog: an optional icon and one or two texts.
class TextRowPoolable : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> icon;
  Ref<Label> textLeft;
  Ref<Label> textRight;
  Ref<TextStyleChanger> textStyleChanger;
};
BOOST_DESCRIBE_STRUCT(TextRowPoolable, (), (icon, textLeft, textRight, textStyleChanger))

// Lines given with an icon or a currency, in the order the caller gave them.
using IconLines = std::vector<std::pair<std::string, std::string>>;
using Prices = std::vector<std::pair<std::string, int>>;

// The confirmation of an upgrade or purchase: what it brings, what it needs, its prices and one confirm button. The
// caller names the dialog's prefab.
struct TextRowDialogData : ADialogData {
  std::optional<std::vector<std::string>> TextUpgradeRows;
  std::optional<IconLines> TextUpgradeRowsWithIcons;
  std::optional<std::vector<std::string>> TextRequirementRows;
  std::optional<IconLines> TextRequirementRowsWithIcons;
  std::optional<Prices> TextCurrencyGroup;
  // Whether a confirm icon is given at all; an empty key still picks the button with an icon.
  bool HasConfirmButtonIcon = false;
};

class TextRowDialog : public ADialogOf<TextRowDialogData> {
 public:
  static constexpr const char* RowKey = "Text_Row_Dialog";
  static constexpr const char* PriceKey = "CurrencyGroup";

  Ref<SceneObject> upgradeContainer;
  Ref<SceneObject> requirementsContainer;
  Ref<SceneObject> currencyContainer;
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;
  Ref<UIButton> confirmButtonWithoutIcon;

  std::size_t RowCount() const { return textRowPoolables.size(); }
  std::size_t PriceCount() const { return resourceStrokeWidgets.size(); }
  UIButton* Confirm() const { return confirm.Get(); }

 protected:
  Task<> OnShow(std::shared_ptr<TextRowDialogData> data) override;
  void OnClear() override;

 private:
  Task<> SpawnTextRows(std::vector<std::string> rows, SceneObject* container);
  Task<> SpawnTextRows(IconLines rows, SceneObject* container);
  Task<> SpawnCurrencyGroup(Prices prices);

  Ref<UIButton> confirm;
  std::vector<Ref<TextRowPoolable>> textRowPoolables;
  std::vector<Ref<ResourceStrokeWidget>> resourceStrokeWidgets;
  bool hasConfirmButtonIcon = false;
};
BOOST_DESCRIBE_STRUCT(TextRowDialog, (ADialog),
                      (upgradeContainer, requirementsContainer, currencyContainer, confirmButtonWithIcon,
                       confirmButtonWithoutIcon))

// One line of a two-column dialog; the right text takes the look of its state.
struct TextRowData {
  std::string IconKey;
  std::string TextLeft;
  std::string TextRight;
  TextStyleStates ColorStateTextRight = TextStyleStates::Normal;
};

// The lines that every paid upgrade's question is made of, so that each says its price and its gains alike.
namespace UpgradeRows {
// One entry of the price: the currency's icon and name and the amount, red when the player cannot pay it.
TextRowData Price(std::string iconKey, std::string currencyName, std::int64_t amount, bool affordable);
// One gain: what there is now ("Level 2", "Holds 24") and, bold and green after an arrow, what the upgrade makes it.
TextRowData Gain(std::string now, std::string next, std::string iconKey = {});
}  // namespace UpgradeRows

// An upgrade with two titled panels side by side, such as its requirements and its gains.
struct NewTextRowDialogData : ADialogData {
  std::string LeftTitleText;
  std::optional<std::vector<TextRowData>> LeftTextRowData;
  std::string RightTitleText;
  std::optional<std::vector<TextRowData>> RightTextRowData;
};

class NewTextRowDialog : public ADialogOf<NewTextRowDialogData> {
 public:
  Ref<Label> leftTitleLabel;
  Ref<SceneObject> leftTextContainer;
  Ref<Label> rightTitleLabel;
  Ref<SceneObject> rightTextContainer;
  Ref<UIButton> confirmButtonWithoutIcon;
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;

  std::size_t RowCount() const { return textRowPoolables.size(); }
  UIButton* Confirm() const { return confirmButton.Get(); }
  TextRowPoolable* Row(std::size_t index) const { return textRowPoolables.at(index).Get(); }

 protected:
  Task<> OnShow(std::shared_ptr<NewTextRowDialogData> data) override;
  void OnClear() override;

 private:
  Task<> SetupConfirmButton(std::shared_ptr<NewTextRowDialogData> data);
  Task<> InitializePanel(std::string title, std::optional<std::vector<TextRowData>> rows, SceneObject* container,
                         Label* titleLabel);
  Task<> SpawnTextRow(TextRowData data, SceneObject* container);

  Ref<UIButton> confirmButton;
  std::vector<Ref<TextRowPoolable>> textRowPoolables;
};
BOOST_DESCRIBE_STRUCT(NewTextRowDialog, (ADialog),
                      (leftTitleLabel, leftTextContainer, rightTitleLabel, rightTextContainer, confirmButtonWithoutIcon,
                       confirmButtonWithIcon))

// Shows the waiting dialog and closes that one again, never another.
class WaitingDialogHelper {
 public:
  Task<WaitingDialog*> ShowWaitingDialog(DialogManager* manager, float overlayDelayOverride = -1);
  void HideWaitingDialogIfNeeded(DialogManager& manager);

 private:
  Ref<WaitingDialog> cached;
};

}  // namespace Tavrin::Lumex
