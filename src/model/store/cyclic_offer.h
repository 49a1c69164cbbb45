// Cyclic offers: the offers of the day, picked by the day of the week and the player's level, whose store items are
// put into the player's "CyclicOffers" store until midnight, when the next day's offers take their place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/store/store.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view CyclicOffersStoreName = "CyclicOffers";

struct CyclicOfferDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // The day of the week it is offered on: 1 Sunday to 7 Saturday.
  std::int32_t Order = 0;
  std::int32_t RequiredPlayerLevel = 0;
  std::vector<Selection<StoreItemDefinition>> StoreItems;
};
BOOST_DESCRIBE_STRUCT(CyclicOfferDefinition, (), (Id, Name, Order, RequiredPlayerLevel, StoreItems))

struct CyclicOffer {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<CyclicOfferDefinition> DefinitionId;
  // The midnight (UTC) that began its day.
  DateTime Created;
  std::vector<Tavrin::Id> StoreItemIds;

  friend bool operator==(const CyclicOffer&, const CyclicOffer&) = default;
};
BOOST_DESCRIBE_STRUCT(CyclicOffer, (), (Id, UserId, DefinitionId, Created, StoreItemIds))

// The definitions of that day that the level allows, in table order.
std::vector<const CyclicOfferDefinition*> CyclicOffersOfTheDay(
    const std::vector<std::shared_ptr<CyclicOfferDefinition>>& all, std::int32_t playerLevel, DateTime now);

using LoadCyclicOffersRequest = EmptyRequest;

using DeleteCyclicOffersRequest = EmptyRequest;

struct [[nodiscard]] LoadCyclicOffersResult : Result {
  std::vector<CyclicOffer> Offers;
  // The store items of the day's offers, and those that went with the offers of an earlier day.
  std::vector<StoreItem> StoreItems;
  std::vector<Tavrin::Id> RemovedStoreItemIds;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadCyclicOffersResult, (Result), (Offers, StoreItems, RemovedStoreItemIds))

struct CyclicOfferActions : ServiceActions<103> {
  static constexpr Action<LoadCyclicOffersRequest, LoadCyclicOffersResult> Load{1};
  static constexpr Action<DeleteCyclicOffersRequest, LoadCyclicOffersResult> Delete{2};
};

}  // namespace Tavrin::Lumex
