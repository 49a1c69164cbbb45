/*
 * Works out the stage figures and fills the stage track, the panel beside it and the first visit's
 * overlay. The track's setup stores the services and takes pooled widgets keyed by stage index;
 * later updates find them by the same index, so setup has to come first. The last stage has a
 * pooled marker but no pooled reward widget, as a separate final reward widget shows its reward.
 * Presses leave as events, a claim carrying its stage index, and no reward is granted here. The
 * overlay runs on its own frame updates.
 */
#include "screens/live_ops/live_ops_track.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/ads/ads_manager.h"
#include "engine/scene/scene_object.h"
#include "model/reward/reward_extension.h"
#include "screens/gacha/gacha_cards.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* RewardWidgetKey = "LiveOpsRewardWidget";
constexpr const char* StageWidgetKey = "LiveOpsStageWidget";

std::string IconKeyOf(const RewardTableDefinition* table, const DefinitionSet* definitions) {
  return table && definitions ? BattlePassTrack::IconKey(*table, *definitions) : std::string();
}

}  // namespace

std::string LiveOpsTrackServices::FormatTime(TimeSpan span) const {
  // Without texts the plain count of seconds is shown, so the timer still has something to
  // display.
  return Texts ? Texts->FormatTime(span) : std::to_string(span.TotalSeconds());
}

// The figures.

LiveOpsTrack::StageProgress LiveOpsTrack::CurrentStageProgress(const LiveOpsEventDefinition& definition,
                                                               std::int64_t value) {
  const LiveOpsStageData data = LiveOpsEventExtension::GetCurrentStageInProgress(definition, value);
  const auto position = static_cast<std::size_t>(data.CurrentStageInProgress);
  // The position counts in the sorted list, not in the definition's own. A position past the end
  // gives default figures, and so does a negative one, which the cast turns into a huge number.
  if (position >= data.SortedStages.size()) {
    return {};
  }
  const LiveOpsEventStageDefinition& stage = data.SortedStages[position];
  const std::int64_t target = stage.Target;
  // AccumulatedTargets is treated as the sum up to and including this stage, so subtracting the
  // target from it gives the stage's start. With a target of 20 and a sum of 30, a value of 25
  // gives 25 + 20 - 30 = 15, shown as 15 / 20; a value of 40 would give 30 and is capped at 20.
  const std::int64_t inside = std::min(target, value + target - data.AccumulatedTargets);
  return {.Amount = inside, .Target = stage.Target, .Level = stage.Level()};
}

// The reward widget.

void LiveOpsRewardWidget::SetupButton(std::int32_t index, EventBuilder* events, const RewardTableDefinition* table,
                                      bool canShowContents) {
  // The callback runs at the tap, so the position is where the widget stands then, after any
  // scrolling. The state later starts the flight of the currencies from that point.
  SetupButtons<LiveOpsClaimEvent, LiveOpsVideoClaimEvent>(*events, table, canShowContents, [this, index] {
    LiveOpsClaimEvent event;
    event.Position = glm::vec2(Object().WorldPosition());
    event.StageIndex = index;
    return event;
  });
}

// The last argument to ShowReward is true only for a stage that is reached and still unclaimed; an
// unreached or a claimed one passes false.
Task<> LiveOpsRewardWidget::UpdateWidget(std::string amountText, std::string assetKey, RewardLook look) {
  // A stage not reached still takes the tap: the claim is refused without a word, as for any refusal.
  co_await ShowReward(std::move(amountText), std::move(assetKey), look, look.Claimable && !look.Claimed);
}

// The stage number.

void LiveOpsStageWidget::UpdateWidget(std::string stageNumber, bool hasReached) {
  reached = hasReached;
  stageText->SetText(std::move(stageNumber));
  imagePanel->SetTint(hasReached ? reachedColor : defaultColor);
}

// The final reward.

