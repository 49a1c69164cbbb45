// Special and upsell offers through their client APIs: an offer made once when a request's counters reach its value,
// arriving with that answer, its items sold for the offer's time; an offer due at the first load, with the player's
// stores made for it; the popups' limits; and a restart.
#include <gmock/gmock.h>

#include "client/store/offer_api.h"
#include "server/store/offer_service.h"
#include "store_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gems;
using Testing::Gold;
// What the test world's gold counts as received.
constexpr Id GoldReceived = 30;

// The client APIs reach the real server services through the dispatcher, while the collector's
// triggers call the offer creators whenever a statistic changes. An offer can therefore be made in
// the middle of another request, such as a purchase. The ClientWorld base is built before the
// members, which use its world and services.
class OfferRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  OfferRoad() {
    world.definitions.Put(RewardTableDefinition{.Id = 950, .Name = "Nothing"});
    // Min and Max are equal and the probability is 1, so a crate pays exactly 20 gold. Table 950
    // stays empty, so buying an offered item adds nothing to the gold counter.
    RewardRowDefinition gold{.Min = 20, .Max = 20, .Probability = 1};
    gold.Reference.Type = CurrencyRewardType;
    gold.Reference.SetDefinition(Gold);
    world.definitions.Put(RewardTableDefinition{.Id = 951, .Name = "Gold", .RewardRowDefinitions = {gold}});
    StoreItemDefinition crate{.Id = 1, .Name = "Crate", .PriceType = StoreItemPriceType::InGame, .RewardTable = 951};
    crate.Prices = {{MakeTransaction(Gold, 30)}};
    world.definitions.Put(crate);
    // Item 2 belongs to the special offers, 3 to Welcome and 4 to Veteran. They cost gems, which
    // keeps them apart from the gold spent on crates.
    for (const Id id : {2, 3, 4}) {
      StoreItemDefinition offered{
          .Id = id, .Name = "Offer" + std::to_string(id), .PriceType = StoreItemPriceType::InGame, .RewardTable = 950};
      offered.Prices = {{MakeTransaction(Gems, 1)}};
      world.definitions.Put(offered);
    }
    world.definitions.Put(StoreDefinition{.Id = 1, .Name = "Shop", .StoreItems = {1}});
    // The two offer stores have no items of their own, so whatever the tests find in them came
    // from an offer.
    world.definitions.Put(StoreDefinition{.Id = 2, .Name = "Offers"});
    world.definitions.Put(StoreDefinition{.Id = 3, .Name = "UpsellOffers"});
    SpecialOfferDefinition spender;
    spender.Id = 1;
    spender.Name = "Spender";
    spender.TriggerStatistic = GoldReceived;
    // One crate's 20 gold meets this value exactly, so reaching it is enough and it need not be
    // passed.
    spender.TriggerValue = 20;
    spender.DurationInSeconds = 3600;
    spender.StoreItems = {2};
    world.definitions.Put(spender);
    SpecialOfferDefinition bigSpender = spender;
    bigSpender.Id = 2;
    // Two crates bring the counter to 40, far below 1000, so this offer must stay away. It sells
    // the same item as the first.
    bigSpender.TriggerValue = 1000;
    world.definitions.Put(bigSpender);
    UpsellOfferDefinition welcome;
    welcome.Id = 1;
    welcome.Name = "Welcome";
    welcome.StoreItems = {3};
    world.definitions.Put(welcome);
    UpsellOfferDefinition veteran = welcome;
    veteran.Id = 2;
    // Welcome sets no level and is due at once; this copy has to wait for level 5.
    veteran.RequiredPlayerLevel = 5;
    veteran.StoreItems = {4};
    world.definitions.Put(veteran);
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 10);
    // Attached after the balances are set, so that setup cannot call the creators.
    world.collector.AddTrigger(
        [this](Context& context, const StatisticChangeData& changed) { specialCreator(context, changed); });
    world.collector.AddTrigger(
        [this](Context& context, const StatisticChangeData& changed) { upsellCreator(context, changed); });
    for (IService* each : std::initializer_list<IService*>{&shop.service, &specialService, &upsellService}) {
      // The services are members of the fixture, so the pointer gets a deleter that does nothing;
      // otherwise the dispatcher would free objects it does not own.
      dispatcher.Add(std::shared_ptr<IService>(each, [](IService*) {}));
    }
    LoadAll();
  }

  // Gives definition ids, not the ids of the player's item records, and reads them from the
  // client's store, so it shows what the player would see.
  std::vector<Id> Offered(std::string_view storeName) const {
    std::vector<Id> ids;
    for (const StoreItemModel& model : store.GetStoreContent(storeName)) {
      ids.push_back(model.Definition->Id);
    }
    return ids;
  }

  // Kept as a member of its own so that a test can open a second repository on the same table. It
  // must stand before the repository that uses it.
  std::shared_ptr<Testing::MemoryTable> specialTable = std::make_shared<Testing::MemoryTable>("SpecialOfferTable");
  SpecialOfferRepository specialOffers{specialTable};
  UpsellOfferRepository upsellOffers{std::make_shared<Testing::MemoryTable>("UpsellOfferTable")};
  Testing::StoreWorld shop{*this};
  SpecialOfferCreator specialCreator{specialOffers, shop.creator, shop.parts};
  UpsellOfferCreator upsellCreator{upsellOffers, shop.creator, shop.parts};
  SpecialOfferService specialService{specialOffers, specialCreator, shop.parts};
  UpsellOfferService upsellService{upsellOffers, upsellCreator, shop.parts};
  // Both offer APIs below share this store, so an offer that arrives shows up in the content the
  // tests read from it.
  StoreApi store{services, stock, world.definitions};
  SpecialOfferApi special{services, store};
  Preferences preferences;
  UpsellOfferApi upsell{services, store, &preferences};
};

