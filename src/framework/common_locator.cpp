/*
 * Hands out one process-wide locator, built on first use and never destroyed.
 */
#include "framework/common_locator.h"

namespace Tavrin {

CommonLocator& CommonLocator::Global() {
  static auto* locator = new CommonLocator;
  return *locator;
}

}  // namespace Tavrin
