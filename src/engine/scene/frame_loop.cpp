/*
 * Drives game code frame by frame and owns the scenes it lives in. A behaviour that becomes live
 * goes to pendingStart, or straight to updating if it has started before; StartPending moves the
 * first kind on to the second list. Waits sit in delays as absolute due times until ResumeWaits
 * completes them or hands them to endOfFrame. Destruction asked for by game code is queued and
 * carried out by DestroyPending, while unloading a scene ends its objects at once. Callbacks can
 * re-enter nearly any of this, so lists are swapped out, copied or walked by index before game
 * code runs.
 */
#include "engine/scene/frame_loop.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/report.h"
#include "base/scope_guard.h"

namespace Tavrin {

FrameLoop::FrameLoop() {
  persistentScene = &CreateScene("DontDestroyOnLoad");
  activeScene = &CreateScene("Main");
}

FrameLoop::~FrameLoop() {
  // From here on a wait ends at once as cancelled: what the dying loop resumes may ask for another.
  ending = true;
  // EndObject detaches the root it ends, and this loop relies on that to empty the list.
  for (auto& scene : scenes) {
    scene->loaded = false;
    while (!scene->roots.empty()) {
      EndObject(*scene->roots.back());
    }
  }
  EndLifetime();
  // Dropping the sources cancels the waits, which resume their coroutines; they find the lists already empty.
  std::exchange(delays, {}).clear();
  std::exchange(endOfFrame, {}).clear();
}

void FrameLoop::Guard(std::string_view context, const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    ReportException(context);
  }
}

void FrameLoop::ReportStepFailure(const Behaviour& behaviour, std::string_view step) {
  ReportException(Describe(behaviour, step));
}

std::string FrameLoop::Describe(const Behaviour& behaviour, std::string_view step) {
  return fmt::format("{} {}.{}", behaviour.owner ? behaviour.owner->Path() : "?", behaviour.TypeName(), step);
}

void FrameLoop::RunFrame(TimeSpan elapsed) {
  ScopedFlag running(inFrame);
  const auto real = static_cast<float>(std::max(0.0, elapsed.TotalSeconds()));
  time.UnscaledDeltaTime = real;
  // The cap comes before the scale and touches scaled time alone: a stall of 2 s at scale 0.5
  // gives a DeltaTime of about 0.167, while RealTime still advances by 2.
  time.DeltaTime = std::min(real, MaximumDeltaTime) * time.TimeScale;
  time.Time += time.DeltaTime;
  time.RealTime += real;
  ++time.FrameCount;
  nextFrameAskedBetween = false;

  StartPending();
  // The count is fixed and the list is read by index, because an Update may append to it and move
  // its storage. What is appended has its first Update next frame. Null entries are behaviours
  // that were disabled or ended since the last Compact.
  const auto count = updating.size();
  for (std::size_t index = 0; index < count; ++index) {
    if (auto* behaviour = updating[index]) {
      Call(*behaviour, "Update", [&] { behaviour->Update(); });
    }
  }
  Updating.Raise(time);
  ResumeWaits();
  // Counted anew, so a behaviour that joined during Update or from a resumed wait already gets
  // LateUpdate in this frame.
  const auto lateCount = updating.size();
  for (std::size_t index = 0; index < lateCount; ++index) {
    if (auto* behaviour = updating[index]) {
      Call(*behaviour, "LateUpdate", [&] { behaviour->LateUpdate(); });
    }
  }
  DestroyPending();
  // Slots may shift only here, when neither loop over the list is running any more.
  Compact();

  // Swapped out first: a resumed coroutine that asks for the end of the frame again lands in the
  // fresh list and waits for the next frame's end.
  auto ending = std::exchange(endOfFrame, {});
  for (auto& source : ending) {
    source.SetResult();
  }
}

void FrameLoop::SetTimeScale(float scale) {
  // A negative scale becomes 0, which halts game time; it cannot run backwards.
  time.TimeScale = std::max(0.0f, scale);
}

void FrameLoop::CheckThread(std::string_view wait) const {
  if (std::this_thread::get_id() != thread) {
    ReportError(fmt::format("{} was asked of the frame loop on another thread than its own", wait));
  }
}

Task<> FrameLoop::NextFrame() {
  CheckThread("The next frame");
  TaskSource<> source;
  if (ending) {
    source.Cancel();
    return source.GetTask();
  }
  // A due time of 0 has passed on either clock, so the frame number alone decides: a wait asked
  // for in frame 7 resumes in frame 8.
  delays.push_back({0, TimeKind::Scaled, time.FrameCount, source});
  nextFrameAskedBetween = nextFrameAskedBetween || !inFrame;
  return source.GetTask();
}

