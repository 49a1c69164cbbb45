// The number that identifies a stored record or a definition.
#pragma once

#include <cstdint>

namespace Tavrin {

// Zero means "none".
using Id = std::int64_t;

}  // namespace Tavrin
