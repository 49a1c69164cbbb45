/*
 * Gives a player one set of offers per UTC day. Load first removes offers made on another day
 * together with their store items, then makes today's when none are left, and finally answers
 * whatever the repository holds. Each offer keeps the ids of its items, and that list is how
 * Remove finds them later.
 */
#include "server/store/cyclic_offer_service.h"

namespace Tavrin::Lumex {

CyclicOfferService::CyclicOfferService(CyclicOfferRepository& offers, StoreParts parts, StoreCreator& creator)
    : offers(offers), parts(parts), creator(creator) {
  Register(CyclicOfferActions::Load, &CyclicOfferService::Load);
  Register(CyclicOfferActions::Delete, &CyclicOfferService::Delete);
}

// The ids go back to the client, which still holds the items. Both tables are saved once after the
// loop, and not at all when nothing was removed.
std::vector<Id> CyclicOfferService::Remove(const std::vector<CyclicOfferRepository::Pointer>& removed) {
  std::vector<Id> items;
  for (const auto& offer : removed) {
    for (const Id item : offer->StoreItemIds) {
      parts.Items.Remove(item);
      items.push_back(item);
    }
    offers.Remove(offer->Id);
  }
  if (!removed.empty()) {
    parts.Items.Save();
    offers.Save();
  }
  return items;
}

LoadCyclicOffersResult CyclicOfferService::Load(Session& session, const LoadCyclicOffersRequest& /*request*/) {
  const DateTime now = parts.Clock.UtcNow();
  LoadCyclicOffersResult result;
  std::vector<CyclicOfferRepository::Pointer> stale;
  for (const auto& offer : offers.GetByUserId(session.UserId)) {
    // Created holds a date without a time, so this compares whole days: an offer from 23:59 is
    // stale a minute later.
    if (offer->Created != now.Date()) {
      stale.push_back(offer);
    }
  }
  result.RemovedStoreItemIds = Remove(stale);
  const auto store = creator.StoreNamed(session, CyclicOffersStoreName);
  // Asked again after the removal, so the day's offers are made once and later loads on that day
  // keep them. Without the store there is nowhere to put the items, and no offer is made.
  if (offers.GetByUserId(session.UserId).empty() && store) {
    // Loaded at 15:30 on the 3rd, the items end at 00:00 on the 4th, just when the offer itself
    // becomes stale.
    const DateTime midnight = now.Date() + TimeSpan::FromDays(1);
    for (const CyclicOfferDefinition* definition :
         CyclicOffersOfTheDay(parts.Definitions.All<CyclicOfferDefinition>(), session.PlayerLevel, now)) {
      CyclicOffer offer{.UserId = session.UserId, .DefinitionId = definition->Id, .Created = now.Date()};
      // Sold until the day is over.
      for (const auto& item : creator.AddOfferItems(*store, definition->StoreItems, now, midnight)) {
        offer.StoreItemIds.push_back(item->Id);
      }
      offers.Add(std::make_shared<CyclicOffer>(std::move(offer)));
    }
    // AddOfferItems leaves the saving to its caller.
    parts.Items.Save();
    offers.Save();
  }
  AnswerOffers(result, offers.GetByUserId(session.UserId), parts.Items);
  return result;
}

// Takes today's offers too, so the next Load makes the day's set anew.
LoadCyclicOffersResult CyclicOfferService::Delete(Session& session, const DeleteCyclicOffersRequest& /*request*/) {
  LoadCyclicOffersResult result;
  result.RemovedStoreItemIds = Remove(offers.GetByUserId(session.UserId));
  return result;
}

}  // namespace Tavrin::Lumex
