/*
 * Hands out scene objects by asset key and takes them back, keeping idle ones under one home
 * object in queues by category and key. A spawn asks Dequeue for an idle copy first and has the
 * frame loop make one when none is left, while preloading makes copies through the asset manager
 * and queues them in the default category. Spawn marks a copy as in use and raises its generation;
 * AddToCategory ends its tasks, hides it and queues it. Whatever waits across frames compares the
 * generation afterwards, because the copy may have been reused meanwhile. Initialize has to come
 * before Preload.
 */
#include "framework/services/object_pool.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <utility>

#include "base/json/json.h"
#include "base/report.h"
#include "base/strings.h"
#include "framework/services/asset_manager.h"

namespace Tavrin::Pooling {

std::string SpawnData::Category() const {
  return IsBlank(CategoryKey) ? DefaultCategory : CategoryKey;
}

// Turns a delay into an absolute moment: with the loop at 12.5 seconds and a delay of 2 seconds,
// Delay becomes 14.5.
DelayedSpawnData::DelayedSpawnData(const FrameLoop& loop, SpawnData spawn, TimeSpan delay)
    : SpawnData(std::move(spawn)), Delay(loop.Time().Time + delay.TotalSeconds()) {}

PoolManager::PoolManager(FrameLoop& frameLoop, SceneObject& homeObject) : loop(frameLoop), home(homeObject) {
  // The callback captures this, so the subscription is kept in a member and must not outlive the
  // manager.
  updating = loop.Updating.Subscribe([this](const FrameTime&) { RunTimedDespawns(); });
}

PoolManager::~PoolManager() {
  EndLifetime();
}

// A null manager is logged but kept: preloading then refuses, while spawns still work, since they
// make their copies through the frame loop.
void PoolManager::Initialize(std::shared_ptr<AssetManager> assetManager, std::string settings) {
  assets = std::move(assetManager);
  settingsName = std::move(settings);
  if (!assets) {
    ReportError(
        "AssetManager could not be found, please make sure, that asset manager is initialized in the "
        "CommonLocator before PoolingManager");
  }
}

Task<> PoolManager::Preload(Pace pace) {
  std::optional<PoolableSettingsAsset> settings;
  if (assets) {
    try {
      // A failed load and unreadable text end the same way: a warning with the cause, then the
      // error below, and no copies are made.
      settings = FromJson<PoolableSettingsAsset>(co_await assets->LoadText(settingsName));
    } catch (const std::exception& failure) {
      ReportWarning(failure.what());
    }
  }
  if (!settings) {
    ReportError("poolable settings data asset is null");
    co_return;
  }
  for (const auto& setting : settings->PoolableSettings) {
    if (setting.PreloadCount >= 1) {
      assets->GetIResourceLocationByAssetProviderID(setting.AssetKey);
    }
  }
  if (pace == Pace::OneAFrame) {
    // A copy that a spawn made on demand meanwhile counts as one made ahead: the frames go to the copies still missing,
    // not to more of what the loading has already made for itself.
    const auto missing = [this](const PoolableSetting& setting) {
      return MadeCount(setting.AssetKey) < setting.PreloadCount;
    };
    bool first = true;
    for (const auto& setting : settings->PoolableSettings) {
      // Two limits apply. The living copies stop the loop early: with a count of 3 and one copy
      // already spawned on demand, two are made. The counter bounds the attempts, so that a key
      // whose copies cannot be made does not keep the loop going for ever.
      for (int count = 0; count < setting.PreloadCount && missing(setting); ++count) {
        // The flag is shared by all settings, so only the very first copy skips the wait for a new
        // frame.
        if (!std::exchange(first, false)) {
          co_await loop.NextFrame();
        }
        co_await loop.EndOfFrame();
        // Asked again because a spawn may have made the last missing copy during the waits above.
        if (!missing(setting)) {
          break;
        }
        co_await InstantiateIdle(setting.AssetKey);
      }
    }
    co_return;
  }
  std::vector<Task<>> making;
  for (const auto& setting : settings->PoolableSettings) {
    for (int count = 0; count < setting.PreloadCount; ++count) {
      making.push_back(InstantiateIdle(setting.AssetKey));
    }
  }
  co_await WhenAll(std::move(making));
}

Task<> PoolManager::Preload(PoolableSetting setting) {
  if (setting.PreloadCount < 1) {
    ReportError("poolable settings preload count is 0 or negative number");
    co_return;
  }
  if (IsBlank(setting.AssetKey)) {
    ReportError("poolable settings asset key is null or white space");
    co_return;
  }
  if (!assets) {
    ReportError("poolable settings data asset is null");
    co_return;
  }
  assets->GetIResourceLocationByAssetProviderID(setting.AssetKey);
  std::vector<Task<>> making;
  for (int count = 0; count < setting.PreloadCount; ++count) {
    making.push_back(InstantiateIdle(setting.AssetKey));
  }
  co_await WhenAll(std::move(making));
}

// The key is taken by value because the coroutine still needs it after its wait, when a caller's
// string could be gone.
Task<> PoolManager::InstantiateIdle(std::string key) {
  SceneObject& parent = *home;
  SceneObject* made = co_await assets->InstantiateAsync(key, parent.WorldPosition(), parent.WorldRotation(), &parent);
  if (!made) {
    co_return;
  }
  auto* poolable = made->Get<Poolable>();
  if (!poolable) {
    // Left as it was made, for whoever looks at the scene to find.
    ReportError("addressable asset under key: " + key + " does not have Poolable component attached");
    co_return;
  }
  // Must be set before the copy is queued, as AddToCategory files it under its assigned key. The
  // copy has never been spawned, so its generation is still 0.
  poolable->assignedKey = key;
  CountMade(*poolable, key);
  AddToCategory(*poolable, DefaultCategory);
}

Task<Poolable*> PoolManager::SpawnUnderParent(SpawnData request) {
  auto* under = request.ParentTransform ? request.ParentTransform.Get() : home.Get();
  if (auto* instance = Dequeue(request.AssetKey, request.Category())) {
    instance->Object().SetParent(under, Placement::KeepWorld);
    instance->Object().SetLocalScale(glm::vec3(1));
    instance->Object().SetLocalPosition(glm::vec3(0));
    instance->Object().SetAsLastSibling();
    Spawn(*instance, request.AssetKey);
    co_return instance;
  }
  auto& made = Instantiate(request.AssetKey, under);
  Spawn(made, request.AssetKey);
  co_return &made;
}

// A new copy is placed before it is activated and returned at once; a reused one goes through
// SpawnAtPlace and completes at the end of the frame.
Task<Poolable*> PoolManager::SpawnAt(SpawnData request) {
  if (auto* instance = Dequeue(request.AssetKey, request.Category())) {
    co_return co_await SpawnAtPlace(*instance, std::move(request));
  }
  auto& made = Instantiate(request.AssetKey, request.ParentTransform.Get());
  PlaceAt(made, request);
  Spawn(made, request.AssetKey);
  co_return &made;
}

Task<Poolable*> PoolManager::SpawnAtAfter(DelayedSpawnData request) {
  // Taking the copy out of its queue now is what reserves it: no other spawn can be given it
  // during the wait.
  Ref<Poolable> held = Dequeue(request.AssetKey, request.Category());
  bool lacksPoolable = false;
  if (!held) {
    auto& made = loop.Instantiate(request.AssetKey, home.Get());
    held = made.Get<Poolable>();
    if (held) {
      // Prepared by hand rather than through Spawn, so the copy stays hidden and unspawned until
      // the deadline, and a Despawn meanwhile is refused as already idle.
      held->assignedKey = request.AssetKey;
      held->Object().SetLocalScale(glm::vec3(1));
      held->OnDespawn();
    } else {
      // Left as it was made, as preloading leaves such a copy; the spawn fails when it is due.
      ReportError("addressable asset under key: " + request.AssetKey + " does not have Poolable component attached");
      lacksPoolable = true;
    }
  }
  co_await WaitForDeadline(request.Delay);
  if (lacksPoolable) {
    throw std::runtime_error("The prefab " + request.AssetKey + " has no Poolable behaviour");
  }
  // The handle does not keep the object alive, so it is checked again after the wait.
  if (!held || held->Object().IsDestroying()) {
    throw std::runtime_error("The pooled " + request.AssetKey + " was destroyed while it waited to be spawned");
  }
  // Only the SpawnData part of the request is passed on; its deadline has been used up.
  co_return co_await SpawnAtPlace(held, std::move(request));
}

Task<Poolable*> PoolManager::SpawnAtPlace(Ref<Poolable> instance, SpawnData request) {
  Spawn(*instance, request.AssetKey);
  PlaceAt(*instance, request);
  // Read after Spawn has raised it. If Spawn made it 5 and the copy is given back and spawned
  // again during the wait, it is 6: the copy is spawned, yet for someone else, and this spawn
  // fails instead of moving it.
  const auto generation = instance->generation;
  // What the frame does to an object that has just been shown, such as a layout or an animation that its activation
  // started, must not leave it elsewhere than it was asked to be.
  co_await loop.EndOfFrame();
  auto* live = instance.Get();
  if (!live || live->Object().IsDestroying() || !live->spawned || live->generation != generation) {
    throw std::runtime_error("The pooled " + request.AssetKey + " was given back before its spawn completed");
  }
  live->Object().SetWorldPosition(request.Position);
  live->Object().SetWorldRotation(request.Rotation);
  co_return live;
}

// The parent comes first, because the local scale is relative to it and the world placement must
// be the last word on where the copy stands.
void PoolManager::PlaceAt(Poolable& instance, const SpawnData& request) {
  instance.Object().SetParent(request.ParentTransform.Get(), Placement::KeepWorld);
  instance.Object().SetLocalScale(glm::vec3(1));
  instance.Object().SetWorldPosition(request.Position);
  instance.Object().SetWorldRotation(request.Rotation);
}

// The wait precedes the test, so a deadline already past still costs one frame. With a deadline of
// 14.5 and frames at 14.49 and 14.51, it resumes in the second.
Task<> PoolManager::WaitForDeadline(double deadline) {
  do {
    co_await loop.NextFrame();
  } while (loop.Time().Time < deadline);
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
  // Copies destroyed while they waited are dropped on the way to the first living one. A queue
  // emptied here stays in the map.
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
    // The caller gets an exception and no handle, so the unusable copy is destroyed here.
    made.Destroy();
    throw std::runtime_error("The prefab " + key + " has no Poolable behaviour");
  }
  CountMade(*poolable, key);
  return *poolable;
}

