// Keeps scene objects alive across scene loads and remembers them, so that they can all be destroyed at once. One
// handler serves a frame loop; a new frame loop is a new game, which starts with an empty list. Main thread only.
#pragma once

#include <vector>

#include "base/async/lifetime.h"
#include "base/types/ref.h"

namespace Tavrin {

class FrameLoop;
class SceneObject;

class KeepAcrossScenesHandler {
 public:
  static KeepAcrossScenesHandler& Instance(FrameLoop& loop);

  // Moves the object into the scene that survives every load and lists it; an object already listed stays as it is.
  void KeepAcrossScenes(SceneObject& object);
  // Lists the object, after a debug line naming it.
  void RegisterObject(SceneObject& object);
  // Destroys every listed object at once, in the order they were listed, and empties the list.
  void DestroyAll();

  // The listed objects that still live, in the order they were listed.
  std::vector<SceneObject*> Objects() const;

 private:
  FrameLoop* loop = nullptr;
  LifetimeWatch loopWatch;
  std::vector<Ref<SceneObject>> dontDestroyOnLoadObjects;
};

}  // namespace Tavrin
