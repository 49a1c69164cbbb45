/*
 * Files returned views under their dynamic type, the key that `Get` looks up, and clears them all.
 */
#include "framework/navigation/view_provider.h"

namespace Tavrin {

void ViewProvider::Return(GameView& view) {
  pool.Park(view);
  views[typeid(view)].emplace_back(view);
}

void ViewProvider::Clear() {
  for (const auto& child : parent->Children()) {
    child->Destroy();
  }
  views.clear();
}

}  // namespace Tavrin
