// Tweens: a value moved from one end to another over some seconds along an ease, and sequences of them. They run on
// the frame loop's scaled time unless told to take real time; each can be delayed, looped, killed or completed, and
// awaited. A tween linked to an object stops when the object dies.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased share for a share of time, both 0 to 1 at the ends.
float ApplyEase(Ease ease, float share);

enum class LoopKind { Restart, Yoyo };

namespace Detail {
struct TweenState;
}

// A handle to a tween; copies name the same one. One made by default names none, and its calls do nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<Detail::TweenState> shared) : state(std::move(shared)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Plays it `count` times in all; -1 for ever.
  Tween& SetLoops(int count, LoopKind kind = LoopKind::Restart);
  Tween& SetTime(TimeKind kind);
  Tween& OnComplete(std::function<void()> action);
  // Stops when the object dies, without completing.
  Tween& LinkTo(const Lifetime& owner);

  // Stops where it is. Its completion actions do not run, but those who await it go on.
  void Kill();
  // Jumps to the end, runs its completion actions and stops. A tween that loops for ever ends its present loop.
  void Complete();
  bool IsActive() const;
  // Done when the tween completes or is killed.
  Task<> Done() const;

 protected:
  std::shared_ptr<Detail::TweenState> state;

  friend class Sequence;
  friend class Tweens;
};

// Tweens played one after another, or together where joined. Its own delay, loops and ease apply to the whole.
class Sequence : public Tween {
 public:
  using Tween::Tween;

  Sequence& Append(Tween tween);
  // Starts with the tween appended last.
  Sequence& Join(Tween tween);
  Sequence& Insert(float at, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> action);
};

// Runs the tweens of one frame loop, after the behaviours' Update.
class Tweens final : public Lifetime {
 public:
  explicit Tweens(FrameLoop& loop);
  ~Tweens() override;

  // Calls `apply` every frame with the value between `from` and `to`.
  template <typename Value>
  Tween To(Value from, Value to, float seconds, std::function<void(Value)> apply) {
    return Make(seconds, [from, to, apply = std::move(apply)](float share) { apply(glm::mix(from, to, share)); });
  }
  // Calls `apply` every frame with the eased share of the time, 0 to 1.
  Tween Make(float seconds, std::function<void(float)> apply);
  Sequence MakeSequence();

  void KillAll();
  std::size_t ActiveCount() const;

 private:
  void Run(const FrameTime& time);

  std::vector<std::shared_ptr<Detail::TweenState>> running;
};

}  // namespace Tavrin
