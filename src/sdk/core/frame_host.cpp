#include "sdk/core/frame_host.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Ombrel {

// The scene object may outlive the service by a frame, until the loop destroys it; it then relays nothing.
class FrameHostService::HostFrameObject final : public Tavrin::Behaviour {
 public:
  explicit HostFrameObject(FrameHostService& owner) : service(owner), watch(owner.Watch()) {}

  void Update() override {
    if (watch.IsAlive()) {
      service.Update.Raise();
    }
    ThreadUtility::InvokeAwaitingCallbacks();
  }
  void LateUpdate() override { Relay(service.LateFrameUpdate); }
  void OnPause(bool paused) override { Relay(service.ApplicationPause, paused); }
  void OnFocus(bool focused) override { Relay(service.ApplicationFocus, focused); }
  void OnQuit() override { Relay(service.ApplicationQuit); }
  void OnDisable() override { Relay(service.Disable); }

 private:
  template <typename... Args>
  void Relay(const Tavrin::Event<Args...>& event, Args... args) const {
    if (watch.IsAlive()) {
      event.Raise(args...);
    }
  }

  FrameHostService& service;
  Tavrin::LifetimeWatch watch;
};

FrameHostService::FrameHostService(Tavrin::FrameLoop& frameLoop) : loop(frameLoop) {
  // Work queued before the host existed runs now.
  ThreadUtility::InvokeAwaitingCallbacks();
}

FrameHostService::~FrameHostService() {
  EndLifetime();
}

void FrameHostService::OnInitialize() {
  host = &loop.PersistentScene().CreateObject("FrameHost");
  host->AddBehaviour<HostFrameObject>(*this);
}

void FrameHostService::OnDeinitialize() {
  for (auto& [call, cancellation] : pending) {
    cancellation.Cancel();
  }
  pending.clear();
  for (auto& [routine, stop] : std::exchange(routines, {})) {
    stop.Cancel();
  }
  callbackRoutinesMap.clear();
  if (host) {
    host->Destroy();
    host = nullptr;
  }
}

DelayedCallId FrameHostService::InvokeAfterRealtime(std::function<void()> callback, double seconds) {
  return Schedule(std::move(callback), seconds, Tavrin::TimeKind::Real);
}

DelayedCallId FrameHostService::InvokeAfter(std::function<void()> callback, double seconds) {
  return Schedule(std::move(callback), seconds, Tavrin::TimeKind::Scaled);
}

DelayedCallId FrameHostService::Schedule(std::function<void()> callback, double seconds, Tavrin::TimeKind kind) {
  const DelayedCallId call = ++lastCall;
  pending.emplace(call, Tavrin::CancellationSource());
  Wait(call, Tavrin::TimeSpan::FromSeconds(seconds), kind, std::move(callback)).Detach();
  return call;
}

Tavrin::Task<> FrameHostService::Wait(DelayedCallId call, Tavrin::TimeSpan span, Tavrin::TimeKind kind,
                                      std::function<void()> callback) {
  const Tavrin::CancellationToken token = pending.at(call).Token();
  co_await loop.Delay(span, kind).AwaitUnless(token);
  pending.erase(call);
  callback();
}

void FrameHostService::CancelInvokeAfter(DelayedCallId call) {
  const auto found = pending.find(call);
  if (found == pending.end()) {
    Log::Warning("Could not find delegate. Impossible to cancel invokation.");
    return;
  }
  found->second.Cancel();
  pending.erase(found);
}

RoutineId FrameHostService::StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine) {
  const RoutineId id = ++lastRoutine;
  routines.emplace(id, Tavrin::CancellationSource());
  Run(id, std::move(routine)).Detach();
  return id;
}

RoutineId FrameHostService::StartRoutine(std::function<Tavrin::Task<>(Routine routine)> routine,
                                         std::function<void(RoutineId)> onFinished) {
  if (!host) {
    return 0;
  }
  // The wrapper gets the next handle, which is the one the completion is told.
  const RoutineId id = lastRoutine + 1;
  callbackRoutinesMap.insert_or_assign(id, std::move(onFinished));
  const RoutineId started = StartRoutine(
      [this, id, routine = std::move(routine)](Routine running) { return RunThenComplete(id, routine, running); });
  return started;
}

Tavrin::Task<> FrameHostService::RunThenComplete(RoutineId id, std::function<Tavrin::Task<>(Routine routine)> routine,
                                                 Routine running) {
  co_await routine(running);
  const auto found = callbackRoutinesMap.find(id);
  if (found == callbackRoutinesMap.end()) {
    co_return;
  }
  const std::function<void(RoutineId)> completion = std::move(found->second);
  callbackRoutinesMap.erase(found);
  if (completion) {
    completion(id);
  }
}

void FrameHostService::StopRoutine(RoutineId routine) {
  callbackRoutinesMap.erase(routine);
  if (const auto found = routines.find(routine); found != routines.end()) {
    Tavrin::CancellationSource stop = found->second;
    routines.erase(found);
    stop.Cancel();
  }
}

Tavrin::Task<> FrameHostService::Run(RoutineId id, std::function<Tavrin::Task<>(Routine routine)> routine) {
  const Tavrin::CancellationToken stopped = routines.at(id).Token();
  try {
    co_await routine(Routine{.Loop = loop, .Stopped = stopped});
  } catch (const Tavrin::TaskCancelled&) {
    // Stopped.
  } catch (const std::exception& error) {
    Log::ErrorFormat("A routine failed: {0}", error.what());
  }
  if (!stopped.IsCancelled()) {
    routines.erase(id);
  }
  // A routine that failed leaves its completion behind.
  callbackRoutinesMap.erase(id);
}

}  // namespace Ombrel