TEST_F(OfferRoad, ASpecialOfferComesOnceWithTheAnswerWhoseCountersReachItAndSellsForItsTime) {
  ASSERT_FALSE(store.Load().Result().HasError());
  ASSERT_FALSE(special.Load().Result().HasError());
  EXPECT_TRUE(Offered("Offers").empty());
  EXPECT_TRUE(special.Offers().empty());

  const auto crate = store.GetStoreContent("Shop").at(0);
  ASSERT_FALSE(store.Purchase(crate, 0).Result().HasError());
  // Nothing is loaded between the purchase and this check.
  EXPECT_EQ(Offered("Offers"), std::vector<Id>{2}) << "the purchase's answer brought the offer";
  ASSERT_EQ(special.Offers().size(), 1U);
  EXPECT_EQ(ToJson(special.Offers().at(0)), ToJson(*specialOffers.GetAll().at(0)));
  const auto offered = store.GetStoreContent("Offers").at(0);
  // The clock has not moved since the offer was made, so the full 3600 seconds remain.
  EXPECT_EQ(offered.TryGetTimeLeft(world.clock.UtcNow()), TimeSpan::FromHours(1));
  EXPECT_EQ(ToJson(*offered.Item), ToJson(*shop.items.Get(offered.Item->Id)));

  // The gold lasts: 100 - 30 + 20 leaves 90, and this second crate leaves 80. The counter goes to
  // 40, still past 20, yet no second offer may follow.
  ASSERT_FALSE(store.Purchase(store.GetStoreContent("Shop").at(0), 0).Result().HasError());
  EXPECT_EQ(specialOffers.GetAll().size(), 1U) << "an offer is made once";
  EXPECT_EQ(Offered("Offers").size(), 1U);

  // A restart finds the offer and its item as they were.
  SpecialOfferRepository reloaded{specialTable};
  reloaded.Load();
  ASSERT_EQ(reloaded.GetAll().size(), 1U);
  EXPECT_EQ(ToJson(*reloaded.GetAll().at(0)), ToJson(*specialOffers.GetAll().at(0)));
  // A new store and offer API over the same services: just the client's caches start empty.
  StoreApi nextStore{services, stock, world.definitions};
  SpecialOfferApi nextRun{services, nextStore};
  ASSERT_FALSE(nextStore.Load().Result().HasError());
  ASSERT_FALSE(nextRun.Load().Result().HasError());
  EXPECT_EQ(ToJson(nextRun.Offers()), ToJson(special.Offers()));

  // One second past the offer's 3600.
  world.clock.Advance(TimeSpan::FromSeconds(3601));
  EXPECT_TRUE(nextStore.GetStoreContent("Offers").at(0).IsExpired(world.clock.UtcNow()));
  const auto expired = nextStore.Purchase(nextStore.GetStoreContent("Offers").at(0), 0).Result();
  EXPECT_EQ(expired.Error, "UI/Toasts/Store/Expired");
  // A clock set back sells it again within its hour, and makes nothing anew.
  world.clock.Advance(TimeSpan::FromSeconds(-1800));
  // 3601 - 1800 puts the clock 1801 seconds after the offer was made, so 1799 seconds are left.
  // Expiry is judged by the current time and is not remembered.
  ASSERT_FALSE(nextStore.Purchase(nextStore.GetStoreContent("Offers").at(0), 0).Result().HasError());
  ASSERT_FALSE(special.Load().Result().HasError());
  EXPECT_EQ(specialOffers.GetAll().size(), 1U);

  EXPECT_TRUE(special.CanShowOfferPopup());
  special.SetOfferPopupSeen();
  EXPECT_FALSE(special.CanShowOfferPopup());
}

