#include "kernel/registry/instance_locator.h"

namespace Tavrin {

std::optional<InstanceLocator::Entry> InstanceLocator::Find(const std::type_info& type) const {
  const std::shared_lock lock(mutex);
  const auto found = cache.find(std::type_index(type));
  if (found == cache.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::shared_ptr<IInstanceContext> InstanceLocator::RecordFor(const std::type_info& type) const {
  const auto entry = Find(type);
  return entry ? entry->Record : nullptr;
}

std::vector<std::shared_ptr<IInstanceContext>> InstanceLocator::Values() const {
  const std::shared_lock lock(mutex);
  std::vector<std::shared_ptr<IInstanceContext>> values;
  for (const auto& [type, entry] : cache) {
    values.push_back(entry.Record);
  }
  return values;
}

void InstanceLocator::Trim(int percent) {
  for (const auto& record : Values()) {
    record->Trim(percent);
  }
}

void InstanceLocator::Dispose() {
  for (const auto& record : Values()) {
    try {
      record->Dispose();
    } catch (...) {
      // One record that fails to let go must not keep the others.
    }
  }
  const std::unique_lock lock(mutex);
  cache = {};
}

}  // namespace Tavrin
