/*
 * Lays out a season's stages as markers, reward cards, a progress bar and a final reward, and
 * fills the side panel with its timer, points counter and buttons. The BattlePassTrack functions
 * turn the pass, its definition and a points balance into figures and texts, the widgets show
 * them, and a press leaves as an event instead of changing the pass here. SpawnRewardWidgets has
 * to run first: it stores the services, model, points and events that later calls read, and makes
 * the stage markers but only the cards in or near the view. Update then makes further cards as the
 * track scrolls, with spawningCards keeping two runs from overlapping. UpdateProgressBar keeps the
 * stored model current, and ReleaseRewardWidgets drops it, which also tells a card still being
 * made that the screen has closed. Points balances run over the whole season, while a stage's
 * RequiredBattlePassPoints is only its own share.
 */
#include "screens/battle_pass/battle_pass_track.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "client/ads/ads_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/gacha_cards.h"

namespace Tavrin::Lumex {

namespace {

// Pool keys of the track's widgets; premium and free cards have separate keys but share one widget
// class.
constexpr const char* PremiumRewardWidgetKey = "BattlePassRewardWidget_Premium";
constexpr const char* FreeRewardWidgetKey = "BattlePassRewardWidget";
constexpr const char* StageWidgetKey = "BattlePassStageWidget";

// An empty text counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The purchase option that a dispatcher reward's purchase definition names; null when either cannot be resolved.
const TrainDispatcherPurchaseOption* PurchaseOptionOf(const RewardRowDefinition& row,
                                                      const DefinitionSet& definitions) {
  const auto* purchase = definitions.Find(Selection<TrainDispatcherPurchaseDefinition>(row.Reference.DefinitionId));
  if (!purchase) {
    return nullptr;
  }
  // The first center with the purchase's id decides: if the option cannot be resolved there, the
  // search ends with null and does not try another center.
  for (const auto& center : definitions.All<TrainDispatchingCenterDefinition>()) {
    if (center->DefinitionId == purchase->PurchaseOption.DefinitionId) {
      const auto resolved = ResolvePurchase(center.get(), purchase->PurchaseOption);
      return resolved.HasError() ? nullptr : resolved.Data().Option;
    }
  }
  return nullptr;
}

// Replaces each occurrence of the token. The search goes on behind the inserted value, so a value
// that itself contains the token is not expanded again and cannot keep the loop running.
std::string Replace(std::string text, std::string_view token, const std::string& value) {
  for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
  return text;
}

// Empty when there are no definitions or the season's currency is not among them; callers pass the
// empty key on as it is.
std::string PointsIcon(const BattlePassDefinition& definition, const DefinitionSet* definitions) {
  const auto* points = definitions ? definitions->Find(definition.PointsCurrencyDefinition) : nullptr;
  return points ? points->Asset2DKey.Asset2DKey : std::string();
}

}  // namespace

// The figures.

BattlePassTrack::StageTarget BattlePassTrack::TargetOf(const BattlePass& pass, const BattlePassDefinition& definition,
                                                       std::int32_t stageIndex) {
  StageTarget target;
  // The call also fills IsLast, which is how callers learn that the stage has no next one to buy.
  // Points is a season total, to be compared with the whole balance and not with the progress
  // inside the stage.
  target.Points = BattlePassRules::GetRequiredAmount(pass, definition, stageIndex, target.IsLast);
  return target;
}

// A selection reward is looked up and may be null. Otherwise the result points into the reward
// passed in, so it must not be used after that reward is gone; coroutines therefore keep their own
// copy of the reward or stage while they use the table.
const RewardTableDefinition* BattlePassTrack::RewardTableOf(const StageRewardDefinition& reward,
                                                            const DefinitionSet& definitions) {
  return reward.IsSelectionReward ? definitions.Find(reward.SelectionRewardDefinition) : &reward.RewardDefinition;
}

// Each stage takes an equal part of the bar, however many points it needs. With stages of 10, 20
// and 30 points and a balance of 20, the first stage is passed, the second is current and half
// done (10 of 20), and the bar stands at 1/3 + 0.5/3 = 0.5.
float BattlePassTrack::SliderValue(const BattlePassDefinition& definition, const BattlePass& pass,
                                   std::int32_t points) {
  // The points of the stages wholly passed.
  std::int32_t passed = 0;
  for (const auto& stage : definition.StageDefinitions) {
    // A balance exactly on a threshold counts the stage as passed: with a first stage of 10
    // points, 10 is not below 10 and the loop goes on.
    if (points < passed + stage.RequiredBattlePassPoints) {
      break;
    }
    passed += stage.RequiredBattlePassPoints;
  }
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(definition, points);
  // At least 1, so that a pass without stages does not divide by zero; the stage's points below
  // are held at 1 or more for the same reason.
  const float stageCount = static_cast<float>(std::max<std::size_t>(pass.Stages.size(), 1));
  const std::int32_t stagePoints = definition.StageDefinitions.empty()
                                       ? 1
                                       : std::max(definition.StageDefinitions[current].RequiredBattlePassPoints, 1);
  // Past the last threshold the current stage is the last one, and the bar stands full.
  const float inside = static_cast<float>(points - passed) / static_cast<float>(stagePoints);
  // Decided apart from the formula, because beyond the last threshold the points of all stages are
  // in passed while the current stage is still the last, so the fraction would no longer describe
  // progress inside it.
  const bool complete = points >= BattlePassRules::GetTotalRequiredPoints(definition);
  const float value = complete ? 1.0f : static_cast<float>(current) / stageCount + inside / stageCount;
  return std::clamp(value, 0.0f, 1.0f);
}

std::int32_t BattlePassTrack::BuyStagePrice(const BattlePassDefinition& definition, const BattlePass& pass,
                                            std::int32_t points) {
  if (definition.StageDefinitions.empty()) {
    return 0;
  }
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(definition, points);
  // Only the points still missing are paid for: with a target of 30 and a balance of 22, the price
  // is that of 8 points.
  const std::int32_t missing = BattlePassTrack::TargetOf(pass, definition, current).Points - points;
  // The price the server charges, so that the label and the charge agree.
  return BattlePassRules::GetMissingPointsPrice(definition.StageDefinitions[current], missing);
}

// The label on a reward card. A single currency row shows its upper amount, a dispatcher shows how
// long it stays, and anything else, including a table of several currency rows or none at all,
// shows "1".
std::string BattlePassTrack::AmountText(const RewardTableDefinition& table, const DefinitionSet& definitions,
                                        const ITextsApi* texts) {
  const auto& rows = table.RewardRowDefinitions;
  if (rows.empty()) {
    return "1";
  }
  const RewardRowDefinition& first = rows.front();
  if (first.Reference.Type == CurrencyRewardType) {
    return rows.size() == 1 ? std::to_string(first.Max) : "1";
  }
  // Only the first row is looked at here, so a dispatcher in front sets the label even when more
  // rows follow.
  if (first.Reference.Type == DispatcherRewardType) {
    const TrainDispatcherPurchaseOption* option = PurchaseOptionOf(first, definitions);
    if (option == nullptr) {
      return "1";
    }
    const TimeSpan lifetime = TimeSpan::FromMinutes(option->ExpirationTimeMinutes);
    // Without the texts service the label falls back to the bare number of seconds, 5400 for an
    // option of 90 minutes.
    return texts ? texts->FormatTime(lifetime) : fmt::format("{}", lifetime.TotalSeconds());
  }
  return "1";
}

std::string BattlePassTrack::IconKey(const RewardTableDefinition& table, const DefinitionSet& definitions) {
  // The table's own icon wins; only when it is blank does the first row's reward supply one. A
  // table with neither gives an empty key.
  if (!IsBlank(table.RewardInfo.Asset2DKey)) {
    return table.RewardInfo.Asset2DKey;
  }
  if (table.RewardRowDefinitions.empty()) {
    return {};
  }
  return GetRewardAssetKey(table.RewardRowDefinitions.front().Reference, definitions).first;
}

bool BattlePassTrack::ContainsTrain(const RewardTableDefinition& table) {
  return std::ranges::any_of(table.RewardRowDefinitions, NamesTrainRarity);
}

// Counts the rewards still to be claimed in the stages before stageIndex. With stageIndex 3, a
// premium pass, one free reward claimed and no paid one, that is 2 free and 3 paid, so 5. Without
// the premium pass the paid rewards are left out.
std::int32_t BattlePassTrack::WaitingRewards(const BattlePass& pass, std::int32_t stageIndex, bool isLastStage,
                                             std::int32_t missingPoints) {
  std::int32_t count = 0;
  for (std::int32_t index = 0; index < stageIndex && index < static_cast<std::int32_t>(pass.Stages.size()); ++index) {
    const BattlePassStage& stage = pass.Stages[static_cast<std::size_t>(index)];
    count += stage.ClaimedFree ? 0 : 1;
    if (pass.IsPremiumPassActive) {
      count += stage.ClaimedPaid ? 0 : 1;
    }
  }
  // The last stage's reward is not judged by its claimed flags, as it can be claimed repeatedly;
  // it counts once as soon as its points are there.
  if (isLastStage && missingPoints <= 0) {
    ++count;
  }
  return count;
}

// The first store item with this definition id. Items without a definition are passed over, and a
// missing store gives the same empty result as a missing item.
std::optional<StoreItemModel> FindStoreItem(const StoreApi* store, Id definitionId) {
  if (!store) {
    return std::nullopt;
  }
  for (StoreItemModel& model : store->GetStoreContent(BattlePassStore::StoreKey)) {
    if (model.Definition && model.Definition->Id == definitionId) {
      // The loop variable is a reference, so without the explicit move the item would be copied
      // into the result.
      return std::move(model);
    }
  }
  return std::nullopt;
}

// The reward widgets.

void TrackRewardWidget::SetupInfoButton(EventBuilder& events, const RewardTableDefinition* table,
                                        bool canShowContents) {
  // A single row is worth opening only when it names a train rarity, because the train itself is
  // then still undecided; other single rows already show what they give.
  const bool containsTrain = table && BattlePassTrack::ContainsTrain(*table);
  const bool manyRows = table && table->RewardRowDefinitions.size() > 1;
  infoButton->Object().SetActive(canShowContents && (manyRows || containsTrain));
  if (table) {
    // The table is copied into the trigger because it may point into a model that lives only as
    // long as the call that set up the card. The event builder is held by reference and has to
    // outlive the trigger.
    infoButton->AddEventTrigger([&events, containsTrain, shown = *table] {
      events.FireEvent(ShowGachaContentDialogEvent{.IsTrain = containsTrain, .RewardTableDefinition = shown});
    });
  }
}

// Shared by the reward cards; the caller decides what ready means. The state is set before the
// image is awaited, so buttons and overlays are right while the icon still loads.
Task<> TrackRewardWidget::ShowReward(std::string amountText, std::string assetKey, RewardLook look, bool isReady) {
  ready = isReady;
  // Claimed comes first, so a claimed reward is disabled whatever ready says. A reward that is
  // merely not ready keeps reacting to presses, unlike a claimed one.
  button->SetState(look.Claimed ? UIButtonState::Disabled
                   : ready      ? UIButtonState::Default
                                : UIButtonState::DisabledWithInteraction);
  adButton->Object().SetActive(look.HasVideo && ready);
  grayOverlay->SetActive(look.Claimed);
  checkmark->SetActive(look.Claimed);
  uiGradient->SetActive(ready);
  amount->SetText(std::move(amountText));
  co_await image->SetImage(std::move(assetKey));
}

void BattlePassRewardWidget::SetupButton(std::int32_t index, bool isFree, EventBuilder& events,
                                         const RewardTableDefinition* table, bool canShowContents) {
  // The event is built when the lambda runs, so its position is the card's place at that moment
  // and not where it stood at setup, before the track was scrolled.
  SetupButtons<BattlePassClaimEvent, BattlePassVideoClaimEvent>(events, table, canShowContents, [this, index, isFree] {
    BattlePassClaimEvent event;
    event.Position = glm::vec2(Object().WorldPosition());
    event.StageIndex = index;
    event.IsFree = isFree;
    event.IsPaid = !isFree;
    return event;
  });
}

Task<> BattlePassRewardWidget::UpdateWidget(std::string amountText, std::string assetKey, RewardLook look) {
  // A claim of a stage not reached, or of a locked premium reward, is still sent.
  const bool ready = look.Claimable && !look.Claimed && !look.Locked;
  locked->SetActive(look.Locked);
  reachedFooter->SetActive(ready);
  co_await ShowReward(std::move(amountText), std::move(assetKey), look, ready);
}

// The stage marker.

void BattlePassStageWidget::UpdateWidget(std::int32_t stageNumber, StageMarkerLook look) {
  // Kept besides being shown, so that the marker can be asked later whether its stage is reached.
  reached = look.Reached;
  stageText->SetText(std::to_string(stageNumber));
  reachedPanel->SetActive(look.Reached);
  checkmarkObject->SetActive(look.Checked);
}

// The final reward.

void TrackFinalRewardWidget::SetButtonState(bool isClaimable) {
  button->SetColour(isClaimable ? ButtonColour::Orange : ButtonColour::Own);
  button->SetState(isClaimable ? UIButtonState::Default : UIButtonState::Disabled);
}

// Shows progress inside the last stage alone, worked back from the season total. With a stage of
// 50 points, 300 required and a balance of 270, 30 are missing and the bar reads 20/50. While more
// than 50 are missing it reads 0/50, and from 300 on it stays at 50/50.
void FinalRewardWidget::UpdateProgressBar(const BattlePassStageDefinition& stage, std::int32_t battlePassPoints,
                                          std::int32_t pointsRequired) {
  const std::int32_t stagePoints = stage.RequiredBattlePassPoints;
  const std::int32_t missing = pointsRequired - battlePassPoints;
  const std::int32_t progress = missing <= 0 ? stagePoints : missing > stagePoints ? 0 : stagePoints - missing;
  const std::string text = fmt::format("{0}/{1}", progress, stagePoints);
  progressBarAmount->SetProgressBar(
      text, text, stagePoints > 0 ? static_cast<float>(progress) / static_cast<float>(stagePoints) : 0);
}

// Fills the reward at the track's end, which can be claimed until lastRewardLimit. The stage comes
// by value because the table read below may point into it and is still needed after the first
// wait.
Task<> FinalRewardWidget::Setup(BattlePassStage lastReward, BattlePassStageDefinition stage,
                                BattlePassTrackServices services, std::int32_t battlePassPoints,
                                std::int32_t pointsRequired, EventBuilder* events, std::string iconAssetKey,
                                std::int32_t lastRewardClaimedCount, std::int32_t lastRewardLimit) {
  const bool limitReached = lastRewardClaimedCount >= lastRewardLimit;
  // Only the points count here; at the claim limit the button is hidden further down.
  SetButtonState(battlePassPoints >= pointsRequired);
  const std::int32_t index = lastReward.DefinitionSlotIndex;
  button->AddEventTrigger([this, events, index] {
    BattlePassClaimEvent event;
    event.Position = glm::vec2(rewardImage->Object().WorldPosition());
    event.StageIndex = index;
    // The final reward is claimed as a free one, whether or not the premium pass is active.
    event.IsFree = true;
    events->FireEvent(event);
  });
  lockedGO->SetActive(false);
  const RewardTableDefinition* table =
      services.Definitions ? BattlePassTrack::RewardTableOf(stage.FreeReward, *services.Definitions) : nullptr;
  const bool containsTrain = table && table->RewardRowDefinitions.size() > 1 && BattlePassTrack::ContainsTrain(*table);
  if (table) {
    infoButton->AddEventTrigger([events, containsTrain, shown = *table] {
      events->FireEvent(ShowGachaContentDialogEvent{.IsTrain = containsTrain, .RewardTableDefinition = shown});
    });
  }
  const std::string name = table ? services.Text(table->RewardInfo.Name) : std::string();
  std::string description =
      services.Text(limitReached ? BattlePassTexts::CongratulationsDesc : BattlePassTexts::LastRewardDesc);
  // The first token takes the reward's name and the second the points of the last stage alone, not
  // the season total.
  description =
      Replace(Replace(std::move(description), "{0}", name), "{1}", std::to_string(stage.RequiredBattlePassPoints));
  itemName->SetText(std::move(description));
  maxText->SetText(Replace(Replace(services.Text(BattlePassTexts::Max), "{0}", std::to_string(lastRewardClaimedCount)),
                           "{1}", std::to_string(lastRewardLimit)));
  UpdateProgressBar(stage, battlePassPoints, pointsRequired);
  if (table && services.Definitions) {
    co_await rewardImage->SetImage(BattlePassTrack::IconKey(*table, *services.Definitions));
  }
  co_await iconStrokeGroup->LoadIconImage(std::move(iconAssetKey));
  // At the limit the checkmark stands alone: the glow, the bar, both buttons and the count go.
  // Below it the count shows how many claims are used, such as 2 of 5.
  CheckmarkGO->SetActive(limitReached);
  GlowGO->SetActive(!limitReached);
  progressBarAmount->Object().SetActive(!limitReached);
  button->Object().SetActive(!limitReached);
  infoButton->Object().SetActive(!limitReached && services.CanShowRewardContents);
  maxText->Object().SetActive(!limitReached);
}

// The track.

Task<> BattlePassRewardController::UpdateReward(BattlePassRewardWidget* widget, BattlePassStageReward reward,
                                                RewardLook look) {
  const RewardTableDefinition* table =
      services.Definitions ? BattlePassTrack::RewardTableOf(reward, *services.Definitions) : nullptr;
  std::string amountText =
      table ? BattlePassTrack::AmountText(*table, *services.Definitions, services.Texts) : std::string("1");
  std::string icon = table && services.Definitions ? BattlePassTrack::IconKey(*table, *services.Definitions) : "";
  // Callers leave HasVideo alone; it is taken from the reward here, so that both paths treat it
  // alike.
  look.HasVideo = reward.HasVideo;
  co_await widget->UpdateWidget(std::move(amountText), std::move(icon), look);
  // A stage's video is offered as watchable only while one can be shown; otherwise its button says there is none.
  if (reward.HasVideo && services.VideoReady && !services.VideoReady()) {
    widget->adButton->Refuse(services.Text(NoAdAvailableText));
  } else {
    // Clears an earlier refusal, as a card may be updated again once a video has become ready.
    widget->adButton->Refuse({});
  }
}

// Builds the track for an opening: markers first, then the final reward, then the cards in view.
// Calling it again refreshes cards already made. Without a definition, a pool or stages it leaves
// early and keeps no model, so Update makes no cards.
Task<> BattlePassRewardController::SpawnRewardWidgets(BattlePassModel model, std::int32_t battlePassPoints,
                                                      EventBuilder* events, BattlePassTrackServices trackServices) {
  // Cards made for the view meanwhile are finished first, so that no stage is given two.
  while (spawningCards) {
    co_await Loop().NextFrame();
  }
  // Set right after the loop, with no wait between, so no other run can slip in. The guard resets
  // it on each way out, early returns and exceptions included.
  spawningCards = true;
  const ScopeGuard spawned([this] { spawningCards = false; });
  // Replaced only after the waiting loop, because a run still making cards reads the old services.
  services = trackServices;
  if (!model.Definition || !services.Pool || model.Definition->StageDefinitions.empty()) {
    co_return;
  }
  // SpawnCards works from these kept values, as it also runs later from scrolling, when no caller
  // passes them.
  shownModel = model;
  shownPoints = battlePassPoints;
  shownEvents = events;
  // Both references lead into the by-value parameter, which stays alive in the coroutine's frame
  // across the waits, even if the kept model changes meanwhile.
  const BattlePassDefinition& definition = *model.Definition;
  const BattlePass& pass = model.BattlePass;
  buyStageButton->AddEventTrigger([this, events] {
    events->FireEvent(BattlePassBuyStageDialogOpenEvent{.BuyStageButtonPosition =
                                                            glm::vec2(buyStageButton->Object().WorldPosition())});
  });
  // The definition and the player's pass may differ in length; only stages present in both are
  // shown.
  const auto count = static_cast<std::int32_t>(std::min(definition.StageDefinitions.size(), pass.Stages.size()));
  std::int32_t threshold = 0;
  // Stops before the last stage, which gets the final reward widget and its own marker below. The
  // threshold adds up the stages so far: with 10, 20 and 30 points, the first two markers are
  // reached at 10 and 30.
  for (std::int32_t index = 0; index + 1 < count; ++index) {
    const BattlePassStage& stage = pass.Stages[static_cast<std::size_t>(index)];
    threshold += definition.StageDefinitions[static_cast<std::size_t>(index)].RequiredBattlePassPoints;
    if (BattlePassStageWidget* marker =
            co_await stageWidgets.Take(services.Pool, index, StageWidgetKey, stageContent.Get())) {
      marker->UpdateWidget(stage.Level(),
                           {.Reached = battlePassPoints >= threshold,
                            .Checked = stage.ClaimedFree && (!pass.IsPremiumPassActive || stage.ClaimedPaid)});
    }
  }
  const BattlePassStage& last = pass.Stages[static_cast<std::size_t>(count - 1)];
  const BattlePassStageDefinition& lastDefinition =
      definition.StageDefinitions[static_cast<std::size_t>(last.DefinitionSlotIndex)];
  UpdateProgressBar(model, battlePassPoints);
  const std::int32_t required = BattlePassTrack::TargetOf(pass, definition, count - 1).Points;
  co_await finalRewardWidget->Setup(last, lastDefinition, services, battlePassPoints, required, events,
                                    PointsIcon(definition, services.Definitions), pass.LastRewardClaimedCount,
                                    definition.LastRewardClaimLimit);
  // The last stage's marker never shows a check: its reward can be claimed again.
  if (BattlePassStageWidget* marker =
          co_await stageWidgets.Take(services.Pool, count - 1, StageWidgetKey, stageContent.Get())) {
    marker->UpdateWidget(last.Level(), {.Reached = battlePassPoints >= required, .Checked = false});
  }
  // The markers place the cards, and the view's bounds follow from them.
  if (scrollRect) {
    // StagesInView reads sizes and positions, which are current only after this layout.
    scrollRect->ForceLayout();
  }
  const auto [first, lastInView] = StagesInView();
  for (std::int32_t index = 0; index + 1 < count; ++index) {
    // Cards that exist already are run through again even outside the view, so that they show the
    // new model and points.
    const bool made = paidWidgets.Find(index) || freeWidgets.Find(index);
    if (made || (index >= first && index <= lastInView)) {
      co_await SpawnCards(index);
    }
  }
  // ReleaseRewardWidgets uses this as the number of cards per row that the pool may keep. One
  // number serves both rows, because SpawnCards makes a free card after each paid one.
  cardsAtOpening = freeWidgets.Widgets().size();
}

// The first and last stage whose card is in or near the view, both included. Without a scroll
// view, its content or markers, or before the view has a width, the range covers the whole track;
// callers bound it by the number of stages.
std::pair<std::int32_t, std::int32_t> BattlePassRewardController::StagesInView() const {
  const auto& markers = stageWidgets.Widgets();
  const auto* holder = stageContent ? dynamic_cast<const InterfaceNode*>(&stageContent->Node()) : nullptr;
  if (!scrollRect || !holder || markers.empty()) {
    return {0, std::numeric_limits<std::int32_t>::max()};
  }
  const float width = scrollRect->Size().x;
  if (width <= 0) {
    return {0, std::numeric_limits<std::int32_t>::max()};
  }
  // With a view 1000 wide over content of 3000 and a scroll position of 0.5, the room is 2000 and
  // the view spans 1000 to 2000. Content narrower than the view leaves no room, so left is 0.
  const float room = std::max(0.0f, scrollRect->ContentSize().x - width);
  const float left = scrollRect->NormalizedPosition().x * room;
  // If no marker is near the view these stay reversed, first above last, and the callers' loops
  // then do nothing.
  std::int32_t first = std::numeric_limits<std::int32_t>::max();
  std::int32_t last = -1;
  for (const auto& [index, marker] : markers) {
    if (!marker) {
      continue;
    }
    // The marker's centre from the track's left edge; a card stands over its marker, as wide. A card within a card's
    // width of the view counts as in it, so that it is ready before it shows.
    const auto* item = dynamic_cast<const InterfaceNode*>(&marker->Object().Node());
    // The marker's local position counts from the holder's middle, hence the added half width.
    const float centre = holder->Size().x / 2 + marker->Object().Node().LocalPosition().x;
    // Half a width reaches the card's edge and a full one is the margin. With cards 200 wide the
    // reach is 300, so a view from 1000 to 2000 takes in centres from 700 to 2300.
    const float reach = item ? 1.5f * item->Size().x : 0;
    if (centre + reach >= left && centre - reach <= left + width) {
      first = std::min(first, index);
      last = std::max(last, index);
    }
  }
  return {first, last};
}

// Makes or refreshes the paid and the free card of one stage. Callers hold spawningCards
// meanwhile, so that two runs do not make the same card. Each wait may see the screen close, so
// shownEvents is checked again before it is used.
Task<> BattlePassRewardController::SpawnCards(std::int32_t index) {
  if (!shownModel || !shownModel->Definition || !shownEvents) {
    co_return;
  }
  // A copy: a claim may change the kept model while a card is made.
  const BattlePassModel model = *shownModel;
  const BattlePassDefinition& definition = *model.Definition;
  const BattlePass& pass = model.BattlePass;
  if (index < 0 ||
      static_cast<std::size_t>(index) >= std::min(definition.StageDefinitions.size(), pass.Stages.size())) {
    co_return;
  }
  std::int32_t threshold = 0;
  // Includes the stage itself: with stages of 10, 20 and 30 points, index 1 is reached at 30.
  for (std::int32_t passed = 0; passed <= index; ++passed) {
    threshold += definition.StageDefinitions[static_cast<std::size_t>(passed)].RequiredBattlePassPoints;
  }
  const bool reached = shownPoints >= threshold;
  const BattlePassStageDefinition& stageDefinition = definition.StageDefinitions[static_cast<std::size_t>(index)];
  const BattlePassStage& stage = pass.Stages[static_cast<std::size_t>(index)];
  const auto* marker = stageWidgets.Find(index);
  for (const bool free : {false, true}) {
    BattlePassRewardWidget* widget =
        co_await (free ? freeWidgets : paidWidgets)
            .Take(services.Pool, index, free ? FreeRewardWidgetKey : PremiumRewardWidgetKey,
                  free ? freeContent.Get() : paidContent.Get());
    if (!widget) {
      co_return;
    }
    // The screen closed while the card was made: it goes back with the others.
    if (!shownEvents) {
      // The earlier release emptied the rows before this card was handed out, so it has to run
      // once more to return it.
      ReleaseRewardWidgets();
      co_return;
    }
    // The rows hold only the cards made, so each stands over its stage's marker.
    auto* card = dynamic_cast<InterfaceNode*>(&widget->Object().Node());
    const auto* place = marker ? dynamic_cast<const InterfaceNode*>(&marker->Object().Node()) : nullptr;
    if (card && place) {
      card->SetProperty("x", place->Property("x"));
    }
    const BattlePassStageReward& reward = free ? stageDefinition.FreeReward : stageDefinition.PaidReward;
    const RewardTableDefinition* table =
        services.Definitions ? BattlePassTrack::RewardTableOf(reward, *services.Definitions) : nullptr;
    widget->SetupButton(index, free, *shownEvents, table, services.CanShowRewardContents);
    co_await UpdateReward(widget, reward,
                          {.Locked = !free && !pass.IsPremiumPassActive,
                           .Claimed = free ? stage.ClaimedFree : stage.ClaimedPaid,
                           .Claimable = reached});
    // Here the card was already in its row when the release ran, so only the loop has to stop.
    if (!shownEvents) {
      co_return;
    }
  }
}

std::vector<std::int32_t> BattlePassRewardController::StagesInViewWithoutCards() const {
  const auto [first, last] = StagesInView();
  const std::int32_t stages = static_cast<std::int32_t>(stageWidgets.Widgets().size());
  std::vector<std::int32_t> missing;
  // The last stage's reward stands at the track's end, not in the rows.
  for (std::int32_t index = std::max(first, 0); index <= last && index + 1 < stages; ++index) {
    // A stage with just one of its two cards counts as missing as well, so an interrupted pair is
    // completed.
    if (!paidWidgets.Find(index) || !freeWidgets.Find(index)) {
      missing.push_back(index);
    }
  }
  return missing;
}

Task<> BattlePassRewardController::SpawnCardsInView() {
  spawningCards = true;
  const ScopeGuard spawned([this] { spawningCards = false; });
  // The list is taken once at the start; stages scrolled into view during the run are left to a
  // later Update.
  for (const std::int32_t index : StagesInViewWithoutCards()) {
    co_await SpawnCards(index);
  }
}

void BattlePassRewardController::Update() {
  // The flag is tested first, so nothing is started or measured while cards are being made. An
  // empty shownModel means that the screen is not open, though its markers may still exist.
  if (!spawningCards && shownModel && scrollRect && !StagesInViewWithoutCards().empty()) {
    Detach(SpawnCardsInView());
  }
}

void BattlePassRewardController::ReleaseRewardWidgets() {
  // Both are dropped before the cards go back: that stops Update from making new ones and lets a
  // running SpawnCards see the close after its next wait.
  shownModel.reset();
  shownEvents = nullptr;
  for (auto* row : {&paidWidgets, &freeWidgets}) {
    // The keys are collected before Clear, which empties the row they are read from.
    std::vector<std::string> keys;
    for (const auto& [index, widget] : row->Widgets()) {
      if (widget) {
        keys.push_back(widget->AssignedKey());
      }
    }
    row->Clear(services.Pool);
    if (!services.Pool) {
      continue;
    }
    // The pool keeps as many as the last opening showed, for the next one; those made by scrolling further go.
    for (std::size_t made = keys.size(); made > cardsAtOpening; --made) {
      services.Pool->Release(keys[made - 1]);
    }
  }
}

// Called after points or claims change, as well as during the opening. It reads the stored
// services, so SpawnRewardWidgets sets those before calling it.
void BattlePassRewardController::UpdateProgressBar(const BattlePassModel& model, std::int32_t battlePassPoints) {
  if (!model.Definition || model.Definition->StageDefinitions.empty()) {
    return;
  }
  // Cards made later by scrolling are drawn from the kept model, so it has to follow each change.
  // It is only replaced, not created, so an update after closing does not start the making of
  // cards again.
  if (shownModel) {
    shownModel = model;
    shownPoints = battlePassPoints;
  }
  const BattlePassDefinition& definition = *model.Definition;
  // Set without notifying, since this shows a value and is not the player moving the slider.
  progressSlider->SetValue(BattlePassTrack::SliderValue(definition, model.BattlePass, battlePassPoints), Notify::No);
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(definition, battlePassPoints);
  const BattlePassTrack::StageTarget target = BattlePassTrack::TargetOf(model.BattlePass, definition, current);
  // The last stage cannot be bought; from there on the final reward's button and bar are updated
  // instead.
  buyStageButton->Object().SetActive(!target.IsLast);
  if (!target.IsLast) {
    const std::int32_t price = BattlePassTrack::BuyStagePrice(definition, model.BattlePass, battlePassPoints);
    const auto* currency =
        services.Definitions
            ? services.Definitions->Find(
                  definition.StageDefinitions[static_cast<std::size_t>(current)].Price.CurrencyDefinitionId)
            : nullptr;
    // Not awaited, so that this method can stay an ordinary call while the button loads its icon.
    Detach(buyStageButton->SetupButton(services.Text(BattlePassTexts::BuyStage),
                                       currency ? currency->Asset2DKey.Asset2DKey : std::string(), price));
  } else {
    finalRewardWidget->SetButtonState(battlePassPoints >= target.Points);
    finalRewardWidget->UpdateProgressBar(definition.StageDefinitions[static_cast<std::size_t>(current)],
                                         battlePassPoints, target.Points);
  }
}

// Refreshes one stage after a change. A card not yet made is skipped, not created; it gets the
// right state when scrolling makes it, provided UpdateProgressBar has been given the new model.
Task<> BattlePassRewardController::UpdateWidgetsAtStage(BattlePassStage stage,
                                                        BattlePassStageDefinition stageDefinition, StageLook look) {
  const std::int32_t index = stage.DefinitionSlotIndex;
  if (BattlePassRewardWidget* paid = paidWidgets.Find(index)) {
    co_await UpdateReward(paid, stageDefinition.PaidReward,
                          {.Locked = !look.PremiumActive, .Claimed = stage.ClaimedPaid, .Claimable = look.Reached});
  }
  if (BattlePassRewardWidget* free = freeWidgets.Find(index)) {
    co_await UpdateReward(free, stageDefinition.FreeReward,
                          {.Locked = false, .Claimed = stage.ClaimedFree, .Claimable = look.Reached});
  }
  if (BattlePassStageWidget* marker = stageWidgets.Find(index)) {
    marker->UpdateWidget(stage.Level(), {.Reached = look.Reached, .Checked = look.Checked});
  }
}

// Answers with the marker and not a card, because cards exist only near the view while the track
// may have to scroll to a stage far from it. Null when there is no definition or no marker.
SceneObject* BattlePassRewardController::GetPosition(const BattlePassModel& model, std::int32_t points) const {
  if (!model.Definition) {
    return nullptr;
  }
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(*model.Definition, points);
  BattlePassStageWidget* marker = stageWidgets.Find(current);
  return marker ? &marker->Object() : nullptr;
}

SceneObject* BattlePassRewardController::GetLastPosition(const BattlePassModel& model) const {
  if (!model.Definition || model.Definition->StageDefinitions.empty()) {
    return nullptr;
  }
  BattlePassStageWidget* marker =
      stageWidgets.Find(static_cast<std::int32_t>(model.Definition->StageDefinitions.size() - 1));
  return marker ? &marker->Object() : nullptr;
}

// The panel beside the track.

Task<> BattlePassLeftContainerController::Setup(BattlePassModel model, std::int32_t battlePassPoints,
                                                EventBuilder* events, BattlePassTrackServices trackServices) {
  services = trackServices;
  // Tells UpdateTimer that services and widgets may be used; ticks that come before Setup are
  // ignored.
  setUp = true;
  button->AddEventTrigger([events] { events->FireEvent(BattlePassOfferDialogOpenEvent{}); });
  infoButton->AddEventTrigger([events] { events->FireEvent(BattlePassInfoEvent{}); });
  speedupButton->AddEventTrigger([events] { events->FireEvent(BattlePassSpeedupDialogOpenEvent{}); });
  if (!model.Definition || model.Definition->StageDefinitions.empty()) {
    co_return;
  }
  const BattlePassDefinition& definition = *model.Definition;
  const BattlePass& pass = model.BattlePass;
  const auto* speedup = services.Definitions ? services.Definitions->Find(pass.SpeedupDefinition) : nullptr;
  std::optional<StoreItemModel> item;
  if (speedup) {
    item = FindStoreItem(services.Store, speedup->StoreItemDefinition.DefinitionId);
  }
  const std::int32_t current = BattlePassRules::GetCurrentStageIndex(definition, battlePassPoints);
  button->Object().SetActive(!pass.IsPremiumPassActive);
  activatedGO->SetActive(pass.IsPremiumPassActive);
  // The speed-up builds on the premium pass, so it is shown only with the pass active, its store
  // item found, and the rules allowing it for the remaining count and the current stage.
  const bool speedupShown =
      pass.IsPremiumPassActive && speedup && item && item->Item &&
      BattlePassRules::IsSpeedupAvailable(*speedup, item->Item->Availability.RemainingCount, current);
  speedupButton->Object().SetActive(speedupShown);
  speedupText->SetText(
      Replace(services.Text(BattlePassTexts::Speedup), "{0}", std::to_string(speedup ? speedup->StageGain : 0)));
  if (services.Clock) {
    // Done before the first wait, so the time is shown while the images are still loading.
    UpdateTimer(TimeToSeasonEnd(model, services.Definitions, services.Clock->UtcNow()));
  }
  co_await image->SetImage(definition.Asset2DKey.Asset2DKey);
  const std::int32_t required = BattlePassTrack::TargetOf(pass, definition, current).Points;
  co_await currencyWidget->Setup(battlePassPoints, PointsIcon(definition, services.Definitions), true, required);
}

void BattlePassLeftContainerController::UpdateTimer(const BattlePassModel& model) {
  if (!setUp || !services.Clock || !model.Definition) {
    return;
  }
  UpdateTimer(TimeToSeasonEnd(model, services.Definitions, services.Clock->UtcNow()));
}

// The model's definition must be set; both callers check it. The result is zero or negative once
// the season is over, which SeasonTimeLeft turns into no time left.
TimeSpan TimeToSeasonEnd(const BattlePassModel& model, const DefinitionSet* definitions, DateTime now) {
  const DateTime end = definitions != nullptr
                           ? BattlePassRules::GetShownSeasonEnd(model.BattlePass, *model.Definition, *definitions, now)
                           : BattlePassRules::GetTotalDuration(model.BattlePass, *model.Definition);
  return end - now;
}

// An expired status ends the season even if the clock still shows time left, as with two hours
// remaining. Without a model the time alone decides, and exactly zero counts as ended.
std::optional<TimeSpan> SeasonTimeLeft(const std::optional<BattlePassModel>& current, TimeSpan timeLeft) {
  if ((current && current->BattlePass.Status == BattlePassStatus::Expired) || timeLeft <= TimeSpan::Zero()) {
    return std::nullopt;
  }
  return timeLeft;
}

void BattlePassLeftContainerController::UpdateTimer(TimeSpan timeLeft) {
  // Without the battle pass service there is no model, so only the time is judged. The conditional
  // yields a temporary, which the reference keeps alive to the end of the method.
  const auto& current = services.BattlePass ? services.BattlePass->BpModel() : std::optional<BattlePassModel>();
  const std::optional<TimeSpan> left = SeasonTimeLeft(current, timeLeft);
  if (!left) {
    timerText->SetText(services.Text(BattlePassTexts::SeasonHasEnded));
    return;
  }
  timerText->SetText(services.Texts ? services.Texts->FormatTime(*left) : std::to_string(left->TotalSeconds()));
}

glm::vec2 BattlePassLeftContainerController::GetCurrencyWidgetPosition() const {
  return currencyWidget->GetPosition();
}

// Runs the counter up by the first transaction only; an empty price changes nothing.
Task<> BattlePassLeftContainerController::UpdateCurrencyWidget(Price transactions) {
  if (transactions.empty()) {
    co_return;
  }
  const auto& first = transactions.front();
  const auto* currency = services.Definitions ? services.Definitions->Find(first.CurrencyDefinitionId) : nullptr;
  // Starts from the counter's target: at 120 with 30 bought it runs from 120 to 150. The maximum
  // stays as it was, because the stage's requirement is not worked out here.
  const int from = currencyWidget->CurrentTargetAmount();
  co_await currencyWidget->Setup(from, from + first.Amount, currency ? currency->Asset2DKey.Asset2DKey : std::string(),
                                 true, currencyWidget->MaxTargetAmount());
}

}  // namespace Tavrin::Lumex
