/*
 * Fills both buttons from one table that pairs each with its action and caption.
 */
#include "widgets/dialogs/exit_game_dialog.h"

namespace Tavrin::Lumex {

Task<> ExitGameDialog::OnShow(std::shared_ptr<ExitGameDialogData> data) {
  struct Answer {
    UIButton* Button;
    const std::function<void()>* Action;
    const char* Caption;
  };
  // DialogManager::Set has already wrapped OnCancelAction, so cancelling closes the dialog first;
  // OnConfirmAction is the caller's own.
  const Answer answers[] = {
      {cancelButton.Get(), &data->OnCancelAction, CancelText},
      {confirmButton.Get(), &data->OnConfirmAction, ConfirmText},
  };
  for (const auto& [button, action, caption] : answers) {
    button->Object().SetActive(static_cast<bool>(*action));
    if (*action) {
      button->AddEventTrigger(*action);
      button->SetState(UIButtonState::Default);
      button->SetLabel(Texts() ? Texts()->GetText(caption) : std::string(caption));
    }
  }
  co_return;
}

}  // namespace Tavrin::Lumex
