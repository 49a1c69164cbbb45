// The frame loop itself: a thousand behaviours that update every frame, with the waits and tweens that screens keep
// going beside them. A frame of the game has 0.5 ms for all of its code, drawing aside.
#include <benchmark/benchmark.h>

#include "engine/animation/tween.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

constexpr auto Frame = TimeSpan::FromSeconds(1.0 / 60);

// Stands for a widget's timer: a little arithmetic and a placement each frame.
class Ticking : public Behaviour {
 protected:
  void Update() override {
    left -= Time().DeltaTime;
    if (left < 0) {
      left += 1;
    }
    Object().SetLocalScale(glm::vec3(1 + left * 0.01f));
  }

 private:
  float left = 1;
};

// Waits a frame at a time, as the screens' checks of an animator's state do.
class Waiting : public Behaviour {
 public:
  Task<> WaitForEver() {
    for (;;) {
      co_await Loop().NextFrame();
    }
  }

 protected:
  void Start() override { Detach(WaitForEver()); }
};

void FrameOfAThousandBehaviours(benchmark::State& state) {
  FrameLoop loop;
  Tweens tweens(loop);
  auto& root = loop.ActiveScene().CreateObject("Screen");
  for (int index = 0; index < 1000; ++index) {
    auto& object = root.CreateChild("Widget");
    object.AddBehaviour<Ticking>();
    if (index % 10 == 0) {
      object.AddBehaviour<Waiting>();
      tweens.Make(2, [&object](float share) { object.SetLocalPosition({share, 0, 0}); }).SetLoops(-1);
    }
  }
  loop.RunFrame(Frame);
  for (auto _ : state) {
    loop.RunFrame(Frame);
  }
}
BENCHMARK(FrameOfAThousandBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tavrin
