/*
 * Carries out the production row's actions by sending a request to the refineries service and
 * redrawing what the answer changed. Public methods either pass a coroutine to hooks.Run or first
 * show a dialog whose confirm action does so. The request coroutines return early when no model is
 * set, and touch the view after the service has answered without an error. The view and the
 * services are held by reference and the bars are redrawn through hooks, so the owning screen must
 * outlive this object.
 */
#include "screens/refinery/refinery_production.h"

#include <algorithm>

#include "kernel/log/log.h"
#include "widgets/events/building_upgraded_event.h"

namespace Tavrin::Lumex {

// Does nothing for a null dialog or one that is no longer open, so HideDialogs can pass all three
// references whatever the player has already closed.
void RefineryProduction::HideDialog(ADialog* dialog) {
  if (dialog && Dialogs() && Dialogs()->HasOpenThisDialog(*dialog)) {
    Dialogs()->Hide(*dialog);
  }
}

void RefineryProduction::HideDialogs() {
  for (ADialog* dialog :
       std::initializer_list<ADialog*>{productionSpeedupDialog.Get(), buySlotDialog.Get(), upgradeDialog.Get()}) {
    HideDialog(dialog);
  }
}

// The reference is stored once Show has completed, so until then HideDialog sees the earlier
// value. The pointer must stay valid across the wait; callers pass members of this object.
template <typename TDialog>
Task<> RefineryProduction::ShowDialog(std::shared_ptr<typename TDialog::Data> data, Ref<TDialog>* shown) {
  *shown = co_await Dialogs()->Show<TDialog>(std::move(data), true);
}

void RefineryProduction::ShowRefusal(const std::string& error, ToastType type) {
  services.Common.Toast(error, type);
}

void RefineryProduction::Start(std::int32_t slotIndex) {
  hooks.Run(StartProduction(slotIndex));
}

Task<> RefineryProduction::StartProduction(std::int32_t slotIndex) {
  if (!model) {
    co_return;
  }
  const RefineryStartProductionResult started =
      co_await services.Refineries->StartProduction(model->RefineryId, slotIndex);
  if (started.HasError()) {
    Log::Error(started.Error);
    co_return;
  }
  // The slot index comes from the answer, not from the argument.
  view.StartProduction(started.Production.SlotIndex);
  co_await WhenAll(hooks.RedrawRecipeSlots(), hooks.RedrawSendBar());
  view.LoadProduceButtons(*model);
}

void RefineryProduction::Claim(ClaimProductionSlotEvent event) {
  hooks.Run(ClaimProduction(event));
}

// Takes the event by value, because the slot index and position are read after several
// suspensions, when the sender's event may be gone.
Task<> RefineryProduction::ClaimProduction(ClaimProductionSlotEvent event) {
  if (!model) {
    co_return;
  }
  const RefineryFinishProductionResult claimed =
      co_await services.Refineries->FinishProduction(model->RefineryId, event.SlotIndex);
  if (claimed.HasError()) {
    Log::Error(claimed.Error);
    co_return;
  }
  co_await hooks.RedrawFetchBar();
  view.ClaimProduction(*model, event.SlotIndex);
  // The top bar's counter moves with the claim, as the panel's count does, while the product flies to it.
  co_await WhenAll(view.AnimateCollect(event.SlotPosition, claimed.ProductionReward),
                   view.UpdateCurrencyWidgetManager(Count::AtOnce), view.LoadSummary(*model));
  // Comes after the collect animation has been awaited, so the interstitial does not cover the
  // flying product.
  if (services.Common.Ads) {
    services.Common.Ads->ShowInterstitial("interstitial", "refinery");
  }
}

void RefineryProduction::OfferSpeedUp(std::int32_t slotIndex) {
  const Refinery* refinery = TheRefinery();
  const RefineryProductionSlot* slot = refinery ? refinery->Slot(slotIndex) : nullptr;
  if (!slot || !Dialogs()) {
    return;
  }
  auto data = std::make_shared<SpeedupProductionDialogData>();
  // The price is worked out from the time left when the dialog opens and is not recomputed here
  // while it stays open. The later request carries the slot and the video flag, not this figure.
  data->SpeedupResult = GetSpeedupPrice(slot->GetTimeLeft(services.Common.Clock->UtcNow()));
  data->Definitions = services.Common.Content;
  data->Currencies = &services.Common.Stock->Balances();
  data->OnCancelAction = [this] { HideDialog(productionSpeedupDialog.Get()); };
  data->OnConfirmAction = [this, slotIndex] {
    HideDialog(productionSpeedupDialog.Get());
    hooks.Run(SpeedUpProduction(slotIndex, false));
  };
  Detach(ShowDialog(std::move(data), &productionSpeedupDialog));
}

void RefineryProduction::WatchAd(std::int32_t slotIndex) {
  if (!services.Common.Ads) {
    return;
  }
  // Joins the paid path in SpeedUpProduction with the video flag set, so both ways of finishing a
  // run share one request and one redraw.
  services.Common.Ads->ShowAd(std::string(RefineryTexts::AdPlacement),
                              [this, slotIndex] { hooks.Run(SpeedUpProduction(slotIndex, true)); });
}

Task<> RefineryProduction::SpeedUpProduction(std::int32_t slotIndex, bool video) {
  if (!model) {
    co_return;
  }
  const RefineryFinishProductionResult done =
      co_await services.Refineries->SpeedUpProduction(model->RefineryId, slotIndex, video);
  if (done.HasError()) {
    // A refused payment is logged and shown as an error; a refused video gets a plain toast and no
    // log entry.
    if (!video) {
      Log::Error(done.Error);
    }
    ShowRefusal(done.Error, video ? ToastType::Default : ToastType::Error);
    co_return;
  }
  co_await WhenAll(hooks.RedrawFetchBar(), view.UpdateCurrencyWidgetManager());
  view.FinishProduction(slotIndex);
  view.LoadProduceButtons(*model);
}

void RefineryProduction::OfferSlot() {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !Dialogs()) {
    return;
  }
  // Finds the first slot whose Unlocked is false: with unlocked, unlocked, locked, locked it picks
  // the third. With every slot unlocked there is nothing to sell and no dialog opens.
  const auto locked = std::ranges::find(refinery->ProductionSlots, false, &RefineryProductionSlot::Unlocked);
  if (locked == refinery->ProductionSlots.end()) {
    return;
  }
  const CurrencyTransactionDefinition* price = SlotBuyPrice(model->Definition, locked->SlotIndex);
  const auto* currency = price ? services.Common.Definitions->Find(price->CurrencyDefinitionId) : nullptr;
  if (!currency) {
    return;
  }
  auto data = std::make_shared<BuySlotDialogData>();
  data->DialogAssetKey = BuySlotDialogData::RefinerySlot;
  data->IconKey = currency->Asset2DKey.Asset2DKey;
  data->Amount = price->Amount;
  // HasEnough reports a shortage as an error, hence the negation. The dialog opens either way and
  // is told whether the player can pay.
  data->HasEnoughCurrency = !services.Common.Stock->HasEnough({*price}).HasError();
  data->OnCancelAction = [this] { HideDialog(buySlotDialog.Get()); };
  data->OnConfirmAction = [this] {
    HideDialog(buySlotDialog.Get());
    hooks.Run(BuyProductionSlot());
  };
  Detach(ShowDialog(std::move(data), &buySlotDialog));
}

