// The pool of interface and world pieces: instances of prefabs handed out by asset key and taken back, so that screens,
// dialogs, toasts and effects reuse hidden copies instead of making and destroying them. Idle instances wait by
// category and key, oldest first. Everything runs on the main thread.
//
// The kernel's registry has a pool of plain objects under the same names; these are scene objects, hence the namespace.
#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/task.h"
#include "base/type_table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin::Pooling {

inline constexpr const char* DefaultCategory = "Default";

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

  // An instance of the prefab `key` as a child of `parent` (the manager's own object when null), placed at the
  // parent's origin. Fails when the prefab cannot be made or carries no T.
  template <typename T>
  Task<T*> SpawnUnderParentAsync(std::string key, SceneObject* parent, std::string category = DefaultCategory) {
    auto* instance = co_await SpawnUnderParent(std::move(key), parent, std::move(category));
    co_return &Component<T>(*instance);
  }

  // An instance at a place in the world, under `parent` or the top of the scene.
  template <typename T>
  Task<T*> SpawnAsync(std::string key, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr) {
    auto* instance = co_await SpawnAt(std::move(key), position, rotation, parent);
    co_return &Component<T>(*instance);
  }

  // As SpawnAsync, and given back by itself `lifetime` seconds of game time after it was spawned, unless it was
  // despawned by then.
  template <typename T>
  Task<T*> SpawnWithDurationAsync(std::string key, glm::vec3 position, glm::quat rotation, TimeSpan lifetime,
                                  SceneObject* parent = nullptr) {
    auto* instance = co_await SpawnAt(std::move(key), position, rotation, parent);
    ScheduleDespawn(*instance, lifetime, DefaultCategory);
    co_return &Component<T>(*instance);
  }

  // Gives an instance back, ending the coroutines it runs. One that is idle already is left alone with a warning.
  void Despawn(Poolable& instance, std::string category = DefaultCategory);

  // For holders that keep idle instances of their own: spawn one again, or park one without queueing it here.
  void Respawn(Poolable& instance, const std::string& key) { Spawn(instance, key); }
  void Park(Poolable& instance);

  // Destroys every idle instance; spawned ones are not touched.
  void ReleaseAll();
  // Destroys every idle instance of a key.
  void Release(const std::string& key, const std::string& category = DefaultCategory);

  std::size_t IdleCount(const std::string& key, const std::string& category = DefaultCategory) const;

 private:
  struct TimedDespawn {
    Ref<Poolable> Instance;
    std::uint64_t Generation = 0;
    double Deadline = 0;
    std::string Category;
  };

  Task<Poolable*> SpawnUnderParent(std::string key, SceneObject* parent, std::string category);
  Task<Poolable*> SpawnAt(std::string key, glm::vec3 position, glm::quat rotation, SceneObject* parent);
  Poolable* Dequeue(const std::string& key, const std::string& category);
  Poolable& Instantiate(const std::string& key, SceneObject* parent);
  void Spawn(Poolable& instance, const std::string& key);
  void ScheduleDespawn(Poolable& instance, TimeSpan lifetime, std::string category);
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
  // Category, then key, then the idle instances, oldest first.
  std::map<std::string, std::map<std::string, std::deque<Ref<Poolable>>>> idle;
  std::vector<TimedDespawn> timed;
  Subscription updating;
};

}  // namespace Tavrin::Pooling
