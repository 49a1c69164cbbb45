// Offers that a statistic brings: special offers, whose items go into the player's "Offers" store, and upsell offers,
// whose items go into "UpsellOffers". Each offer is made once for the player, when its statistic first stands at its
// value or above and the player's level allows it, and its items are sold from then for the offer's duration.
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
#include "model/statistics/statistic.h"
#include "model/store/store.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view SpecialOffersStoreName = "Offers";
inline constexpr std::string_view UpsellOffersStoreName = "UpsellOffers";

struct TriggeredOfferDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // The offer is made once this statistic stands at the value or above; with no statistic, at the first load.
  Selection<StatisticDefinition> TriggerStatistic;
  std::int64_t TriggerValue = 0;
  std::int32_t RequiredPlayerLevel = 0;
  // How long its items are sold; 0 or less: as long as their own windows say.
  std::int32_t DurationInSeconds = 0;
  std::vector<Selection<StoreItemDefinition>> StoreItems;
};
BOOST_DESCRIBE_STRUCT(TriggeredOfferDefinition, (),
                      (Id, Name, TriggerStatistic, TriggerValue, RequiredPlayerLevel, DurationInSeconds, StoreItems))

struct SpecialOfferDefinition : TriggeredOfferDefinition {};
BOOST_DESCRIBE_STRUCT(SpecialOfferDefinition, (TriggeredOfferDefinition), ())

struct UpsellOfferDefinition : TriggeredOfferDefinition {};
BOOST_DESCRIBE_STRUCT(UpsellOfferDefinition, (TriggeredOfferDefinition), ())

// The player's offer of a definition, and the store items it put into its store.
template <typename Definition>
struct TriggeredOffer {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<Definition> DefinitionId;
  DateTime Created;
  std::vector<Tavrin::Id> StoreItemIds;

  friend bool operator==(const TriggeredOffer&, const TriggeredOffer&) = default;

  BOOST_DESCRIBE_CLASS(TriggeredOffer, (), (Id, UserId, DefinitionId, Created, StoreItemIds), (), ())
};

struct SpecialOffer : TriggeredOffer<SpecialOfferDefinition> {};
BOOST_DESCRIBE_STRUCT(SpecialOffer, (TriggeredOffer<SpecialOfferDefinition>), ())

struct UpsellOffer : TriggeredOffer<UpsellOfferDefinition> {};
BOOST_DESCRIBE_STRUCT(UpsellOffer, (TriggeredOffer<UpsellOfferDefinition>), ())

// Whether the offer is due: its statistic at its value or above, and the level reached.
bool IsOfferTriggered(const TriggeredOfferDefinition& definition, std::int64_t statisticValue,
                      std::int32_t playerLevel);

// Offers made during a request, with their items; answers carry them back as context data.
struct SpecialOfferChangeData : ContextData {
  std::vector<SpecialOffer> Offers;
  std::vector<StoreItem> StoreItems;
};
BOOST_DESCRIBE_STRUCT(SpecialOfferChangeData, (ContextData), (Offers, StoreItems))

struct UpsellOfferChangeData : ContextData {
  std::vector<UpsellOffer> Offers;
  std::vector<StoreItem> StoreItems;
};
BOOST_DESCRIBE_STRUCT(UpsellOfferChangeData, (ContextData), (Offers, StoreItems))

using LoadOffersRequest = EmptyRequest;

struct [[nodiscard]] LoadSpecialOffersResult : Result {
  std::vector<SpecialOffer> Offers;
  std::vector<StoreItem> StoreItems;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadSpecialOffersResult, (Result), (Offers, StoreItems))

struct [[nodiscard]] LoadUpsellOffersResult : Result {
  std::vector<UpsellOffer> Offers;
  std::vector<StoreItem> StoreItems;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadUpsellOffersResult, (Result), (Offers, StoreItems))

struct SpecialOfferActions : ServiceActions<100> {
  static constexpr Action<LoadOffersRequest, LoadSpecialOffersResult> Load{1};
};

struct UpsellOfferActions : ServiceActions<108> {
  static constexpr Action<LoadOffersRequest, LoadUpsellOffersResult> Load{1};
};

// What a kind of offer is made of, for the steps both kinds share; its service and the answer of its load come with
// its actions.
template <typename TDefinition, typename TOffer, typename TChange, typename Actions, const std::string_view& Store>
struct OfferKind {
  using Definition = TDefinition;
  using Offer = TOffer;
  using Change = TChange;
  using LoadResult = typename decltype(Actions::Load)::Answer;
  static constexpr std::string_view StoreName = Store;
  static constexpr std::uint8_t ServiceId = Actions::ServiceId;
  static constexpr auto Load = Actions::Load;
};

using SpecialOfferKind = OfferKind<SpecialOfferDefinition, SpecialOffer, SpecialOfferChangeData, SpecialOfferActions,
                                   SpecialOffersStoreName>;
using UpsellOfferKind =
    OfferKind<UpsellOfferDefinition, UpsellOffer, UpsellOfferChangeData, UpsellOfferActions, UpsellOffersStoreName>;

}  // namespace Tavrin::Lumex