namespace {

bool Lives(const Ref<Poolable>& copy) {
  const auto* live = copy.Get();
  return live != nullptr && !live->Object().IsDestroying();
}

}  // namespace

// Forgets the destroyed copies of the key before adding the new one, so the list does not grow
// with every copy ever made.
void PoolManager::CountMade(Poolable& instance, const std::string& key) {
  auto& copies = madeCopies[key];
  std::erase_if(copies, [](const Ref<Poolable>& copy) { return !Lives(copy); });
  copies.emplace_back(instance);
}

// Tests each copy again, since some may have been destroyed after the last CountMade.
int PoolManager::MadeCount(const std::string& key) const {
  const auto found = madeCopies.find(key);
  return found == madeCopies.end() ? 0 : static_cast<int>(std::ranges::count_if(found->second, Lives));
}

void PoolManager::Spawn(Poolable& instance, const std::string& key) {
  instance.assignedKey = key;
  instance.spawned = true;
  // Raised before OnSpawn, so that an override already sees the new spawn's state.
  ++instance.generation;
  instance.OnSpawn();
}

void PoolManager::Despawn(Poolable* instance, std::string category) {
  if (!instance) {
    ReportError("Cant despawn null poolable");
    return;
  }
  // Keeps a copy from being queued twice, which would hand the same object to two spawns.
  if (!instance->spawned) {
    ReportWarning("The pool was given back " + instance->Object().Path() + ", which is idle already");
    return;
  }
  AddToCategory(*instance, std::move(category));
}

