/*
 * Fills the upgrade dialog from the level rows of the refinery's current level and the one above,
 * and wires its confirm button to the caller's action. The labels and the price are written once
 * both rows, a price and its currency are found.
 */
#include "screens/refinery/refinery_upgrade_dialog.h"

#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

std::string TimeOf(const DestinationServices& services, std::int64_t seconds) {
  const TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(seconds));
  return services.Texts ? services.Texts->FormatTime(span) : FormatTimer(span);
}

}  // namespace

Task<> UpgradeRefineryDialog::OnShow(std::shared_ptr<UpgradeRefineryDialogData> data) {
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  const Refinery* refinery = data->RefineryModel.Refinery();
  const DestinationServices* services = data->Services;
  if (!refinery || !services) {
    co_return;
  }
  const RefineryDefinition& definition = data->RefineryModel.Definition;
  const RefineryLevelDefinition* current = definition.LevelRow(refinery->Level);
  const RefineryLevelDefinition* next = definition.LevelRow(refinery->Level + 1);
  // A refinery at level 3 needs rows 3 and 4; at the top level there is no next row and nothing to
  // show.
  if (!current || !next || next->CurrencyTransactionDefinitions.empty()) {
    co_return;
  }
  // The first transaction of the next row is the price shown, as on the screen's upgrade button.
  const CurrencyTransactionDefinition& price = next->CurrencyTransactionDefinitions.front();
  const auto* currency = services->Definitions->Find(price.CurrencyDefinitionId);
  if (!currency) {
    co_return;
  }
  co_await confirmButtonWithIcon->SetupButton("Buy", currency->Asset2DKey.Asset2DKey, price.Amount);
  currentLevelText->SetText(std::to_string(refinery->Level));
  nextLevelText->SetText(std::to_string(next->Level));
  currentProductionTime->SetText(TimeOf(*services, current->ProductionTime));
  nextProductionTime->SetText(TimeOf(*services, next->ProductionTime));
}

void UpgradeRefineryDialog::OnClear() {
  // The button reference may be unset, so it is tested before clearing.
  if (confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
}

}  // namespace Tavrin::Lumex
