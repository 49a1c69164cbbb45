/*
 * Fills the battle pass dialogs and the main screen's button from the pass model, the definitions
 * and the store items. Each `OnShow` copies what later calls need into members, and the `OnTick`
 * methods work from those members, returning early or skipping the refresh while they are empty.
 * Purchases aren't made here: a buy button passes the current store item to the callback that came
 * with the dialog's data. Most services are optional pointers, so they are tested before use and a
 * missing one leaves out its part of the screen.
 */
#include "screens/battle_pass/battle_pass_dialogs.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* RewardContentWidgetKey = "RewardContentWidget";

// Replaces each occurrence of the token. The search resumes after the inserted value, so a value
// that contains the token is not expanded again: with "{0}" and "10", "Gain {0} now" matches at 5
// and goes on from 7. The token must not be empty, as an empty one matches at every position and
// the loop would not end.
std::string Replace(std::string text, std::string_view token, const std::string& value) {
  for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
  return text;
}

// Null when a service, the model or the definition is missing, so callers must test the result.
const BattlePassSpeedupDefinition* SpeedupOf(const BattlePassTrackServices& services) {
  if (!services.BattlePass || !services.Definitions || !services.BattlePass->BpModel()) {
    return nullptr;
  }
  return services.Definitions->Find(services.BattlePass->BpModel()->BattlePass.SpeedupDefinition);
}

}  // namespace

// The season that ended.

Task<> BattlePassEndedDialog::OnShow(std::shared_ptr<BattlePassEndedDialogData> data) {
  // A button without an action is hidden, so the caller chooses which buttons appear by the
  // callbacks it fills in.
  cancelButton->Object().SetActive(static_cast<bool>(data->OnCancelAction));
  cancelButton->AddEventTrigger(data->OnCancelAction);
  cancelButton->SetState(UIButtonState::Default);
  confirmButton->Object().SetActive(static_cast<bool>(data->OnConfirmAction));
  confirmButton->AddEventTrigger(data->OnConfirmAction);
  confirmButton->SetState(UIButtonState::Default);
  co_return;
}

// The info.

Task<> BattlePassInfoDialog::OnShow(std::shared_ptr<BattlePassInfoDialogData> data) {
  accept->Object().SetActive(static_cast<bool>(data->OnCancelAction));
  accept->AddEventTrigger(data->OnCancelAction);
  accept->SetState(UIButtonState::Default);
  co_return;
}

// A pass of the offer.

Task<> BattlePassShopItemWidget::UpdateWidget(std::optional<StoreItemModel> model, std::string title,
                                              std::string description,
                                              std::function<void(const StoreItemModel&)> onBuyAction,
                                              ShopItemServices itemServices) {
  // The model and services are stored because `OnTimerTick` runs the buy section's setup again
  // with them.
  itemModel = std::move(model);
  services = itemServices;
  titleText->SetText(std::move(title));
  descriptionText->SetText(std::move(description));
  // Without a store item the title and description are still shown, but the buy section is left
  // untouched.
  if (!buySection || !itemModel) {
    co_return;
  }
  co_await buySection->Setup(*itemModel, {}, services);
  // The item is read from the member at the click, not captured, so the button offers the model
  // from the latest update.
  buySection->BuyButton().AddEventTrigger([this, onBuyAction] {
    if (onBuyAction && itemModel) {
      onBuyAction(*itemModel);
    }
  });
}

Task<> BattlePassShopItemWidget::OnTimerTick() {
  if (itemModel && buySection) {
    co_await buySection->Setup(*itemModel, {}, services);
  }
}

// The premium offer.

Task<> BattlePassPremiumOfferDialog::OnShow(std::shared_ptr<BattlePassPremiumOfferDialogData> data) {
  // Kept for `OnTick` and `OnShowContent`, which both do nothing without it.
  dialogData = data;
  const BattlePassTrackServices& track = data->Services.Track;
  seeAllButton->AddEventTrigger([this] { OnShowContent(); });
  // Records the time at which the offer was shown; without a clock nothing is recorded.
  if (track.BattlePass && track.Clock) {
    track.BattlePass->SetOfferDialogLastShown(track.Clock->UtcNow());
  }
  const std::string title = track.Text(BattlePassConstants::BATTLE_PASS_PREMIUM);
  const auto premium = FindStoreItem(track.Store, BattlePassStore::PremiumItem);
  const auto premiumPlus = FindStoreItem(track.Store, BattlePassStore::PremiumPlusItem);
  // Stays 0 when the season's definition is missing, and the Premium Plus description then shows 0
  // in place of "{0}".
  std::int32_t initialGain = 0;
  if (track.BattlePass && track.BattlePass->BpModel() && track.BattlePass->BpModel()->Definition) {
    initialGain = track.BattlePass->BpModel()->Definition->PremiumPlusInitialStagesGain;
  }
  co_await premiumItemWidget->UpdateWidget(premium, title, track.Text(BattlePassConstants::PREMIUM_DESC),
                                           data->OnBuyAction, data->Services.Items);
  co_await premiumPlusItemWidget->UpdateWidget(
      premiumPlus, title + " +",
      Replace(track.Text(BattlePassConstants::PREMIUM_PLUS_DESC), "{0}", std::to_string(initialGain)),
      data->OnBuyAction, data->Services.Items);
  // Fills in the timer at once instead of leaving it until the next tick.
  OnTick();
}

