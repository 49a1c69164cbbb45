/*
 * Turns the trip link on a train into a call on the destination kind it names. The two lookups log
 * an unknown type and fall back to -1 or null, while the claim hands the problem back as an error
 * text.
 */
#include "client/destination/assignment_helper.h"

#include <memory>

#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

AssignmentHelper AssignmentHelper::FromLocator() {
  // The helper keeps a bare pointer to the kinds, so the fallback must outlive this call.
  // Registered kinds are not kept alive by the helper either; their owner must outlast it.
  static const DestinationKinds none;
  const std::shared_ptr<DestinationKinds> kinds = CommonLocator::Global().TryGet<DestinationKinds>();
  return AssignmentHelper(kinds ? *kinds : none);
}

IDestinationKind* AssignmentHelper::KindOf(const Train& train) const {
  IDestinationKind* kind = kinds->Find(train.AssigneeData->DestinationType);
  if (kind == nullptr) {
    logger.Error("Unknown destination type: {Type}", train.AssigneeData->DestinationType);
  }
  return kind;
}

Id AssignmentHelper::GetAssignmentMapId(const Train* train) const {
  if (train == nullptr || !train->AssigneeData) {
    return -1;
  }
  IDestinationKind* kind = KindOf(*train);
  return kind ? kind->DestinationMapId(train->AssigneeData->DestinationId) : -1;
}

const Assignment* AssignmentHelper::GetAssignment(const Train* train) const {
  if (train == nullptr || !train->AssigneeData) {
    return nullptr;
  }
  IDestinationKind* kind = KindOf(*train);
  return kind ? kind->FindTrip(train->AssigneeData->DestinationId, train->Id) : nullptr;
}

Task<Result> AssignmentHelper::ClaimAssignment(Train train) const {
  if (!train.AssigneeData) {
    co_return Result(std::string(MissingAssigneeData));
  }
  // Looked up directly instead of through KindOf, because the caller gets the unknown type in the
  // answer and no log entry is needed.
  IDestinationKind* kind = kinds->Find(train.AssigneeData->DestinationType);
  if (kind == nullptr) {
    co_return Result(std::string(UnknownDestinationType) + train.AssigneeData->DestinationType);
  }
  co_return co_await kind->ClaimTrip(train);
}

}  // namespace Tavrin::Lumex
