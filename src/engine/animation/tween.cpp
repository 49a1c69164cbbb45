/*
 * Moves values over time along easing curves. Tweens::Run calls Advance on each running state that
 * no sequence owns; Advance turns elapsed seconds into a place within the present loop, Show maps
 * that to an eased share or spreads it over a sequence's parts, and Finish ends the state and
 * wakes those who wait. Handles and the list of running tweens share one TweenState, so a setter
 * called later acts on the live tween. A state put into a sequence is marked Nested, and Run then
 * leaves it to its parent.
 */
#include "engine/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/report.h"

namespace Tavrin {

namespace Detail {

struct TweenState {
  float Duration = 0;
  float Delay = 0;
  Ease Easing = Ease::OutQuad;
  int Loops = 1;
  LoopKind Looping = LoopKind::Restart;
  TimeKind Clock = TimeKind::Scaled;
  std::function<void(float)> Apply;
  std::vector<std::function<void()>> Completed;
  LifetimeWatch Link;
  // Link is asked about its owner only when this is set, so a tween that was never linked does not
  // end for want of an owner.
  bool Linked = false;

  // Seconds since the start, the delay included. Advance takes off one Duration for each finished
  // loop, so this stays the delay plus the time within the present loop.
  float Elapsed = 0;
  int LoopsDone = 0;
  bool Started = false;
  bool Active = true;
  bool Nested = false;
  std::vector<TaskSource<>> Waiting;

  // A sequence's parts, each with where it starts; callbacks are parts without time.
  struct Part {
    float Start = 0;
    std::shared_ptr<TweenState> Tween;
    std::function<void()> Callback;
    // Keeps the callback from running again in each later frame of the same loop; Advance clears
    // it when a new loop begins.
    bool Called = false;
  };
  std::vector<Part> Parts;
  // Where the tween inserted last begins, which is where Join puts the next one. Intervals and
  // callbacks leave it as it is.
  float LastStart = 0;

  // Plays the tween at `time` seconds into one loop.
  void Show(float time) {
    if (!Parts.empty()) {
      ShowParts(time);
      return;
    }
    // A tween without length counts as finished, which also avoids dividing by zero. At 0.5 of 2
    // seconds the share is 0.25, which OutQuad turns into 0.4375.
    const auto share = Duration > 0 ? std::clamp(time / Duration, 0.0f, 1.0f) : 1.0f;
    if (Apply) {
      Apply(ApplyEase(Easing, share));
    }
  }

  // Parts are visited in the order they were added, not by start. Tweens among them are shown
  // directly rather than advanced, so the parent's clock drives them.
  void ShowParts(float time) {
    for (auto& part : Parts) {
      if (part.Callback) {
        if (!part.Called && time >= part.Start) {
          part.Called = true;
          part.Callback();
        }
      } else if (time >= part.Start && part.Tween->Active) {
        part.Tween->Show(std::min(time - part.Start, part.Tween->Duration));
        // In a looping sequence the parts must stay active, or the next loop would find nothing to
        // show.
        if (time >= part.Start + part.Tween->Duration && Loops == 1) {
          part.Tween->Finish(true);
        }
      }
    }
  }

  // Clears Active before anything else, so an action that kills or completes this same tween finds
  // it ended and does not enter here again. Parts finish before the tween's own actions run, and
  // waiters are released last, whether it completed or not.
  void Finish(bool completed) {
    Active = false;
    for (auto& part : Parts) {
      if (part.Tween && part.Tween->Active) {
        part.Tween->Finish(completed);
      }
    }
    if (completed) {
      for (auto& action : Completed) {
        action();
      }
    }
    for (auto& source : std::exchange(Waiting, {})) {
      source.SetResult();
    }
  }

