#include "client/trade/trade_destination_cache.h"

namespace Tavrin::Lumex {

const TradeDestination* TradeDestinationCache::FindByDefinition(Id definitionId) const {
  for (const auto& [id, destination] : destinations) {
    if (destination.DefinitionId == definitionId) {
      return &destination;
    }
  }
  return nullptr;
}

std::int64_t TradeDestinationCache::ResourceUnitsOf(const Price& transactions) const {
  return ResourceUnits(transactions, [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
}

Result TradeDestinationCache::CheckSend(Id trainId) {
  if (trains.Find(trainId) == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  return {};
}

Result TradeDestinationCache::CheckUnlock(Id destinationId) {
  const TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return Result(TradeTexts::DestinationNotOnApiLevel(destinationId));
  }
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Result(TradeTexts::ClientDefinitionNotFound(destination->DefinitionId));
  }
  return stock.HasEnough(definition->UnlockPrice);
}

DataResult<Price> TradeDestinationCache::MirrorSend(const TradeDestinationCreateAssignmentResult& answer, Id trainId,
                                                    Id destinationId) {
  using Mirrored = DataResult<Price>;
  Train* train = trains.Find(trainId);
  if (train == nullptr) {
    return Mirrored::Failure(std::string(TrainDoesNotExist));
  }
  TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return Mirrored::Failure(TradeTexts::DestinationNotOnApiLevel(destinationId));
  }
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Mirrored::Failure(TradeTexts::ClientDefinitionNotFound(destination->DefinitionId));
  }
  const Id rewardCurrency = definition->Trade.TradeReward.DefinitionId();
  if (definitions.Find<CurrencyDefinition>(rewardCurrency) == nullptr) {
    return Mirrored::Failure(TradeTexts::ClientCurrencyDefinitionMissing(rewardCurrency));
  }
  // The server paid the steps it counted and booked the room of every resource the trip brings back.
  Price price = ScaledPrice(definition->Trade, answer.Multiplier);
  stock.Paid(price);
  stock.Reserve(ResourceUnitsOf(CurrencyGrantOf(answer.Assignment.RewardTable)));
  destination->Assignment.insert_or_assign(trainId, answer.Assignment);
  train->AssigneeData = AssigneeData{.DestinationType = std::string(TradeDestination::DestinationType),
                                     .DestinationId = destinationId,
                                     .IsClaimable = true,
                                     .TimerData = answer.Assignment.TimerData};
  train->PreviousAssigneeData.reset();
  return Mirrored::Success(std::move(price));
}

Result TradeDestinationCache::MirrorClaim(const TradeDestinationClaimAssignmentResult& answer) {
  if (!answer.Train || trains.Find(answer.Train->Id) == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  const Id destinationId = answer.TradeDestination ? answer.TradeDestination->Id : 0;
  TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return Result(TradeTexts::DestinationNotOnApiLevel(destinationId));
  }
  destination->Assignment = answer.TradeDestination->Assignment;
  trains.TakeAssignments(*answer.Train);
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  stock.GrantedBooked(CurrencyGrantOf(answer.RewardTable, definition == nullptr
                                                              ? std::vector<Id>()
                                                              : definition->Trade.TradeReward.StatisticDefinitionIds));
  return {};
}

Result TradeDestinationCache::MirrorClaimAll(const TradeDestinationClaimAllAssignmentsResult& answer) {
  const Id destinationId = answer.TradeDestination ? answer.TradeDestination->Id : 0;
  TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return Result(TradeTexts::DestinationNotOnApiLevelForClaimAll(destinationId));
  }
  destination->Assignment = answer.TradeDestination->Assignment;
  for (const auto& train : answer.Trains) {
    trains.TakeAssignments(*train);
  }
  stock.GrantedBooked(CurrencyGrantOf(answer.RewardTable));
  return {};
}

void TradeDestinationCache::MirrorUnlock(Id destinationId) {
  TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return;
  }
  if (const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId)) {
    stock.Paid(definition->UnlockPrice);
  }
  destination->Unlocked = true;
}

}  // namespace Tavrin::Lumex
