// The behaviours that the prefabs of widgets and dialogs attach by name, in one explicit list.
#pragma once

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

void AddWidgetBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
