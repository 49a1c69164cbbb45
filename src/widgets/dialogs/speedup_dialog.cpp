/*
 * Offers to speed up a train's trip for currency or, when the caller allows it, for a rewarded
 * video. OnShow stores the services and the train, which UpdateSpeedupButton and OnTick read
 * later. nextResetTime links showing and ticking: while it is set the video button counts down,
 * and when the time is reached OnTick gives the button back its default state.
 */
#include "widgets/dialogs/speedup_dialog.h"

#include "engine/scene/scene_object.h"
#include "model/assignment/assignment.h"
#include "model/currency/currency.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

// Empty text hides the whole line; a label the dialog does not have is skipped.
void ShowLine(Label* line, const std::string& text) {
  if (!line) {
    return;
  }
  line->Object().SetActive(!text.empty());
  line->SetText(text);
}

}  // namespace

std::string SpeedupConfirmDialog::Text(const std::string& key) const {
  const auto* texts = Texts();
  return texts ? texts->GetText(key) : key;
}

Task<> SpeedupConfirmDialog::OnShow(std::shared_ptr<SpeedupConfirmDialogData> data) {
  services = data->Services;
  train = data->Train;
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  confirmAdsButtonWithIcon->Object().SetActive(data->ShowAds);
  if (data->ShowAds) {
    confirmAdsButtonWithIcon->AddEventTrigger(data->OnVideoConfirmAction);
    speedupText->SetText(Text(SpeedupConfirmDialogData::SpeedupText));
    // Without an ads service the video button is offered as ready.
    if (!services.Ads || services.Ads->IsRewardedReady(SpeedupConfirmDialogData::Placement)) {
      // A pooled dialog may still hold the countdown of an earlier show, which OnTick would write
      // over this label.
      nextResetTime.reset();
      confirmAdsButtonWithIcon->SetLabel({});
      confirmAdsButtonWithIcon->SetState(UIButtonState::Default);
      ShowLine(confirmAdsButtonWithIcon->amountText.Get(), data->ConfirmAdsButtonAmountText);
    } else {
      // Refused, not disabled: the dialog's show gives its buttons back their presses, and a tap says why.
      confirmAdsButtonWithIcon->Refuse(Text(std::string(NoAdAvailableText)));
      nextResetTime = services.Ads->GetNextResetTime(SpeedupConfirmDialogData::Placement);
      // A window already over has nothing to count down to: no video can be filled, and the button stays refused.
      if (services.Clock && *nextResetTime <= services.Clock->UtcNow()) {
        nextResetTime.reset();
      }
    }
  } else {
    speedupText->SetText(Text(SpeedupConfirmDialogData::SpeedupTextNoAds));
  }
  ShowLine(confirmButtonBottomText.Get(), data->ConfirmButtonBottomText);
  ShowLine(confirmAdsButtonBottomText.Get(), data->ConfirmAdsButtonBottomText);
  co_await UpdateSpeedupButton();
}

Task<> SpeedupConfirmDialog::UpdateSpeedupButton() {
  const auto now = services.Clock ? services.Clock->UtcNow() : DateTime();
  // With no assignment to time, the price is worked out from 0 instead.
  const auto price =
      train && train->AssigneeData ? GetSpeedupPrice(train->AssigneeData->TimerData, now) : GetSpeedupPrice(0);
  std::string iconKey;
  if (services.Definitions) {
    if (const auto currency = services.Definitions->TryGet<CurrencyDefinition>(price.CurrencyDefinitionId)) {
      iconKey = currency->Asset2DKey.Asset2DKey;
    }
  }
  if (services.Currencies && textStyleChanger) {
    const auto enough =
        services.Currencies->HasEnoughCurrency({MakeTransaction(price.CurrencyDefinitionId, price.Amount)});
    // Only the colour tells that the player cannot pay; the press is not blocked here.
    textStyleChanger->SwitchColorState(enough.HasError() ? TextStyleStates::Error : TextStyleStates::Normal);
  }
  co_await confirmButtonWithIcon->SetupButton("Speed up", iconKey, price.Amount);
}

void SpeedupConfirmDialog::OnTick() {
  if (!services.Clock) {
    return;
  }
  const auto now = services.Clock->UtcNow();
  // A trip that has ended while the question stood has nothing left to speed up.
  if (train && train->AssigneeData && now >= train->AssigneeData->TimerData.StopJourneyTime && Manager()) {
    // Hiding despawns the dialog, so nothing below may touch it in this tick.
    Manager()->Hide(*this);
    return;
  }
  if (!nextResetTime) {
    return;
  }
  // With the reset at 12:00:30 and the clock at 12:00:10, the label shows 20 seconds left.
  if (now < *nextResetTime) {
    const auto left = *nextResetTime - now;
    const auto* texts = Texts();
    confirmAdsButtonWithIcon->SetLabel(texts ? FormattingHelper(*texts).FormatTime(left) : FormatTimer(left));
    return;
  }
  confirmAdsButtonWithIcon->SetLabel({});
  // Emptying the time makes this happen once; later ticks stop at the check above.
  nextResetTime.reset();
  confirmAdsButtonWithIcon->SetState(UIButtonState::Default);
}

void SpeedupConfirmDialog::OnClear() {
  if (confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
}

}  // namespace Tavrin::Lumex