Task<> LiveOpsFinalRewardWidget::Setup(LiveOpsEventStageModel stageModel, LiveOpsEventStageDefinition stage,
                                       LiveOpsTrackServices services, EventBuilder* events) {
  SetButtonState(stageModel.IsClaimable && !stageModel.IsClaimed);
  // The handler outlives this coroutine and its parameters, so it captures the bare index and not
  // the stage.
  const std::int32_t index = stage.Index;
  button->AddEventTrigger([this, events, index] {
    LiveOpsClaimEvent event;
    event.Position = glm::vec2(rewardImage->Object().WorldPosition());
    event.StageIndex = index;
    events->FireEvent(event);
  });
  const RewardTableDefinition* table =
      services.Definitions
          ? BattlePassTrack::RewardTableOf(stage.LiveOpsEventStageRewardDefinition, *services.Definitions)
          : nullptr;
  bool namesTrain = false;
  bool containsRarity = false;
  // A table exists only when Definitions is set, so the loop can use Definitions without a test. A
  // row that names a rarity is never counted as a fixed train. A fixed train puts its own name on
  // the label, and with several of them the last one found stands.
  if (table) {
    for (const RewardRowDefinition& row : table->RewardRowDefinitions) {
      if (NamesTrainRarity(row)) {
        containsRarity = true;
      } else if (row.Reference.Type == TrainRewardType) {
        namesTrain = true;
        if (const auto* train = services.Definitions->Find(Selection<TrainDefinition>(row.Reference.DefinitionId))) {
          itemName->SetText(services.Text(train->Name));
        }
      }
    }
  }
  // One fixed train is enough to hide the info button, even if other rows name a rarity: the label
  // already tells what is won.
  if (namesTrain) {
    infoButton->Object().SetActive(false);
  } else {
    infoButton->Object().SetActive(services.CanShowRewardContents && table);
    if (table) {
      // The whole table is copied into the handler, so a later tap does not depend on the
      // definitions still holding it.
      infoButton->AddEventTrigger([events, containsRarity, shown = *table] {
        events->FireEvent(ShowGachaContentDialogEvent{.IsTrain = containsRarity, .RewardTableDefinition = shown});
      });
      itemName->SetText(services.Text(table->RewardInfo.Name));
    }
  }
  co_await rewardImage->SetImage(IconKeyOf(table, services.Definitions));
}

// The track.

void LiveOpsRewardController::InitializeWidgetDictionaries(std::int32_t count) {
  // Widgets are kept while the number of stages stays the same. Any other number clears both sets;
  // going from 8 stages to 5, the widgets of indices 5 to 7 would otherwise be left on the track.
  if (count == stagesCount) {
    return;
  }
  rewardWidgets.Clear(services.Pool);
  stageWidgets.Clear(services.Pool);
  stagesCount = count;
}

Task<> LiveOpsRewardController::UpdateWidget(LiveOpsRewardWidget* widget, LiveOpsScaledStageRewardData stageReward,
                                             LiveOpsEventStageModel stage) {
  const RewardTableDefinition* table =
      services.Definitions ? BattlePassTrack::RewardTableOf(stageReward, *services.Definitions) : nullptr;
  // Without a table the amount falls back to "1".
  std::string amountText =
      table && services.Definitions ? BattlePassTrack::AmountText(*table, *services.Definitions, services.Texts) : "1";
  co_await widget->UpdateWidget(
      std::move(amountText), IconKeyOf(table, services.Definitions),
      {.Claimed = stage.IsClaimed, .Claimable = stage.IsClaimable, .HasVideo = stageReward.HasVideo});
  // A stage's video is offered as watchable only while one can be shown; otherwise its button says there is none.
  if (stageReward.HasVideo && services.VideoReady && !services.VideoReady()) {
    widget->adButton->Refuse(services.Text(NoAdAvailableText));
  } else {
    widget->adButton->Refuse({});
  }
}

