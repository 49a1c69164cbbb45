/*
 * Formats amounts as tagged text, writes them to labels and loads the icons beside them, for
 * counters, timers and segmented bars. The text is written before the icon load is awaited, so an
 * amount is readable while its picture is still coming. The currency counter has state that
 * outlives a call: a request number that rises with each new display, which the detached count
 * compares with its own to learn that it has been replaced. The segmented bar records the segments
 * it takes from the pool and gives them back before it is filled again.
 */
#include "widgets/controls/value_widgets.h"

#include <cmath>

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "engine/animation/tween.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/formatting.h"
#include "widgets/onboarding/evolution_tutorial.h"

namespace Tavrin::Lumex {

namespace AmountFormat {

std::string Single(int amount) {
  return fmt::format("{}", amount);
}
std::string OfTotal(int amount, int total) {
  return fmt::format("{}/{}", amount, total);
}
std::string ColouredOfTotal(int amount, int total) {
  // Equality counts as reached: 3 of 5 takes FF0057, 5 of 5 takes 7CC800. The tags are not closed;
  // the second one ends the first colour, and it covers the slash as well as the total.
  return fmt::format("<#{}>{}<#22A5FE>/{}", amount < total ? "FF0057" : "7CC800", amount, total);
}
std::string DeliveredOf(int left, int right) {
  return fmt::format("<color=#D17A00>{}</color>/{}", left, right);
}
std::string DeliveredWithComingOf(int left, int additional, int right) {
  // For 2, 1 and 5 the visible text is 2+1/5. The three numbers are written as given, so the
  // caller must not add the coming part to the delivered one beforehand.
  return fmt::format("<color=#D17A00>{}</color><color=#149B1F>+{}</color>/{}", left, additional, right);
}
std::string Increased(int amount, int increase) {
  return fmt::format("{}<color=#15971C>+{}</color>", amount, increase);
}
std::string Increase(int amount) {
  return fmt::format("+{}", amount);
}
std::string HaveOfNeed(int left, int right) {
  // Unlike ColouredOfTotal, the colours do not depend on the amounts: 1 of 3 and 5 of 3 look
  // alike.
  return fmt::format("<#F09E1B>{}<#CFDCF1>/{}", left, right);
}

}  // namespace AmountFormat

void CurrencyWidget::Write(int value, bool withMaxAmount, int maxAmount) {
  amount->SetText(withMaxAmount ? AmountFormat::OfTotal(value, maxAmount) : AmountFormat::Single(value));
}

void CurrencyWidget::Show(int shown, bool withMaxAmount, int maxAmount, float alpha) {
  // Raising the number is what stops an earlier count: its loop finds its own number out of date
  // and writes nothing more over this amount.
  ++requests;
  fadeGroup->SetAlpha(alpha);
  currentTargetAmount = shown;
  maxTargetAmount = maxAmount;
  Write(shown, withMaxAmount, maxAmount);
}

Task<> CurrencyWidget::Setup(int shown, std::string iconKey, bool withMaxAmount, int maxAmount) {
  Show(shown, withMaxAmount, maxAmount, 1);
  co_await uiIconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> CurrencyWidget::LoadIconImage(int shown, std::string iconKey, bool withMaxAmount, int maxAmount) {
  // Alpha 0 keeps the counter invisible while its texts and targets are already set; either Setup
  // brings it back to alpha 1.
  Show(shown, withMaxAmount, maxAmount, 0);
  co_await uiIconStrokeGroup->LoadIconImage(std::move(iconKey));
}

Task<> CurrencyWidget::Setup(int originalAmount, int newAmount, std::string iconKey, bool withMaxAmount, int maxAmount,
                             float countUpDelay) {
  // Taken before the icon load, so that any display requested during the wait can be noticed
  // afterwards.
  const auto request = ++requests;
  fadeGroup->SetAlpha(1);
  Write(originalAmount, withMaxAmount, maxAmount);
  co_await uiIconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
  // The load may have taken several frames. If the number has moved on, a newer call owns the
  // label and the targets, and this one must not touch them.
  if (request != requests || newAmount == currentTargetAmount) {
    co_return;
  }
  // The target is recorded before the count begins, so CurrentTargetAmount gives the final amount
  // while the label is still on its way there.
  currentTargetAmount = newAmount;
  maxTargetAmount = maxAmount;
  if (newAmount == originalAmount) {
    co_return;
  }
  const bool countsUp = originalAmount < newAmount;
  // Detached, so Setup finishes once the icon is loaded and the count is launched, not when the
  // count ends. A fall from 20 to 10 gets delay 0 but still runs through the same easing.
  Detach(Count(originalAmount, newAmount, withMaxAmount, maxAmount, countsUp ? countUpDelay : 0, request));
  if (countsUp) {
    TryStartPartialEvolutionTutorial();
  }
}

void CurrencyWidget::TryStartPartialEvolutionTutorial() const {
  // Without a binding the currency is unknown, so owners that want the tutorial must set
  // CurrencyBinding before the count-up starts.
  if (!CurrencyBinding || CurrencyBinding->CurrencyDefinition == nullptr) {
    return;
  }
  const Id id = CurrencyBinding->CurrencyDefinition->Id;
  // Both ends belong to the range: 60 and 63 pass, 59 and 64 do not.
  if (id < FirstBlueprintId || id > LastBlueprintId) {
    return;
  }
  const auto service = CommonLocator::Global().TryGet<OnboardingEvolutionTutorialService>();
  // This runs on each count-up in the range, so the service's two completion flags are what keep
  // the tutorial from being started again after it is done.
  if (!service || service->EvolutionTutorialCompleted() || service->EvolutionTutorialPartialCompleted()) {
    return;
  }
  service->TryStartPartialEvolutionTutorial(CommonLocator::Global().TryGet<OnboardingManager>().get());
}

Task<> CurrencyWidget::Count(int from, int to, bool withMaxAmount, int maxAmount, float delay, std::uint64_t request) {
  counting = true;
  // The guard runs however the coroutine ends. A replaced count leaves the flag alone, because a
  // newer count may have set it for itself.
  ScopeGuard done([this, request] {
    if (request == requests) {
      counting = false;
    }
  });
  auto& loop = Loop();
  if (delay > 0) {
    co_await loop.Delay(TimeSpan::FromSeconds(delay), TimeKind::Real);
  }
  // The number is checked before each write, including the first one after the delay, so a count
  // replaced while waiting never reaches the label.
  for (float elapsed = 0; request == requests; elapsed += loop.Time().DeltaTime) {
    // Capped at 1 so that a long last frame cannot carry the amount past its target.
    const float share = std::min(elapsed / CountDuration, 1.0f);
    const auto eased = ApplyEase(Ease::InOutCubic, share);
    // From 10 to 20, a quarter of the way through the time eases to 0.0625, giving 10.625 and so
    // 11; halfway gives 15. Rounding rather than truncating treats rising and falling counts
    // alike.
    Write(static_cast<int>(std::lround(from + (to - from) * eased)), withMaxAmount, maxAmount);
    if (share >= 1) {
      break;
    }
    co_await loop.NextFrame();
  }
}

void CurrencyWidget::Clear() {
  uiIconStrokeGroup->Clear();
  CurrencyBinding.reset();
}

glm::vec2 CurrencyWidget::GetPosition() const {
  const auto& group = uiIconStrokeGroup->Object();
  const auto children = group.Children();
  // The first child is taken as the icon's place; a group with no children answers with its own
  // position.
  return glm::vec2(children.empty() ? group.WorldPosition() : children.front()->WorldPosition());
}

Task<> ValueWidget::LoadIconStrokeImage(int value, std::string iconKey) {
  canvasGroup->SetAlpha(1);
  SetupAmount(value);
  co_await uiIconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> ValueWidget::LoadIconImage(int value, std::string iconKey) {
  canvasGroup->SetAlpha(1);
  SetupAmount(value);
  co_await uiIconStrokeGroup->LoadIconImage(std::move(iconKey));
}

glm::vec2 ValueWidget::GetPosition() const {
  const auto& group = uiIconStrokeGroup->Object();
  const auto children = group.Children();
  return glm::vec2(children.empty() ? group.WorldPosition() : children.front()->WorldPosition());
}

Task<> WidgetIconLeft::Setup(int value, std::string iconKey) {
  amount->SetText(AmountFormat::Single(value));
  co_await uiIconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> TextWidgetIconTop::UpdateWidget(std::string currencyName, std::string asset2DKey, int currencyAmount) {
  resourceName->SetText(std::move(currencyName));
  resourceWidget->SetupAmount(currencyAmount);
  co_await resourceWidget->uiIcon->SetImage(std::move(asset2DKey));
}

void ResourceWidget::SetupEnoughResourceIndicator(bool enough) {
  // The indicator is optional: a widget without one ignores the call.
  if (auto* indicator = enoughResourceIndicator.Get()) {
    indicator->Object().SetActive(enough);
  }
}

Task<> TimerGroup::SetTimerGroup(int value, std::string iconKey) {
  // The same label also carries the time written by UpdateTimer, so the later of the two calls
  // decides what is read.
  amount->SetText(AmountFormat::Single(value));
  co_await icon->LoadIconStrokeImage(std::move(iconKey));
}

void TimerGroup::Clear() {
  icon->Clear();
  amount->SetText({});
}

// Fills all the texts but does not choose between amounts and time; UpdateAmount or UpdateTimer
// makes that choice.
Task<> TimerGroupIcon::SetTimerGroup(int value, std::string iconKey, std::string second, std::string timeRemaining) {
  amount->SetText(AmountFormat::Single(value));
  text->SetText(std::move(second));
  time->SetText(std::move(timeRemaining));
  co_await icon->LoadIconStrokeImage(std::move(iconKey));
}

void TimerGroupIcon::UpdateAmount(int first, int second) {
  amount->SetText(AmountFormat::Single(first));
  text->SetText(AmountFormat::Single(second));
  Show(Part::Amounts);
}

void TimerGroupIcon::UpdateTimer(std::string remaining) {
  time->SetText(std::move(remaining));
  Show(Part::Timer);
}

// Sets all five objects on each call, so amounts and time are never left showing together,
// whichever was visible before.
void TimerGroupIcon::Show(Part shown) {
  const bool timer = shown == Part::Timer;
  amount->Object().SetActive(!timer);
  text->Object().SetActive(!timer);
  slash->SetActive(!timer);
  time->Object().SetActive(timer);
  icon->Object().SetActive(timer);
}

void TimerGroupIcon::Clear() {
  icon->Clear();
  amount->SetText({});
  text->SetText({});
  time->SetText({});
}

std::string ProgressBarIcon::FormatTimerText(TimeSpan remaining) {
  return FormatTimer(remaining);
}

void ProgressBarIcon::IsTimerActive(bool active) {
  timerGroupIcon->Object().SetActive(active);
  fill->SetActive(!active);
}

void Segment::SetupSegment(SegmentLook look) {
  // Both flags are written for each look, so a segment that changes from LitWithSeparator to Lit
  // loses its separator.
  animator->SetBool("SegmentActive", look != SegmentLook::Unlit);
  animator->SetBool("SeparatorActive", look == SegmentLook::LitWithSeparator);
}

Task<Segment*> ProgressBarSegment::Spawn() {
  auto* pool = poolManager.Get();
  if (!pool) {
    pool = CommonLocator::Global().Get<Pooling::PoolManager>().get();
  }
  auto* segment = co_await pool->SpawnUnderParentAsync<Segment>(SegmentPoolable, container.Get());
  // Pooled segments may come back with another bar's tint, so the colour is applied at each spawn.
  segment->SetColor(segmentsColor);
  // Recorded here because Clear finds the segments to give back through this list.
  wearSegments.emplace_back(*segment);
  co_return segment;
}

Task<> ProgressBarSegment::Setup(std::int16_t segmentAmount, std::int32_t currentSegment) {
  Clear();
  // The bound is inclusive: amount 3 with current 1 makes four segments, 0 and 1 lit, 2 and 3
  // dark. Segments between the first and the current one get no call here and keep the lit look
  // that OnSpawn gave them.
  for (int index = 0; index <= segmentAmount; ++index) {
    auto* segment = co_await Spawn();
    if (index == 0) {
      segment->SetupSegment(SegmentLook::Lit);
    }
    // Tested after the first-segment case rather than as its alternative, so a negative
    // currentSegment darkens segment 0 too.
    if (index > currentSegment) {
      segment->SetupSegment(SegmentLook::Unlit);
    }
  }
}

Task<> ProgressBarSegment::SetupWearOut(std::int16_t segmentAmount, std::int32_t currentSegment) {
  Clear();
  // Zero is a case of its own: one lit segment stands alone, whatever segmentAmount is.
  if (currentSegment == 0) {
    (co_await Spawn())->SetupSegment(SegmentLook::Lit);
    co_return;
  }
  for (int index = 0; index <= segmentAmount; ++index) {
    auto* segment = co_await Spawn();
    if (index == 0) {
      segment->SetupSegment(SegmentLook::Lit);
    } else if (index < currentSegment) {
      // The comparison is strict: amount 4 with current 3 gives segment 0 lit, 1 and 2 lit with
      // separators, 3 and 4 dark.
      segment->SetupSegment(SegmentLook::LitWithSeparator);
    } else {
      segment->SetupSegment(SegmentLook::Unlit);
    }
  }
}

void ProgressBarSegment::Clear() {
  auto* pool = poolManager.Get();
  for (const auto& entry : wearSegments) {
    // A segment may have been destroyed or returned already, so it is despawned only if it still
    // exists and counts as spawned.
    if (auto* segment = entry.Get(); segment && pool && segment->IsSpawned()) {
      pool->Despawn(*segment);
    }
  }
  wearSegments.clear();
}

void ProgressBar::ShowTimeLeft(TimeSpan remaining) {
  timerGroup->UpdateTimer(FormatTimer(remaining));
}

void ProgressBar::IsTimerActive(bool active) {
  timerGroup->Object().SetActive(active);
  fill->SetActive(!active);
}

Task<> UIIconAmountComponent::LoadIconStrokeImageAmount(std::string assetKey, int amount) {
  // Not a coroutine itself: it hands back the text overload's task, which owns the moved strings
  // while the icon loads.
  return LoadIconStrokeImageAmount(std::move(assetKey), AmountFormat::Single(amount));
}

Task<> UIIconAmountComponent::LoadIconStrokeImageAmount(std::string assetKey, std::string text) {
  amountText->SetText(std::move(text));
  co_await uiIconStrokeGroup->LoadIconStrokeImage(std::move(assetKey));
}

Task<> UIIconAmountComponent::LoadIconImageAmount(std::string assetKey, int amount) {
  return LoadIconImageAmount(std::move(assetKey), AmountFormat::Single(amount));
}

Task<> UIIconAmountComponent::LoadIconImageAmount(std::string assetKey, std::string text) {
  amountText->SetText(std::move(text));
  co_await uiIconStrokeGroup->LoadIconImage(std::move(assetKey));
}

}  // namespace Tavrin::Lumex
