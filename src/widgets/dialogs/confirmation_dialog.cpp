/*
 * Fills the dialogs from their data when they are shown and takes them back to an empty state when
 * they are cleared. Each OnShow writes texts, buttons and actions into widgets the prefab already
 * holds, while the two row dialogs also spawn lines from the manager's pool and note them in
 * lists. Their OnClear walks those lists to give the lines back, so whatever is spawned has to be
 * noted there. The waiting dialog numbers its shows instead, which lets a late timer find out that
 * it is stale.
 */
#include "widgets/dialogs/confirmation_dialog.h"

namespace Tavrin::Lumex {

// Without a text service the key itself is shown, so a caption is never lost, only left
// untranslated.
std::string ConfirmationDialog::Text(const std::string& key) const {
  const auto* texts = Texts();
  return texts ? texts->GetText(key) : key;
}

Task<> ConfirmationDialog::OnShow(std::shared_ptr<ConfirmationDialogData> data) {
  const auto* texts = Texts();
  // The values are filled in only when there is a text service and at least one value; otherwise
  // the message is looked up as a plain key.
  messageText->SetText(texts && !data->MessageValues.empty() ? texts->GetText(data->MessageText, data->MessageValues)
                                                             : Text(data->MessageText));
  const std::pair<UIButton*, const std::optional<ConfirmationDialogActionData>*> buttons[] = {
      {positiveButton.Get(), &data->PositiveAction},
      {neutralButton.Get(), &data->NeutralAction},
      {negativeButton.Get(), &data->NegativeAction},
  };
  for (const auto& [button, action] : buttons) {
    // The buttons outlive a single show, so each one is switched on or off explicitly: one hidden
    // for a missing action last time has to come back when this time's data has it.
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
  // A key made only of spaces, tabs or line breaks counts as no key and leaves the button's
  // onboarding key alone.
  if (data->ButtonKey.find_first_not_of(" \t\r\n") != std::string::npos) {
    confirm->SetOnboardingKey(data->ButtonKey);
  }
  confirm->AddEventTrigger(data->OnConfirmAction);
  confirm->amountText->SetText(data->ConfirmLabelText);
  if (messageText) {
    messageText->SetText(data->Message);
  }
  // The icon comes last because it is awaited: the action, amount, message and state are in place
  // before the loading starts.
  confirm->SetState(data->ConfirmButtonState);
  co_await confirm->SetupIconStrokeButton(data->ConfirmButtonIconKey);
}

void UnlockDialog::OnClear() {
  if (confirm) {
    confirm->RemoveEventTrigger();
  }
}

namespace {

// True for an empty text as well, since nothing is found in it: "" and " \t" are blank, " a" is
// not.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Picks one of two confirm buttons, starts a filling task for each group the data holds and
// finishes once all of them are done, so the rows and prices are there when the show completes.
Task<> TextRowDialog::OnShow(std::shared_ptr<TextRowDialogData> data) {
  if (data->HasConfirmButtonIcon) {
    co_await confirmButtonWithIcon->SetupIconStrokeButton(data->ConfirmButtonIconKey);
    confirm = confirmButtonWithIcon.Get();
    hasConfirmButtonIcon = true;
  } else {
    confirm = confirmButtonWithoutIcon.Get();
    hasConfirmButtonIcon = false;
  }
  // Only the chosen button is switched on, and OnClear switches the same one off, so that a later
  // show picking the other button does not end up with both.
  confirm->Object().SetActive(true);
  if (!IsBlank(data->ButtonKey)) {
    confirm->SetOnboardingKey(data->ButtonKey);
  }
  confirm->AddEventTrigger(data->OnConfirmAction);
  confirm->SetState(data->ConfirmButtonState);
  std::vector<Task<>> filling;
  if (data->TextUpgradeRows) {
    filling.push_back(SpawnTextRows(*data->TextUpgradeRows, upgradeContainer.Get()));
  }
  if (data->TextUpgradeRowsWithIcons && !data->TextUpgradeRowsWithIcons->empty()) {
    filling.push_back(SpawnTextRows(*data->TextUpgradeRowsWithIcons, upgradeContainer.Get()));
  }
  if (data->TextRequirementRows) {
    filling.push_back(SpawnTextRows(*data->TextRequirementRows, requirementsContainer.Get()));
  }
  if (data->TextRequirementRowsWithIcons && !data->TextRequirementRowsWithIcons->empty()) {
    filling.push_back(SpawnTextRows(*data->TextRequirementRowsWithIcons, requirementsContainer.Get()));
  }
  if (data->TextCurrencyGroup) {
    filling.push_back(SpawnCurrencyGroup(*data->TextCurrencyGroup));
  }
  // An empty label keeps the caption the button already has.
  if (!data->ConfirmLabelText.empty()) {
    confirm->SetLabel(data->ConfirmLabelText);
  }
  for (auto& step : filling) {
    co_await step;
  }
}

// The rows are taken by value because the coroutine goes on reading them after it has waited for
// the pool. Blank lines are skipped before anything is spawned, so RowCount counts only lines that
// are shown.
Task<> TextRowDialog::SpawnTextRows(std::vector<std::string> rows, SceneObject* container) {
  for (const auto& text : rows) {
    if (IsBlank(text)) {
      continue;
    }
    auto* row = co_await Manager()->Pool().SpawnUnderParentAsync<TextRowPoolable>(RowKey, container);
    // A pooled row may come back from a use that had an icon, so the icon is switched off here and
    // on in the other overload.
    row->icon->Object().SetActive(false);
    row->textLeft->SetText(text);
    textRowPoolables.emplace_back(*row);
  }
}

Task<> TextRowDialog::SpawnTextRows(IconLines rows, SceneObject* container) {
  for (const auto& [key, text] : rows) {
    // A line needs both halves: ("", "Wood") or ("wood", " ") spawns nothing.
    if (IsBlank(key) || IsBlank(text)) {
      continue;
    }
    auto* row = co_await Manager()->Pool().SpawnUnderParentAsync<TextRowPoolable>(RowKey, container);
    row->textLeft->SetText(text);
    row->icon->Object().SetActive(true);
    // Noted before the image is awaited, so that a clear during the loading still finds the row
    // and gives it back.
    textRowPoolables.emplace_back(*row);
    co_await row->icon->SetImage(key);
  }
}

// The prices are spawned one after another, which keeps the caller's order. Their icons are only
// collected on the way and awaited at the end, so a slow icon does not hold up the next price.
Task<> TextRowDialog::SpawnCurrencyGroup(Prices prices) {
  std::vector<Task<>> icons;
  for (const auto& [key, amount] : prices) {
    if (IsBlank(key)) {
      continue;
    }
    auto* price =
        co_await Manager()->Pool().SpawnUnderParentAsync<ResourceStrokeWidget>(PriceKey, currencyContainer.Get());
    icons.push_back(price->uiIcon->LoadIconImage(key));
    price->SetupAmount(amount);
    resourceStrokeWidgets.emplace_back(*price);
  }
  for (auto& icon : icons) {
    co_await icon;
  }
}

// Has to cope with a manager, a row or a price that is already gone. Rows are emptied even when
// they cannot be given back, and the IsSpawned check keeps one that has already returned to the
// pool from being returned twice.
void TextRowDialog::OnClear() {
  auto* manager = Manager();
  for (const auto& entry : textRowPoolables) {
    if (auto* row = entry.Get()) {
      row->textLeft->SetText({});
      row->icon->Clear();
      if (manager && row->IsSpawned()) {
        manager->Pool().Despawn(*row);
      }
    }
  }
  for (const auto& entry : resourceStrokeWidgets) {
    // The price prefab carries several poolable behaviours; the pool spawned it as the first of them, and only that
    // one gives the instance back.
    auto* price = entry.Get();
    auto* spawned = price ? price->Object().Get<Pooling::Poolable>() : nullptr;
    if (spawned && manager && spawned->IsSpawned()) {
      manager->Pool().Despawn(*spawned);
    }
  }
  // Only the button with an icon has something to clear, and the flag tells whether this show used
  // it.
  if (hasConfirmButtonIcon && confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
  textRowPoolables.clear();
  resourceStrokeWidgets.clear();
  if (auto* chosen = confirm.Get()) {
    chosen->Object().SetActive(false);
  }
}

// Price("gold", "Gold", 500, false) gives "Gold" on the left and "500" on the right in the Error
// look.
TextRowData UpgradeRows::Price(std::string iconKey, std::string currencyName, std::int64_t amount, bool affordable) {
  return {.IconKey = std::move(iconKey),
          .TextLeft = std::move(currencyName),
          .TextRight = std::to_string(amount),
          .ColorStateTextRight = affordable ? TextStyleStates::PrimaryDefault : TextStyleStates::Error};
}

// Gain("Level 2", "Level 3") gives "Level 2 > " on the left and "<b>Level 3</b>" on the right; the
// arrow belongs to the left text, so it stays out of the bold and the Success look.
TextRowData UpgradeRows::Gain(std::string now, std::string next, std::string iconKey) {
  return {.IconKey = std::move(iconKey),
          .TextLeft = std::move(now) + " > ",
          .TextRight = "<b>" + std::move(next) + "</b>",
          .ColorStateTextRight = TextStyleStates::Success};
}

Task<> NewTextRowDialog::OnShow(std::shared_ptr<NewTextRowDialogData> data) {
  auto button = SetupConfirmButton(data);
  auto left =
      InitializePanel(data->LeftTitleText, data->LeftTextRowData, leftTextContainer.Get(), leftTitleLabel.Get());
  auto right =
      InitializePanel(data->RightTitleText, data->RightTextRowData, rightTextContainer.Get(), rightTitleLabel.Get());
  co_await button;
  co_await left;
  co_await right;
}

Task<> NewTextRowDialog::SetupConfirmButton(std::shared_ptr<NewTextRowDialogData> data) {
  if (!confirmButtonWithoutIcon && !confirmButtonWithIcon) {
    co_return;
  }
  // Here the key alone decides: a blank one picks the plain button, unlike TextRowDialog, where a
  // separate flag does.
  if (IsBlank(data->ConfirmButtonIconKey)) {
    confirmButton = confirmButtonWithoutIcon.Get();
  } else {
    co_await confirmButtonWithIcon->SetupIconStrokeButton(data->ConfirmButtonIconKey);
    confirmButton = confirmButtonWithIcon.Get();
  }
  auto& chosen = *confirmButton;
  chosen.SetLabel(data->ConfirmLabelText);
  chosen.AddEventTrigger(data->OnConfirmAction);
  chosen.SetState(data->ConfirmButtonState);
  chosen.Object().SetActive(true);
}

// A blank title drops the whole panel, its rows included, while a title without rows still shows
// as a heading.
Task<> NewTextRowDialog::InitializePanel(std::string title, std::optional<std::vector<TextRowData>> rows,
                                         SceneObject* container, Label* titleLabel) {
  if (IsBlank(title)) {
    co_return;
  }
  titleLabel->SetText(title);
  if (!rows || rows->empty()) {
    co_return;
  }
  std::vector<Task<>> spawning;
  for (auto& row : *rows) {
    // The rows can be moved out because this coroutine owns its copy; the dialog's data keeps its
    // own.
    spawning.push_back(SpawnTextRow(std::move(row), container));
  }
  for (auto& row : spawning) {
    co_await row;
  }
}

Task<> NewTextRowDialog::SpawnTextRow(TextRowData data, SceneObject* container) {
  auto* row = co_await Manager()->Pool().SpawnUnderParentAsync<TextRowPoolable>(TextRowDialog::RowKey, container);
  if (data.IconKey.empty()) {
    row->icon->Object().SetActive(false);
  } else {
    co_await row->icon->SetImage(data.IconKey);
    row->icon->Object().SetActive(true);
  }
  row->textLeft->SetText(data.TextLeft);
  row->textRight->SetText(data.TextRight);
  // The style changer is optional; a row without one keeps its usual look.
  if (auto* style = row->textStyleChanger.Get()) {
    style->SwitchColorState(data.ColorStateTextRight);
  }
  textRowPoolables.emplace_back(*row);
}

void NewTextRowDialog::OnClear() {
  auto* manager = Manager();
  for (const auto& entry : textRowPoolables) {
    if (auto* row = entry.Get()) {
      row->textLeft->SetText({});
      row->textRight->SetText({});
      row->icon->Clear();
      if (manager && row->IsSpawned()) {
        manager->Pool().Despawn(*row);
      }
    }
  }
  textRowPoolables.clear();
  if (auto* chosen = confirmButton.Get()) {
    chosen->Object().SetActive(false);
  }
}

Task<> WaitingDialog::OnShow(std::shared_ptr<WaitingDialogData> data) {
  const auto delay = data->OverlayDelayOverride;
  // Counted even when no timer follows, so that a timer left from an earlier show no longer
  // matches.
  ++shows;
  if (delay == 0) {
    overlay->SetActive(true);
    co_return;
  }
  overlay->SetActive(false);
  // Detached, so the show finishes at once and the overlay follows by itself: -1 waits 0.5
  // seconds, 2 waits two seconds.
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
  // Show number 1 starts a timer holding 1; clearing makes the count 2, so that timer ends without
  // touching the overlay.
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
  // The reference is kept after hiding, so the open check is what makes a further call do nothing
  // once the dialog is closed.
  if (auto* dialog = cached.Get(); dialog && manager.HasOpenThisDialog(*dialog)) {
    manager.Hide(*dialog);
  }
}

}  // namespace Tavrin::Lumex
