// The shop, the fortune wheel and the mega box played through lumex-drive by a new player: the map's shop button opens
// the offers and the coins counter the coins; a pile of coins bought for gems after the question moves both in the save
// and on the top bar; a pack that only money buys buys nothing; the wheel's tab opens the wheel, where a token bought
// for gems spins the premium wheel to its reward and the daily login's token the free one; and the mega box's button
// opens the day's box, whose stage wants a video there is none of, and whose final box opens once its statistic is
// there. Nothing is logged as an error and no text key shows on the way.
#include <algorithm>
#include <cctype>
#include <fstream>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Coins = 10;
constexpr std::int64_t Gems = 9;
constexpr std::int64_t PremiumToken = 21;
constexpr std::int64_t FreeToken = 20;
// What Monday's box counts, and how much of it opens the box.
constexpr std::int64_t ResourcesMined = 6;
constexpr std::int64_t MondayTarget = 300;

class ShopPlay : public DrivePlay {
 protected:
  // Adds a record to one of the save's tables, for the player of the save.
  void AddRecord(const std::string& table, boost::json::object record) const {
    auto json = boost::json::parse(ReadFile(Save() / table)).as_object();
    auto& data = json["Data"].as_object();
    const std::int64_t last = json["lastId"].as_int64() + 1;
    record["Id"] = last;
    record["UserId"] = 2;
    data[std::to_string(last)] = std::move(record);
    json["lastId"] = last;
    std::ofstream(Save() / table) << boost::json::serialize(json);
  }

  JsonObject Open(std::string_view button, std::string_view state) {
    Send(fmt::format("tap {}", button));
    Send(fmt::format("until {}", state));
    Send("wait 1");
    return Look();
  }

  // The top bar's counter of a currency, as the screen shows it.
  static bool ShowsAmount(const JsonObject& screen, std::int64_t amount) {
    return Shows(screen, std::to_string(amount)) || Shows(screen, fmt::format("{:L}", amount));
  }
};

// The special offer's big bag of coins, whose stored name speaks of dispatchers, is tapped by a name that says it is
// coins, in the offer that pops up over the map.
TEST_F(ShopPlay, TheBigBagOfCoinsIsTappedByTheNameOfWhatItIs) {
  // The offer came with the save's twenty-fifth train sent, an hour before.
  StartFrom("shaft_built", "2027-01-04T14:00:00Z");
  Send("until QuestState");
  Send("back");
  Send("until MainState");
  Send("wait 1");
  const JsonObject offer = Look();
  ASSERT_THAT(offer.at("dialogs").as_array(), testing::Contains(JsonValue("OfferDialog")));
  EXPECT_TRUE(Shows(offer, "A big bag of coins"));
  EXPECT_EQ(CountTargets(offer, "Buy_CoinsBigBag"), 1);
  EXPECT_EQ(CountTargets(offer, "Buy_DispatcherPack"), 0);
  Quit();
}

