// Gives the library's services, which are plain objects, the frame: its per-frame and application events, and calls
// after a delay. It owns one scene object that lives for the whole run, and every frame it runs the work that other
// threads queued for the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "base/async/lifetime.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

// A pending delayed call; zero names none.
using DelayedCallId = std::uint64_t;
// A running routine; zero names none.
using RoutineId = std::uint64_t;

// What a routine waits with. Once the routine is stopped its next wait throws TaskCancelled, which ends it quietly.
struct Routine {
  Tavrin::FrameLoop& Loop;
  Tavrin::CancellationToken Stopped;

  Tavrin::Task<> NextFrame() const { return Tavrin::WithCancellation(Loop.NextFrame(), Stopped); }
  Tavrin::Task<> WaitRealtime(Tavrin::TimeSpan span) const {
    return Tavrin::WithCancellation(Loop.Delay(span, Tavrin::TimeKind::Real), Stopped);
  }
};

class IFrameHostService : public virtual ICoreService {
 public:
  Tavrin::Event<> Update;
  Tavrin::Event<> LateFrameUpdate;
  Tavrin::Event<bool> ApplicationPause;
  Tavrin::Event<bool> ApplicationFocus;
  Tavrin::Event<> ApplicationQuit;
  Tavrin::Event<> Disable;

  // On real time, which runs on while the game's time is slowed or stopped.
  virtual DelayedCallId InvokeAfterRealtime(std::function<void()> callback, double seconds) = 0;
  virtual DelayedCallId InvokeAfter(std::function<void()> callback, double seconds) = 0;
  // Warns when the call is not pending.
  virtual void CancelInvokeAfter(DelayedCallId call) = 0;

  // Runs the routine on the frame loop until it ends, fails (which is logged) or is stopped.
  virtual RoutineId StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine) = 0;
  // Runs the routine, then calls `onFinished` with its handle; a routine that fails or is stopped never calls it.
  virtual RoutineId StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine,
                                 std::function<void(RoutineId)> onFinished) = 0;
  // Does nothing when the routine has ended.
  virtual void StopRoutine(RoutineId routine) = 0;
};

// Tells whoever asks when the scene object it sits on is destroyed, enabled or disabled.
class SceneObjectWatcher final : public Tavrin::Behaviour {
 public:
  Tavrin::Event<> Destroyed;
  Tavrin::Event<> Enabled;
  Tavrin::Event<> Disabled;

  void OnEnable() override { Enabled.Raise(); }
  void OnDisable() override { Disabled.Raise(); }
  void OnDestroy() override { Destroyed.Raise(); }
};

class FrameHostService final : public CoreService, public IFrameHostService, public Tavrin::Lifetime {
 public:
  explicit FrameHostService(Tavrin::FrameLoop& loop);
  ~FrameHostService() override;

  DelayedCallId InvokeAfterRealtime(std::function<void()> callback, double seconds) override;
  DelayedCallId InvokeAfter(std::function<void()> callback, double seconds) override;
  void CancelInvokeAfter(DelayedCallId call) override;
  RoutineId StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine) override;
  RoutineId StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine,
                         std::function<void(RoutineId)> onFinished) override;
  void StopRoutine(RoutineId routine) override;

  // The frame loop whose frames the host gives, for its time.
  Tavrin::FrameLoop& Loop() const { return loop; }
  bool IsRunning(RoutineId routine) const { return routines.contains(routine); }
  bool IsPending(DelayedCallId call) const { return pending.contains(call); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  class HostFrameObject;

  DelayedCallId Schedule(std::function<void()> callback, double seconds, Tavrin::TimeKind kind);
  Tavrin::Task<> Wait(DelayedCallId call, Tavrin::TimeSpan span, Tavrin::TimeKind kind, std::function<void()> callback);
  Tavrin::Task<> Run(RoutineId id, std::function<Tavrin::Task<>(Routine routine)> routine);
  // Runs a routine that was started with a completion, then tells the completion, unless the routine was stopped.
  Tavrin::Task<> RunThenComplete(RoutineId id, std::function<Tavrin::Task<>(Routine routine)> routine, Routine running);

  Tavrin::FrameLoop& loop;
  Tavrin::SceneObject* host = nullptr;
  std::map<DelayedCallId, Tavrin::CancellationSource> pending;
  DelayedCallId lastCall = 0;
  std::map<RoutineId, Tavrin::CancellationSource> routines;
  // The completions of routines started with one, until they run or the routine is stopped.
  std::map<RoutineId, std::function<void(RoutineId)>> callbackRoutinesMap;
  RoutineId lastRoutine = 0;
};

}  // namespace Ombrel
