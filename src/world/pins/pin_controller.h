// One pin's controller: it spawns the pin's view from the pool, wires its tap and runs its display states. The owner
// (a spawn point) shows the pin once, then offers a freshly built state on every refresh; the controller enters a
// state only when it differs from the current one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/types/ref.h"
#include "framework/services/object_pool.h"
#include "world/pins/pin_states.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {

// What a pin is shown with.
struct PinData {
  // The pool key of the pin's prefab.
  std::string AssetKey;
  // The world point the pin stands for.
  glm::vec3 Position{0};
  // The object that holds the pins: the world pins manager's content parent.
  Ref<SceneObject> ParentTransform;
  std::function<void()> OnClickAction;
  // The destination's name: the pin's onboarding key, and the name its button is tapped by.
  std::string Key;
  // The pin's picture, such as the icon of what a mine yields.
  std::string ImageKey;
  // The picture is an icon with its outline.
  bool HasIconStroke = false;
  // The icons of the recipes under the pin, in slot order.
  std::vector<std::string> Recipes;
};
using DestinationPinData = PinData;

class APinController : public Lifetime {
 public:
  // Without a pool the controller keeps its states but has no view to show them on.
  explicit APinController(Pooling::PoolManager* pool) : pool(pool) {}

  // Spawns the view when there is none and sets its content; the current state, if any, is entered on it again so
  // that a new or pooled view shows it.
  Task<> Show(PinData data);
  // Gives the view back to the pool; false when there was none. The current state stays.
  bool Hide();
  virtual void SetPinVisibility(bool visible);

  // Enters the offered state unless the current one has the same values, which then takes the offer's numbers.
  // Without a view the offer becomes current and is entered when the pin is shown.
  void SetMapPinState(std::unique_ptr<APinState> state);
  // Lets the current state refresh what moves with time.
  void Update();
  // Leaves the current state on the view and takes its content away; the state stays current.
  void Clear();

  const APinState* CurrentPinState() const { return currentPinState.get(); }
  PinView* View() const { return view.Get(); }

 protected:
  virtual void OnClear() = 0;
  virtual Task<> OnShow(PinData data) = 0;
  virtual Task<PinView*> SpawnPopup(std::string assetKey, PinData data) = 0;

  Pooling::PoolManager* Pool() const { return pool.Get(); }

 private:
  Ref<Pooling::PoolManager> pool;
  Ref<PinView> view;
  std::unique_ptr<APinState> currentPinState;
};

// The pin of a destination: its picture, recipe icons and onboarding key.
class DestinationPinController final : public APinController {
 public:
  using APinController::APinController;
  // The view goes back to the pool with its controller.
  ~DestinationPinController() override;

  void SetPinVisibility(bool visible) override;
  // Its owner hides the pin, shown yet or still to come.
  bool IsHiddenByOwner() const { return hiddenByOwner; }
  // What the tutorial points at; null while no pin is shown, or for a pin without a target.
  OnboardingTargetComponent* GetOnboardingTarget() const;
  // Where the pin stands among the pins of its layer: a tutorial's step raises the pins it names over its overlay
  // (order 3) and puts them back (order 1) when it ends.
  void SetOrderInLayer(int order);
  // Does nothing: no pin counts its trains yet.
  void UpdateAssignmentWidget(int /*assignments*/) {}

 protected:
  void OnClear() override;
  Task<> OnShow(PinData data) override;
  Task<PinView*> SpawnPopup(std::string assetKey, PinData data) override;

 private:
  // Kept for a view still to come: its owner may hide it before it has spawned.
  bool hiddenByOwner = false;
};

}  // namespace Tavrin::Lumex
