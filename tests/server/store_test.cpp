// The stores through their client API over the request road: the first load makes the player's stores, items sell
// within their limits and windows, a window comes round again, a receipt grants once, and all of it outlives a
// restart.
#include <gmock/gmock.h>

#include "client/store/store_api.h"
#include "store_world.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id GoldTable = 950;

// All items made here pay out the same gold table, so a sale adds 100 gold whichever way it was
// bought. With the availability left out, an item has neither a count nor a window.
StoreItemDefinition Item(Id id, std::string name, StoreItemPriceType type,
                         StoreAvailabilityDefinition availability = {}) {
  StoreItemDefinition item{.Id = id, .Name = std::move(name), .PriceType = type, .RewardTable = GoldTable};
  // The ad placement is formed from this key: item 3 gets "Item3" and is later asked for as
  // "RV_Item3".
  item.ItemNameKey = "Item" + std::to_string(id);
  item.AvailabilityDefinition = availability;
  return item;
}

// The client's store API and the server's store service share this fixture, so a test can buy
// through the client or call the service directly to get past the client's own checks.
class StoreRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  StoreRoad() {
    RewardRowDefinition gold{.Min = 100, .Max = 100, .Probability = 1};
    gold.Reference.Type = CurrencyRewardType;
    gold.Reference.SetDefinition(Testing::Gold);
    world.definitions.Put(RewardTableDefinition{.Id = GoldTable, .Name = "Gold", .RewardRowDefinitions = {gold}});
    // Two sales in a window of one hour, with the next window due 24 hours after the last one
    // began.
    auto daily = Item(1, "Daily", StoreItemPriceType::InGame,
                      {.LimitedCount = 2, .DurationInSeconds = 3600, .RestockInSeconds = 86400});
    // A purchase picks its price by index: 0 is 5 gems, 1 is 50 gold, and 2 is past the end.
    daily.Prices = {{MakeTransaction(Testing::Gems, 5)}, {MakeTransaction(Testing::Gold, 50)}};
    world.definitions.Put(daily);
    auto pack = Item(2, "Pack", StoreItemPriceType::InApp);
    // Ties the item to the billing product of the same id, from which the client takes the price
    // it shows.
    pack.ProductId = "pack";
    world.definitions.Put(pack);
    world.definitions.Put(Item(3, "Video", StoreItemPriceType::Video));
    world.definitions.Put(Item(4, "Gift", StoreItemPriceType::Free, {.LimitedCount = 1}));
    world.definitions.Put(Item(5, "GachaTrains", StoreItemPriceType::InGame));
    world.definitions.Put(StoreDefinition{.Id = 1, .Name = "Offers", .StoreItems = {1, 2, 3, 4}});
    // Item 99 has no definition. The two stores name six items between them and five records come
    // of it.
    world.definitions.Put(StoreDefinition{.Id = 2, .Name = "Gacha", .StoreItems = {5, 99}});
    // The service is a member of shop, so the pointer handed over must not delete it.
    dispatcher.Add(std::shared_ptr<IService>(&shop.service, [](IService*) {}));
    billing.Products = {{.Id = "pack", .Price = "$1.99"}};
    // Eight gems pay for one daily offer at 5 and leave 3, too few for a second.
    world.SetBalance(Testing::Gems, 8);
    // Comes after the balance is set, so the client starts from the same figures. The store API is
    // left unloaded for the tests to load.
    LoadAll();
  }

  // Looks the item up again on every call, because a model taken before a purchase or a load would
  // show the old count and window. A missing item is recorded as a failure and an empty model is
  // returned, so the test itself goes on.
  StoreItemModel Model(std::string_view store, Id definition) {
    for (StoreItemModel& model : api.GetStoreContent(store)) {
      if (model.Definition->Id == definition) {
        return model;
      }
    }
    ADD_FAILURE() << "no item " << definition;
    return {};
  }
  // Walks from the server's records to the client's copies: a stored item must appear in one of
  // the two stores with equal contents, and gold and gems must agree. Tests call it after a change
  // to prove that the response carried everything.
  void ExpectInStep() {
    for (const auto& item : shop.items.GetAll()) {
      bool found = false;
      for (const std::string_view store : {"Offers", "Gacha"}) {
        for (const StoreItemModel& model : api.GetStoreContent(store)) {
          if (model.Item->Id == item->Id) {
            EXPECT_EQ(*model.Item, *item);
            found = true;
          }
        }
      }
      EXPECT_TRUE(found) << item->Id;
    }
    for (const Id currency : {Testing::Gold, Testing::Gems}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << currency;
    }
  }

  // Passing the fixture to its own member works because base classes are constructed before
  // members, so the ClientWorld is complete by now.
  Testing::StoreWorld shop{*this};
  // The client buys through the same platform object that the server validates receipts with, so a
  // receipt from a real purchase is known on both sides. It refers into shop, which must be
  // declared first.
  RecordingBillingPlatform& billing = shop.billing;
  StoreApi api{services, stock, world.definitions, &billing, &levelApi};
};

