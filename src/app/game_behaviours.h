// Every behaviour that the game's prefabs attach by name, in one list: what the game registers at start, and what
// tests and tools register to make prefabs as the game makes them without pulling in the game itself.
#pragma once

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

BehaviourTypes GameBehaviours();

}  // namespace Tavrin::Lumex
