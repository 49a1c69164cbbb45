// A reference to a game definition by its id, typed by the kind of definition it names. Stored and sent as
// {"DefinitionId": n}; 0 names no definition.
#pragma once

#include <boost/describe.hpp>

#include "base/types/id.h"

namespace Tavrin::Lumex {

template <typename Definition>
struct Selection {
  Id DefinitionId = 0;

  Selection() = default;
  // Implicit, as ids and selections stand for one another everywhere in the definitions.
  Selection(Id id) : DefinitionId(id) {}  // NOLINT(google-explicit-constructor)

  bool IsEmpty() const { return DefinitionId == 0; }
  friend bool operator==(const Selection&, const Selection&) = default;

  BOOST_DESCRIBE_CLASS(Selection, (), (DefinitionId), (), ())
};

}  // namespace Tavrin::Lumex
