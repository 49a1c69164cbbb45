#include "framework/host/common_locator.h"

namespace Tavrin {

CommonLocator& CommonLocator::Global() {
  static auto* locator = new CommonLocator;
  return *locator;
}

bool CommonLocator::Add(std::type_index type, Entry entry) {
  const std::scoped_lock lock(registering);
  return references.Add(type, std::move(entry), OnRepeat::KeepFirst);
}

void CommonLocator::Clear() {
  // Each goes outside the table's lock: what goes may look up, or register, on its way out.
  while (auto last = references.TakeLast()) {
    last->Owner.reset();
  }
}

}  // namespace Tavrin
