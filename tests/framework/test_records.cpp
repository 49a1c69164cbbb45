/*
 * Registers the two event records as kinds of ContextData in the global registry.
 */
#include "test_records.h"

#include "base/types/type_registry.h"

namespace Tavrin::Testing {

void RegisterTestRecords() {
  TypeRegistry::Global().Add<CountChanged, ContextData>();
  TypeRegistry::Global().Add<WagonSold, ContextData>();
}

}  // namespace Tavrin::Testing
