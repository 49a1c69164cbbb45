#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/protocol/observer.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct IShop {
  virtual ~IShop() = default;
};
struct Shop final : IShop {};

struct Bank {};
struct Post {};
struct Fair {};

// Services that a screen's own nest, which fill themselves.
struct Square {
  int fills = 0;
  void FillFromLocator() { ++fills; }
};

// A screen's services, of which the locator fills the described ones.
struct TownServices {
  Square Common;
  IShop* Market = nullptr;
  const Bank* Teller = nullptr;
  std::shared_ptr<Post> Office;
  Fair* Show = nullptr;
  // Not described: found some other way.
  Bank* Vault = nullptr;
};
BOOST_DESCRIBE_STRUCT(TownServices, (), (Common, Market, Teller, Office, Show))

TEST(CommonLocator, FillsTheDescribedMembersLeftUnsetByTheirTypesAndKeepsTheOthers) {
  CommonLocator locator;
  const auto shop = std::make_shared<Shop>();
  const auto bank = std::make_shared<Bank>();
  const auto post = std::make_shared<Post>();
  locator.Register<IShop>(shop);
  locator.Register<Bank>(bank);
  locator.Register<Post>(post);
  Bank own;
  TownServices services{.Teller = &own};

  FillDescribedFromLocator(services, locator);

  EXPECT_EQ(services.Common.fills, 1);
  EXPECT_EQ(services.Market, shop.get());
  EXPECT_EQ(services.Teller, &own);
  EXPECT_EQ(services.Office, post);
  // The locator holds no fair, and nothing fills a member left out of the description.
  EXPECT_EQ(services.Show, nullptr);
  EXPECT_EQ(services.Vault, nullptr);
}

// Services that nest another screen's, both described alone.
struct CountyServices {
  TownServices Town;
  Fair* Show = nullptr;
};
BOOST_DESCRIBE_STRUCT(CountyServices, (), (Town, Show))

TEST(CommonLocator, FillsAHolderDescribedAloneWithTheHoldersItNestsAndOneWithItsOwnFillByThatAlone) {
  CommonLocator locator;
  const auto shop = std::make_shared<Shop>();
  const auto fair = std::make_shared<Fair>();
  locator.Register<IShop>(shop);
  locator.Register<Fair>(fair);
  CountyServices county;

  FillServicesFromLocator(county, locator);

  EXPECT_EQ(county.Show, fair.get());
  EXPECT_EQ(county.Town.Market, shop.get());
  EXPECT_EQ(county.Town.Show, fair.get());
  EXPECT_EQ(county.Town.Common.fills, 1);
  Square square;
  FillServicesFromLocator(square, locator);
  EXPECT_EQ(square.fills, 1);
}

TEST(CommonLocator, KeepsTheFirstObjectOfEachTypeAndFindsItOnlyUnderThatType) {
  CommonLocator locator;
  const auto shop = std::make_shared<Shop>();
  locator.Register<IShop>(shop);
  Testing::ReportedErrors errors;
  locator.Register<IShop>(std::make_shared<Shop>());
  EXPECT_EQ(locator.Get<IShop>(), shop);
  EXPECT_EQ(locator.Get<Shop>(), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("IShop already exist"), HasSubstr("Locator does not contain Shop")));

  int calls = 0;
  EXPECT_FALSE(locator.TryRegister<IShop>([&] {
    ++calls;
    return std::make_shared<Shop>();
  }));
  EXPECT_FALSE(locator.TryRegister<Shop>([&]() -> std::shared_ptr<Shop> {
    ++calls;
    return nullptr;
  }));
  EXPECT_TRUE(locator.TryRegister<Shop>([&] {
    ++calls;
    return std::make_shared<Shop>();
  }));
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Factory function returned null")));
  EXPECT_THROW(locator.Register<IShop>(std::shared_ptr<IShop>()), std::invalid_argument);
}

