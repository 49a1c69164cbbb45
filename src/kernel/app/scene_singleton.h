// The base of a behaviour that exists once in a game: Instance finds it in the open scenes, or makes an object for it
// that the keep-across-scenes handler keeps through every load. Once it has been destroyed, at quit, it is not made
// again. A new frame loop is a new game, which starts afresh.
#pragma once

#include <mutex>
#include <string>

#include <fmt/format.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "kernel/app/keep_across_scenes.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {

template <typename T>
class SceneSingleton : public Behaviour {
 public:
  // Must first be asked on the main thread: finding and making objects are the frame loop's.
  static T* Instance(FrameLoop& loop) {
    auto& state = State();
    const std::scoped_lock lock(state.Mutex);
    if (!state.LoopWatch.IsAlive() || state.Loop != &loop) {
      state = {};
      state.Loop = &loop;
      state.LoopWatch = loop.Watch();
    }
    if (state.Quitting) {
      Log::Warning(fmt::format("Instance '{}' already destroyed on application quit. Won't create again.",
                               FullTypeName(typeid(T))));
      return Current(state);
    }
    if (state.Initialized) {
      return Current(state);
    }
    try {
      const auto found = loop.FindAll<T>(Inactive::Include);
      if (!found.empty()) {
        Remember(state, found.front());
        if (found.size() > 1) {
          Log::Error(
              "Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might "
              "fix it.");
        } else {
          Log::TraceConditional("engine", "Using instance already created: " + found.front()->Object().Name());
        }
        return found.front();
      }
      auto& object = loop.ActiveScene().CreateObject("(singleton) " + FullTypeName(typeid(T)));
      KeepAcrossScenesHandler::Instance(loop).KeepAcrossScenes(object);
      Remember(state, &object.template AddBehaviour<T>());
    } catch (...) {
      Log::Debug("singleton init failed: " + ExceptionMessage(std::current_exception()));
    }
    return Current(state);
  }

  static bool IsInstanced() {
    auto& state = State();
    const std::scoped_lock lock(state.Mutex);
    return Current(state) != nullptr;
  }

  // The behaviour of kind C on this object, added when there is none.
  template <typename C>
  C& GetSingleComponent() {
    if (auto* found = Object().template Get<C>()) {
      return *found;
    }
    return Object().template AddBehaviour<C>();
  }

  // Whether there was one to remove.
  template <typename C>
  bool RemoveSingleComponent() {
    auto* found = Object().template Get<C>();
    if (!found) {
      return false;
    }
    found->Destroy();
    return true;
  }

 protected:
  // What a derived kind does to set itself up.
  virtual void SceneSingletonInit() {}

  void Awake() override { SceneSingletonInit(); }

  // A derived kind that adds its own step calls this first.
  void OnDestroy() override {
    auto& state = State();
    const std::scoped_lock lock(state.Mutex);
    if (state.Instance == this) {
      state.Quitting = true;
    }
  }

 private:
  struct SingletonState {
    std::mutex Mutex;
    const FrameLoop* Loop = nullptr;
    LifetimeWatch LoopWatch;
    T* Instance = nullptr;
    LifetimeWatch InstanceWatch;
    bool Initialized = false;
    bool Quitting = false;

    SingletonState& operator=(SingletonState&& other) noexcept {
      Loop = other.Loop;
      LoopWatch = other.LoopWatch;
      Instance = other.Instance;
      InstanceWatch = other.InstanceWatch;
      Initialized = other.Initialized;
      Quitting = other.Quitting;
      return *this;
    }
  };

  static SingletonState& State() {
    static auto* state = new SingletonState;
    return *state;
  }

  static void Remember(SingletonState& state, T* instance) {
    state.Instance = instance;
    state.InstanceWatch = instance->Watch();
    state.Initialized = true;
  }

  static T* Current(const SingletonState& state) { return state.InstanceWatch.IsAlive() ? state.Instance : nullptr; }
};

}  // namespace Tavrin
