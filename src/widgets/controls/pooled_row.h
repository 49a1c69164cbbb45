// A row of widgets taken from the pool, one a place (a track's stages, for example): a place keeps the widget it was
// given until the row is cleared, and a widget stands among its siblings at its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/scene/scene_object.h"
#include "framework/services/object_pool.h"

namespace Tavrin::Lumex {

template <typename Widget>
class PooledRow {
 public:
  using Places = std::map<std::int32_t, Ref<Widget>>;

  // The place's widget; null when it has none or its widget is gone.
  Widget* Find(std::int32_t place) const {
    const auto found = widgets.find(place);
    return found != widgets.end() ? found->second.Get() : nullptr;
  }

  // The place's widget, spawned from the prefab under the parent when the place has none; null when there is no pool
  // or it makes none.
  Task<Widget*> Take(Pooling::PoolManager* pool, std::int32_t place, std::string key, SceneObject* parent) {
    if (Widget* kept = Find(place)) {
      co_return kept;
    }
    if (!pool) {
      co_return nullptr;
    }
    Widget* made = co_await pool->SpawnUnderParentAsync<Widget>(std::move(key), parent);
    if (made) {
      made->Object().SetSiblingIndex(static_cast<std::size_t>(place));
      widgets.insert_or_assign(place, Ref<Widget>(made));
    }
    co_return made;
  }

  // Gives every widget back to the pool, when there is one, and empties the row.
  void Clear(Pooling::PoolManager* pool) {
    if (pool) {
      for (const auto& [place, widget] : widgets) {
        if (widget) {
          pool->Despawn(widget.Get());
        }
      }
    }
    widgets.clear();
  }

  const Places& Widgets() const { return widgets; }

 private:
  Places widgets;
};

}  // namespace Tavrin::Lumex