Task<> RefineryProduction::BuyProductionSlot() {
  if (!model) {
    co_return;
  }
  // The request names the refinery but no slot, so the slot priced in the dialog is not passed on.
  const Result bought = co_await services.Refineries->BuyProductionSlot(model->RefineryId);
  if (bought.HasError()) {
    ShowRefusal(bought.Error, ToastType::Error);
    co_return;
  }
  // The row is emptied and loaded again as a whole, since the purchase changes which slots are
  // locked.
  view.ClearProductionSlots();
  co_await WhenAll(view.LoadProductionSlots(*model), hooks.RedrawFetchBar(), view.UpdateCurrencyWidgetManager());
  view.LoadProduceButtons(*model);
}

void RefineryProduction::OfferUpgrade() {
  const Refinery* refinery = TheRefinery();
  // A level without a row cannot be reached: at level 5 with no row for 6, no dialog opens. A
  // refinery from TheRefinery also means that model is set, so model can be read after that check.
  if (!refinery || !Dialogs() || !model->Definition.LevelRow(refinery->Level + 1)) {
    return;
  }
  auto data = std::make_shared<UpgradeRefineryDialogData>();
  data->RefineryModel = *model;
  data->Services = &services.Common;
  data->OnCancelAction = [this] { HideDialog(upgradeDialog.Get()); };
  data->OnConfirmAction = [this] { hooks.Run(Upgrade()); };
  Detach(ShowDialog(std::move(data), &upgradeDialog));
}

Task<> RefineryProduction::Upgrade() {
  if (!model) {
    co_return;
  }
  // The dialog stays open while the request runs; a refusal is told over it.
  const Result upgraded = co_await services.Refineries->UpgradeRefinery(model->RefineryId);
  if (upgraded.HasError()) {
    ShowRefusal(upgraded.Error, ToastType::Error);
    co_return;
  }
  view.LoadProduceButtons(*model);
  HideDialog(upgradeDialog.Get());
  // Looked up again after the request, so the event reports the level the refinery holds now, not
  // the one the dialog was opened with.
  if (const Refinery* refinery = TheRefinery()) {
    SendUpgradeAnalytics(*refinery);
  }
  co_await WhenAll(view.LoadSummary(*model), view.UpdateCurrencyWidgetManager());
}

void RefineryProduction::SendUpgradeAnalytics(const Refinery& refinery) const {
  if (!services.Common.Analytics) {
    return;
  }
  auto upgraded = std::make_shared<UpgradeBuildingAnalyticsEvent>();
  upgraded->BuildingName = model->Definition.Name;
  upgraded->BuildingId = refinery.Id;
  upgraded->Level = refinery.Level;
  const RefineryLevelDefinition* reached = model->Definition.LevelRow(refinery.Level);
  // The row of the level just reached holds what the step cost. The first transaction alone is
  // reported: costs of 500 and 20 send 500, and a missing row or an empty list sends 0.
  upgraded->AmountSpent = reached && !reached->CurrencyTransactionDefinitions.empty()
                              ? reached->CurrencyTransactionDefinitions.front().Amount
                              : 0;
  upgraded->PlayerLevel = services.Common.PlayerLevel ? services.Common.PlayerLevel() : 0;
  services.Common.Analytics->SendEvent(std::move(upgraded));
}

void RefineryProduction::Refresh() {
  hooks.Run(RefreshScreen());
}

// Waits for the fetch bar, then loads the buttons from the current model.
Task<> RefineryProduction::RefreshScreen() {
  if (!model) {
    co_return;
  }
  co_await hooks.RedrawFetchBar();
  view.LoadProduceButtons(*model);
}

}  // namespace Tavrin::Lumex