TEST_F(StoreRoad, TheFirstLoadMakesThePlayersStoresAndNothingIsSoldBeforeIt) {
  // Before the first load the client answers with an empty list, not an error.
  EXPECT_TRUE(api.GetStoreContent("Offers").empty());
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(shop.stores.GetAll().size(), 2);
  EXPECT_EQ(shop.items.GetAll().size(), 5);  // the store's unknown item is passed over
  const auto offers = api.GetStoreContent("Offers");
  ASSERT_EQ(offers.size(), 4);
  // The items follow the order of the definition's list, 1 to 4, and the indexes used below rely
  // on it.
  EXPECT_EQ(offers[0].Definition->Id, 1);
  // The clock has not moved since the load, so the whole hour is left.
  EXPECT_EQ(offers[0].TryGetTimeLeft(world.clock.UtcNow()), TimeSpan::FromHours(1));
  // The video item has no duration and therefore no time left to report.
  EXPECT_FALSE(offers[2].TryGetTimeLeft(world.clock.UtcNow()));
  EXPECT_EQ(offers[1].IAPProduct->Price, "$1.99");
  EXPECT_TRUE(api.GetStoreContent("Nowhere").empty());
  EXPECT_FALSE(api.IsPayer());
  // A second load makes nothing twice.
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(shop.items.GetAll().size(), 5);
  ExpectInStep();
}

TEST_F(StoreRoad, AnItemSellsWithinItsLimitAndWindowAndItsWindowComesRoundAgain) {
  ASSERT_FALSE(api.Load().Result().HasError());
  const std::int32_t gold = world.Balance(Testing::Gold);
  ASSERT_FALSE(api.Purchase(Model("Offers", 1), 0).Result().HasError());
  EXPECT_EQ(world.Balance(Testing::Gems), 3);
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 100);
  // Analytics written by the server serve as a probe here: if the count stands still, the refused
  // purchase did not get that far. With 3 gems left, the price of 5 cannot be met.
  const std::size_t sent = world.analytics.Names.size();
  EXPECT_TRUE(api.Purchase(Model("Offers", 1), 0).Result().HasError());  // refused on the client
  EXPECT_EQ(world.analytics.Names.size(), sent);
  EXPECT_EQ(api.Purchase(Model("Offers", 1), 2).Result().Error, "UI/Toasts/Store/WrongPrice");
  // The second price costs 50 gold and the reward returns 100. This is the second sale of two, so
  // the item is now claimed.
  ASSERT_FALSE(api.Purchase(Model("Offers", 1), 1).Result().HasError());
  EXPECT_TRUE(Model("Offers", 1).IsClaimed());
  ExpectInStep();
  const std::string before = ToJson(shop.items.Table());
  EXPECT_EQ(api.Purchase(Model("Offers", 1), 0).Result().Error, "UI/Toasts/Store/SoldOut");
  Context context = world.NewContext();
  // Calls the service directly, so the refusal comes from the server and not from the client's
  // check before it.
  EXPECT_EQ(shop.service.PurchaseInGame(context, {.StoreItemId = Model("Offers", 1).Item->Id}).Error,
            "UI/Toasts/Store/SoldOut");
  EXPECT_EQ(ToJson(shop.items.Table()), before);

  // Past its hour the offer has ended; a day after it began it is back, whole, for another hour.
  world.clock.Advance(TimeSpan::FromHours(2));
  // Two hours on, the window of one hour is over, but the day until the next has not passed.
  EXPECT_TRUE(Model("Offers", 1).IsExpired(world.clock.UtcNow()));
  world.clock.Advance(TimeSpan::FromHours(22.5));
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_FALSE(Model("Offers", 1).IsClaimed());
  // Now 24.5 hours have passed since the first window opened. The new one counts from hour 24, not
  // from the moment of the load, so 30 of its 60 minutes are left.
  EXPECT_EQ(Model("Offers", 1).TryGetTimeLeft(world.clock.UtcNow()), TimeSpan::FromMinutes(30));
  // A clock set back keeps the window.
  world.clock.Advance(-TimeSpan::FromHours(30));
  ASSERT_FALSE(api.Load().Result().HasError());
  // The clock now stands 5.5 hours before the first window began. The offer must neither vanish
  // nor lose its count.
  EXPECT_EQ(Model("Offers", 1).Item->Availability.RemainingCount, 2);
  ExpectInStep();

  // Fresh repositories over the same tables do what a restart does: they know only what was
  // written to the tables.
  StoreRepository reloadedStores{shop.storeTable};
  StoreItemRepository reloadedItems{shop.itemTable};
  reloadedStores.Load();
  reloadedItems.Load();
  EXPECT_EQ(ToJson(reloadedItems.Table()), ToJson(shop.items.Table()));
  EXPECT_EQ(reloadedStores.GetStoresByUserId(1).size(), 2);
}

