// The behaviours that the prefabs of pins attach by name, in one explicit list.
#pragma once

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

void AddPinBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
