// A place that shows one pooled card at a time, picked by its prefab's key: the same key loads the shown card again,
// another gives the old card back to the pool and spawns the new one, hidden until it has loaded.
#pragma once

#include <string>
#include <utility>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "framework/services/object_pool.h"

namespace Tavrin::Lumex {

template <typename TCard>
class PooledCardSlot : public Behaviour {
 public:
  TCard* Card() const { return card.Get(); }
  const std::string& Key() const { return key; }

  // The card back to the pool, when there is one; the next load spawns one anew.
  void Release(Pooling::PoolManager* pool) {
    if (auto* shown = card.Get()) {
      BeforeRelease(*shown);
      if (pool && shown->IsSpawned()) {
        pool->Despawn(*shown);
      }
    }
    card = Ref<TCard>();
    key.clear();
  }

 protected:
  // Without a pool only the shown card loads again. `load(card, spawned)` fills the card; `spawned` tells a card new
  // from the pool from the one already shown. The slot shows again, and takes the key, only when it outlived the load.
  template <typename TLoad>
  Task<> Show(Pooling::PoolManager* pool, std::string wanted, TLoad load) {
    if (wanted == key && card) {
      co_await load(*card, false);
      co_return;
    }
    if (pool == nullptr) {
      co_return;
    }
    Release(pool);
    Object().SetActive(false);
    const Ref<PooledCardSlot> self(*this);
    auto* made = co_await pool->template SpawnUnderParentAsync<TCard>(wanted, &Object());
    if (!self) {
      co_return;
    }
    card = Ref<TCard>(*made);
    co_await load(*made, true);
    if (self) {
      Object().SetActive(true);
      key = std::move(wanted);
    }
  }

  // What the shown card does before it goes back to the pool; nothing by default.
  virtual void BeforeRelease(TCard& /*shown*/) {}

 private:
  std::string key;
  Ref<TCard> card;
};

}  // namespace Tavrin::Lumex
