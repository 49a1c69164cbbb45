/*
 * Shows a chest's possible rewards, one slot to a currency row, beside a confirm button that
 * follows a readiness check. OnShow stores the check and fills the slots, each tick asks the check
 * again, and OnClear drops it.
 */
#include "widgets/dialogs/chest_dialog.h"

#include <fmt/format.h>

#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

std::string ChestDialog::AmountText(const RewardRowDefinition& row) {
  // Min 5 and Max 5 read "5"; Min 5 and Max 10 read "5 - 10".
  return row.Min == row.Max ? fmt::format("{}", row.Min) : fmt::format("{} - {}", row.Min, row.Max);
}

Task<> ChestDialog::OnShow(std::shared_ptr<ChestDialogData> data) {
  if (!definitions) {
    definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  }
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  confirmButtonWithIcon->SetState(data->ConfirmButtonState);
  confirmReady = data->ConfirmReady;
  // Set before the first check below, which may already refuse with this text; without a text
  // source the id itself is shown.
  confirmRefusal = Texts() ? Texts()->GetText(data->ConfirmRefusal) : data->ConfirmRefusal;
  FollowConfirmReady();
  if (!data->ConfirmLabelText.empty()) {
    confirmButtonWithIcon->SetLabel(data->ConfirmLabelText);
  }
  for (const auto& slot : rewards) {
    slot->Object().SetActive(false);
  }
  const auto& rows = data->RewardTableDefinition.RewardRowDefinitions;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const RewardRowDefinition& row = rows[index];
    // Trains, chests and the like have no amount to show beside an icon.
    const bool currencyType = row.Reference.Type.empty() || row.Reference.Type == "Currency";
    const CurrencyDefinition* currency =
        definitions && currencyType ? definitions->Find<CurrencyDefinition>(row.Reference.DefinitionId) : nullptr;
    // A skipped row still uses up its index: for currency, train, currency, slots 0 and 2 show and
    // slot 1 stays hidden.
    if (currency == nullptr || index >= rewards.size()) {
      continue;
    }
    UIIconAmountComponent& slot = *rewards[index];
    slot.Object().SetActive(true);
    co_await slot.LoadIconImageAmount(currency->Asset2DKey.Asset2DKey, AmountText(row));
  }
}

void ChestDialog::FollowConfirmReady() {
  if (!confirmReady) {
    return;
  }
  const bool ready = confirmReady();
  // Equal means the button is out of step: ready yet refused, or not ready and not refused. Ticks
  // without a change leave it alone.
  if (ready == confirmButtonWithIcon->IsRefused()) {
    confirmButtonWithIcon->Refuse(ready ? std::string() : confirmRefusal);
  }
}

void ChestDialog::OnTick() {
  FollowConfirmReady();
}

void ChestDialog::OnClear() {
  confirmReady = nullptr;
  for (const auto& slot : rewards) {
    slot->Clear();
  }
}

}  // namespace Tavrin::Lumex