Task<> FrameLoop::EndOfFrame() {
  CheckThread("The end of the frame");
  TaskSource<> source;
  if (ending) {
    source.Cancel();
  } else if (inFrame) {
    endOfFrame.push_back(source);
  } else {
    // Resumed by the next frame's end: it runs no frame before the next one begins.
    delays.push_back({0, TimeKind::Scaled, time.FrameCount, source, true});
  }
  return source.GetTask();
}

Task<> FrameLoop::Delay(TimeSpan span, TimeKind kind) {
  CheckThread("A delay");
  TaskSource<> source;
  if (ending) {
    source.Cancel();
    return source.GetTask();
  }
  // The due time is absolute on the chosen clock: 2 s asked for at time 10 falls due at 12. A span
  // of zero still waits for a later frame, because ResumeWaits checks the frame number too.
  const auto now = kind == TimeKind::Scaled ? time.Time : time.RealTime;
  delays.push_back({now + span.TotalSeconds(), kind, time.FrameCount, source});
  return source.GetTask();
}

// The token and a plain delay both complete the same source, and the coroutine awaits that. The
// plain delay keeps its entry in delays until it falls due, even when the token ended this wait
// early.
Task<> FrameLoop::Delay(TimeSpan span, TimeKind kind, CancellationToken until) {
  const TaskSource<> ended;
  const CancellationRegistration cut = until.OnCancel([ended] { ended.SetResult(); });
  const Task<> waited = Delay(span, kind);
  waited.WhenDone([ended, waited] { ended.SetException(waited.Failure()); });
  co_await ended.GetTask();
}

Task<> FrameLoop::PacedDelay(TimeSpan span) {
  CheckThread("A paced delay");
  TaskSource<> source;
  if (ending) {
    source.Cancel();
    return source.GetTask();
  }
  // Resumes just as a scaled delay does; the last flag only makes RealWaitLeft count it.
  delays.push_back({time.Time + span.TotalSeconds(), TimeKind::Scaled, time.FrameCount, source, false, true});
  return source.GetTask();
}

std::optional<TimeSpan> FrameLoop::RealWaitLeft() const {
  std::optional<double> first;
  for (const DelayWait& wait : delays) {
    std::optional<double> left;
    if (wait.Kind == TimeKind::Real) {
      left = wait.Due - time.RealTime;
    } else if (wait.Paced && time.TimeScale > 0) {
      // Game seconds are turned into real ones: 2 s left at a scale of 0.5 take 4 real seconds. A
      // scale of 0 is excluded above, as the wait would have no end and the division no meaning.
      left = (wait.Due - time.Time) / time.TimeScale;
    }
    if (left && (!first || *left < *first)) {
      first = left;
    }
  }
  if (!first) {
    return std::nullopt;
  }
  return TimeSpan::FromSeconds(*first);
}

// A condition that holds already finishes the wait without a frame passing.
Task<> FrameLoop::WaitUntil(std::function<bool()> condition) {
  while (!condition()) {
    co_await NextFrame();
  }
}

Task<> FrameLoop::WaitWhile(std::function<bool()> condition) {
  while (condition()) {
    co_await NextFrame();
  }
}

void FrameLoop::ResumeWaits() {
  // A wait resumes in a later frame than the one that began it, and a wait begun while resuming waits for the next.
  std::vector<TaskSource<>> due;
  // Sources are collected before any is completed, because a resumed coroutine may add to delays,
  // which must not change while it is being filtered.
  std::erase_if(delays, [&](const DelayWait& wait) {
    if (wait.Frame >= time.FrameCount) {
      return false;
    }
    const auto now = wait.Kind == TimeKind::Scaled ? time.Time : time.RealTime;
    if (now < wait.Due) {
      return false;
    }
    if (wait.AtEndOfFrame) {
      // RunFrame empties this list later in the same frame.
      endOfFrame.push_back(wait.Source);
    } else {
      due.push_back(wait.Source);
    }
    return true;
  });
  for (auto& source : due) {
    source.SetResult();
  }
}

void FrameLoop::Compact() {
  // Closes the gaps that Forget left and renumbers the rest: in [A, null, C], C moves from slot 2
  // to 1. With a stale slot, Forget would later clear another behaviour's entry.
  std::erase(updating, nullptr);
  for (std::size_t index = 0; index < updating.size(); ++index) {
    updating[index]->updateSlot = index;
  }
}

void FrameLoop::Awaken(Behaviour& behaviour) {
  if (behaviour.awoken || behaviour.doomed) {
    return;
  }
  // Set before the call, so that an Awake which switches its own behaviour off and on does not run
  // again.
  behaviour.awoken = true;
  Call(behaviour, "Awake", [&] { behaviour.Awake(); });
}

