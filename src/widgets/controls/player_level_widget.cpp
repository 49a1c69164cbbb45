/*
 * Reads the player's level and shows it on a badge, with a tooltip for the experience. A tap on
 * the badge toggles the tooltip, which takes a new reading and starts a timer to hide itself. A
 * second tap or a disabled screen cancels that timer, and the animator is switched off some time
 * after a hide.
 */
#include "widgets/controls/player_level_widget.h"

#include <fmt/format.h>

#include "client/level/player_level_api.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"
#include "model/common/definition_set.h"

namespace Tavrin::Lumex {

PlayerLevelReading ReadPlayerLevelFromLocator() {
  const auto levels = CommonLocator::Global().TryGet<PlayerLevelApi>();
  const auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  return levels ? ReadPlayerLevel(*levels, definitions.get()) : PlayerLevelReading();
}

// Fills the reading step by step and returns what it has once the record or its chart is missing;
// the rest keeps its defaults.
PlayerLevelReading ReadPlayerLevel(const PlayerLevelApi& levels, const DefinitionSet* definitions) {
  PlayerLevelReading reading;
  reading.Level = levels.Level();
  reading.Progress = levels.CurrentLevelProgress();
  const auto& record = levels.Record();
  if (!record) {
    return reading;
  }
  reading.TotalExperience = record->Experience;
  const auto* chart = definitions ? definitions->Find(record->DefinitionId) : nullptr;
  if (!chart) {
    return reading;
  }
  if (const auto* current = chart->Levels.Find(reading.Level)) {
    reading.CurrentLevelExperience = current->Experience;
    // Stands when there is no next level, so the amount needed comes out as 0.
    reading.NextLevelExperience = current->Experience;
  }
  if (const auto* next = chart->Levels.Find(reading.Level + 1)) {
    reading.NextLevelExperience = next->Experience;
  }
  return reading;
}

void PlayerLevelInfoWidget::Start() {
  // A source given through UseSource before the start is kept.
  if (!playerLevelApi) {
    playerLevelApi = ReadPlayerLevelFromLocator;
  }
}

void PlayerLevelInfoWidget::Toggle() {
  if (isShown) {
    // Otherwise the old timer could close a tooltip opened later: opened at 0 s, closed at 1 s and
    // opened again at 2 s, it would go at 3 s.
    if (cancelToken) {
      cancelToken->Cancel();
    }
    Hide();
    return;
  }
  const auto reading = playerLevelApi ? playerLevelApi() : PlayerLevelReading();
  // With 1200 in total, a level that starts at 1000 and a next one at 1500, this shows "200/500".
  levelText->SetText(fmt::format("{}/{}", reading.TotalExperience - reading.CurrentLevelExperience,
                                 reading.NextLevelExperience - reading.CurrentLevelExperience));
  // An earlier DisableAfterHide may have switched the animator off.
  toolTipAnimator->SetEnabled(true);
  toolTipAnimator->SetTrigger(ShowTrigger);
  isShown = true;
  // Each opening gets its own source, since a cancelled one would stop the new timer from hiding
  // anything.
  cancelToken.emplace();
  Detach(HideTooltipAfterTime(cancelToken->Token()));
}

Task<> PlayerLevelInfoWidget::HideTooltipAfterTime(CancellationToken token) {
  // The wait is not cut short: a cancelled hide only does nothing once it is over.
  co_await Loop().Delay(TimeSpan::FromMilliseconds(hiteTooltipTime));
  if (token.IsCancelled()) {
    co_return;
  }
  Hide();
}

void PlayerLevelInfoWidget::OnDisable() {
  // A tooltip still up as its screen goes would come back with the numbers it read then, and stay: it goes with the
  // screen, and a tap on the badge reads them anew.
  if (cancelToken) {
    cancelToken->Cancel();
  }
  isShown = false;
  if (auto* animator = toolTipAnimator.Get()) {
    animator->Play("Hidden");
  }
}

void PlayerLevelInfoWidget::Hide() {
  toolTipAnimator->SetTrigger(HideTrigger);
  Detach(DisableAfterHide());
  isShown = false;
}

Task<> PlayerLevelInfoWidget::DisableAfterHide() {
  co_await Loop().Delay(DisableDelay);
  // A tooltip opened again during the delay keeps its animator running.
  if (!isShown) {
    toolTipAnimator->SetEnabled(false);
  }
}

void PlayerLevelWidget::Start() {
  button->AddEventTrigger([this] {
    if (playerLevelInfoWidget) {
      playerLevelInfoWidget->Toggle();
    }
  });
}

void PlayerLevelWidget::UpdateWidget() {
  // The fallback is chosen at each call, so OnEnable needs nothing prepared by Start.
  const auto reading = source ? source() : ReadPlayerLevelFromLocator();
  number->SetText(fmt::format("{}", reading.Level));
  fill->SetValue(reading.Progress, Notify::No);
}

}  // namespace Tavrin::Lumex
