// Special and upsell offers on the server: the players' offers, the creator that makes an offer once its statistic is
// reached, putting its items into the offer's store, and the service that makes the offers already due and lists them.
// The creator is also a statistic trigger: an offer that a request's counters bring goes back with its answer.
#pragma once

#include <memory>

#include "model/store/offer.h"
#include "server/store/store_service.h"

namespace Tavrin::Lumex {

template <typename Kind>
class OfferRepository final : public GroupedRepository<typename Kind::Offer, &Kind::Offer::UserId> {
 public:
  using Pointer = typename ADataRepository<typename Kind::Offer>::Pointer;

  explicit OfferRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository<typename Kind::Offer, &Kind::Offer::UserId>(std::move(source), "offer", "user") {}

  std::vector<Pointer> GetByUserId(Id userId) const { return this->InGroup(userId); }
  Pointer GetByDefinitionId(Id userId, Id definitionId) const {
    for (const Pointer& offer : GetByUserId(userId)) {
      if (offer->DefinitionId.DefinitionId == definitionId) {
        return offer;
      }
    }
    return nullptr;
  }
};

using SpecialOfferRepository = OfferRepository<SpecialOfferKind>;
using UpsellOfferRepository = OfferRepository<UpsellOfferKind>;

template <typename Kind>
class OfferCreator {
 public:
  OfferCreator(OfferRepository<Kind>& offers, StoreCreator& stores, StoreParts parts)
      : offers(offers), stores(stores), parts(parts) {}

  // Makes each offer that is due and that the player never had, making the player's stores first when they lack the
  // offer's; with `changed`, only those whose statistic is among the changed ones. Saves what it made and answers it.
  typename Kind::Change Create(const Session& session, const StatisticChangeData* changed);

  // The statistic trigger.
  void operator()(Context& context, const StatisticChangeData& changed) {
    auto made = std::make_shared<typename Kind::Change>(Create(context.Session, &changed));
    if (!made->Offers.empty()) {
      context.Add(std::move(made));
    }
  }

 private:
  OfferRepository<Kind>& offers;
  StoreCreator& stores;
  StoreParts parts;
};

template <typename Kind>
class OfferService final : public AService<Session, Kind::ServiceId> {
 public:
  OfferService(OfferRepository<Kind>& offers, OfferCreator<Kind>& creator, StoreParts parts)
      : offers(offers), creator(creator), parts(parts) {
    this->Register(Kind::Load, &OfferService::Load);
  }

  typename Kind::LoadResult Load(Session& session, const LoadOffersRequest& request);

 private:
  OfferRepository<Kind>& offers;
  OfferCreator<Kind>& creator;
  StoreParts parts;
};

using SpecialOfferCreator = OfferCreator<SpecialOfferKind>;
using UpsellOfferCreator = OfferCreator<UpsellOfferKind>;
using SpecialOfferService = OfferService<SpecialOfferKind>;
using UpsellOfferService = OfferService<UpsellOfferKind>;

extern template class OfferCreator<SpecialOfferKind>;
extern template class OfferCreator<UpsellOfferKind>;
extern template class OfferService<SpecialOfferKind>;
extern template class OfferService<UpsellOfferKind>;

}  // namespace Tavrin::Lumex
