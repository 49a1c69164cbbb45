// The unlock dialog of a locked destination: the first entry of the price on its button, and the whole price to pay.
#include <gmock/gmock.h>

#include "kernel/log/log.h"
#include "widgets/destination/destination_steps.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Gold = 1;
constexpr Id Coal = 3;
constexpr Id Unknown = 99;

// A purse of 100 gold and 5 coal. The services it hands out point at its own members, so the
// wallet has to outlive any use of them.
struct Wallet {
  Wallet() {
    definitions.Put(CurrencyDefinition{.Id = Gold, .Name = "Gold", .Asset2DKey = {.Asset2DKey = "Icon_Gold"}});
    definitions.Put(CurrencyDefinition{.Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Coal"}});
    balances.Replace({Currency{.Id = 1, .Amount = 100, .CurrencyDefinitionId = Gold},
                      Currency{.Id = 2, .Amount = 5, .CurrencyDefinitionId = Coal}});
  }

  DestinationServices Services() { return {.Stock = &stock, .Definitions = &definitions}; }

  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
};

TEST(UnlockDialogData, ShowsTheFirstEntryAndAsksForTheWholePrice) {
  Wallet wallet;
  struct Case {
    Price price;
    UIButtonState state;
  };
  // Every entry of a price is compared with the balance: 40 of 100 gold passes, 400 does not, 5 of
  // 5 coal is exactly enough and 6 is one too many. A price that cannot be paid leaves the button
  // looking disabled but still taking taps.
  const Case cases[] = {
      {{MakeTransaction(Gold, 40)}, UIButtonState::Default},
      {{MakeTransaction(Gold, 400)}, UIButtonState::DisabledWithInteraction},
      {{MakeTransaction(Gold, 40), MakeTransaction(Coal, 5)}, UIButtonState::Default},
      // Only the second entry is short.
      {{MakeTransaction(Gold, 40), MakeTransaction(Coal, 6)}, UIButtonState::DisabledWithInteraction},
  };
  for (const Case& each : cases) {
    const auto data = GetUnlockDialogData(wallet.Services(), each.price, "Mine_1");
    ASSERT_NE(data, nullptr);
    // Label and icon come from the first entry alone, so the cases with coal in them still read
    // "40" with the gold icon, even where coal decides the state.
    EXPECT_EQ(data->ConfirmLabelText, std::to_string(each.price.front().Amount));
    EXPECT_EQ(data->ConfirmButtonIconKey, "Icon_Gold");
    EXPECT_EQ(data->ConfirmButtonState, each.state) << each.price.size() << " entries";
    EXPECT_EQ(data->ButtonKey, "Mine_1");
  }
}

TEST(UnlockDialogData, AnUnknownCurrencyGivesNoDialog) {
  Wallet wallet;
  std::vector<std::string> errors;
  // Collects errors only, so the check below also proves that the missing definition is reported
  // exactly once and not repeated by a later step.
  const LogSubscription logged = Log::Subscribe([&](const LogMessage& record) {
    if (record.Type == LogMessageType::Error) {
      errors.push_back(record.Message);
    }
  });
  EXPECT_EQ(GetUnlockDialogData(wallet.Services(), {MakeTransaction(Unknown, 1)}, "Mine_1"), nullptr);
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("Could not find currency definition with id: 99")));
}

}  // namespace
}  // namespace Tavrin::Lumex
