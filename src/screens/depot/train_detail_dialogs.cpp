/*
 * Runs the upgrade, offers and refusal dialogs of the train detail screen. The upgrade dialog
 * stores its data on show, and Reload turns the model into gains, a price and a currency bar. Its
 * price button starts OnUpgradeDialogConfirmHandler, which sends the upgrade, then runs the
 * callback for success or failure and last the cancel action. The other two only put their data on
 * buttons or a label.
 */
#include "screens/depot/train_detail_dialogs.h"

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "client/train/train_api.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {
Task<> UpgradeTrainDialog::OnShow(std::shared_ptr<UpgradeTrainDialogData> data) {
  // Cleared on each show, so a flag left from an earlier showing cannot block the price button.
  isUpgrading = false;
  upgradeDialogData = std::move(data);
  co_await Reload();
}

void UpgradeTrainDialog::OnClear() {
  if (currencyWidgetController) {
    currencyWidgetController->Clear();
  }
}

Task<> UpgradeTrainDialog::Reload() {
  // This copy of the pointer keeps the data alive through the awaits, even if the member is given
  // other data.
  const auto data = upgradeDialogData;
  if (!data || !data->ViewModel || !data->ViewModel->IsOwned()) {
    co_return;
  }
  const TrainModel& model = *data->ViewModel;
  // At the top star level there is nothing to offer, so the cancel action runs in place of filling
  // the dialog.
  if (model.IsTrainMaxLevel()) {
    if (data->OnCancelAction) {
      data->OnCancelAction();
    }
    co_return;
  }
  priceButton->AddEventTrigger([this] { Detach(OnUpgradeDialogConfirmHandler()); });
  const auto row = model.GetNextLevelPriceDefinition();
  // Collects the tasks so that Reload ends only when each has been awaited.
  std::vector<Task<>> started;
  if (row && currencyWidgetController) {
    std::vector<Id> currencies;
    for (const auto& entry : row->UpgradeSoftPrice) {
      currencies.push_back(entry.DefinitionId());
    }
    currencyWidgetController->SetDynamicCurrency(std::move(currencies));
    started.push_back(currencyWidgetController->UpdateWidgets());
  }
  auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  if (row && !row->UpgradeSoftPrice.empty() && definitions) {
    // The button shows just the first price entry, while the currency bar above was given them
    // all.
    const auto& entry = row->UpgradeSoftPrice.front();
    const auto* currency = definitions->Find<CurrencyDefinition>(entry.DefinitionId());
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", entry.DefinitionId()));
      // The bar's update is still awaited before leaving early.
      for (Task<>& task : started) {
        co_await std::move(task);
      }
      co_return;
    }
    started.push_back(priceButton->SetupButton("", currency->Asset2DKey.Asset2DKey, entry.Amount));
    if (priceButtonTextStyleChanger) {
      priceButtonTextStyleChanger->SwitchColorState(model.HasEnoughSoftCurrencyForUpgrade ? TextStyleStates::Normal
                                                                                          : TextStyleStates::Error);
    }
  }
  const auto current = model.GetStarLevelDefinition();
  const auto next = model.GetNextStarLevelDefinition();
  if (current && next) {
    levelAttributeComponent->SetValues(std::to_string(current->Level), std::to_string(next->Level));
    speedAttributeComponent->SetValues(std::to_string(current->Speed), std::to_string(next->Speed));
    cargoAttributeComponent->SetValues(std::to_string(current->Cargo), std::to_string(next->Cargo));
  }
  for (Task<>& task : started) {
    co_await std::move(task);
  }
}

Task<> UpgradeTrainDialog::OnUpgradeDialogConfirmHandler() {
  const auto data = upgradeDialogData;
  // A second press while a request is under way ends here.
  if (!data || !data->ViewModel || !data->ViewModel->IsOwned() || isUpgrading) {
    co_return;
  }
  auto trains = CommonLocator::Global().TryGet<TrainApi>();
  if (!trains) {
    co_return;
  }
  isUpgrading = true;
  const Ref<UpgradeTrainDialog> self(*this);
  Result answer;
  {
    // Clears the flag however the block is left, an exception included, and before the callbacks
    // below run. The dialog may be gone by then, hence the test of self.
    const ScopeGuard done([this, self] {
      if (self) {
        isUpgrading = false;
      }
    });
    answer = co_await trains->UpgradeTrain(data->ViewModel->Train()->Id, true);
  }
  const auto& after = !answer.HasError() ? data->UpgradeSuccessfulCallback : data->UpgradeFailedCallback;
  if (after) {
    after();
  }
  // Runs after a refusal as well as after a success.
  if (data->OnCancelAction) {
    data->OnCancelAction();
  }
}

Task<> TrainOffersDialog::OnShow(std::shared_ptr<TrainOffersDialogData> data) {
  // Without the shop there is nowhere to go: only the close is offered.
  trainBoxesButton->Object().SetActive(static_cast<bool>(data->GoToTrainBoxesCallback));
  trainOffersButton->Object().SetActive(static_cast<bool>(data->GoToTrainOffersCallback));
  if (data->GoToTrainBoxesCallback) {
    trainBoxesButton->AddEventTrigger(data->GoToTrainBoxesCallback);
  }
  if (data->GoToTrainOffersCallback) {
    trainOffersButton->AddEventTrigger(data->GoToTrainOffersCallback);
  }
  co_return;
}

void CantUpgradeTrainDialog::UpdateData(const CantUpgradeTrainDialogData& data) {
  textMesh->SetText(data.Message);
}

}  // namespace Tavrin::Lumex