void PoolManager::AddToCategory(Poolable& instance, std::string category) {
  if (IsBlank(category)) {
    category = DefaultCategory;
  }
  // Cleared before the tasks end and OnDespawn runs: a Despawn of the same copy made from there is
  // then refused.
  instance.spawned = false;
  // What the instance was doing belongs to the spawn that ends here.
  instance.CancelTasks();
  instance.Object().SetLocalScale(glm::vec3(1));
  instance.OnDespawn();
  instance.Object().SetParent(home.Get(), Placement::KeepWorld);
  // Missing categories and keys are created here, on first use.
  idle[category][instance.assignedKey].emplace_back(instance);
}

// Ends the spawn as a despawn does but leaves parent and queue alone. The holder must keep the
// copy itself, as Dequeue will not find it.
void PoolManager::Park(Poolable& instance) {
  instance.spawned = false;
  instance.CancelTasks();
  instance.OnDespawn();
}

void PoolManager::ScheduleDespawn(Poolable& instance, double deadline, std::string category) {
  timed.push_back(
      {.Instance = instance, .Generation = instance.generation, .Deadline = deadline, .Category = std::move(category)});
}

void PoolManager::RunTimedDespawns() {
  const auto now = loop.Time().Time;
  std::vector<TimedDespawn> due;
  // Due entries are moved out before any is acted on, because OnDespawn may run code that
  // schedules another and so changes the list. A deadline equal to the current time counts as due.
  std::erase_if(timed, [&](TimedDespawn& entry) {
    if (entry.Deadline > now) {
      return false;
    }
    due.push_back(std::move(entry));
    return true;
  });
  // Newest first, as they were due together.
  for (auto& entry : std::views::reverse(due)) {
    // A despawn meant for an earlier spawn of a reused instance, or one given back by hand already, lapses.
    auto* instance = entry.Instance.Get();
    // An entry made at generation 3 does nothing once the copy was given back and spawned again as
    // 4.
    if (instance && instance->spawned && instance->generation == entry.Generation) {
      Despawn(*instance, entry.Category);
    }
  }
}