Task<> ShowPremiumOffer(DialogManager* dialogs, std::string header, BattlePassDialogServices services,
                        std::function<void(const StoreItemModel&)> buy, std::function<void()> cancelled) {
  // Without a dialog manager nothing is shown, and neither `buy` nor `cancelled` is called.
  if (!dialogs) {
    co_return;
  }
  auto data = std::make_shared<BattlePassPremiumOfferDialogData>();
  data->HeaderText = std::move(header);
  data->Services = std::move(services);
  data->OnCancelAction = std::move(cancelled);
  data->OnBuyAction = std::move(buy);
  co_await dialogs->Show<BattlePassPremiumOfferDialog>(std::move(data), true);
}

void BattlePassPremiumOfferDialog::OnTick() {
  if (!dialogData) {
    return;
  }
  const BattlePassTrackServices& track = dialogData->Services.Track;
  const auto& current = track.BattlePass ? track.BattlePass->BpModel() : std::optional<BattlePassModel>();
  // Working out the time left takes the model, its definition and a clock; if one is missing, only
  // the Expired status can still bring up the ended text below.
  const bool timed = current && current->Definition && track.Clock;
  const std::optional<TimeSpan> left =
      timed ? SeasonTimeLeft(current, TimeToSeasonEnd(*current, track.Definitions, track.Clock->UtcNow()))
            : std::nullopt;
  // Three outcomes: time left shows the countdown; a timed season with none left, or an expired
  // pass, shows the ended text; otherwise the timer keeps what it had.
  if (left) {
    timerSection->SetupTimerSection(*left, track.Text(BattlePassTexts::OfferEnds), true, track.Texts);
  } else if (timed || (current && current->BattlePass.Status == BattlePassStatus::Expired)) {
    timerSection->timerGroup->SetActive(true);
    timerSection->SetTimerText(track.Text(BattlePassTexts::SeasonHasEnded));
  }
  // `OnTick` is not a coroutine and can't await, so the refreshes of both items are started and
  // left to finish by themselves.
  Detach(premiumItemWidget->OnTimerTick());
  Detach(premiumPlusItemWidget->OnTimerTick());
}

void BattlePassPremiumOfferDialog::OnShowContent() {
  if (!Manager() || !dialogData) {
    return;
  }
  auto content = std::make_shared<BattlePassPremiumOfferContentDialogData>();
  content->HeaderText = dialogData->Services.Track.Text(BattlePassTexts::PremiumRewards);
  content->Services = dialogData->Services;
  // The manager closes the list before this runs; closing anything more would take the offer beneath with it.
  content->OnCancelAction = [] {};
  Detach(Manager()->Show<BattlePassPremiumOfferContentDialog>(std::move(content), false));
}

// The list of rewards.

Task<> RewardContentWidget::UpdateWidget(std::string text, std::string assetKey) {
  // The text is set before the wait, so it does not depend on the icon having loaded.
  textLabel->SetText(std::move(text));
  co_await iconImage->SetImage(std::move(assetKey));
}

Task<> BattlePassPremiumOfferContentDialog::OnShow(std::shared_ptr<BattlePassPremiumOfferContentDialogData> data) {
  const BattlePassTrackServices& track = data->Services.Track;
  if (!track.BattlePass || !track.BattlePass->BpModel() || !track.BattlePass->BpModel()->Definition ||
      !track.Definitions || !track.Pool) {
    co_return;
  }
  const auto rows = BattlePassRules::GetAllRewardsList(*track.BattlePass->BpModel()->Definition, *track.Definitions);
  // Rows are filled one after another, and widgets are kept by row index so that showing the list
  // again reuses them.
  for (std::size_t index = 0; index < rows.size(); ++index) {
    RewardContentWidget* widget = nullptr;
    // An entry whose reference has become empty counts as missing, and `insert_or_assign` below
    // then overwrites it with the new widget.
    if (const auto found = rewardContentWidgets.find(index); found != rewardContentWidgets.end() && found->second) {
      widget = found->second.Get();
    } else {
      widget =
          co_await track.Pool->SpawnUnderParentAsync<RewardContentWidget>(RewardContentWidgetKey, rewardContent.Get());
      // A failed spawn ends the list here; the rows already filled stay.
      if (!widget) {
        co_return;
      }
      // Keeps the order on screen equal to the order of the rewards.
      widget->Object().SetSiblingIndex(index);
      rewardContentWidgets.insert_or_assign(index, Ref<RewardContentWidget>(widget));
    }
    // A row with a `Max` of 5 reads "5x " followed by the translated name.
    co_await widget->UpdateWidget(fmt::format("{0}x {1}", rows[index].Max, track.Text(rows[index].Name)),
                                  rows[index].AssetKey);
  }
}