TEST_F(StoreRoad, AReceiptGrantsOnceAndMakesThePlayerAPayer) {
  ASSERT_FALSE(api.Load().Result().HasError());
  const std::int32_t gold = world.Balance(Testing::Gold);
  const auto bought = api.Purchase(Model("Offers", 2), 0).Result();
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 100);
  EXPECT_TRUE(api.IsPayer());
  // The platform is told that the transaction is finished, once, after the grant.
  EXPECT_EQ(billing.Finished, std::vector<std::string>{"transaction-1"});
  ExpectInStep();

  // The same receipt again, as a store that hands it over twice would, grants nothing.
  Context context = world.NewContext();
  // Repeats the recorded transaction straight at the service, with the id and receipt text of the
  // purchase above.
  const PurchaseInAppRequest again{.StoreItemId = Model("Offers", 2).Item->Id,
                                   .ProductId = "pack",
                                   .TransactionId = "transaction-1",
                                   .Receipt = "recorded-receipt"};
  EXPECT_EQ(shop.service.PurchaseInApp(context, again).Error, "UI/Toasts/Store/ReceiptUsed");
  PurchaseInAppRequest other = again;
  // A new transaction id keeps the used receipt check from answering first, so the refusal is
  // about the product.
  other.TransactionId = "transaction-9";
  other.ProductId = "another";
  EXPECT_EQ(shop.service.PurchaseInApp(context, other).Error, "UI/Toasts/Store/WrongProduct");
  // A receipt that the store never signed, however new its transaction, grants nothing.
  const std::string receiptsBefore = ToJson(shop.receipts.Table());
  const std::string itemsBefore = ToJson(shop.items.Table());
  // The cases go from wholly invented, to a known receipt text under an invented transaction, to
  // the id that would come next. Knowing the text is not enough: the platform must have sold that
  // very transaction.
  for (const auto& [transaction, receipt] : std::initializer_list<std::pair<std::string, std::string>>{
           {"made-up", "x"}, {"made-up", "recorded-receipt"}, {"transaction-2", "recorded-receipt"}}) {
    const PurchaseInAppRequest madeUp{
        .StoreItemId = again.StoreItemId, .ProductId = "pack", .TransactionId = transaction, .Receipt = receipt};
    EXPECT_EQ(shop.service.PurchaseInApp(context, madeUp).Error, RecordingBillingPlatform::InvalidReceiptRefusal)
        << transaction;
  }
  // Refused receipts leave no trace, neither as a record of a used receipt nor as a sale on the
  // item.
  EXPECT_EQ(ToJson(shop.receipts.Table()), receiptsBefore);
  EXPECT_EQ(ToJson(shop.items.Table()), itemsBefore);
  // Without a billing platform the service has nothing to validate a receipt with, so it refuses
  // the purchase outright.
  StoreService desktopServer{shop.parts, shop.creator, nullptr};
  EXPECT_EQ(desktopServer
                .PurchaseInApp(
                    context,
                    {.StoreItemId = again.StoreItemId, .ProductId = "pack", .TransactionId = "made-up", .Receipt = "x"})
                .Error,
            NoStoreRefusal);
  // An in-app item is not sold for an in-game price.
  EXPECT_EQ(shop.service.PurchaseInGame(context, {.StoreItemId = again.StoreItemId}).Error,
            "UI/Toasts/Store/NotForSale");
  // After all the refusals, the single real purchase still accounts for the 100 gold and the one
  // receipt.
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 100);
  EXPECT_EQ(shop.receipts.GetAll().size(), 1);

  // Sets what the platform answers next. A cancelled purchase hands the platform's own error to
  // the caller.
  billing.Outcome.Status = PurchaseStatus::Canceled;
  billing.Outcome.Error = "Canceled";
  EXPECT_EQ(api.Purchase(Model("Offers", 2), 0).Result().Error, "Canceled");
  // A client without billing still learns from the load that the player has paid before. It has no
  // product to show for the pack and cannot buy it.
  StoreApi desktop{services, stock, world.definitions};
  ASSERT_FALSE(desktop.Load().Result().HasError());
  EXPECT_TRUE(desktop.IsPayer());
  EXPECT_FALSE(desktop.GetStoreContent("Offers")[1].IAPProduct);
  EXPECT_EQ(desktop.Purchase(desktop.GetStoreContent("Offers")[1], 0).Result().Error, NoStoreRefusal);
}

