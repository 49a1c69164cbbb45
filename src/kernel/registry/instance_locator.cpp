#include "kernel/registry/instance_locator.h"

namespace Tavrin {

std::shared_ptr<IInstanceContext> InstanceLocator::RecordFor(const std::type_info& type) const {
  const auto entry = Find(type);
  return entry ? entry->Record : nullptr;
}

std::vector<std::shared_ptr<IInstanceContext>> InstanceLocator::Values() const {
  std::vector<std::shared_ptr<IInstanceContext>> values;
  for (const Entry& entry : table.Values()) {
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
  table.TakeAll();
}

}  // namespace Tavrin
