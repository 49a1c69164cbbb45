// The behaviours that the prefabs of widgets and dialogs attach by name, in one explicit list, and the way every folder
// adds those that its prefabs name by their types' own names.
#pragma once

#include <concepts>
#include <typeinfo>

#include "base/types/type_table.h"
#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

// Adds behaviours under their types' own names, without their namespaces, which are the names that the prefabs give
// them. One that its prefabs name otherwise, or whose prefabs may leave fields unset, is added on its own.
template <std::derived_from<Behaviour>... Types>
void AddByTypeName(BehaviourTypes& types) {
  (types.Add<Types>(ShortTypeName(typeid(Types))), ...);
}

void AddWidgetBehaviours(BehaviourTypes& types);

// Those of the interface with those of the library's localised labels.
void AddInterfaceBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
