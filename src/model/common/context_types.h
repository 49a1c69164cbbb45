// The records that answers carry back as context data, registered so that each is read back as its own class.
#pragma once

#include "base/types/type_registry.h"

namespace Tavrin::Lumex {

void RegisterContextDataTypes(TypeRegistry& registry);

}  // namespace Tavrin::Lumex
