#include "framework/host/common_locator.h"

namespace Tavrin {

CommonLocator& CommonLocator::Global() {
  static auto* locator = new CommonLocator;
  return *locator;
}

bool CommonLocator::Add(std::type_index type, Entry entry) {
  const std::scoped_lock lock(mutex);
  if (!references.try_emplace(type, std::move(entry)).second) {
    return false;
  }
  order.push_back(type);
  return true;
}

void CommonLocator::Clear() {
  for (;;) {
    std::shared_ptr<void> released;
    {
      const std::scoped_lock lock(mutex);
      if (order.empty()) {
        references.clear();
        return;
      }
      const auto found = references.find(order.back());
      order.pop_back();
      if (found != references.end()) {
        released = std::move(found->second.Owner);
        references.erase(found);
      }
    }
    // Let go outside the lock: what goes may look up, or register, on its way out.
    released.reset();
  }
}

}  // namespace Tavrin
