// Trains running on the rails, alone and in a frame with the map's camera and the game's other behaviours. A frame of
// the game has 0.5 ms for all of this, drawing aside.
#include <cmath>
#include <numbers>

#include <benchmark/benchmark.h>

#include "engine/camera/virtual_camera.h"
#include "engine/rail/rail_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

constexpr int Trains = 30;
constexpr int WagonsEach = 5;
constexpr float Frame = 1.0f / 60;

// Two splines that close a ring of that radius round a centre.
Route MakeRing(glm::vec3 centre, float radius) {
  const auto arc = [&](float from, float to, std::string name) {
    std::vector<glm::vec3> points;
    for (int step = 0; step <= 12; ++step) {
      const float angle = from + (to - from) * static_cast<float>(step) / 12;
      points.push_back(centre + glm::vec3(radius * std::cos(angle), 0, radius * std::sin(angle)));
    }
    return std::make_shared<Spline>(std::move(name), std::move(points));
  };
  constexpr float Pi = std::numbers::pi_v<float>;
  return {"Ring", "ring", {arc(-Pi / 2, Pi / 2, "East"), arc(Pi / 2, 3 * Pi / 2, "West")}};
}

// A train as the game holds it: the locomotive's object runs it, and its wagons' objects follow.
void AddTrain(Scene& scene, const Route& route) {
  auto& engineObject = scene.CreateObject("Train");
  auto& engine = engineObject.AddBehaviour<LocomotiveBehaviour>();
  for (int index = 0; index < WagonsEach; ++index) {
    engine.Engine.AddWagon(engineObject.CreateChild("Wagon").AddBehaviour<WagonBehaviour>().Car);
  }
  engine.Engine.AssignRoute(route, 0.3f);
  engine.Engine.IsInitialised = true;
  engine.Engine.EnginesOn = true;
  engine.Engine.Acceleration = 1;
}

// Stands for the game's many small per-frame jobs: a widget's timer, a pin that bobs.
class Bobbing : public Behaviour {
 protected:
  void Update() override {
    phase += Time().DeltaTime;
    Object().SetLocalPosition({0, std::sin(phase), 0});
  }

 private:
  float phase = 0;
};

void RailThirtyTrains(benchmark::State& state) {
  std::vector<Route> rings;
  std::vector<std::unique_ptr<Locomotive>> engines;
  std::vector<std::array<Wagon, WagonsEach>> wagons(Trains);
  for (int index = 0; index < Trains; ++index) {
    rings.push_back(MakeRing({static_cast<float>(index % 6) * 80, 0, static_cast<float>(index / 6) * 80}, 30));
    auto& engine = *engines.emplace_back(std::make_unique<Locomotive>(6));
    for (Wagon& wagon : wagons[static_cast<std::size_t>(index)]) {
      engine.AddWagon(wagon);
    }
    engine.AssignRoute(rings.back(), 0.3f);
    engine.IsInitialised = true;
    engine.EnginesOn = true;
    engine.Acceleration = 1;
  }
  for (auto _ : state) {
    for (auto& engine : engines) {
      engine->Update(Frame);
    }
  }
}
BENCHMARK(RailThirtyTrains)->Unit(benchmark::kMicrosecond);

void FrameWithThirtyTrainsAndAThousandBehaviours(benchmark::State& state) {
  FrameLoop loop;
  Scene& scene = loop.ActiveScene();
  std::vector<Route> rings;
  for (int index = 0; index < Trains; ++index) {
    rings.push_back(MakeRing({static_cast<float>(index % 6) * 80, 0, static_cast<float>(index / 6) * 80}, 30));
    AddTrain(scene, rings.back());
  }
  for (int index = 0; index < 1000; ++index) {
    scene.CreateObject("Pin").AddBehaviour<Bobbing>();
  }
  scene.CreateObject("MainCamera").AddBehaviour<CameraBrain>();
  for (int index = 0; index < 3; ++index) {
    scene.CreateObject("MapCamera").AddBehaviour<VirtualCamera>().Priority = index;
  }
  loop.RunFrame(TimeSpan::FromMilliseconds(16));
  for (auto _ : state) {
    loop.RunFrame(TimeSpan::FromMilliseconds(16));
  }
}
BENCHMARK(FrameWithThirtyTrainsAndAThousandBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tavrin
