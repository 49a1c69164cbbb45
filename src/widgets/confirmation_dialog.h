// The game's general question: a message and up to three buttons, positive, neutral and negative, each with its own
// caption and action, any of them left out. Tapping a button runs only its action; the dialog stays open unless the
// action closes it.
#pragma once

#include <optional>

#include "widgets/dialog_manager.h"

namespace Tavrin::Lumex {

struct ConfirmationDialogActionData {
  // The caption is shown as it stands when true, and looked up as a text key otherwise.
  bool AlreadyLocalized = false;
  std::string ButtonText;
  std::function<void()> Action;
};

struct ConfirmationDialogData : ADialogData {
  ConfirmationDialogData() { DialogAssetKey = "ConfirmationDialog"; }

  // A text key.
  std::string MessageText;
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

// Asks the player to unlock a locked destination for its price.
struct UnlockDialogData : ADialogData {
  static constexpr const char* Key = "Popup_Overlay_Unlock_Dialog";
  std::string AssetKey() const override { return Key; }
};

class UnlockDialog : public ADialogOf<UnlockDialogData> {
 public:
  Ref<UIIconStrokeAmountButton> confirm;

 protected:
  Task<> OnShow(std::shared_ptr<UnlockDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(UnlockDialog, (ADialog), (confirm))

// Shows the waiting dialog and closes that one again, never another.
class WaitingDialogHelper {
 public:
  Task<WaitingDialog*> ShowWaitingDialog(DialogManager* manager, float overlayDelayOverride = -1);
  void HideWaitingDialogIfNeeded(DialogManager& manager);

 private:
  Ref<WaitingDialog> cached;
};

}  // namespace Tavrin::Lumex