TEST_F(StoreRoad, TheHelperBuysOneAtATimeByTheItemsWayAndLeavesAGachaToItsScreen) {
  ASSERT_FALSE(api.Load().Result().HasError());
  std::vector<std::string> placements;
  std::function<void()> watch;
  // The first callback would show an ad. Here it just keeps the placement and the continuation, so
  // the test decides when the video has been watched.
  PurchaseHelper helper{api, [&](std::string placement, std::function<void()> watched) {
                          placements.push_back(std::move(placement));
                          watch = std::move(watched);
                        }};
  std::vector<Id> completed;
  std::vector<std::string> failed;
  int gachas = 0;
  const auto done =
      helper.PurchaseCompleted.Subscribe([&](const StoreItemModel& model, const StorePurchaseResult&, std::int32_t) {
        completed.push_back(model.Definition->Id);
      });
  const auto refused = helper.PurchaseFailed.Subscribe([&](const std::string& error) { failed.push_back(error); });
  const auto gacha = helper.BuyGachaItem.Subscribe([&](const StoreItemModel&, std::int32_t) { ++gachas; });

  const std::int32_t gems = world.Balance(Testing::Gems);
  // A gacha item is announced through BuyGachaItem and nothing else: no gems are taken and no
  // purchase completes.
  helper.Buy(Model("Gacha", 5), nullptr, "Shop", 0, PurchaseConfirmation::Skip);
  EXPECT_EQ(gachas, 1);
  EXPECT_EQ(world.Balance(Testing::Gems), gems);
  EXPECT_TRUE(completed.empty());

  helper.Buy(Model("Offers", 3), nullptr, "Shop", 0, PurchaseConfirmation::Skip);
  EXPECT_EQ(placements, std::vector<std::string>{"RV_Item3"});
  ASSERT_TRUE(watch);
  // Read before the continuation runs, since the purchase that follows it is what counts the ad,
  // exactly once.
  const std::int32_t videos = world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value;
  watch();
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, videos + 1);
  helper.Buy(Model("Offers", 4), nullptr, "Shop", 0, PurchaseConfirmation::Skip);
  // The gift is limited to one, so the second try must fail. That it gets an answer at all shows
  // that the helper was free again after the first.
  helper.Buy(Model("Offers", 4), nullptr, "Shop", 0, PurchaseConfirmation::Skip);
  EXPECT_EQ(completed, (std::vector<Id>{3, 4}));
  EXPECT_EQ(failed, std::vector<std::string>{"UI/Toasts/Store/SoldOut"});
  // The last purchase failed, and a failure too must release the helper for the next one.
  EXPECT_FALSE(helper.IsPurchasing());
  ExpectInStep();
}