void FrameLoop::Enable(Behaviour& behaviour) {
  if (behaviour.live || behaviour.doomed || !behaviour.IsActiveAndEnabled()) {
    return;
  }
  behaviour.live = true;
  Call(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
  // OnEnable may have disabled the behaviour again; it must then join neither list.
  if (!behaviour.live) {
    return;
  }
  if (behaviour.started) {
    behaviour.updateSlot = updating.size();
    updating.push_back(&behaviour);
  } else {
    pendingStart.emplace_back(behaviour);
  }
}

void FrameLoop::Disable(Behaviour& behaviour) {
  if (!behaviour.live) {
    return;
  }
  // Cleared before the callback, so that a Disable from within OnDisable returns at once.
  behaviour.live = false;
  Forget(behaviour);
  Call(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

void FrameLoop::Forget(Behaviour& behaviour) {
  if (behaviour.updateSlot != Behaviour::NoSlot) {
    // Nulled rather than erased, since RunFrame may be walking the list and the other behaviours'
    // slots must stay valid.
    updating[behaviour.updateSlot] = nullptr;
    behaviour.updateSlot = Behaviour::NoSlot;
  }
}

void FrameLoop::StartPending() {
  // A Start may enable further behaviours, which land in the emptied list; going round until it
  // stays empty starts them in the same pass.
  while (!pendingStart.empty()) {
    auto batch = std::exchange(pendingStart, {});
    for (const auto& waiting : batch) {
      auto* behaviour = waiting.Get();
      // A behaviour disabled and enabled again before its Start is queued twice; the started flag
      // makes the second entry pass.
      if (!behaviour || behaviour->started || !behaviour->live) {
        continue;
      }
      behaviour->started = true;
      Call(*behaviour, "Start", [&] { behaviour->Start(); });
      // Start may have disabled the behaviour, or disabled and enabled it again, in which case
      // Enable has already given it a slot.
      if (behaviour->live && behaviour->updateSlot == Behaviour::NoSlot) {
        behaviour->updateSlot = updating.size();
        updating.push_back(behaviour);
      }
    }
  }
}

void FrameLoop::Doom(SceneObject& object) {
  if (object.doomed) {
    return;
  }
  // Only queued here. The doomed flag is set when EndObject runs, so until then the object goes on
  // as before.
  doomedObjects.emplace_back(object);
}

void FrameLoop::Doom(Behaviour& behaviour) {
  if (behaviour.doomed) {
    return;
  }
  doomedBehaviours.emplace_back(behaviour);
}

void FrameLoop::DestroyPending() {
  // OnDisable and OnDestroy may destroy more, so this repeats until both queues stay empty.
  while (!doomedObjects.empty() || !doomedBehaviours.empty()) {
    for (const auto& doomed : std::exchange(doomedBehaviours, {})) {
      if (auto* behaviour = doomed.Get()) {
        EndBehaviour(*behaviour);
        auto& list = behaviour->owner->behaviours;
        std::erase_if(list, [&](const auto& entry) { return entry.get() == behaviour; });
      }
    }
    for (const auto& doomed : std::exchange(doomedObjects, {})) {
      if (auto* object = doomed.Get()) {
        EndObject(*object);
      }
    }
  }
}

void FrameLoop::EndBehaviour(Behaviour& behaviour) {
  Disable(behaviour);
  // From here Awaken and Enable refuse the behaviour, so OnDestroy cannot bring it back to life.
  behaviour.doomed = true;
  if (behaviour.awoken) {
    Call(behaviour, "OnDestroy", [&] { behaviour.OnDestroy(); });
  }
  // OnDisable may have enabled the behaviour again before it was marked doomed and so won it a new
  // slot. Clearing that keeps updating from pointing at a destroyed behaviour.
  Forget(behaviour);
  behaviour.EndLifetime();
}

void FrameLoop::EndObject(SceneObject& object) {
  // Every behaviour of the tree hears OnDisable before any hears OnDestroy, and the tree stays whole until then.
  object.doomed = true;
  if (object.activeInHierarchy) {
    object.UpdateActiveInHierarchy();
  }
  const std::function<void(SceneObject&)> end = [&](SceneObject& ended) {
    ended.doomed = true;
    // Read by index with the size checked each turn, as an OnDestroy may add to the list. An
    // object's own behaviours end before those of its children.
    for (std::size_t index = 0; index < ended.behaviours.size(); ++index) {
      EndBehaviour(*ended.behaviours[index]);
    }
    for (std::size_t index = 0; index < ended.children.size(); ++index) {
      end(*ended.children[index]);
    }
    ended.EndLifetime();
  };
  end(object);
  // Detach hands over ownership, and dropping it frees the whole tree; the reference is dead
  // afterwards.
  object.Detach().reset();
}

std::vector<Scene*> FrameLoop::Scenes() const {
  std::vector<Scene*> open;
  for (const auto& scene : scenes) {
    if (scene.get() != persistentScene) {
      open.push_back(scene.get());
    }
  }
  // The persistent scene comes last, whatever its place in the list; UnloadScene counts on this.
  open.push_back(persistentScene);
  return open;
}

Scene* FrameLoop::FindScene(std::string_view name) const {
  for (const auto& scene : scenes) {
    if (scene->Name() == name) {
      return scene.get();
    }
  }
  return nullptr;
}

Scene& FrameLoop::CreateScene(std::string name) {
  scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *scenes.back();
}

void FrameLoop::SetActiveScene(Scene& scene) {
  activeScene = &scene;
}

Task<Scene*> FrameLoop::LoadScene(std::string key, LoadMode mode) {
  if (mode == LoadMode::Single) {
    // Scenes returns a copy, so unloading while walking it is possible.
    for (auto* open : Scenes()) {
      if (open != persistentScene) {
        UnloadScene(*open);
      }
    }
  }
  auto& scene = CreateScene(key);
  try {
    Instantiate(key, nullptr, scene);
  } catch (...) {
    // A half-made scene is taken down again before the caller gets the exception. In single mode
    // the earlier scenes are already gone by then.
    UnloadScene(scene);
    throw;
  }
  if (mode == LoadMode::Single) {
    activeScene = &scene;
  }
  // Starts whatever is pending in the loop, not just this scene's behaviours.
  StartPending();
  co_return &scene;
}

void FrameLoop::UnloadScene(Scene& scene) {
  if (&scene == persistentScene) {
    throw std::logic_error("The scene of objects that survive loads cannot be unloaded");
  }
  scene.loaded = false;
  while (!scene.roots.empty()) {
    EndObject(*scene.roots.back());
  }
  std::erase_if(scenes, [&](const auto& entry) { return entry.get() == &scene; });
  if (activeScene == &scene) {
    const auto open = Scenes();
    // The last open scene besides the persistent one takes over: with [A, B, persistent] that is
    // B. When only the persistent scene is left, a new one is made, so that ActiveScene has
    // something to return.
    activeScene = open.size() > 1 ? open[open.size() - 2] : &CreateScene("Main");
  }
}

void FrameLoop::DontDestroyOnLoad(SceneObject& object) {
  auto* root = &object;
  // Scenes hold whole trees by their roots, so the topmost parent moves with everything under it.
  while (root->parent) {
    root = root->parent;
  }
  if (&root->OwnerScene() == persistentScene) {
    return;
  }
  auto owned = root->Detach();
  persistentScene->roots.push_back(std::move(owned));
  root->SetSceneOfTree(*persistentScene);
}

SceneObject& FrameLoop::Instantiate(std::string_view key, SceneObject* parent) {
  return Instantiate(key, parent, parent ? parent->OwnerScene() : ActiveScene());
}

SceneObject& FrameLoop::Instantiate(std::string_view key, SceneObject* parent, Scene& scene) {
  if (!prefabs) {
    throw PrefabError(fmt::format("No prefabs can be made here, so not \"{}\"", key));
  }
  return prefabs->Instantiate(key, scene, parent);
}

void FrameLoop::ForEachLive(const std::function<void(Behaviour&)>& call) {
  // Collected as Refs before the first call, since a callback may create or destroy behaviours.
  // Those gone by their turn are passed over, and new ones are not told.
  std::vector<Ref<Behaviour>> live;
  for (auto* scene : Scenes()) {
    for (const auto& root : scene->roots) {
      root->VisitTree(Inactive::Skip, [&](const SceneObject& object) {
        for (const auto& behaviour : object.behaviours) {
          if (behaviour->live) {
            live.emplace_back(*behaviour);
          }
        }
        return true;
      });
    }
  }
  for (const auto& behaviour : live) {
    if (auto* alive = behaviour.Get()) {
      call(*alive);
    }
  }
}

void FrameLoop::SetPaused(bool value) {
  if (paused == value) {
    return;
  }
  paused = value;
  ForEachLive([&](Behaviour& behaviour) { Call(behaviour, "OnPause", [&] { behaviour.OnPause(value); }); });
}

void FrameLoop::SetFocused(bool focused) {
  ForEachLive([&](Behaviour& behaviour) { Call(behaviour, "OnFocus", [&] { behaviour.OnFocus(focused); }); });
}

void FrameLoop::Quit() {
  if (quitting) {
    return;
  }
  // Set first, so that an OnQuit which calls Quit again returns at once.
  quitting = true;
  ForEachLive([&](Behaviour& behaviour) { Call(behaviour, "OnQuit", [&] { behaviour.OnQuit(); }); });
  Quitting.Raise();
}

}  // namespace Tavrin
