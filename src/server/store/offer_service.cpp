#include "server/store/offer_service.h"

namespace Tavrin::Lumex {

template <typename Kind>
typename Kind::Change OfferCreator<Kind>::Create(const Session& session, const StatisticChangeData* changed) {
  typename Kind::Change made;
  const StoreDefinition* storeDefinition = nullptr;
  for (const auto& definition : parts.Definitions.All<StoreDefinition>()) {
    if (definition->Name == Kind::StoreName) {
      storeDefinition = definition.get();
      break;
    }
  }
  if (storeDefinition == nullptr) {
    return made;
  }
  auto store = parts.Stores.GetStoreByDefinitionId(session.UserId, storeDefinition->Id);
  if (!store) {
    stores.CreateStores(session);
    store = parts.Stores.GetStoreByDefinitionId(session.UserId, storeDefinition->Id);
  }
  if (!store) {
    return made;
  }
  const DateTime now = parts.Clock.UtcNow();
  for (const auto& definition : parts.Definitions.All<typename Kind::Definition>()) {
    const Id statistic = definition->TriggerStatistic.DefinitionId;
    if (changed != nullptr && (statistic == 0 || !changed->Data.contains(statistic))) {
      continue;
    }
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
    for (const Selection<StoreItemDefinition>& selection : definition->StoreItems) {
      const StoreItemDefinition* itemDefinition = parts.Definitions.Find(selection);
      if (itemDefinition == nullptr) {
        continue;
      }
      StoreItem item{.StoreId = store->Id, .Definition = itemDefinition->Id};
      item.Availability = StoreRules::NewAvailability(*itemDefinition, now);
      if (definition->DurationInSeconds > 0) {
        item.Availability.EndTime = now + TimeSpan::FromSeconds(definition->DurationInSeconds);
      }
      const auto added = parts.Items.Add(std::make_shared<StoreItem>(item));
      offer.StoreItemIds.push_back(added->Id);
      made.StoreItems.push_back(*added);
    }
    made.Offers.push_back(*offers.Add(std::make_shared<typename Kind::Offer>(std::move(offer))));
  }
  if (!made.Offers.empty()) {
    parts.Items.Save();
    offers.Save();
  }
  return made;
}

template <typename Kind>
typename Kind::LoadResult OfferService<Kind>::Load(Session& session, const LoadOffersRequest& /*request*/) {
  creator.Create(session, nullptr);
  typename Kind::LoadResult result;
  AnswerOffers(result, offers.GetByUserId(session.UserId), parts.Items);
  return result;
}

template class OfferCreator<SpecialOfferKind>;
template class OfferCreator<UpsellOfferKind>;
template class OfferService<SpecialOfferKind>;
template class OfferService<UpsellOfferKind>;

}  // namespace Tavrin::Lumex
