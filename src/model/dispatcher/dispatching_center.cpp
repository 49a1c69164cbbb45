/*
 * Keeps the dispatchers a player has obtained, assigns them to trains and works out how long each
 * one stays usable. An obtained dispatcher points by index to a row of the center's definition,
 * and each purchase points by index to an option of that row, so both indexes are range-checked
 * before use. The end time is derived on each call from ObtainedAt and the purchases. Buying
 * resolves the reference first, then starts, restarts or extends the dispatcher.
 */
#include "model/dispatcher/dispatching_center.h"

#include <algorithm>

#include <fmt/format.h>

namespace Tavrin::Lumex {

// The pointer leads into ObtainedDispatchers, so adding a dispatcher can invalidate it.
TrainDispatcher* TrainDispatchingCenter::DispatcherAt(std::int32_t definitionIndex) {
  const auto found = std::ranges::find(ObtainedDispatchers, definitionIndex, &TrainDispatcher::DefinitionIndex);
  return found == ObtainedDispatchers.end() ? nullptr : &*found;
}

TrainDispatcher* TrainDispatchingCenter::DispatcherOf(Tavrin::Id trainId) {
  const auto found = std::ranges::find(ObtainedDispatchers, trainId, &TrainDispatcher::TrainId);
  return found == ObtainedDispatchers.end() ? nullptr : &*found;
}

// Tests only that the dispatcher was obtained; FindFreeDispatcher is the one that looks at
// availability and expiry.
bool TrainDispatchingCenter::AssignDispatcher(const DispatcherAssignmentRequest& request) {
  TrainDispatcher* dispatcher = DispatcherAt(request.DisptacherDefinitionIndex);
  if (dispatcher == nullptr) {
    return false;
  }
  dispatcher->Assign(request.TrainId);
  return true;
}

bool TrainDispatchingCenter::ReleaseDispatcher(const DispatcherReleaseRequest& request) {
  TrainDispatcher* dispatcher = DispatcherOf(request.TrainId);
  if (dispatcher == nullptr) {
    return false;
  }
  dispatcher->Release();
  return true;
}

int TrainDispatchingCenter::OccupiedDispatchers() const {
  return static_cast<int>(
      std::ranges::count_if(ObtainedDispatchers, [](const auto& each) { return !each.IsAvailable(); }));
}

bool TrainDispatchingCenter::HasAvailableDispatcher() const {
  return std::ranges::any_of(ObtainedDispatchers, &TrainDispatcher::IsAvailable);
}

const TrainDispatcherDefinition* TrainDispatchingCenterDefinition::DispatcherDefinition(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Dispatchers.size()) {
    return nullptr;
  }
  return &Dispatchers[static_cast<std::size_t>(index)];
}

namespace {

// A purchase whose option index is outside the definition counts for nothing.
const TrainDispatcherPurchaseOption* OptionOf(const TrainDispatcherPurchase& purchase,
                                              const TrainDispatcherDefinition& definition) {
  if (purchase.PurchaseIndex < 0 ||
      static_cast<std::size_t>(purchase.PurchaseIndex) >= definition.PurchaseOptions.size()) {
    return nullptr;
  }
  return &definition.PurchaseOptions[static_cast<std::size_t>(purchase.PurchaseIndex)];
}

}  // namespace

// A single permanent purchase is enough, whatever timed ones stand beside it.
bool IsPermanent(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition) {
  return std::ranges::any_of(dispatcher.Purchases, [&](const TrainDispatcherPurchase& purchase) {
    const TrainDispatcherPurchaseOption* option = OptionOf(purchase, definition);
    return option != nullptr && option->ExpirationType == ExpirationType::Permanent;
  });
}

// Minutes of all purchases add up from ObtainedAt, not from the moment each was bought. Options of
// 60 and 30 minutes on a dispatcher obtained at 12:00 end at 13:30.
DateTime ExpirationTime(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition) {
  if (IsPermanent(dispatcher, definition)) {
    return DateTime::MaxValue();
  }
  double minutes = 0;
  for (const TrainDispatcherPurchase& purchase : dispatcher.Purchases) {
    if (const TrainDispatcherPurchaseOption* option = OptionOf(purchase, definition)) {
      minutes += option->ExpirationTimeMinutes;
    }
  }
  // Compared before adding, so that a huge total ends at the last date instead of running past the
  // calendar's range.
  const double minutesLeftInCalendar = (DateTime::MaxValue() - dispatcher.ObtainedAt).TotalMinutes();
  return minutes >= minutesLeftInCalendar ? DateTime::MaxValue() : dispatcher.ObtainedAt.AddMinutes(minutes);
}