// What the shop's widgets listen for, on the bus they were set up with.
struct BusRecord {
  std::vector<Id> Completed;
  std::vector<Id> Gachas;
  // Keeps just the definition id, so nothing of the event has to outlive the call.
  void OnCompleted(const PurchaseStoreItemCompletedEvent& event) {
    Completed.push_back(event.ItemModel.Definition->Id);
  }
  void OnGacha(const BuyGachaItemEvent& event) { Gachas.push_back(event.ItemModel.Definition->Id); }
};

TEST_F(StoreRoad, AnInGamePriceWaitsForTheYesAndTheBusHearsTheOutcome) {
  ASSERT_FALSE(api.Load().Result().HasError());
  // The video counts as watched at once, so buying the video item completes inside Buy.
  PurchaseHelper helper{api, [](std::string, std::function<void()> watched) { watched(); }};
  std::vector<TaskSource<bool>> questions;
  // Each question stays open until the test sets its result, which makes the state between asking
  // and answering visible.
  helper.SetConfirmation([&](const StoreItemModel&, std::int32_t) {
    questions.emplace_back();
    return questions.back().GetTask();
  });
  EventBuilder bus{mainThread};
  BusRecord heard;
  bus.AddListener(heard, &BusRecord::OnCompleted);
  bus.AddListener(heard, &BusRecord::OnGacha);
  const std::int32_t gems = world.Balance(Testing::Gems);

  // A no buys nothing; a yes buys at the chosen price.
  helper.Buy(Model("Offers", 1), &bus, "Shop", 0, PurchaseConfirmation::Ask);
  ASSERT_EQ(questions.size(), 1);
  // While the question is open, nothing has been paid.
  EXPECT_EQ(world.Balance(Testing::Gems), gems);
  questions[0].SetResult(false);
  EXPECT_EQ(world.Balance(Testing::Gems), gems);
  // A refusal must leave the helper ready to ask again. This time the yes takes 5 of the 8 gems.
  helper.Buy(Model("Offers", 1), &bus, "Shop", 0, PurchaseConfirmation::Ask);
  ASSERT_EQ(questions.size(), 2);
  questions[1].SetResult(true);
  EXPECT_EQ(world.Balance(Testing::Gems), gems - 5);
  EXPECT_EQ(heard.Completed, std::vector<Id>{1});

  // Free, video and money items never ask; a gacha is asked about and then handed on, bought by nobody.
  helper.Buy(Model("Offers", 4), &bus, "Shop", 0, PurchaseConfirmation::Ask);
  helper.Buy(Model("Offers", 3), &bus, "Shop", 0, PurchaseConfirmation::Ask);
  helper.Buy(Model("Gacha", 5), &bus, "Shop", 0, PurchaseConfirmation::Ask);
  // Two questions came from the daily offer and one from the gacha, so the free and the video item
  // added none.
  ASSERT_EQ(questions.size(), 3);
  EXPECT_EQ(heard.Completed, (std::vector<Id>{1, 4, 3}));
  // The gacha is held back until its question is answered, and the yes then hands it on without
  // touching the gems.
  EXPECT_TRUE(heard.Gachas.empty());
  questions[2].SetResult(true);
  EXPECT_EQ(heard.Gachas, std::vector<Id>{5});
  EXPECT_EQ(world.Balance(Testing::Gems), gems - 5);
  ExpectInStep();
}

}  // namespace
}  // namespace Tavrin::Lumex
