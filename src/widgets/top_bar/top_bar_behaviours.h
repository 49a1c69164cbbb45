// The behaviours of the top bar's prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

void AddTopBarBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
