/*
 * Keeps one list of references to the objects moved out of the reach of scene loads. The list
 * belongs to the frame loop last passed to Instance, and asking with another loop empties it.
 */
#include "kernel/app/keep_across_scenes.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"

namespace Tavrin {

KeepAcrossScenesHandler& KeepAcrossScenesHandler::Instance(FrameLoop& loop) {
  static auto* instance = new KeepAcrossScenesHandler;
  // The address alone isn't enough: a new loop may be created where a dead one stood, and the
  // watch tells them apart.
  if (instance->loop != &loop || !instance->loopWatch.IsAlive()) {
    *instance = {};
    instance->loop = &loop;
    instance->loopWatch = loop.Watch();
  }
  return *instance;
}

void KeepAcrossScenesHandler::KeepAcrossScenes(SceneObject& object) {
  const auto listed =
      std::ranges::any_of(dontDestroyOnLoadObjects, [&](const auto& kept) { return kept.Get() == &object; });
  if (listed) {
    return;
  }
  object.Loop().DontDestroyOnLoad(object);
  RegisterObject(object);
}

void KeepAcrossScenesHandler::RegisterObject(SceneObject& object) {
  Log::Debug(fmt::format("register {}", object.Name()));
  dontDestroyOnLoadObjects.emplace_back(object);
}

void KeepAcrossScenesHandler::DestroyAll() {
  // Moved out first, so an object registered during the destruction goes into the fresh list and
  // can't disturb this loop.
  auto objects = std::move(dontDestroyOnLoadObjects);
  dontDestroyOnLoadObjects.clear();
  for (auto& kept : objects) {
    if (auto* object = kept.Get()) {
      object->Destroy();
      object->Loop().DestroyPending();
    }
  }
}

std::vector<SceneObject*> KeepAcrossScenesHandler::Objects() const {
  std::vector<SceneObject*> live;
  for (const auto& kept : dontDestroyOnLoadObjects) {
    if (auto* object = kept.Get()) {
      live.push_back(object);
    }
  }
  return live;
}

}  // namespace Tavrin