// The speed-up.

Task<> BattlePassSpeedupDialog::OnShow(std::shared_ptr<BattlePassSpeedupDialogData> data) {
  const BattlePassTrackServices& track = data->Services.Track;
  services = data->Services.Items;
  // Kept for `OnTick` and for the buy button, which both outlast this call.
  itemModel = data->StoreItemModel;
  if (track.BattlePass && track.Clock) {
    track.BattlePass->SetSpeedupDialogLastShown(track.Clock->UtcNow());
  }
  const auto* speedup = SpeedupOf(track);
  // Without a speed-up definition the gain falls back to 0, so the label reads "+0".
  const std::string gain = std::to_string(speedup ? speedup->StageGain : 0);
  stagesGainText->SetText("+" + gain);
  descText->SetText(Replace(track.Text(BattlePassTexts::SpeedupDesc), "{0}", gain));
  // Without the item there are no counts to show, and nothing to buy.
  if (itemModel && itemModel->Item && itemModel->Definition) {
    // With 2 remaining of a limit of 5, the text ends in ": 2/5".
    availableSpeedupsText->SetText(fmt::format("{0}: {1}/{2}", track.Text(BattlePassTexts::SpeedupAvailable),
                                               itemModel->Item->Availability.RemainingCount,
                                               itemModel->Definition->AvailabilityDefinition.LimitedCount));
  } else {
    availableSpeedupsText->SetText({});
  }
  buySection->Object().SetActive(itemModel.has_value());
  if (!itemModel) {
    co_return;
  }
  co_await buySection->Setup(*itemModel, {}, services);
  // `onBuy` is captured by value, so the button does not depend on `data` staying alive.
  buySection->BuyButton().AddEventTrigger([this, onBuy = data->OnBuyAction] {
    if (onBuy && itemModel) {
      onBuy(*itemModel);
    }
  });
}

void BattlePassSpeedupDialog::OnTick() {
  if (itemModel && buySection) {
    Detach(buySection->Setup(*itemModel, {}, services));
  }
}

// The main map's button.

Task<> BattlePassWidgetMainScreen::Setup(EventBuilder* events, BattlePassModel model, std::int32_t battlePassPoints,
                                         const DefinitionSet* definitions) {
  // Set before the check below, so the button opens the battle pass even when there are no stages
  // to show. `events` is captured as a bare pointer and must outlive the trigger.
  button->AddEventTrigger([events] { events->FireEvent(BattlePassOpenEvent{}); });
  if (!model.Definition || model.Definition->StageDefinitions.empty()) {
    co_return;
  }
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(*model.Definition, battlePassPoints);
  const BattlePassTrack::StageTarget target = BattlePassTrack::TargetOf(model.BattlePass, *model.Definition, current);
  // The missing points are the target less the points held: a target of 100 with 60 held gives 40,
  // and the bar below reads 60/100.
  UpdateNotification(model, current, target.IsLast, target.Points - battlePassPoints);
  UpdateProgressBar(battlePassPoints, target.Points);
  co_await buttonImage->SetImage(model.Definition->Asset2DKey.Asset2DKey);
  // `definitions` is used after a wait, so it must stay valid until the setup ends; a missing
  // currency gives an empty icon key.
  const auto* points = definitions ? definitions->Find(model.Definition->PointsCurrencyDefinition) : nullptr;
  co_await iconStrokeGroup->LoadIconImage(points ? points->Asset2DKey.Asset2DKey : std::string());
}

void BattlePassWidgetMainScreen::UpdateNotification(const BattlePassModel& model, std::int32_t stageIndex,
                                                    bool isLastStage, std::int32_t currentMissingStagePoints) {
  const bool waiting =
      BattlePassTrack::WaitingRewards(model.BattlePass, stageIndex, isLastStage, currentMissingStagePoints) > 0;
  // The button's notification mark is optional, while `completed` must be present.
  if (button->notification) {
    button->notification->SetActive(waiting);
  }
  completed->SetActive(waiting);
}

void BattlePassWidgetMainScreen::UpdateProgressBar(std::int32_t currentPoints, std::int32_t maxPoints) {
  amountText->SetText(fmt::format("{0}/{1}", currentPoints, maxPoints));
  // The casts keep the fraction, so 60 of 100 gives 0.6 where integer division would give 0. A
  // target of 0 gives an empty bar instead of a division by zero.
  progressBar->SetValue(maxPoints > 0 ? static_cast<float>(currentPoints) / static_cast<float>(maxPoints) : 0,
                        Notify::No);
}

}  // namespace Tavrin::Lumex
