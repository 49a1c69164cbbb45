// The frame loop: the open scenes, the clock of frames, and the waits that game code awaits. It runs the same with and
// without a window: the backend calls RunFrame at the target frame rate, tests call it with the time they choose.
//
// One frame: behaviours that awaited their Start start; Update, then Updating; the waits for the next frame and for
// delays resume; LateUpdate; objects destroyed during the frame go; the waits for the end of the frame resume. Whatever
// a step throws is reported and the frame goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "engine/scene/scene.h"

namespace Tavrin {

class BehaviourTypes;

struct FrameTime {
  // Seconds of this frame: scaled by the time scale, and as they really passed.
  float DeltaTime = 0;
  float UnscaledDeltaTime = 0;
  // Seconds since the loop began, scaled and real.
  double Time = 0;
  double RealTime = 0;
  std::uint64_t FrameCount = 0;
  float TimeScale = 1;
};

enum class TimeKind { Scaled, Real };

enum class LoadMode { Single, Additive };

// A prefab that cannot be made: missing, broken, or binding what it lacks. The message names key, file and field.
class PrefabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes the objects of a prefab. The backend provides it.
class IPrefabSource {
 public:
  virtual ~IPrefabSource() = default;

  // Makes the prefab under `parent`, or at the top of `scene` when that is null. Throws PrefabError.
  virtual SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) = 0;
  // Starts readying the prefab `key` on a thread of the source's own where it can, so that the first Instantiate of
  // it, some frames later, does not compile it; an unknown key, or one readied already, is passed over.
  virtual void CompileAhead(std::string_view /*key*/) {}
  // The behaviours that its prefabs may attach, with their described fields; none when it does not say.
  virtual const BehaviourTypes* Types() const { return nullptr; }
};

class FrameLoop final : public Lifetime {
 public:
  // A frame is never taken to be longer than this in scaled time, so that a stall does not throw things far.
  static constexpr float MaximumDeltaTime = 1.0f / 3;

  FrameLoop();
  ~FrameLoop() override;

  void RunFrame(TimeSpan elapsed);

  const FrameTime& Time() const { return time; }
  void SetTimeScale(float scale);