TEST_F(ShopPlay, ANewPlayerBuysInTheShopSpinsBothWheelsAndOpensTheDaysBox) {
  Start();
  ClaimUntilMap();
  Quit();
  // The fourth day's login token, and the day's statistic at the box's target.
  AddRecord("CurrenciesTable.json", {{"Amount", 1}, {"CurrencyDefinitionId", FreeToken}});
  AddRecord("StatisticTable.json", {{"StatisticDefinitionId", ResourcesMined}, {"Value", MondayTarget}});
  Start();
  ClaimUntilMap();
  Send("wait 2");

  // The shop's button opens the offers; the starter pack is money's alone, and says so.
  JsonObject offers = Open("shop", "ShopScreenState");
  EXPECT_TRUE(Shows(offers, "Starter pack"));
  EXPECT_TRUE(Shows(offers, "Purchases are not available on this computer"));
  const auto starter = Targets(offers, "Buy_StarterPack");
  ASSERT_EQ(starter.size(), 1u);
  EXPECT_EQ(starter.front()->at("enabled"), false);
  Send("tap ShopClose");
  Send("until MainState");

  // The coins counter, left of the gems', opens the coins.
  const JsonObject map = Send("screen");
  const auto counters = Targets(map, "MainCurrencyWidgets/press");
  ASSERT_EQ(counters.size(), 2u);
  TapAt(
      *std::ranges::min(counters, {}, [](const JsonObject* counter) { return counter->at("x").to_number<double>(); }));
  Send("until ShopScreenState");
  Send("wait 1");
  JsonObject gold = Look();
  ASSERT_EQ(CountTargets(gold, "Buy_CoinsSmall"), 1) << "the coins are shown";

  // A pile of coins for 20 gems, after the question.
  const std::int64_t gems = Saved(Gems);
  const std::int64_t coins = Saved(Coins);
  Send("tap Buy_CoinsSmall");
  Send("wait 1");
  const JsonObject asked = Look();
  EXPECT_TRUE(Shows(asked, "Buy “A pile of coins” for 20 Gems?"));
  EXPECT_EQ(Saved(Gems), gems) << "nothing is bought before the yes";
  Send("tap Buy");
  Send("wait 1");
  EXPECT_TRUE(Shows(Look(), "You got 1000 Coins.")) << "the purchase says what it gave";
  Send("wait 1");
  EXPECT_EQ(Saved(Gems), gems - 20);
  EXPECT_EQ(Saved(Coins), coins + 1000);
  // The counters count up to the new balances.
  Send("wait 3");
  gold = Look();
  EXPECT_TRUE(ShowsAmount(gold, gems - 20)) << testing::PrintToString(Texts(gold));
  EXPECT_TRUE(ShowsAmount(gold, coins + 1000));

  // Gems are money's alone: their button takes no tap.
  Send("tap ShopTab_Gems");
  Send("wait 1");
  const JsonObject gemsTab = Look();
  const auto pile = Targets(gemsTab, "Buy_GemsSmall");
  ASSERT_EQ(pile.size(), 1u);
  EXPECT_EQ(pile.front()->at("enabled"), false);
  EXPECT_EQ(Saved(Gems), gems - 20);

  // The wheel: a premium token bought for gems spins the premium wheel to its reward.
  Send("tap ShopTab_FortuneWheel");
  Send("wait 1");
  JsonObject wheel = Open("ShopOpenFortuneWheel", "FortuneWheelState");
  EXPECT_TRUE(Shows(wheel, "The premium wheel pays big. One token, one spin!"));
  // Its odds name each prize as an amount of something, "1500 Coins", never as a multiple.
  Send("tap FortuneWheelRewardsPremium");
  Send("wait 1");
  const auto odds = Texts(Look());
  EXPECT_TRUE(std::ranges::any_of(odds, [](const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) && text.ends_with("0 Coins");
  })) << testing::PrintToString(odds);
  EXPECT_FALSE(std::ranges::any_of(odds, [](const std::string& text) { return text.find("x  ") != std::string::npos; }))
      << testing::PrintToString(odds);
  Send("back");
  Send("wait 1");
  Send("tap FortuneWheelBuyTokens");
  Send("wait 1");
  Look();
  Send("tap FortuneWheelBuySingle");
  Send("wait 1");
  Send("tap Buy");
  Send("wait 2");
  EXPECT_EQ(Saved(Gems), gems - 20 - 30);
  EXPECT_EQ(Saved(PremiumToken), 1);
  EXPECT_EQ(Send("screen").at("dialogs").as_array().size(), 0u) << "the packs close once one is bought";
  Send("tap FortuneWheelSpinPremium");
  Send("wait 1");
  EXPECT_EQ(Saved(PremiumToken), 0);
  Send("until BasicRewardScreenState");
  Look();
  Send("tap claim");
  Send("until FortuneWheelState");
  Send("wait 1");

  // The free wheel, with the login's token.
  Send("tap FortuneWheelFreeTab");
  Send("wait 1");
  wheel = Look();
  EXPECT_TRUE(Shows(wheel, "A free spin is waiting for you. Give it a go!"));
  Send("tap FortuneWheelSpinFree");
  Send("until BasicRewardScreenState");
  EXPECT_EQ(Saved(FreeToken), 0);
  Send("tap claim");
  Send("until FortuneWheelState");
  Send("wait 1");
  // No token is left and no video can bring one: no spin is said to wait, and the button looks refused and says why.
  wheel = Look();
  EXPECT_FALSE(Shows(wheel, "A free spin is waiting for you. Give it a go!"));
  const std::vector<const JsonObject*> spin = Targets(wheel, "FortuneWheelSpinFree");
  ASSERT_EQ(spin.size(), 1u);
  EXPECT_EQ(spin[0]->at("refused"), true);
  Send("tap FortuneWheelSpinFree");
  Send("wait 0.5");
  wheel = Look();
  EXPECT_TRUE(Shows(wheel, "No video is available right now. Try again later."));
  EXPECT_EQ(wheel.at("screen"), "FortuneWheelState");
  Send("wait 3");
  // Closing goes back to the shop's wheel tab, and the shop back to the map.
  Send("tap FortuneWheelClose");
  Send("until ShopScreenState");
  EXPECT_EQ(CountTargets(Look(), "ShopOpenFortuneWheel"), 1);
  Send("tap ShopClose");
  Send("until MainState");
  Send("wait 1");

  // The day's box: no video for a stage, and the final box at its target.
  JsonObject box = Open("megaBox", "MegaBoxState");
  ASSERT_EQ(CountTargets(box, "MegaBoxStageClaim"), 1) << testing::PrintToString(Texts(box));
  Send("tap MegaBoxStageClaim");
  Send("wait 1");
  EXPECT_TRUE(Shows(Send("screen"), "No video is available right now. Try again later."));
  Send("wait 3");
  box = Look();
  EXPECT_TRUE(Shows(box, "300 / 300"));
  Send("tap MegaBoxClaim");
  JsonObject reward = Send("until BasicRewardScreenState");
  EXPECT_EQ(reward.at("ok"), true);
  Send("tap claim");
  Send("until MegaBoxState");
  Send("wait 1");
  EXPECT_TRUE(Shows(Look(), "Opened! A new box comes tomorrow."));
  Send("tap MegaBoxClose");
  Send("until MainState");
  EXPECT_THAT(drive->Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Testing
