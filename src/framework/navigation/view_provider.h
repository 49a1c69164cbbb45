// Spawns the views of displayables under one parent and keeps those that displayables gave back, so that the next
// request for the same view type reuses an object instead of making it again. The navigation manager has one for
// screens and one for windows.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/navigation/navigation_records.h"
#include "framework/services/object_pool.h"

namespace Tavrin {

// The view of a displayable: a pooled object whose hooks do nothing unless a screen's view needs them.
class GameView : public Pooling::Poolable {
 public:
  virtual void Setup() {}
  virtual void TransitionIn(const TransitionInfo& /*info*/) {}
  virtual void TransitionOut(const TransitionInfo& /*info*/) {}
  virtual void OnTimerTick() {}
};

class ViewProvider {
 public:
  ViewProvider(Pooling::PoolManager& pool, SceneObject& parent) : pool(pool), parent(parent) {}

  // A view given back before is reused by its type alone, whatever key is asked for; otherwise the pool makes one.
  template <std::derived_from<GameView> TView>
  Task<TView*> Get(std::string key) {
    auto& stack = views[typeid(TView)];
    while (!stack.empty()) {
      auto reused = stack.back();
      stack.pop_back();
      if (auto* view = dynamic_cast<TView*>(reused.Get())) {
        pool.Respawn(*view, key);
        view->Object().SetAsLastSibling();
        co_return view;
      }
    }
    co_return co_await pool.SpawnUnderParentAsync<TView>(std::move(key), parent.Get());
  }

  // Hides the view and keeps it for the next request of its type.
  void Return(GameView& view);
  // Destroys every view under the provider, in use or not.
  void Clear();

  SceneObject& Parent() const { return *parent; }

 private:
  Pooling::PoolManager& pool;
  Ref<SceneObject> parent;
  std::map<std::type_index, std::vector<Ref<GameView>>> views;
};

}  // namespace Tavrin
