/*
 * Fills three dialogs with the data they are shown with: a question with up to three buttons, an
 * unlock offer and a waiting screen. The waiting screen counts its shows and clears, so that a
 * delayed overlay can tell whether it still belongs to the current show. A helper remembers the
 * waiting dialog it opened, to close that one later.
 */
#include "widgets/confirmation_dialog.h"

namespace Tavrin::Lumex {

// Without a text table the key itself is shown.
std::string ConfirmationDialog::Text(const std::string& key) const {
  const auto* texts = Texts();
  return texts ? texts->GetText(key) : key;
}

Task<> ConfirmationDialog::OnShow(std::shared_ptr<ConfirmationDialogData> data) {
  messageText->SetText(Text(data->MessageText));
  const std::pair<UIButton*, const std::optional<ConfirmationDialogActionData>*> buttons[] = {
      {positiveButton.Get(), &data->PositiveAction},
      {neutralButton.Get(), &data->NeutralAction},
      {negativeButton.Get(), &data->NegativeAction},
  };
  for (const auto& [button, action] : buttons) {
    // A button without an action is switched off, and one with an action is switched on
    // explicitly, since an earlier show may have left it off.
    if (!*action) {
      button->Object().SetActive(false);
      continue;
    }
    button->Object().SetActive(true);
    const auto& chosen = **action;
    button->SetLabel(chosen.AlreadyLocalized ? chosen.ButtonText : Text(chosen.ButtonText));
    button->AddEventTrigger(chosen.Action);
    button->SetState(UIButtonState::Default);
  }
  co_return;
}

Task<> UnlockDialog::OnShow(std::shared_ptr<UnlockDialogData> data) {
  // A key that is empty or only whitespace sets no onboarding key.
  if (data->ButtonKey.find_first_not_of(" \t\r\n") != std::string::npos) {
    confirm->SetOnboardingKey(data->ButtonKey);
  }
  confirm->AddEventTrigger(data->OnConfirmAction);
  confirm->amountText->SetText(data->ConfirmLabelText);
  confirm->SetState(data->ConfirmButtonState);
  co_await confirm->SetupIconStrokeButton(data->ConfirmButtonIconKey);
}

void UnlockDialog::OnClear() {
  if (confirm) {
    confirm->RemoveEventTrigger();
  }
}

Task<> WaitingDialog::OnShow(std::shared_ptr<WaitingDialogData> data) {
  const auto delay = data->OverlayDelayOverride;
  // Raised on each show, even an immediate one, so that a delay left from an earlier show no
  // longer matches.
  ++shows;
  if (delay == 0) {
    overlay->SetActive(true);
    co_return;
  }
  overlay->SetActive(false);
  // Not awaited, so the show finishes at once. With the first show numbered 1, a clear before the
  // delay ends makes the counter 2, and the late call does nothing.
  Detach(ShowOverlayAfter(delay < 0 ? DefaultOverlayDelay : delay, shows));
}

Task<> WaitingDialog::ShowOverlayAfter(float seconds, std::uint64_t show) {
  co_await Loop().Delay(TimeSpan::FromSeconds(seconds), TimeKind::Real);
  // A dialog cleared or shown again meanwhile has let this call go.
  if (show == shows && overlay) {
    overlay->SetActive(true);
  }
}

void WaitingDialog::OnClear() {
  ++shows;
  if (overlay) {
    overlay->SetActive(false);
  }
}

Task<WaitingDialog*> WaitingDialogHelper::ShowWaitingDialog(DialogManager* manager, float overlayDelayOverride) {
  auto data = std::make_shared<WaitingDialogData>();
  data->OverlayDelayOverride = overlayDelayOverride;
  auto* dialog = co_await manager->Show<WaitingDialog>(std::move(data));
  cached = dialog;
  co_return dialog;
}

void WaitingDialogHelper::HideWaitingDialogIfNeeded(DialogManager& manager) {
  // Hides only while the remembered dialog still exists and the manager has it open, so repeated
  // calls do nothing more.
  if (auto* dialog = cached.Get(); dialog && manager.HasOpenThisDialog(*dialog)) {
    manager.Hide(*dialog);
  }
}

}  // namespace Tavrin::Lumex
