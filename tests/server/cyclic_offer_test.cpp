// Cyclic offers through their client API: the offers of the day in the player's store until midnight, the next day's
// in their place, the popup's pause, and a restart.
#include <gmock/gmock.h>

#include "client/store/cyclic_offer_api.h"
#include "server/store/cyclic_offer_service.h"
#include "store_world.h"

namespace Tavrin::Lumex {
namespace {

// Fixture with the cyclic offer and store services behind the client's dispatcher. ClientWorld is
// a base class, so it is complete before the members below are built from it, and those members
// must stay in their order because later ones take references to earlier ones.
class CyclicOfferRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  CyclicOfferRoad() {
    // A reward table without rows: buying a deal changes its claimed state and no balance.
    world.definitions.Put(RewardTableDefinition{.Id = 950, .Name = "Nothing"});
    for (const Id id : {1, 2, 3}) {
      // With a limited count of 1, a single free purchase is enough to make a deal claimed.
      world.definitions.Put(StoreItemDefinition{.Id = id,
                                                .Name = "Deal" + std::to_string(id),
                                                .PriceType = StoreItemPriceType::Free,
                                                .RewardTable = 950,
                                                .AvailabilityDefinition = {.LimitedCount = 1}});
    }
    world.definitions.Put(StoreDefinition{.Id = 1, .Name = "CyclicOffers"});
    // 2027-01-04 is a Monday: day 2.
    world.definitions.Put(CyclicOfferDefinition{.Id = 1, .Name = "Monday", .Order = 2, .StoreItems = {1, 2}});
    world.definitions.Put(CyclicOfferDefinition{.Id = 2, .Name = "Tuesday", .Order = 3, .StoreItems = {3}});
    // Falls on the same day as the Tuesday offer but asks for level 9, so a missing level check
    // would show deal 1 next to deal 3.
    world.definitions.Put(
        CyclicOfferDefinition{.Id = 3, .Name = "Rich", .Order = 3, .RequiredPlayerLevel = 9, .StoreItems = {1}});
    // The services are members of the fixture, so the shared pointers get a deleter that does
    // nothing; the default one would delete objects that were never allocated on their own.
    for (IService* each : std::initializer_list<IService*>{&shop.service, &offerService}) {
      dispatcher.Add(std::shared_ptr<IService>(each, [](IService*) {}));
    }
  }

  // Lists what the client's store shows, in its order, so that comparisons also cover the order of
  // the offers.
  std::vector<Id> Offered() const {
    std::vector<Id> ids;
    for (const StoreItemModel& model : store.GetStoreContent("CyclicOffers")) {
      ids.push_back(model.Definition->Id);
    }
    return ids;
  }

  // Kept as a member so that a test can open a second repository on the same table.
  std::shared_ptr<Testing::MemoryTable> offerTable = std::make_shared<Testing::MemoryTable>("CyclicOfferTable");
  CyclicOfferRepository offers{offerTable};
  Testing::StoreWorld shop{*this};
  CyclicOfferService offerService{offers, shop.parts, shop.creator};
  StoreApi store{services, stock, world.definitions};
  Preferences preferences;
  CyclicOfferApi api{services, store, &preferences};
};

TEST_F(CyclicOfferRoad, ANewPlayersOffersLoadedBeforeTheStoresStillComeTheFirstDay) {
  // The offers arrive before the client has loaded any store, and the store load that follows must
  // not lose them.
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.Offers().size(), 1u);
  ASSERT_FALSE(store.Load().Result().HasError());
  EXPECT_EQ(Offered(), (std::vector<Id>{1, 2}));
}

TEST_F(CyclicOfferRoad, TheDaysOffersSellUntilMidnightAndTheNextDaysTakeTheirPlace) {
  ASSERT_FALSE(store.Load().Result().HasError());
  // The store has no items of its own: its content comes from the offers loaded next.
  EXPECT_TRUE(Offered().empty());
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(Offered(), (std::vector<Id>{1, 2}));
  const auto first = store.GetStoreContent("CyclicOffers").at(0);
  // Twelve hours are left until midnight, as the clock stands at noon when the test begins.
  EXPECT_EQ(first.TryGetTimeLeft(world.clock.UtcNow()), TimeSpan::FromHours(12));
  ASSERT_FALSE(store.Purchase(first, 0).Result().HasError());
  EXPECT_TRUE(store.GetStoreContent("CyclicOffers").at(0).IsClaimed());
  // Loading again the same day changes nothing.
  ASSERT_FALSE(api.Load().Result().HasError());
  // Still the two records of Monday's deals; a second load that created them again would leave
  // more and forget the claim.
  EXPECT_EQ(shop.items.GetAll().size(), 2);
  EXPECT_TRUE(store.GetStoreContent("CyclicOffers").at(0).IsClaimed());

  world.clock.Set(DateTime::FromDate(2027, 1, 5, 0, 0, 1));
  // Update notices the new day without a Load call. The checks that follow read the result at
  // once.
  api.Update();
  EXPECT_EQ(Offered(), std::vector<Id>{3});  // the level-9 offer waits
  // Monday's two item records are gone and Tuesday's single one is there, so old offers do not
  // pile up.
  EXPECT_EQ(shop.items.GetAll().size(), 1);
  EXPECT_EQ(offers.GetAll().size(), 1);

  // A clock set back gives that day's offers again, never two days' at once.
  world.clock.Set(DateTime::FromDate(2027, 1, 4, 20));
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(Offered(), (std::vector<Id>{1, 2}));
  // Monday's deals come back as new records, so the purchase made before the change of day no
  // longer counts.
  EXPECT_FALSE(store.GetStoreContent("CyclicOffers").at(0).IsClaimed());

  // A second repository reads the table as after a restart; equal records mean that nothing lived
  // in memory alone.
  CyclicOfferRepository reloaded{offerTable};
  reloaded.Load();
  ASSERT_EQ(reloaded.GetAll().size(), 1);
  EXPECT_EQ(*reloaded.GetAll().at(0), *offers.GetAll().at(0));

  ASSERT_FALSE(api.Delete().Result().HasError());
  EXPECT_TRUE(Offered().empty());
  EXPECT_TRUE(offers.GetAll().empty());
}

TEST_F(CyclicOfferRoad, ThePopupShowsOnceARunAndNotAgainForTwelveHours) {
  EXPECT_TRUE(api.CanShowOfferPopup());
  api.SetOfferPopupSeen();
  EXPECT_FALSE(api.CanShowOfferPopup());
  // A new API over the same preferences stands for the next run of the game, so the pause has to
  // be read from the preferences and not from the first object.
  CyclicOfferApi nextRun{services, store, &preferences};
  EXPECT_FALSE(nextRun.CanShowOfferPopup());
  world.clock.Advance(CyclicOfferApi::PopupPause);
  // The clock moved by exactly the pause, so the limit itself already allows the popup.
  EXPECT_TRUE(nextRun.CanShowOfferPopup());
  // A stored time that cannot be read counts as no time at all and must not block the popup.
  preferences.SetString(CyclicOfferApi::LastSeenKey, "garbage");
  EXPECT_TRUE(nextRun.CanShowOfferPopup());
}

}  // namespace
}  // namespace Tavrin::Lumex