bool IsExpired(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition, DateTime now) {
  // At the exact end time the dispatcher still counts as valid.
  return now > ExpirationTime(dispatcher, definition);
}

// Answers the definition index, not the position in ObtainedDispatchers, for the first match in
// stored order; -1 means none.
std::int32_t FindFreeDispatcher(const TrainDispatchingCenter& center,
                                const TrainDispatchingCenterDefinition* definition, DateTime now) {
  if (definition == nullptr) {
    return -1;
  }
  for (const TrainDispatcher& dispatcher : center.ObtainedDispatchers) {
    const TrainDispatcherDefinition* slot = definition->DispatcherDefinition(dispatcher.DefinitionIndex);
    if (slot != nullptr && dispatcher.IsAvailable() && !IsExpired(dispatcher, *slot, now)) {
      return dispatcher.DefinitionIndex;
    }
  }
  return -1;
}

// Checks go from center to dispatcher to option because each level is looked up in the one before.
// The pointers on success lead into the definition, which must outlive them.
DataResult<ResolvedPurchase> ResolvePurchase(const TrainDispatchingCenterDefinition* center,
                                             const TrainDispatcherPurchaseOptionReference& reference) {
  if (center == nullptr) {
    return DataResult<ResolvedPurchase>::Failure(
        fmt::format("Dispatching center definition with id {} doesn't exist", reference.DefinitionId));
  }
  const TrainDispatcherDefinition* dispatcher = center->DispatcherDefinition(reference.DispatcherDefinitionIndex);
  if (dispatcher == nullptr) {
    return DataResult<ResolvedPurchase>::Failure(
        fmt::format("Dispatcher definition in center with id {} on dispatcher index {} doesn't exist",
                    reference.DefinitionId, reference.DispatcherDefinitionIndex));
  }
  if (reference.PurchaseIndex < 0 ||
      static_cast<std::size_t>(reference.PurchaseIndex) >= dispatcher->PurchaseOptions.size()) {
    return DataResult<ResolvedPurchase>::Failure(fmt::format(
        "Purchase option on index {} for definition in center with id {} on dispatcher index {} doesn't exist",
        reference.PurchaseIndex, reference.DefinitionId, reference.DispatcherDefinitionIndex));
  }
  return DataResult<ResolvedPurchase>::Success(
      {.Dispatcher = dispatcher,
       .Option = &dispatcher->PurchaseOptions[static_cast<std::size_t>(reference.PurchaseIndex)]});
}

DataResult<TrainDispatcher*> AddPurchaseToDispatcher(TrainDispatchingCenter& center,
                                                     const TrainDispatchingCenterDefinition* definition,
                                                     const TrainDispatcherPurchaseOptionReference& reference,
                                                     DateTime now) {
  // Resolved before anything changes, so a bad reference leaves the center as it was.
  const auto resolved = ResolvePurchase(definition, reference);
  if (resolved.HasError()) {
    return DataResult<TrainDispatcher*>::Failure(resolved.Error());
  }
  TrainDispatcher* dispatcher = center.DispatcherAt(reference.DispatcherDefinitionIndex);
  if (dispatcher == nullptr) {
    // Without purchases this entry would last zero minutes; the push at the end gives it its time.
    center.ObtainedDispatchers.push_back({.DefinitionIndex = reference.DispatcherDefinitionIndex, .ObtainedAt = now});
    dispatcher = &center.ObtainedDispatchers.back();
  } else if (IsExpired(*dispatcher, *resolved.Data().Dispatcher, now)) {
    // Old purchases must go when the start moves, or their minutes would count again. With 60
    // minutes from 10:00 and the same option bought at 15:00, the end is 16:00; keeping the old
    // purchase would make it 17:00.
    dispatcher->Purchases.clear();
    dispatcher->ObtainedAt = now;
  }
  // For a dispatcher still running, this alone extends it, since ObtainedAt stays and the sum of
  // minutes grows.
  dispatcher->Purchases.push_back({reference.PurchaseIndex});
  return DataResult<TrainDispatcher*>::Success(dispatcher);
}

}  // namespace Tavrin::Lumex