// Returns null and fills the error when category, key or waiting copies are lacking. A queue
// holding only destroyed copies still counts as filled, so callers check what they take from it.
std::deque<Ref<Poolable>>* PoolManager::FindQueue(const std::string& key, const std::string& category,
                                                  std::string& error) {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    error = "Category doesnt exist: " + category;
    return nullptr;
  }
  const auto queue = found->second.find(key);
  if (queue == found->second.end()) {
    error = "Template with AssetKey doesnt exist: " + key;
    return nullptr;
  }
  if (queue->second.empty()) {
    error = "Template with AssetKey: " + key + " is zero in PoolManager";
    return nullptr;
  }
  return &queue->second;
}

void PoolManager::ReleaseLocation(const std::string& key) {
  if (assets) {
    assets->ReleaseResourceLocationByKey(key);
  }
}

void PoolManager::ReleaseQueue(const std::string& key, std::deque<Ref<Poolable>>& queue) {
  // The queue is emptied before anything is destroyed, so code run by the destruction finds no
  // copy that is on its way out.
  for (const auto& instance : std::exchange(queue, {})) {
    if (auto* live = instance.Get()) {
      live->Object().Destroy();
    }
  }
  ReleaseLocation(key);
}

void PoolManager::ReleaseAsset(const std::string& key, const std::string& category) {
  std::string error;
  auto* queue = FindQueue(key, IsBlank(category) ? DefaultCategory : category, error);
  if (!queue) {
    ReportError(error);
    return;
  }
  const auto oldest = queue->front();
  // The entry is removed even if its object turns out to be gone; the next call then reaches the
  // one behind it.
  queue->pop_front();
  auto* live = oldest.Get();
  if (!live || live->Object().IsDestroying()) {
    ReportError("Dequeue poolable with AssetKey: " + key + " returns Data with null");
    return;
  }
  live->Object().Destroy();
  ReleaseLocation(key);
}

void PoolManager::ReleaseAssets(const std::string& key, const std::string& category) {
  const auto& name = IsBlank(category) ? std::string(DefaultCategory) : category;
  std::string error;
  auto* queue = FindQueue(key, name, error);
  if (!queue) {
    ReportError(error);
    return;
  }
  ReleaseQueue(key, *queue);
  idle[name].erase(key);
}

void PoolManager::ReleaseCategory(const std::string& category) {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    ReportError("Category doesnt exist: " + category);
    return;
  }
  // The category keeps an empty map while its old queues are destroyed, so HasCategory remains
  // true.
  for (auto& [key, queue] : std::exchange(found->second, {})) {
    ReleaseQueue(key, queue);
  }
}

void PoolManager::ReleaseCategories(const std::vector<std::string>& categories) {
  std::vector<std::string> missing;
  // A known category listed twice is merely empty the second time and logs nothing; an unknown one
  // is logged as often as it is listed.
  for (const auto& category : categories) {
    if (!idle.contains(category)) {
      missing.push_back(category);
      continue;
    }
    ReleaseCategory(category);
  }
  for (const auto& category : missing) {
    ReportError("Category doesnt exist: " + category);
  }
}

void PoolManager::ReleaseAll() {
  for (auto& [category, keys] : std::exchange(idle, {})) {
    for (auto& [key, queue] : keys) {
      ReleaseQueue(key, queue);
    }
  }
}

// Counts queue entries, not living objects: of two waiting copies, one destroyed elsewhere still
// counts until it is taken off the queue.
std::size_t PoolManager::IdleCount(const std::string& key, const std::string& category) const {
  const auto found = idle.find(category);
  if (found == idle.end()) {
    return 0;
  }
  const auto queue = found->second.find(key);
  return queue == found->second.end() ? 0 : queue->second.size();
}

}  // namespace Tavrin::Pooling
