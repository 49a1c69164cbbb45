// The pool of interface and world pieces: instances of prefabs handed out by asset key and taken back, so that screens,
// dialogs, toasts and effects reuse hidden copies instead of making and destroying them. Idle instances wait by
// category and key, oldest first. Everything runs on the main thread.
//
// The kernel's registry has a pool of plain objects under the same names; these are scene objects, hence the namespace.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/async/task.h"
#include "base/date_time.h"
#include "base/types/ref.h"
#include "base/types/type_table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {
class AssetManager;
}  // namespace Tavrin

namespace Tavrin::Pooling {

inline constexpr const char* DefaultCategory = "Default";
// The data asset that names what the pool may make ahead of need.
inline constexpr const char* DefaultSettingsName = "PoolableSettings";

// How many copies of a prefab to make ahead of need. Preloaded copies wait in the default category, whatever the
// setting names.
struct PoolableSetting {
  std::string AssetKey;
  std::string CategoryKey;
  std::int16_t PreloadCount = 0;
};
BOOST_DESCRIBE_STRUCT(PoolableSetting, (), (AssetKey, CategoryKey, PreloadCount))

struct PoolableSettingsAsset {
  std::vector<PoolableSetting> PoolableSettings;
};
BOOST_DESCRIBE_STRUCT(PoolableSettingsAsset, (), (PoolableSettings))

// What a spawn asks for: the prefab, where its instance goes, and the category an idle one is taken from. It holds
// scene objects and is never stored.
struct SpawnData {
  std::string AssetKey;
  // World placement, for a spawn at a place; a spawn under a parent puts the instance at the parent's origin.
  glm::vec3 Position{0};
  glm::quat Rotation{1, 0, 0, 0};
  Ref<SceneObject> ParentTransform;
  // Blank means the default category.
  std::string CategoryKey;

  std::string Category() const;
};

// A spawn, or the end of a spawned instance's life, due at a moment of game time. The moment is fixed when the
// request is made, so that what a spawn waits for before it completes is part of its delay or lifetime.
struct DelayedSpawnData : SpawnData {
  DelayedSpawnData(const FrameLoop& loop, SpawnData spawn, TimeSpan delay);

  // Seconds of the loop's game time.
  double Delay = 0;
};

// The behaviour every pooled object carries. Spawning activates the object, despawning deactivates it; a piece that
// must let go of what it shows on despawn overrides OnDespawn and calls the base.
class Poolable : public Behaviour {
 public:
  const std::string& AssignedKey() const { return assignedKey; }
  bool IsSpawned() const { return spawned; }
  // Counts the spawns, so that a despawn meant for an earlier one is told apart.
  std::uint64_t Generation() const { return generation; }

  virtual void OnSpawn() { Object().SetActive(true); }
  virtual void OnDespawn() { Object().SetActive(false); }

 private:
  friend class PoolManager;

  std::string assignedKey;
  bool spawned = false;
  std::uint64_t generation = 0;
};

class PoolManager final : public Lifetime {
 public:
  // Idle instances wait under `home`, which the manager's owner keeps alive for as long as the manager.
  PoolManager(FrameLoop& loop, SceneObject& home);
  ~PoolManager() override;

  // The asset manager through which the pool reads its settings and makes preloaded copies, and which it tells of
  // the keys it lets go. Without one nothing can be preloaded, which is logged.
  void Initialize(std::shared_ptr<AssetManager> assets, std::string settingsName = DefaultSettingsName);

  // How the copies made ahead share the frames: all in the frame that asks for them, or one a frame, in the settings'
  // order, so that no frame of a loading that waits for other work takes the time of them all. Paced, each is made at
  // the end of its frame, the first at the end of the frame that asks (or of the next, asked between frames), once
  // what the frame resumed has had its turn: a request that the frame sends is answered while the copy is made.
  enum class Pace { AllAtOnce, OneAFrame };

  // Makes the copies that the settings asset asks for; settings with a count below 1 are passed over.
  Task<> Preload(Pace pace = Pace::AllAtOnce);
  // Makes the copies of one setting, refusing a count below 1 and a blank key.
  Task<> Preload(PoolableSetting setting);