Task<> LiveOpsRewardController::SetupRewardWidgets(const LiveOpsEventStatisticListener* listener, EventBuilder* events,
                                                   LiveOpsTrackServices trackServices) {
  // Stored before the checks, since the update methods read this member and not the parameter.
  services = trackServices;
  if (!listener || !services.Pool || !services.Definitions) {
    co_return;
  }
  const LiveOpsEventDefinition& definition = listener->LiveOpsEventDefinition();
  const auto& stages = definition.Stages;
  if (stages.empty()) {
    co_return;
  }
  InitializeWidgetDictionaries(static_cast<std::int32_t>(stages.size()));
  const auto count = static_cast<std::int32_t>(stages.size());
  // Stops one short of the end: with 5 stages, indices 0 to 3 get pooled reward widgets and stage
  // 4 goes to the final reward widget. A single stage skips the loop altogether.
  for (std::int32_t index = 0; index + 1 < count; ++index) {
    const LiveOpsEventStageDefinition& stage = stages[static_cast<std::size_t>(index)];
    LiveOpsRewardWidget* widget = co_await rewardWidgets.Take(services.Pool, index, RewardWidgetKey, freeContent.Get());
    // A missing reward widget ends the whole setup, the final reward included, whereas a missing
    // marker is merely passed over.
    if (!widget) {
      co_return;
    }
    // The button gets the table of the plain reward, while the icon and amount come from the
    // reward scaled for this event.
    const auto& reward = stage.LiveOpsEventStageRewardDefinition;
    widget->SetupButton(index, events, BattlePassTrack::RewardTableOf(reward, *services.Definitions),
                        services.CanShowRewardContents);
    const LiveOpsEventStageModel model = listener->GetStage(index);
    co_await UpdateWidget(
        widget,
        LiveOpsEventExtension::GetScaledStageRewardData(listener->LiveOpsEvent(), reward, *services.Definitions),
        model);
    if (LiveOpsStageWidget* marker =
            co_await stageWidgets.Take(services.Pool, index, StageWidgetKey, stageContent.Get())) {
      // The marker is tinted by whether the stage is reached; whether its reward has been claimed
      // plays no part.
      marker->UpdateWidget(fmt::format("{0}", stage.Level()), model.IsClaimable);
    }
  }
  UpdateProgressBar(*listener);
  // The loop keys widgets by position, but this stage and later updates go by its Index, so each
  // stage's Index must equal its position in the list.
  const LiveOpsEventStageDefinition& last = stages.back();
  const LiveOpsEventStageModel lastModel = listener->GetStage(last.Index);
  co_await finalRewardWidget->Setup(lastModel, last, services, events);
  if (LiveOpsStageWidget* marker =
          co_await stageWidgets.Take(services.Pool, last.Index, StageWidgetKey, stageContent.Get())) {
    marker->UpdateWidget(fmt::format("{0}", last.Level()), lastModel.IsClaimable);
  }
}

void LiveOpsRewardController::UpdateProgressBar(const LiveOpsEventStatisticListener& listener) {
  // Set without notifying, so that listeners of the slider do not take the display update for a
  // change of value.
  progressSlider->SetValue(listener.GetCurrentProgress().Percentage, Notify::No);
}

Task<> LiveOpsRewardController::UpdateWidgetsAtStage(LiveOpsEventStageModel stageModel,
                                                     LiveOpsEventStageDefinition stage,
                                                     const LiveOpsEventStatisticListener* listener) {
  const std::int32_t index = stage.Index;
  // No pooled widget under this index is taken to mean the last stage: with 5 stages, index 4
  // lands in the other branch and changes only the final reward's button.
  if (LiveOpsRewardWidget* widget = rewardWidgets.Find(index)) {
    if (listener && services.Definitions) {
      co_await UpdateWidget(
          widget,
          LiveOpsEventExtension::GetScaledStageRewardData(
              listener->LiveOpsEvent(), stage.LiveOpsEventStageRewardDefinition, *services.Definitions),
          stageModel);
    }
  } else {
    finalRewardWidget->SetButtonState(stageModel.IsClaimable && !stageModel.IsClaimed);
  }
  if (LiveOpsStageWidget* marker = stageWidgets.Find(index)) {
    marker->UpdateWidget(fmt::format("{0}", stage.Level()), stageModel.IsClaimable);
  }
}

SceneObject* LiveOpsRewardController::GetPosition() const {
  // Despite the name, the result is a scene object for the scroll view to focus on, not a set of
  // coordinates.
  return &progressSlider->Object();
}

// The panel beside the track.

