/*
 * Makes the special and upsell offers a player has become due for and lists those the player
 * holds. Create does the work for both ways in: Load passes null to consider all definitions,
 * while the statistic trigger passes the change to consider only those it touches. Items are added
 * to the offer's store first, so that the offer can record their ids.
 */
#include "server/store/offer_service.h"

namespace Tavrin::Lumex {

template <typename Kind>
typename Kind::Change OfferCreator<Kind>::Create(const Session& session, const StatisticChangeData* changed) {
  typename Kind::Change made;
  const auto store = stores.StoreNamed(session, Kind::StoreName);
  if (!store) {
    return made;
  }
  const DateTime now = parts.Clock.UtcNow();
  for (const auto& definition : parts.Definitions.All<typename Kind::Definition>()) {
    const Id statistic = definition->TriggerStatistic.DefinitionId;
    // An offer without a statistic cannot be brought by a counter, so a trigger run skips it and
    // Load is what makes it.
    if (changed != nullptr && (statistic == 0 || !changed->Data.contains(statistic))) {
      continue;
    }
    // An offer still in the table blocks a second one, even when the time of its items has run
    // out.
    if (offers.GetByDefinitionId(session.UserId, definition->Id)) {
      continue;
    }
    const std::int64_t value = statistic == 0 ? 0 : parts.Statistics.GetUserStatistic(session, statistic).Value;
    if (!IsOfferTriggered(*definition, value, session.PlayerLevel)) {
      continue;
    }
    typename Kind::Offer offer;
    offer.UserId = session.UserId;
    offer.DefinitionId = definition->Id;
    offer.Created = now;
    // A duration of 3600 sells the items for an hour from now. With 0 or less no end is passed,
    // and the items keep the availability their own definitions give.
    const std::optional<DateTime> end = definition->DurationInSeconds > 0
                                            ? std::optional(now + TimeSpan::FromSeconds(definition->DurationInSeconds))
                                            : std::nullopt;
    for (const auto& item : stores.AddOfferItems(*store, definition->StoreItems, now, end)) {
      offer.StoreItemIds.push_back(item->Id);
      made.StoreItems.push_back(*item);
    }
    made.Offers.push_back(*offers.Add(std::make_shared<typename Kind::Offer>(std::move(offer))));
  }
  // One save covers all offers made in this run; a run that made none, as most trigger calls may,
  // writes nothing.
  if (!made.Offers.empty()) {
    parts.Items.Save();
    offers.Save();
  }
  return made;
}

template <typename Kind>
typename Kind::LoadResult OfferService<Kind>::Load(Session& session, const LoadOffersRequest& /*request*/) {
  // The answer of Create is dropped because the new offers are in the repository by now and are
  // listed with the older ones.
  creator.Create(session, nullptr);
  typename Kind::LoadResult result;
  AnswerOffers(result, offers.GetByUserId(session.UserId), parts.Items);
  return result;
}

// The member bodies live in this file and the header declares these instantiations extern, so a
// further kind of offer needs its lines in both places to link.
template class OfferCreator<SpecialOfferKind>;
template class OfferCreator<UpsellOfferKind>;
template class OfferService<SpecialOfferKind>;
template class OfferService<UpsellOfferKind>;

}  // namespace Tavrin::Lumex
