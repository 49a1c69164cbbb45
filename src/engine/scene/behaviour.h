// A component of game code on a scene object, with the usual life cycle. The frame loop calls, in this order: Awake
// once, when the object is first active; OnEnable each time it becomes active and enabled; Start once, before its
// first Update; Update and LateUpdate every frame while it is active and enabled; OnDisable when that ends; OnDestroy
// once, if it had awoken. OnPause, OnFocus and OnQuit follow the window. Whatever a callback throws is reported and
// the game goes on.
#pragma once

#include <cstddef>
#include <string>

#include "base/async/lifetime.h"
#include "base/async/task.h"

namespace Tavrin {

class FrameLoop;
class SceneObject;
struct FrameTime;

class Behaviour : public Lifetime {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  SceneObject& Object() const { return *owner; }
  FrameLoop& Loop() const;
  const FrameTime& Time() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);

  // Enabled, on an object that is active with all its parents.
  bool IsActiveAndEnabled() const;

  // Removes this behaviour from its object at the end of the frame.
  void Destroy();

  // The behaviour's class, for messages.
  std::string TypeName() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}

 private:
  friend class FrameLoop;
  friend class SceneObject;

  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;  // OnEnable has run, and OnDisable not since
  bool doomed = false;
  std::size_t updateSlot = NoSlot;

  static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
};

}  // namespace Tavrin
