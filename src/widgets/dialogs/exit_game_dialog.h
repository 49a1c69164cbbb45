// The question the back key asks on the main map: leave the game, or stay. A button shows only when the caller gave it
// an action.
#pragma once

#include <memory>

#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

struct ExitGameDialogData : ADialogData {};

class ExitGameDialog : public ADialogOf<ExitGameDialogData> {
 public:
  static constexpr const char* AssetKey = "ExitGameDialog";
  static constexpr const char* TitleText = "UI/ExitGame/Title";
  static constexpr const char* ConfirmText = "UI/ExitGame/Confirm";
  static constexpr const char* CancelText = "UI/ExitGame/Cancel";

  Ref<UIButton> confirmButton;
  Ref<UIButton> cancelButton;

 protected:
  Task<> OnShow(std::shared_ptr<ExitGameDialogData> data) override;
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(ExitGameDialog, (ADialog), (confirmButton, cancelButton))

}  // namespace Tavrin::Lumex