  // Frames a second that the backend aims at; 0 lets it choose.
  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int rate) { targetFrameRate = rate; }

  // Resumes in the next frame, after Update. Waits still pending when the loop dies end as cancelled, and so do waits
  // asked for while it dies.
  Task<> NextFrame();
  // Whether a wait for the next frame was asked between frames, since the last frame ran: work run outside a frame,
  // such as a server's answer handled, that goes on in the next one. The backend may bring that frame forward.
  bool NextFrameAskedBetweenFrames() const { return nextFrameAskedBetween; }
  // Resumes at the end of the running frame, or of the next when none runs.
  Task<> EndOfFrame();
  Task<> Delay(TimeSpan span, TimeKind kind = TimeKind::Scaled);
  // The same wait, over as soon as the token is cancelled, without failing; only the loop's death makes it fail.
  Task<> Delay(TimeSpan span, TimeKind kind, CancellationToken until);
  // A wait on game time that the window keeps as it keeps one on real time, for a pace that the player watches, such
  // as items revealed one after another: its frame comes when it ends rather than up to a frame later. Other waits on
  // game time, the many ticks among them, keep to the frames as they come.
  Task<> PacedDelay(TimeSpan span);
  // How much real time after the start of the last frame the first wait on real time, or paced wait, ends; none while
  // none waits, nor for a paced wait while game time stands.
  std::optional<TimeSpan> RealWaitLeft() const;
  // Tests the condition now and then once a frame, after Update.
  Task<> WaitUntil(std::function<bool()> condition);
  Task<> WaitWhile(std::function<bool()> condition);

  // Scenes. New objects go to the active scene.
  Scene& ActiveScene() const { return *activeScene; }
  void SetActiveScene(Scene& scene);
  // Its objects survive every load.
  Scene& PersistentScene() const { return *persistentScene; }
  std::vector<Scene*> Scenes() const;
  Scene* FindScene(std::string_view name) const;
  Scene& CreateScene(std::string name);
  // Makes a scene of the prefab `key`. In single mode every other scene is unloaded first. The scene's behaviours have
  // started by the time the task is done.
  Task<Scene*> LoadScene(std::string key, LoadMode mode = LoadMode::Additive);
  // Destroys the scene's objects at once.
  void UnloadScene(Scene& scene);
  void DontDestroyOnLoad(SceneObject& object);

  void SetPrefabSource(IPrefabSource* source) { prefabs = source; }
  IPrefabSource* PrefabSource() const { return prefabs; }
  // Makes a prefab under `parent`, or at the top of the active scene. Its behaviours have awoken and await Start.
  SceneObject& Instantiate(std::string_view key, SceneObject* parent = nullptr);

  // Searches every open scene.
  template <typename T>
  T* Find(Inactive inactive = Inactive::Skip) const {
    return FirstFound(Scenes(), [inactive](const Scene* scene) { return scene->template Find<T>(inactive); });
  }

  template <typename T>
  std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
    return AllFound(Scenes(), [inactive](const Scene* scene) { return scene->template FindAll<T>(inactive); });
  }

  // The window.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused; }
  void SetFocused(bool focused);
  // Tells every behaviour, then raises Quitting. The backend leaves its event loop after it.
  void Quit();
  bool IsQuitting() const { return quitting; }
  Event<> Quitting;
  // Raised every frame after the behaviours' Update, for what runs beside them, such as tweens.
  Event<const FrameTime&> Updating;

  // Starts every behaviour that awaits its Start.
  void StartPending();
  // Destroys at once what was destroyed during the frame.
  void DestroyPending();

  // Runs a step of game code, reporting what it throws.
  static void Guard(std::string_view context, const std::function<void()>& step);

 private:
  friend class SceneObject;
  friend class Behaviour;

  struct DelayWait {
    double Due;
    TimeKind Kind;
    std::uint64_t Frame;
    TaskSource<> Source;
    bool AtEndOfFrame = false;
    bool Paced = false;
  };

  // The life cycle, called by objects as they change.
  void Awaken(Behaviour& behaviour);
  void Enable(Behaviour& behaviour);
  void Disable(Behaviour& behaviour);
  void Doom(SceneObject& object);
  void Doom(Behaviour& behaviour);
  void EndBehaviour(Behaviour& behaviour);
  void EndObject(SceneObject& object);
  void Forget(Behaviour& behaviour);
  void ResumeWaits();
  void Compact();
  void ForEachLive(const std::function<void(Behaviour&)>& call);
  // Runs a step of a behaviour, reporting what it throws with the behaviour's place. The place is put into words only
  // then, since that costs more than most steps.
  template <typename Step>
  static void Call(Behaviour& behaviour, std::string_view step, Step&& call) {
    try {
      call();
    } catch (...) {
      ReportStepFailure(behaviour, step);
    }
  }
  static void ReportStepFailure(const Behaviour& behaviour, std::string_view step);
  SceneObject& Instantiate(std::string_view key, SceneObject* parent, Scene& scene);
  static std::string Describe(const Behaviour& behaviour, std::string_view step);
  // The waits are kept for the loop's own thread, which resumes them; one asked for on another thread is reported.
  void CheckThread(std::string_view wait) const;

  FrameTime time;
  int targetFrameRate = 60;
  bool paused = false;
  bool quitting = false;
  bool inFrame = false;
  bool ending = false;
  bool nextFrameAskedBetween = false;
  std::thread::id thread = std::this_thread::get_id();

  std::deque<std::unique_ptr<Scene>> scenes;
  Scene* persistentScene = nullptr;
  Scene* activeScene = nullptr;
  IPrefabSource* prefabs = nullptr;

  std::vector<Ref<Behaviour>> pendingStart;
  std::vector<Behaviour*> updating;
  std::vector<Ref<SceneObject>> doomedObjects;
  std::vector<Ref<Behaviour>> doomedBehaviours;

  std::vector<TaskSource<>> endOfFrame;
  std::vector<DelayWait> delays;
};

}  // namespace Tavrin
