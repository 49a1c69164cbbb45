/*
 * Fills the two production dialogs when they open and clears their confirm button when they close.
 * Each `OnShow` attaches the confirm action, picks the text style by whether the price can be
 * paid, and then awaits the button's setup with its caption, icon and amount.
 */
#include "widgets/destination/production_dialogs.h"

#include "engine/scene/behaviour_types.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

namespace {

// Without a texts service the key itself becomes the caption.
std::string TextOf(const ITextsApi* texts, const char* key) {
  return texts ? texts->GetText(key) : std::string(key);
}

}  // namespace

Task<> SpeedupProductionDialog::OnShow(std::shared_ptr<SpeedupProductionDialogData> data) {
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  const SpeedupResult& price = data->SpeedupResult;
  std::string iconKey;
  if (data->Definitions) {
    // Without definitions, or with an unknown currency, the icon key stays empty and the button is
    // still set up.
    if (const auto currency = data->Definitions->TryGet<CurrencyDefinition>(price.CurrencyDefinitionId)) {
      iconKey = currency->Asset2DKey.Asset2DKey;
    }
  }
  // Affordability is worked out here from the balances, whereas `BuySlotDialog` receives it ready
  // in its data. Without balances the style is left as it is.
  if (data->Currencies && textStyleChanger) {
    const Result enough =
        data->Currencies->HasEnoughCurrency({MakeTransaction(price.CurrencyDefinitionId, price.Amount)});
    textStyleChanger->SwitchColorState(enough.HasError() ? TextStyleStates::Error : TextStyleStates::Normal);
  }
  co_await confirmButtonWithIcon->SetupButton(TextOf(Texts(), SpeedupProductionDialogData::ConfirmKey), iconKey,
                                              price.Amount);
}

void SpeedupProductionDialog::OnClear() {
  if (confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
}

Task<> BuySlotDialog::OnShow(std::shared_ptr<BuySlotDialogData> data) {
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  if (auto* style = confirmButtonStyleChanger.Get()) {
    style->SwitchColorState(data->HasEnoughCurrency ? TextStyleStates::Normal : TextStyleStates::Error);
  }
  co_await confirmButtonWithIcon->SetupButton(TextOf(Texts(), BuySlotDialogData::ConfirmKey), data->IconKey,
                                              data->Amount);
}

void BuySlotDialog::OnClear() {
  if (confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
}

void AddProductionDialogBehaviours(BehaviourTypes& types) {
  // Each list names the dialog's style changer, which its `OnShow` can do without, but not
  // `confirmButtonWithIcon`, which `OnShow` relies on.
  types.Add<SpeedupProductionDialog>("SpeedupProductionDialog", {"cancel", "headerText", "textStyleChanger"});
  types.Add<BuySlotDialog>("BuySlotDialog", {"cancel", "headerText", "confirmButtonStyleChanger"});
}

}  // namespace Tavrin::Lumex
