// The behaviours that the prefabs of widgets and dialogs attach by name, in one explicit list.
#pragma once

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

void AddWidgetBehaviours(BehaviourTypes& types);

// Those of the interface with those of the library's localised labels.
void AddInterfaceBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
