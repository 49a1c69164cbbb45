/*
 * Keeps a rewarded-video button in step with the ads manager's answer for one placement.
 * Initialize stores the sources and asks at once; UpdateResetTime turns the answer into a usable,
 * waiting or refused button. A set nextResetTime means that a countdown is running, and
 * OnTimerTick does nothing without one.
 */
#include "widgets/controls/watch_ad_button.h"

#include "engine/scene/scene_object.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

void WatchAdButtonComponent::Initialize(AdsManager& ads, const IClock& clock, std::string placement,
                                        std::string statusSuffix, const ITextsApi* textsApi) {
  adsManager = ads;
  // The clock and the texts are kept as plain pointers, so both must outlive this component.
  timeProvider = &clock;
  texts = textsApi;
  adPlacement = std::move(placement);
  placementStatusSuffix = std::move(statusSuffix);
  // Comes last because it reads the fields set above.
  UpdateResetTime();
}

void WatchAdButtonComponent::SetTimerActive(bool active) {
  if (auto* timer = watchAdTimer.Get()) {
    timer->Object().SetActive(active);
  }
}

void WatchAdButtonComponent::UpdateResetTime() {
  auto* ads = adsManager.Get();
  if (!ads) {
    return;
  }
  if (ads->IsRewardedReady(adPlacement, placementStatusSuffix)) {
    nextResetTime.reset();
    SetTimerActive(false);
    watchAdButton->SetState(UIButtonState::Default);
    return;
  }
  nextResetTime = ads->GetNextResetTime(adPlacement, placementStatusSuffix);
  if (!timeProvider || *nextResetTime <= timeProvider->UtcNow()) {
    // No window to wait out: no video can be filled now. The button looks refused and a tap says so, instead of
    // counting down to nothing and then looking usable.
    nextResetTime.reset();
    SetTimerActive(false);
    const std::string key(NoAdAvailableText);
    // Without a texts source the key itself is shown.
    watchAdButton->Refuse(texts ? texts->GetText(key) : key);
    return;
  }
  // This only reveals the timer; the remaining time is written by OnTimerTick.
  SetTimerActive(true);
  watchAdButton->SetState(UIButtonState::Disabled);
}

void WatchAdButtonComponent::OnTimerTick() {
  if (!timeProvider || !nextResetTime) {
    return;
  }
  const auto now = timeProvider->UtcNow();
  if (now >= *nextResetTime) {
    SetTimerActive(false);
    // Emptied so that later ticks return early and leave the button's state alone.
    nextResetTime.reset();
    watchAdButton->SetState(UIButtonState::Default);
    return;
  }
  if (auto* timer = watchAdTimer.Get()) {
    const auto left = *nextResetTime - now;
    timer->UpdateTimer(texts ? FormattingHelper(*texts).FormatTime(left) : FormatTimer(left));
  }
}

}  // namespace Tavrin::Lumex