  // An instance of the prefab as a child of the request's parent (the manager's own object when null), placed at the
  // parent's origin, taken from the request's category when one waits there. Fails when the prefab cannot be made or
  // carries no T.
  template <typename T>
  Task<T*> SpawnUnderParentAsync(SpawnData request) {
    auto* instance = co_await SpawnUnderParent(std::move(request));
    co_return &Component<T>(*instance);
  }
  template <typename T>
  Task<T*> SpawnUnderParentAsync(std::string key, SceneObject* parent, std::string category = DefaultCategory) {
    return SpawnUnderParentAsync<T>(
        SpawnData{.AssetKey = std::move(key), .ParentTransform = parent, .CategoryKey = std::move(category)});
  }

  // An instance at the request's place in the world, under its parent or at the top of the scene. An idle one is
  // placed again at the end of the frame, and the task completes then.
  template <typename T>
  Task<T*> SpawnAsync(SpawnData request) {
    auto* instance = co_await SpawnAt(std::move(request));
    co_return &Component<T>(*instance);
  }
  template <typename T>
  Task<T*> SpawnAsync(std::string key, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr) {
    return SpawnAsync<T>(
        SpawnData{.AssetKey = std::move(key), .Position = position, .Rotation = rotation, .ParentTransform = parent});
  }

  // As SpawnAsync, and given back by itself into the request's category once its deadline has passed, unless it was
  // despawned by then. The lifetime counts from when the request was made.
  template <typename T>
  Task<T*> SpawnWithDurationAsync(DelayedSpawnData request) {
    const auto deadline = request.Delay;
    auto category = request.Category();
    auto* instance = co_await SpawnAt(std::move(request));
    ScheduleDespawn(*instance, deadline, std::move(category));
    co_return &Component<T>(*instance);
  }
  // Here the lifetime is `lifetime` seconds of game time from the end of the spawn, and the category the default one.
  template <typename T>
  Task<T*> SpawnWithDurationAsync(std::string key, glm::vec3 position, glm::quat rotation, TimeSpan lifetime,
                                  SceneObject* parent = nullptr) {
    auto* instance = co_await SpawnAt(
        SpawnData{.AssetKey = std::move(key), .Position = position, .Rotation = rotation, .ParentTransform = parent});
    ScheduleDespawn(*instance, loop.Time().Time + lifetime.TotalSeconds(), DefaultCategory);
    co_return &Component<T>(*instance);
  }

  // An instance taken now and placed at the request's place once its deadline has passed, held for this spawn alone
  // in the meantime: one given back during the wait is not used for it.
  template <typename T>
  Task<T*> SpawnWithDelayAsync(DelayedSpawnData request) {
    auto* instance = co_await SpawnAtAfter(std::move(request));
    co_return &Component<T>(*instance);
  }
  template <typename T>
  Task<T*> SpawnWithDelayAsync(std::string key, glm::vec3 position, glm::quat rotation, TimeSpan delay,
                               SceneObject* parent = nullptr) {
    return SpawnWithDelayAsync<T>(DelayedSpawnData(
        loop,
        SpawnData{.AssetKey = std::move(key), .Position = position, .Rotation = rotation, .ParentTransform = parent},
        delay));
  }

  // As SpawnUnderParentAsync once the request's deadline has passed; which instance it is is chosen then.
  template <typename T>
  Task<T*> SpawnUnderParentWithDelayAsync(DelayedSpawnData request) {
    co_await WaitForDeadline(request.Delay);
    auto* instance = co_await SpawnUnderParent(std::move(request));
    co_return &Component<T>(*instance);
  }
  template <typename T>
  Task<T*> SpawnUnderParentWithDelayAsync(std::string key, TimeSpan delay, SceneObject* parent) {
    return SpawnUnderParentWithDelayAsync<T>(
        DelayedSpawnData(loop, SpawnData{.AssetKey = std::move(key), .ParentTransform = parent}, delay));
  }

