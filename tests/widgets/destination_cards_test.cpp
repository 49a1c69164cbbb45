// The information cards of destination screens: a trade card fills as many price slots as it has, and an office card
// shows its level, its capacity and its bar by the form it is given.
#include "widgets/destination/destination_cards.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// The constructor runs a few frames after instantiating the prefab, before it looks the two cards
// up by name. Require hands back references, which are kept as pointers because they are known
// only inside the constructor body.
struct DestinationCardsTest : testing::Test {
  DestinationCardsTest() {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    auto& cards = ui.loop.Instantiate("DestinationCardsFixture", &ui.canvas);
    ui.Frames();
    trade = &cards.FindDescendant("Trade")->Require<TradeDestinationWidget>();
    office = &cards.FindDescendant("Office")->Require<OfficeInfoWidget>();
    coal.Asset2DKey.Asset2DKey = "Icon_Rsc_Coal";
    coins.Asset2DKey.Asset2DKey = "Icon_Coins";
  }

  // The model points at the fixture's own coal and coins, so it must not outlive the fixture.
  // Prices rise by ten a slot: Offer(2) asks for 10 and 20 coal.
  TradeDestinationCardViewModel Offer(std::size_t items) const {
    TradeDestinationCardViewModel model{
        .Name = "Harbour", .Reward = {&coins, 300}, .DestinationIconAsset2DKey = "Icon_Trade"};
    for (std::size_t index = 0; index < items; ++index) {
      model.Price.push_back({&coal, static_cast<std::int32_t>(10 * (index + 1))});
    }
    return model;
  }

  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto& slot : trade->resources) {
      shown.push_back(slot->ActiveSelf());
    }
    return shown;
  }

  Testing::Interface ui;
  CurrencyDefinition coal;
  CurrencyDefinition coins;
  TradeDestinationWidget* trade = nullptr;
  OfficeInfoWidget* office = nullptr;
};

TEST_F(DestinationCardsTest, ATradeCardShowsASlotPerPriceItemAndNoMore) {
  // The card has three slots, so four items fill them all and the last is left out. The same card
  // serves every case, and going from two items to none checks that slots are switched off as well
  // as on.
  const std::vector<std::pair<std::size_t, std::vector<bool>>> cases = {
      {2, {true, true, false}}, {0, {false, false, false}}, {4, {true, true, true}}};
  for (const auto& [items, shown] : cases) {
    SCOPED_TRACE(items);
    trade->Clear();
    trade->SetData(Offer(items)).Result();
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(trade->cardName->Text(), "Harbour");
    EXPECT_EQ(trade->resourceWidgetReward->amount->Text(), "300");
  }
  // The last case offered 10, 20, 30 and 40 coal, so the third slot reads 30.
  EXPECT_EQ(trade->resourcesWidgetPrice.at(2)->amount->Text(), "30");
}

TEST_F(DestinationCardsTest, AnOfficeCardTakesTheFormItIsGiven) {
  office->UpdateInfo("Level", 4, 30, 120, "Capacity");
  EXPECT_EQ(office->descriptionAmount->Text(), "30/120");
  // 30 of 120 is a quarter.
  EXPECT_FLOAT_EQ(office->warehouseSlider->Value(), 0.25f);
  EXPECT_TRUE(office->warehouseSlider->Object().ActiveSelf());
  EXPECT_TRUE(office->capacityGroup->ActiveSelf());

  // Without a capacity the group and the bar, both left on by the call before, have to be switched
  // off again.
  office->UpdateInfo("Level", 5);
  EXPECT_EQ(office->levelAmount->Text(), "5");
  EXPECT_FALSE(office->capacityGroup->ActiveSelf());
  EXPECT_FALSE(office->warehouseSlider->Object().ActiveSelf());

  // A single number brings the group back but has no maximum to measure against, so the bar stays
  // hidden.
  office->UpdateInfo("Level", 5, 12, "Trains");
  EXPECT_TRUE(office->capacityGroup->ActiveSelf());
  EXPECT_EQ(office->descriptionAmount->Text(), "12");
  EXPECT_FALSE(office->warehouseSlider->Object().ActiveSelf());

  // A capacity of zero must not reach the bar as 0 / 0, which would be NaN in floating point.
  office->UpdateInfo("Level", 5, 0, 0, "Capacity");
  EXPECT_FLOAT_EQ(office->warehouseSlider->Value(), 0.0f) << "an empty office shows an empty bar";
}

}  // namespace
}  // namespace Tavrin::Lumex
