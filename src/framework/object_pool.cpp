/*
 * Lends out pooled scene objects and takes them back for reuse. An instance is dequeued by
 * category and key, or instantiated if none is idle, and passes through Spawn, which starts a new
 * generation; Despawn ends that spawn and queues the instance under the key it was spawned with.
 * Timed despawns run from the frame loop's update and compare generations, so that they end only
 * the spawn they were set for. Park ends a spawn without queueing, for a caller that keeps the
 * instance itself.
 */
#include "framework/object_pool.h"

#include "base/report.h"

namespace Tavrin::Pooling {

PoolManager::PoolManager(FrameLoop& frameLoop, SceneObject& homeObject) : loop(frameLoop), home(homeObject) {
  updating = loop.Updating.Subscribe([this](const FrameTime&) { RunTimedDespawns(); });
}

PoolManager::~PoolManager() {
  EndLifetime();
}

Task<Poolable*> PoolManager::SpawnUnderParent(std::string key, SceneObject* parent, std::string category) {
  // No parent means the home object, where idle instances are also kept.
  auto* under = parent ? parent : home.Get();
  if (auto* instance = Dequeue(key, category)) {
    // The parent is set first because the local scale and position that follow are relative to it.
    // OnSpawn runs last, on an instance already in place.
    instance->Object().SetParent(under, Placement::KeepWorld);
    instance->Object().SetLocalScale(glm::vec3(1));
    instance->Object().SetLocalPosition(glm::vec3(0));
    instance->Object().SetAsLastSibling();
    Spawn(*instance, key);
    co_return instance;
  }
  auto& made = Instantiate(key, under);
  Spawn(made, key);
  co_return &made;
}

Task<Poolable*> PoolManager::SpawnAt(std::string key, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
  // Looks in the default category only; an instance given back under another one is not found
  // here.
  auto* instance = Dequeue(key, DefaultCategory);
  if (!instance) {
    instance = &Instantiate(key, parent);
  } else {
    instance->Object().SetParent(parent, Placement::KeepWorld);
    instance->Object().SetLocalScale(glm::vec3(1));
  }
  instance->Object().SetWorldPosition(position);
  instance->Object().SetWorldRotation(rotation);
  Spawn(*instance, key);
  co_return instance;
}

Poolable* PoolManager::Dequeue(const std::string& key, const std::string& category) {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    return nullptr;
  }
  const auto queue = found->second.find(key);
  if (queue == found->second.end()) {
    return nullptr;
  }
  // Oldest first. Objects destroyed while idle leave dead references behind, which are dropped on
  // the way to a live one.
  while (!queue->second.empty()) {
    const auto instance = queue->second.front();
    queue->second.pop_front();
    if (auto* live = instance.Get(); live && !live->Object().IsDestroying()) {
      return live;
    }
  }
  return nullptr;
}

Poolable& PoolManager::Instantiate(const std::string& key, SceneObject* parent) {
  auto& made = loop.Instantiate(key, parent);
  auto* poolable = made.Get<Poolable>();
  if (!poolable) {
    // Destroyed before the throw, or the unusable object would stay in the scene under its parent.
    made.Destroy();
    throw std::runtime_error("The prefab " + key + " has no Poolable behaviour");
  }
  return *poolable;
}

void PoolManager::Spawn(Poolable& instance, const std::string& key) {
  instance.assignedKey = key;
  instance.spawned = true;
  ++instance.generation;
  instance.OnSpawn();
}

void PoolManager::Despawn(Poolable& instance, std::string category) {
  // Queueing an instance twice would let two callers be given the same object.
  if (!instance.spawned) {
    ReportWarning("The pool was given back " + instance.Object().Path() + ", which is idle already");
    return;
  }
  // An empty or blank category, such as two spaces, counts as the default one.
  if (category.find_first_not_of(" \t\r\n") == std::string::npos) {
    category = DefaultCategory;
  }
  // Cleared before OnDespawn, so that a hook that gives the instance back again is turned away by
  // the check above.
  instance.spawned = false;
  // What the instance was doing belongs to the spawn that ends here.
  instance.CancelTasks();
  instance.Object().SetLocalScale(glm::vec3(1));
  instance.OnDespawn();
  instance.Object().SetParent(home.Get(), Placement::KeepWorld);
  idle[category][instance.assignedKey].emplace_back(instance);
}

void PoolManager::Park(Poolable& instance) {
  // Since the instance no longer counts as spawned, a timed despawn still pending for it lapses.
  instance.spawned = false;
  instance.CancelTasks();
  instance.OnDespawn();
}

void PoolManager::ScheduleDespawn(Poolable& instance, TimeSpan lifetime, std::string category) {
  timed.push_back({.Instance = instance,
                   .Generation = instance.generation,
                   .Deadline = loop.Time().Time + lifetime.TotalSeconds(),
                   .Category = std::move(category)});
}

void PoolManager::RunTimedDespawns() {
  const auto now = loop.Time().Time;
  // Due entries are moved out first because Despawn calls hooks, and a hook may schedule another
  // despawn and so change `timed`.
  std::vector<TimedDespawn> due;
  std::erase_if(timed, [&](TimedDespawn& entry) {
    // A deadline equal to now is due: scheduled at 10 s for 2 s, it runs in the first update at 12
    // s or later.
    if (entry.Deadline > now) {
      return false;
    }
    due.push_back(std::move(entry));
    return true;
  });
  for (auto& entry : due) {
    // A despawn meant for an earlier spawn of a reused instance, or one given back by hand already, lapses.
    auto* instance = entry.Instance.Get();
    if (instance && instance->spawned && instance->generation == entry.Generation) {
      Despawn(*instance, entry.Category);
    }
  }
}

void PoolManager::Release(const std::string& key, const std::string& category) {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    ReportError("Category doesnt exist: " + category);
    return;
  }
  const auto queue = found->second.find(key);
  if (queue == found->second.end()) {
    ReportError("Template with AssetKey doesnt exist: " + key);
    return;
  }
  if (queue->second.empty()) {
    ReportError("Template with AssetKey: " + key + " is zero in PoolManager");
    return;
  }
  // Only idle instances are destroyed. Those in use carry on, and giving one back later makes the
  // queue anew.
  for (const auto& instance : queue->second) {
    if (auto* live = instance.Get()) {
      live->Object().Destroy();
    }
  }
  found->second.erase(queue);
}

void PoolManager::ReleaseAll() {
  for (auto& [category, keys] : idle) {
    for (auto& [key, queue] : keys) {
      for (const auto& instance : queue) {
        if (auto* live = instance.Get()) {
          live->Object().Destroy();
        }
      }
    }
  }
  idle.clear();
}

// Counts queued references, including those to destroyed objects that Dequeue has not dropped yet.
std::size_t PoolManager::IdleCount(const std::string& key, const std::string& category) const {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    return 0;
  }
  const auto queue = found->second.find(key);
  return queue == found->second.end() ? 0 : queue->second.size();
}

}  // namespace Tavrin::Pooling
