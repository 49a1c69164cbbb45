// Cyclic offers on the server: the players' offers of the day and the service that replaces yesterday's with today's,
// their store items with them, and deletes them on request.
#pragma once

#include "model/store/cyclic_offer.h"
#include "server/store/store_service.h"

namespace Tavrin::Lumex {

class CyclicOfferRepository final : public GroupedRepository<CyclicOffer, &CyclicOffer::UserId> {
 public:
  explicit CyclicOfferRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "cyclic offer", "user") {}

  std::vector<Pointer> GetByUserId(Id userId) const { return InGroup(userId); }
};

class CyclicOfferService final : public AService<Session, CyclicOfferActions::ServiceId> {
 public:
  // The creator makes the player's stores when the offers are loaded before the stores ever were, as they are at a
  // new player's first start.
  CyclicOfferService(CyclicOfferRepository& offers, StoreParts parts, StoreCreator& creator);

  LoadCyclicOffersResult Load(Session& session, const LoadCyclicOffersRequest& request);
  LoadCyclicOffersResult Delete(Session& session, const DeleteCyclicOffersRequest& request);

 private:
  // Takes the offers and their items out; answers the ids of the items.
  std::vector<Id> Remove(const std::vector<CyclicOfferRepository::Pointer>& removed);

  CyclicOfferRepository& offers;
  StoreParts parts;
  StoreCreator& creator;
};

}  // namespace Tavrin::Lumex