TEST(CommonLocator, LendsAnObjectThatItDoesNotOwn) {
  CommonLocator locator;
  Shop lent;
  locator.Lend<IShop>(lent);
  const auto owned = std::make_shared<Shop>();
  locator.Register<Shop>(owned);
  EXPECT_EQ(locator.Find<IShop>(), &lent);
  EXPECT_EQ(locator.Find<Shop>(), owned.get());
  const std::shared_ptr<IShop> handed = locator.TryGet<IShop>();
  EXPECT_EQ(handed.get(), &lent);
  EXPECT_EQ(handed.use_count(), 0) << "nobody owns what is only lent";
  Testing::ReportedErrors errors;
  locator.Lend<IShop>(lent);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("IShop already exist")));

  IShop* filled = nullptr;
  locator.Fill(filled);
  EXPECT_EQ(filled, &lent);
  locator.Clear();
  EXPECT_EQ(locator.Find<IShop>(), nullptr);
  EXPECT_EQ(owned.use_count(), 1) << "the shared object is let go";
}

// An object that, as it goes, says so and looks up the one registered before it, as a service that unsubscribes from
// another does.
struct Leaving {
  Leaving(std::string name, CommonLocator& locator, std::vector<std::string>& gone)
      : name(std::move(name)), locator(locator), gone(gone) {}
  ~Leaving() { gone.push_back(name + (locator.TryGet<Shop>() ? " found the shop" : " found no shop")); }
  std::string name;
  CommonLocator& locator;
  std::vector<std::string>& gone;
};
struct Till final : Leaving {
  using Leaving::Leaving;
};
struct Ledger final : Leaving {
  using Leaving::Leaving;
};

TEST(CommonLocator, ClearsTheLastRegisteredFirstSoThatEachFindsWhatCameBeforeIt) {
  CommonLocator locator;
  std::vector<std::string> gone;
  locator.Register(std::make_shared<Shop>());
  locator.Register(std::make_shared<Till>("till", locator, gone));
  EXPECT_TRUE(locator.TryRegister<Ledger>([&] { return std::make_shared<Ledger>("ledger", locator, gone); }));
  locator.Clear();
  EXPECT_THAT(gone, ElementsAre("ledger found the shop", "till found the shop"));
  EXPECT_EQ(locator.TryGet<Shop>(), nullptr);

  // A cleared locator takes each type again.
  const auto shop = std::make_shared<Shop>();
  locator.Register(shop);
  EXPECT_EQ(locator.TryGet<Shop>(), shop);
}

struct Pressed {
  int Button = 0;
};
struct Released {};

class Screen {
 public:
  explicit Screen(std::vector<std::string>& calls) : calls(calls) {}
  void First(const Pressed& event) { calls.push_back("first " + std::to_string(event.Button)); }
  void Second(const Pressed&) {
    calls.push_back("second");
    throw std::runtime_error("second broke");
  }
  void Third(const Pressed&) { calls.push_back("third"); }
  void Gone(const Released&) { calls.push_back("released"); }

 private:
  std::vector<std::string>& calls;
};

TEST(Observer, CallsTheLastAddedFirstAndDropsBySource) {
  DispatcherThreading mainThread;
  Observer observer(mainThread);
  std::vector<std::string> calls;
  Screen screen(calls);
  Screen other(calls);

  observer.AddListener(screen, &Screen::First);
  observer.AddListener(screen, &Screen::Second);
  observer.AddListener(screen, &Screen::Third);
  observer.AddListener(screen, &Screen::Gone);
  observer.AddListener(other, &Screen::Third);
  observer.AddListener(screen, &Screen::First);
  EXPECT_TRUE(observer.HasListener(screen, &Screen::Third));

  Testing::ReportedErrors errors;
  observer.FireEvent(Pressed{7});
  EXPECT_THAT(calls, ElementsAre("third", "second", "first 7", "third"));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Error when reacting to event ex: second broke")));

  calls.clear();
  observer.RemoveListener(screen, &Screen::Second);
  observer.RemoveListenersBySource(&other);
  observer.FireEvent(Pressed{1});
  observer.FireEvent(Released{});
  EXPECT_THAT(calls, ElementsAre("third", "first 1", "released"));

  std::thread worker([&] { observer.FireEvent(Released{}); });
  while (calls.size() < 4) {
    mainThread.MainThreadUpdate();
  }
  worker.join();
  EXPECT_EQ(calls.back(), "released");
}

}  // namespace
}  // namespace Tavrin
