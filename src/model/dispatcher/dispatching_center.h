// A continent's dispatching centre: the dispatchers the player obtained. Every train out to a kind that holds a
// dispatcher occupies one until its trip is over, so the usable dispatchers cap how many such trains are out at once.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/selection.h"
#include "model/common/text_with.h"

namespace Tavrin::Lumex {

struct TrainDispatchingCenterDefinition;

inline constexpr Id NoTrain = -1;

struct TrainDispatcherPurchase {
  std::int32_t PurchaseIndex = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherPurchase, (), (PurchaseIndex))

struct TrainDispatcher {
  // Index of its definition in the centre definition's `Dispatchers`.
  std::int32_t DefinitionIndex = 0;
  // Negative when free.
  Id TrainId = NoTrain;
  // Start of its current period.
  DateTime ObtainedAt;
  std::vector<TrainDispatcherPurchase> Purchases;

  bool IsAvailable() const { return TrainId < 0; }
  void Assign(Id train) { TrainId = train; }
  void Release() { TrainId = NoTrain; }
};
BOOST_DESCRIBE_STRUCT(TrainDispatcher, (), (DefinitionIndex, TrainId, ObtainedAt, Purchases))

// Spelled so on the wire.
struct DispatcherAssignmentRequest {
  std::int32_t DisptacherDefinitionIndex = 0;
  Id TrainId = 0;

  friend bool operator==(const DispatcherAssignmentRequest&, const DispatcherAssignmentRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(DispatcherAssignmentRequest, (), (DisptacherDefinitionIndex, TrainId))

struct DispatcherReleaseRequest {
  Id TrainId = 0;

  friend bool operator==(const DispatcherReleaseRequest&, const DispatcherReleaseRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(DispatcherReleaseRequest, (), (TrainId))

struct TrainDispatchingCenter {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Tavrin::Id ContinentId = 0;
  Selection<TrainDispatchingCenterDefinition> Definition;
  // In the order obtained; at most one per definition index.
  std::vector<TrainDispatcher> ObtainedDispatchers;

  TrainDispatcher* DispatcherAt(std::int32_t definitionIndex);
  TrainDispatcher* DispatcherOf(Tavrin::Id trainId);
  // Whether one was found.
  [[nodiscard]] bool AssignDispatcher(const DispatcherAssignmentRequest& request);
  [[nodiscard]] bool ReleaseDispatcher(const DispatcherReleaseRequest& request);
  int OccupiedDispatchers() const;
  // Expiry is not looked at.
  bool HasAvailableDispatcher() const;
};
BOOST_DESCRIBE_STRUCT(TrainDispatchingCenter, (), (Id, UserId, ContinentId, Definition, ObtainedDispatchers))

enum class ExpirationType : std::int32_t { Permanent = 0, Temporary = 1 };
BOOST_DESCRIBE_ENUM(ExpirationType, Permanent, Temporary)

struct TrainDispatcherPurchaseOption {
  // Granted when the centre is created.
  bool IsInitial = false;
  Lumex::ExpirationType ExpirationType = Lumex::ExpirationType::Permanent;
  std::int32_t ExpirationTimeMinutes = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherPurchaseOption, (), (IsInitial, ExpirationType, ExpirationTimeMinutes))

struct TrainDispatcherReference {
  Id DefinitionId = 0;
  std::int32_t DispatcherDefinitionIndex = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherReference, (), (DefinitionId, DispatcherDefinitionIndex))

struct TrainDispatcherDefinition {
  std::string Name;
  // What the store's dispatcher offers ask for.
  std::int32_t RequiredLevel = 0;
  std::vector<TrainDispatcherReference> RequiredDispatchers;
  Asset2DKeyDefinition Asset2DKey;
  std::vector<TrainDispatcherPurchaseOption> PurchaseOptions;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherDefinition, (),
                      (Name, RequiredLevel, RequiredDispatchers, Asset2DKey, PurchaseOptions))

struct TrainDispatchingCenterDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::vector<TrainDispatcherDefinition> Dispatchers;
  // The id by which centres and references name it.
  Tavrin::Id DefinitionId = 0;

  // Null when the index is outside `Dispatchers`.
  const TrainDispatcherDefinition* DispatcherDefinition(std::int32_t index) const;
};
BOOST_DESCRIBE_STRUCT(TrainDispatchingCenterDefinition, (), (Id, Name, Dispatchers, DefinitionId))

struct TrainDispatcherPurchaseOptionReference {
  Id DefinitionId = 0;
  std::int32_t DispatcherDefinitionIndex = 0;
  std::int32_t PurchaseIndex = 0;
  // In answers only: the train the dispatcher serves after the purchase, -1 when free.
  Id ExistingAssignmentTrainId = NoTrain;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherPurchaseOptionReference, (),
                      (DefinitionId, DispatcherDefinitionIndex, PurchaseIndex, ExistingAssignmentTrainId))

struct TrainDispatcherPurchaseDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  TrainDispatcherPurchaseOptionReference PurchaseOption;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherPurchaseDefinition, (), (Id, Name, PurchaseOption))

inline constexpr TextWith<std::int32_t, Id> DispatcherIndexDoesNotExist{
    "Dispatcher with index {} doesn't exist in center with definition id {}"};

// Permanent when any of its purchases is.
bool IsPermanent(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition);
// The largest date-time when permanent; otherwise `ObtainedAt` plus the minutes of its purchases.
DateTime ExpirationTime(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition);
// At the expiration time itself it is still valid.
bool IsExpired(const TrainDispatcher& dispatcher, const TrainDispatcherDefinition& definition, DateTime now);

// The definition index of the first dispatcher that is free and not expired, or -1.
std::int32_t FindFreeDispatcher(const TrainDispatchingCenter& center,
                                const TrainDispatchingCenterDefinition* definition, DateTime now);

// The dispatcher definition and purchase option that a reference names.
struct ResolvedPurchase {
  const TrainDispatcherDefinition* Dispatcher = nullptr;
  const TrainDispatcherPurchaseOption* Option = nullptr;
};

// Refuses, naming what is missing, a reference whose centre, dispatcher or option does not exist.
DataResult<ResolvedPurchase> ResolvePurchase(const TrainDispatchingCenterDefinition* center,
                                             const TrainDispatcherPurchaseOptionReference& reference);

// Applies a purchase to the centre: a dispatcher it lacks is obtained now, an expired one starts a new period, a
// running one is lengthened. The dispatcher's train is left as it is. A reference that does not resolve changes
// nothing.
DataResult<TrainDispatcher*> AddPurchaseToDispatcher(TrainDispatchingCenter& center,
                                                     const TrainDispatchingCenterDefinition* definition,
                                                     const TrainDispatcherPurchaseOptionReference& reference,
                                                     DateTime now);

// Its answer is the trains' record of the centres (train_messages.h), which includes this one.
struct LoadTrainDispatchingCentersResult;

struct TrainDispatcherActions : ServiceActions<51> {
  static constexpr Action<void, LoadTrainDispatchingCentersResult> LoadTrainDispatchingCenter{1};
};

}  // namespace Tavrin::Lumex