Task<> LiveOpsLeftContainerController::Setup(const LiveOpsEventStatisticListener* listener, EventStateData state,
                                             EventBuilder* events, LiveOpsTrackServices trackServices) {
  services = trackServices;
  // UpdateTimer does nothing until this flag is set. Timer ticks can arrive while the track is
  // still loading, when this panel has no services yet to format the time with.
  setUp = true;
  button->AddEventTrigger([this, events] {
    events->FireEvent(ShopScreenOpenEvent{.ScreenType = ShopTabs::Offers, .SourceKey = button->Key()});
  });
  // Runs ahead of the listener test and the image loads, so the countdown waits for neither.
  UpdateTimer(state);
  if (!listener) {
    co_return;
  }
  const LiveOpsEventDefinition& definition = listener->LiveOpsEventDefinition();
  // A screen image key of "Fair" is loaded here as "Fair_Cropped", while the screen's background
  // takes "Fair_Blur".
  co_await image->SetImage(definition.ScreenImage.Asset2DKey + "_Cropped");
  const LiveOpsEventProgressData progress = listener->GetCurrentProgress();
  co_await uiIconStrokeGroup->LoadIconImage(progress.Asset2DKey.Asset2DKey);
  if (!definition.Stages.empty()) {
    const LiveOpsTrack::StageProgress stage = LiveOpsTrack::CurrentStageProgress(definition, progress.Value);
    stageProgressText->SetText(fmt::format("{0} / {1}", stage.Amount, stage.Target));
    liveOpsStageWidget->UpdateWidget(std::to_string(stage.Level), stage.Reached());
  }
  co_await taskImage->SetImage(progress.Asset2DKey.Asset2DKey);
}

void LiveOpsLeftContainerController::UpdateTimer(EventStateData state) {
  // A status of None leaves the last shown time standing.
  if (!setUp || state.Status == LiveOpsEventStatus::None) {
    return;
  }
  timerText->SetText(services.FormatTime(state.TimeLeft));
}

// The first visit's overlay.

void LiveOpsTutorialScreen::TryShow(Preferences* preferences) {
  if (!preferences || preferences->GetInt(PREF_KEY) == 1) {
    return;
  }
  Object().SetActive(true);
  Show();
  // Marked and saved on showing, not on hiding, so the overlay does not return if the game is
  // closed while it is still up.
  preferences->SetInt(PREF_KEY, 1);
  preferences->Save();
}

void LiveOpsTutorialScreen::Show() {
  // The overlay starts transparent but blocks input from the first moment, so taps cannot reach
  // the screen behind during the fade. Its button stays disabled until Update has counted
  // LockSeconds.
  visible = true;
  shownFor = 0;
  hideButton->AddEventTrigger([this] { TryHide(); });
  tapText->Object().SetLocalScale(glm::vec3(0));
  group->SetAlpha(0);
  group->SetBlocksInput(true);
  hideButton->SetState(UIButtonState::Disabled);
}

void LiveOpsTutorialScreen::TryHide() {
  // The overlay's button and the screen's back button both come through here, so the same
  // condition holds for both.
  if (AcceptsTaps()) {
    Hide();
  }
}

void LiveOpsTutorialScreen::Hide() {
  // With this flag down, Update returns at once and no longer raises the alpha.
  visible = false;
  group->SetAlpha(0);
  group->SetBlocksInput(false);
  hideButton->SetState(UIButtonState::Disabled);
  Object().SetActive(false);
}

void LiveOpsTutorialScreen::Update() {
  if (!visible) {
    return;
  }
  // Noted before the time is added, so the frame that crosses LockSeconds can be told apart and
  // the button is enabled once, not on every frame.
  const bool wasLocked = shownFor < LockSeconds;
  // Unscaled time keeps the fade and the lock at their normal pace when game time is slowed or
  // stopped.
  shownFor += static_cast<float>(Loop().Time().UnscaledDeltaTime);
  // The test avoids a division by zero and shows the overlay at full strength at once. With a
  // duration of 0.5, 0.2 seconds give an alpha of 0.4.
  group->SetAlpha(showDuration > 0 ? std::min(1.0f, shownFor / showDuration) : 1.0f);
  if (shownFor < LockSeconds) {
    return;
  }
  if (wasLocked) {
    hideButton->SetState(UIButtonState::Default);
  }
  // The tap hint pulses between three quarters and one and a quarter of its size, three tenths of a second a way.
  const float phase = std::fmod((shownFor - LockSeconds) / 0.3f, 2.0f);
  // Folds the phase, which runs from 0 to 2, into a way up and a way back. At 0.45 seconds after
  // the lock the phase is 1.5 and the share 0.5; eased is then 1 - 0.25 = 0.75, and the scale 0.75
  // + 0.375 = 1.125. The square slows the change near the largest size.
  const float share = phase <= 1 ? phase : 2 - phase;
  const float eased = 1 - (1 - share) * (1 - share);
  tapText->Object().SetLocalScale(glm::vec3(0.75f + 0.5f * eased));
}

}  // namespace Tavrin::Lumex