TEST_F(OfferRoad, AnUpsellOfferDueAtOnceMakesThePlayersStoresAndWaitsForItsLevel) {
  ASSERT_FALSE(upsell.Load().Result().HasError()) << "before the store was ever loaded";
  // Shop, Offers and UpsellOffers: the offer needs a store to stand in, so loading it makes them.
  EXPECT_EQ(shop.stores.GetAll().size(), 3U);
  ASSERT_EQ(upsell.Offers().size(), 1U);
  ASSERT_FALSE(store.Load().Result().HasError());
  EXPECT_EQ(Offered("UpsellOffers"), std::vector<Id>{3});
  // An upsell offer here has no duration, so there is no time left to report.
  EXPECT_FALSE(store.GetStoreContent("UpsellOffers").at(0).TryGetTimeLeft(world.clock.UtcNow()).has_value());

  // The level is set directly and no statistic changes, so the load itself has to find the offer
  // that is now due.
  world.session.PlayerLevel = 5;
  ASSERT_FALSE(upsell.Load().Result().HasError());
  ASSERT_FALSE(store.Load().Result().HasError());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Offered("UpsellOffers"), (std::vector<Id>{3, 4}));
  EXPECT_EQ(ToJson(upsell.Offers()), ToJson(upsellOffers.GetAll()));
}

TEST_F(OfferRoad, TheUpsellPopupAfterARarityRouteShowsThreeTimesADayApart) {
  for (int shown = 0; shown < 3; ++shown) {
    EXPECT_TRUE(upsell.CanShowPopupAfterRarityRoute()) << shown;
    upsell.SetPopupShownDataAfterRarityRoute();
    EXPECT_FALSE(upsell.CanShowPopupAfterRarityRoute()) << shown;
    // Moves on by exactly the pause, so the next round also checks that the popup is allowed the
    // moment the pause ends.
    world.clock.Advance(UpsellOfferApi::PopupPause);
  }
  // The last round's pause is over too, so this refusal comes from the count of three and not from
  // the time.
  EXPECT_FALSE(upsell.CanShowPopupAfterRarityRoute()) << "never after the third";
  EXPECT_EQ(preferences.GetString(UpsellOfferApi::ShowCountKey), "3");
  // Without preferences there is no stored count or time to hold the popup back, so it may show.
  UpsellOfferApi withoutPreferences{services, store};
  EXPECT_TRUE(withoutPreferences.CanShowPopupAfterRarityRoute());
}

}  // namespace
}  // namespace Tavrin::Lumex
