/*
 * Maps type texts to destination kinds and passes trip lookups on to the kind found. The registry
 * stores addresses only, so each added kind must outlive it.
 */
#include "client/destination/destination_kind.h"

#include <stdexcept>

namespace Tavrin::Lumex {

void DestinationKinds::Add(IDestinationKind& kind) {
  const std::string type(kind.DestinationType());
  if (kinds.contains(type)) {
    throw std::logic_error("The destination kind " + type + " is added twice");
  }
  kinds.insert_or_assign(type, &kind);
}

IDestinationKind* DestinationKinds::Find(std::string_view type) const {
  // The map's Find yields a pointer to the stored pointer, or null for an absent type, hence the
  // check before the dereference.
  IDestinationKind* const* found = kinds.Find(std::string(type));
  return found ? *found : nullptr;
}

const Assignment* DestinationKinds::FindTrip(const AssigneeData& trip, Id trainId) const {
  IDestinationKind* kind = Find(trip.DestinationType);
  return kind ? kind->FindTrip(trip.DestinationId, trainId) : nullptr;
}

std::vector<std::string> DestinationKinds::Types() const {
  std::vector<std::string> types;
  for (const auto& [type, kind] : kinds) {
    types.push_back(type);
  }
  return types;
}

}  // namespace Tavrin::Lumex