  // Moves on by `seconds`; false once the tween has ended.
  bool Advance(float seconds) {
    if (!Active) {
      return false;
    }
    // Tested before Show, so that Apply is not called once the owner is gone.
    if (Linked && !Link.IsAlive()) {
      Finish(false);
      return false;
    }
    Elapsed += seconds;
    if (Elapsed < Delay) {
      return true;
    }
    auto into = Elapsed - Delay;
    // Carries the remainder into the next loop. With Duration 2, three loops and 5 seconds gone,
    // `into` falls from 5 to 3 to 1 and LoopsDone becomes 2. The last loop is not wrapped, so its
    // end can be shown, and the test for a positive Duration keeps an endless tween of no length
    // from spinning here.
    while (Duration > 0 && into >= Duration && (Loops < 0 || LoopsDone + 1 < Loops)) {
      into -= Duration;
      ++LoopsDone;
      // Lowered together with `into`, or the next frame would count the same loops again. The
      // delay remains in Elapsed, so it is waited for once, not before every loop.
      Elapsed -= Duration;
      for (auto& part : Parts) {
        part.Called = false;
      }
    }
    // Every second loop of a Yoyo runs in reverse: with Duration 2, 0.5 seconds into the second
    // loop shows the place at 1.5.
    const bool backwards = Looping == LoopKind::Yoyo && LoopsDone % 2 == 1;
    const auto time = std::min(into, Duration);
    Show(backwards ? Duration - time : time);
    // Comes after Show, so the final value is applied before the completion actions run.
    if (into >= Duration && Loops >= 0 && LoopsDone + 1 >= Loops) {
      Finish(true);
      return false;
    }
    return true;
  }
};

}  // namespace Detail

namespace {

// Four parabolas of the same steepness, each shifted to its own lowest point and raised so that
// they meet at 1. The first reaches 1 at a share of 1 / 2.75; the second dips to 0.75 at 1.5 /
// 2.75.
float OutBounce(float share) {
  constexpr float Strength = 7.5625f;
  constexpr float Width = 2.75f;
  if (share < 1 / Width) {
    return Strength * share * share;
  }
  if (share < 2 / Width) {
    share -= 1.5f / Width;
    return Strength * share * share + 0.75f;
  }
  if (share < 2.5f / Width) {
    share -= 2.25f / Width;
    return Strength * share * share + 0.9375f;
  }
  share -= 2.625f / Width;
  return Strength * share * share + 0.984375f;
}

// The power curves, of t to the power `n`: easing in, easing out, and in over the first half and out over the second.
float PowerIn(float t, float n) {
  return std::pow(t, n);
}

// PowerIn turned about the middle: 1 - PowerIn(1 - t).
float PowerOut(float t, float n) {
  return 1 - std::pow(1 - t, n);
}

// The factor makes the halves meet at 0.5: for `n` 2 and t 0.5 the first gives 2 * 0.25, the
// second 1 - 1 / 2.
float PowerInOut(float t, float n) {
  return t < 0.5f ? std::pow(2.0f, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

}  // namespace

// The input is clamped, but the result is not: the Back and Elastic curves pass beyond 0 or 1 on
// their way, so an Apply must accept such shares.
float ApplyEase(Ease ease, float t) {
  using std::numbers::pi_v;
  constexpr float Back = 1.70158f;
  constexpr float BackInOut = Back * 1.525f;
  constexpr float ElasticPeriod = 2 * pi_v<float> / 3;
  constexpr float ElasticInOutPeriod = 2 * pi_v<float> / 4.5f;
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi_v<float> / 2);
    case Ease::OutSine:
      return std::sin(t * pi_v<float> / 2);
    case Ease::InOutSine:
      return -(std::cos(pi_v<float> * t) - 1) / 2;
    case Ease::InQuad:
      return PowerIn(t, 2);
    case Ease::OutQuad:
      return PowerOut(t, 2);
    case Ease::InOutQuad:
      return PowerInOut(t, 2);
    case Ease::InCubic:
      return PowerIn(t, 3);
    case Ease::OutCubic:
      return PowerOut(t, 3);
    case Ease::InOutCubic:
      return PowerInOut(t, 3);
    case Ease::InQuart:
      return PowerIn(t, 4);
    case Ease::OutQuart:
      return PowerOut(t, 4);
    case Ease::InOutQuart:
      return PowerInOut(t, 4);
    case Ease::InQuint:
      return PowerIn(t, 5);
    case Ease::OutQuint:
      return PowerOut(t, 5);
    case Ease::InOutQuint:
      return PowerInOut(t, 5);
    case Ease::InExpo:
      // The power alone would give 2^-10 at the start, not 0, so the end point is returned
      // exactly; OutExpo does the same at 1.
      return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) {
        return t;
      }
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack:
      // Negative until t reaches Back / (Back + 1), about 0.63, so the value first moves away from
      // its target.
      return (Back + 1) * t * t * t - Back * t * t;
    case Ease::OutBack:
      return 1 + (Back + 1) * std::pow(t - 1, 3.0f) + Back * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((BackInOut + 1) * 2 * t - BackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((BackInOut + 1) * (t * 2 - 2) + BackInOut) + 2) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) {
        return t;
      }
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ElasticPeriod);
    case Ease::OutElastic:
      if (t == 0 || t == 1) {
        return t;
      }
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * ElasticPeriod) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) {
        return t;
      }
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ElasticInOutPeriod)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ElasticInOutPeriod)) / 2 + 1;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half plays a bounce at twice the speed and half the height: t 0.75 gives (1 +
      // OutBounce(0.5)) / 2, about 0.88.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

Tween& Tween::SetEase(Ease ease) {
  if (state) {
    state->Easing = ease;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (state) {
    state->Delay = std::max(0.0f, seconds);
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopKind kind) {
  if (state) {
    // Any negative count means for ever and 0 means once: -5 becomes -1, 0 becomes 1, 3 stays 3.
    state->Loops = count < 0 ? -1 : std::max(count, 1);
    state->Looping = kind;
  }
  return *this;
}

Tween& Tween::SetTime(TimeKind kind) {
  if (state) {
    state->Clock = kind;
  }
  return *this;
}

// Actions add up and run in the order given. One added after the tween has ended does not run.
Tween& Tween::OnComplete(std::function<void()> action) {
  if (state) {
    state->Completed.push_back(std::move(action));
  }
  return *this;
}

Tween& Tween::LinkTo(const Lifetime& owner) {
  if (state) {
    state->Link = owner.Watch();
    state->Linked = true;
  }
  return *this;
}

void Tween::Kill() {
  if (state && state->Active) {
    state->Finish(false);
  }
}

void Tween::Complete() {
  if (!state || !state->Active) {
    return;
  }
  // Ends the loop in progress, so a Yoyo tween caught in its second loop finishes at its start
  // value.
  const auto backwards = state->Looping == LoopKind::Yoyo && state->LoopsDone % 2 == 1;
  state->Show(backwards ? 0 : state->Duration);
  state->Finish(true);
}

bool Tween::IsActive() const {
  return state && state->Active;
}

Task<> Tween::Done() const {
  // Finish has already emptied the waiting list of an ended tween, so a source added now would
  // never get a result.
  if (!IsActive()) {
    return CompletedTask();
  }
  TaskSource<> source;
  state->Waiting.push_back(source);
  return source.GetTask();
}

Sequence& Sequence::Insert(float at, Tween tween) {
  if (!state || !tween.state) {
    return *this;
  }
  tween.state->Nested = true;
  state->LastStart = std::max(0.0f, at);
  // Grows only when the part ends past the present end: 2 seconds inserted at 1 leave a sequence
  // of 5 seconds at 5.
  state->Duration = std::max(state->Duration, state->LastStart + tween.state->Delay + tween.state->Duration);
  tween.state->Delay = 0;
  state->Parts.push_back({state->LastStart, tween.state, nullptr});
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  return state ? Insert(state->Duration, std::move(tween)) : *this;
}

// After appending 2 seconds and then 1 second, a joined tween starts at 2, beside the second.
Sequence& Sequence::Join(Tween tween) {
  return state ? Insert(state->LastStart, std::move(tween)) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (state) {
    state->Duration += std::max(0.0f, seconds);
  }
  return *this;
}

// Takes no time itself. The action must hold a function, since ShowParts tells callbacks from
// tweens by it.
Sequence& Sequence::AppendCallback(std::function<void()> action) {
  if (state) {
    state->Parts.push_back({state->Duration, nullptr, std::move(action)});
  }
  return *this;
}

Tweens::Tweens(FrameLoop& loop) {
  loop.Updating.Subscribe(*this, [this](const FrameTime& time) { Run(time); });
}

Tweens::~Tweens() {
  EndLifetime();
  KillAll();
}

Tween Tweens::Make(float seconds, std::function<void(float)> apply) {
  auto state = std::make_shared<Detail::TweenState>();
  state->Duration = std::max(0.0f, seconds);
  state->Apply = std::move(apply);
  running.push_back(state);
  return Tween(state);
}

// Begins with no length, so it must be filled before the next Run, which would otherwise complete
// it at once.
Sequence Tweens::MakeSequence() {
  auto state = std::make_shared<Detail::TweenState>();
  state->Easing = Ease::Linear;
  running.push_back(state);
  return Sequence(state);
}

void Tweens::KillAll() {
  // The list is swapped out first, so tweens made by code that Finish wakes enter a new list and
  // are not killed.
  for (const auto& state : std::exchange(running, {})) {
    if (state->Active) {
      state->Finish(false);
    }
  }
}

std::size_t Tweens::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(running.begin(), running.end(), [](const auto& state) { return state->Active && !state->Nested; }));
}

void Tweens::Run(const FrameTime& time) {
  // Tweens made while these run start in the next frame; those put into a sequence run as its parts.
  const auto count = running.size();
  for (std::size_t index = 0; index < count; ++index) {
    // Copied, because an Apply that makes a tween can reallocate `running` while this one is in
    // use.
    const auto state = running[index];
    if (state->Nested || !state->Active) {
      continue;
    }
    const auto seconds = state->Clock == TimeKind::Scaled ? time.DeltaTime : time.UnscaledDeltaTime;
    FrameLoop::Guard("A tween", [&] {
      if (!state->Started) {
        // A tween shows its start in the frame it begins, and moves from the next.
        state->Started = true;
        state->Advance(0);
      } else {
        state->Advance(seconds);
      }
    });
  }
  // Removal waits until the loop is over, so the indices hold. Nested states are now kept alive by
  // their sequence.
  std::erase_if(running, [](const auto& state) { return !state->Active || state->Nested; });
}

}  // namespace Tavrin
