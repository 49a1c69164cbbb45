/*
 * Joins each cached destination to its definition through DefinitionId, weighs prices and rewards
 * against the stock before a request, and repeats the server's bookkeeping after it. MirrorSend
 * pays and reserves warehouse room, and the claim mirrors later grant the reward as one already
 * booked, so the two sides belong together. Mirrors that can refuse finish every refusing lookup
 * before they touch a copy, which leaves destinations, trains and stock unchanged by a refusal.
 * New lookups that may fail belong in that first part.
 */
#include "client/trade/trade_destination_cache.h"

#include <fmt/format.h>

#include "kernel/log/log.h"

namespace Tavrin::Lumex {

// The map is keyed by destination id, so this scans it and gives the first match. The pointer
// leads into the cache itself and must not be kept across a Replace.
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
  // Only the train is tested before a send. A destination or definition that the client lacks
  // comes to light in MirrorSend, after the server has answered.
  if (trains.Find(trainId) == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  return {};
}

Result TradeDestinationCache::CheckTrade(const TradeDestination& destination) {
  namespace Keys = TradeDestinationConstants;
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination.DefinitionId);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find trade destination definition with id: {}", destination.DefinitionId));
    return Result(std::string(Keys::Error));
  }
  const TradeDefinition& trade = definition->Trade;
  const auto* reward = definitions.Find<CurrencyDefinition>(trade.TradeReward.DefinitionId());
  if (reward == nullptr) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", trade.TradeReward.DefinitionId()));
    return Result(std::string(Keys::Error));
  }
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    const auto* currency = definitions.Find<CurrencyDefinition>(line.DefinitionId());
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", line.DefinitionId()));
      continue;
    }
    if (currency->Type == CurrencyType::Currency) {
      if (stock.HasEnough({line}).HasError()) {
        return Result(std::string(Keys::NotEnoughCurrency));
      }
    } else if (currency->Type == CurrencyType::Resource) {
      const Currency* held = stock.Balances().Find(line.DefinitionId());
      // A resource without a balance entry counts as 0. For a line of 5, no entry or a balance of
      // 4 is refused, while exactly 5 passes.
      if ((held == nullptr ? 0 : held->Amount) < line.Amount) {
        return Result(std::string(Keys::NotEnoughResources));
      }
    } else {
      const std::string unidentified =
          fmt::format("{} {}", Keys::UnidentifiedCurrency, static_cast<int>(currency->Type.Value));
      Log::Error(unidentified);
      return Result(unidentified);
    }
  }
  // A currency reward ends the test here; only a resource reward goes on to the warehouse.
  if (reward->Type == CurrencyType::Currency) {
    return {};
  }
  if (reward->Type != CurrencyType::Resource) {
    Log::Error(fmt::format("{} {}", Keys::UnidentifiedCurrency, static_cast<int>(reward->Type.Value)));
    return Result(std::string(Keys::UnidentifiedCurrency));
  }
  std::int64_t released = 0;
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    released += line.Amount;
  }
  const std::shared_ptr<Warehouse>& warehouse = stock.TheWarehouse();
  // A missing warehouse is refused like a full one, and is tested first because the call
  // dereferences it.
  if (!warehouse || !HasEnoughSpaceForTrade(*warehouse, released, trade.TradeReward.Amount, stock.CapacityBonus())) {
    return Result(std::string(Keys::NoWarehouseCapacity));
  }
  return {};
}

std::int32_t TradeDestinationCache::PreviewSteps(const TradeDestination& destination, std::int32_t cargo) {
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination.DefinitionId);
  if (definition == nullptr) {
    return 0;
  }
  const auto* reward = definitions.Find<CurrencyDefinition>(definition->Trade.TradeReward.DefinitionId());
  // A reward whose definition is missing counts as not being a currency here, where CheckTrade
  // would refuse it.
  const bool rewardIsCurrency = reward != nullptr && reward->Type == CurrencyType::Currency;
  // Null tells a currency without a balance entry apart from one held at 0. Otherwise the pointer
  // leads to the live amount, so it is meant for use within this call only.
  const auto balanceOf = [this](Id currencyId) -> const std::int32_t* {
    const Currency* held = stock.Balances().Find(currencyId);
    return held == nullptr ? nullptr : &held->Amount;
  };
  return CalculateRewardMultiplier(cargo, definition->Trade, rewardIsCurrency, balanceOf).Multiplier;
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
  // The definition found here is not used further; its absence refuses the mirror before anything
  // is paid or booked.
  if (definitions.Find<CurrencyDefinition>(rewardCurrency) == nullptr) {
    return Mirrored::Failure(TradeTexts::ClientCurrencyDefinitionMissing(rewardCurrency));
  }
  // The server paid the steps it counted and booked the room of every resource the trip brings back.
  Price price = ScaledPrice(definition->Trade, answer.Multiplier);
  // The price is paid before it is moved into the returned value at the end, as the moved-from
  // object can no longer be relied on.
  stock.Paid(price);
  stock.Reserve(ResourceUnitsOf(CurrencyGrantOf(answer.Assignment.RewardTable)));
  // Entries are keyed by train, so a new trip of the same train replaces its earlier entry instead
  // of adding a second one.
  destination->Assignment.insert_or_assign(trainId, answer.Assignment);
  // IsClaimable keeps the train's dispatcher taken after arrival: FreeArrivedDispatchers frees a
  // train with an ended trip only when this flag is false. The timer is the server's, so both
  // sides agree on when the trip ends.
  train->AssigneeData = AssigneeData{.DestinationType = std::string(TradeDestination::DestinationType),
                                     .DestinationId = destinationId,
                                     .IsClaimable = true,
                                     .TimerData = answer.Assignment.TimerData};
  train->PreviousAssigneeData.reset();
  return Mirrored::Success(std::move(price));
}

Result TradeDestinationCache::MirrorClaim(const TradeDestinationClaimAssignmentResult& answer) {
  // The answer's train is dereferenced further down, so its presence is tested first, and a train
  // that is not cached refuses the whole mirror.
  if (!answer.Train || trains.Find(answer.Train->Id) == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  const Id destinationId = answer.TradeDestination ? answer.TradeDestination->Id : 0;
  TradeDestination* destination = Find(destinationId);
  if (destination == nullptr) {
    return Result(TradeTexts::DestinationNotOnApiLevel(destinationId));
  }
  // The whole set of assignments is taken from the answer, not just the claimed entry erased, so
  // other trains' trips at this destination follow the server as well.
  destination->Assignment = answer.TradeDestination->Assignment;
  trains.TakeAssignments(*answer.Train);
  const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  // The definition only adds the reward's statistic ids. Without it the list is empty and the
  // reward is still granted, because the server has paid it out already.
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
  // TakeAssignments passes over a train that is not cached, where MirrorClaim would refuse. If
  // three trains come back and one is not cached, two are updated and the reward is still granted
  // in full. Each pointer in the list must be set.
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
  // Without the definition the price is unknown, so the balances stay as they are, yet the
  // destination is still marked as unlocked, since the server has done that already.
  if (const auto* definition = definitions.Find<TradeDestinationDefinition>(destination->DefinitionId)) {
    stock.Paid(definition->UnlockPrice);
  }
  destination->Unlocked = true;
}

}  // namespace Tavrin::Lumex