  // Gives an instance back, ending the coroutines it runs. One that is idle already is left alone with a warning;
  // none at all (a handle whose object is gone) is logged as an error.
  void Despawn(Poolable* instance, std::string category = DefaultCategory);
  void Despawn(Poolable& instance, std::string category = DefaultCategory) { Despawn(&instance, std::move(category)); }

  // For holders that keep idle instances of their own: spawn one again, or park one without queueing it here.
  void Respawn(Poolable& instance, const std::string& key) { Spawn(instance, key); }
  void Park(Poolable& instance);

  // Releases destroy idle instances only; spawned ones are never touched, and enter fresh queues when given back.
  // Each refusal is logged. Every idle instance, and every category with it:
  void ReleaseAll();
  // The oldest idle instance of a key in the default category.
  void Release(const std::string& key) { ReleaseAsset(key, DefaultCategory); }
  // The oldest idle instance of a key; its queue stays.
  void ReleaseAsset(const std::string& key, const std::string& category = DefaultCategory);
  // Every idle instance of a key, and its queue.
  void ReleaseAssets(const std::string& key, const std::string& category = DefaultCategory);
  // Every idle instance of a category, which stays, empty.
  void ReleaseCategory(const std::string& category);
  // Each in turn; the refusals are logged once all were released.
  void ReleaseCategories(const std::vector<std::string>& categories);

  bool HasCategory(const std::string& category) const { return idle.contains(category); }

  std::size_t IdleCount(const std::string& key, const std::string& category = DefaultCategory) const;

 private:
  struct TimedDespawn {
    Ref<Poolable> Instance;
    std::uint64_t Generation = 0;
    double Deadline = 0;
    std::string Category;
  };

  Task<Poolable*> SpawnUnderParent(SpawnData request);
  Task<Poolable*> SpawnAt(SpawnData request);
  Task<Poolable*> SpawnAtAfter(DelayedSpawnData request);
  // Spawns an instance taken from the pool and places it, then once more at the end of the frame.
  Task<Poolable*> SpawnAtPlace(Ref<Poolable> instance, SpawnData request);
  static void PlaceAt(Poolable& instance, const SpawnData& request);
  // Resumes in the first frame whose game time has reached the deadline, and at the earliest in the next frame.
  Task<> WaitForDeadline(double deadline);
  Poolable* Dequeue(const std::string& key, const std::string& category);
  Poolable& Instantiate(const std::string& key, SceneObject* parent);
  Task<> InstantiateIdle(std::string key);
  // Every copy made of a key, on demand or ahead, is counted while it lives: the paced preload makes only what is
  // still missing.
  void CountMade(Poolable& instance, const std::string& key);
  int MadeCount(const std::string& key) const;
  void Spawn(Poolable& instance, const std::string& key);
  void AddToCategory(Poolable& instance, std::string category);
  // The queue of a key, or the refusal that the release and dequeue steps share.
  std::deque<Ref<Poolable>>* FindQueue(const std::string& key, const std::string& category, std::string& error);
  void ReleaseQueue(const std::string& key, std::deque<Ref<Poolable>>& queue);
  void ReleaseLocation(const std::string& key);
  // The deadline is in seconds of the loop's game time.
  void ScheduleDespawn(Poolable& instance, double deadline, std::string category);
  void RunTimedDespawns();

  template <typename T>
  T& Component(Poolable& instance) {
    if (auto* found = instance.Object().Get<T>()) {
      return *found;
    }
    throw std::runtime_error("The pooled object " + instance.Object().Path() + " has no " + ShortTypeName(typeid(T)));
  }

  FrameLoop& loop;
  Ref<SceneObject> home;
  std::shared_ptr<AssetManager> assets;
  std::string settingsName = DefaultSettingsName;
  // Category, then key, then the idle instances, oldest first.
  std::map<std::string, std::map<std::string, std::deque<Ref<Poolable>>>> idle;
  // Key, then the copies made of it, idle or spawned.
  std::map<std::string, std::vector<Ref<Poolable>>> madeCopies;
  std::vector<TimedDespawn> timed;
  Subscription updating;
};

}  // namespace Tavrin::Pooling
