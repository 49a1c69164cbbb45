// The trade post's screen without a window, over the client APIs and the in-process server: its card, each idle
// train's preview, a trade sent and collected, the refusals a player sees in words, and the locked post's unlock.
#include <gmock/gmock.h>

#include "client/trade/trade_destination_api.h"
#include "screens/destination_screen_fixture.h"
#include "screens/trade/trade_state.h"
#include "server/trade/trade_destination_creator.h"
#include "server/trade/trade_destination_service.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
using Testing::SpelledTexts;

// Plays the trade post's screen against a server in the same process, so each test can compare
// what the card says with what the server holds. The constructor's order matters: definitions
// first, then the posts created from them, the service, the server's balances, the client's loads
// and last the screens. The server's world and the client's copy are separate: a balance set in
// the world reaches the client only with another LoadAll, and one test leaves that out to provoke
// a refusal. Tests open a post, click its widgets and let Run carry the requests through.
struct TradeScreenTest : Testing::DestinationScreenTest {
  TradeScreenTest() {
    for (const auto& [currency, icon] : {std::pair{Gold, "Icon_Coins"}, {Coal, "Icon_Rsc_Coal"}, {Gems, "Icon_Gem"}}) {
      // Works on a copy and puts it back, so the rest of the currency's definition stays as it
      // was.
      CurrencyDefinition definition = *definitions().Find<CurrencyDefinition>(currency);
      definition.Asset2DKey.Asset2DKey = icon;
      definitions().Put(definition);
    }
    // 2 coal a step for 3 gold; a second post sells coal for 1 gold a step and is bought for 40 gold.
    TradeDestinationDefinition buyer;
    buyer.Id = 901;
    buyer.Name = "CoalBuyer";
    // Price and reward are both per step, so a load of 50 coal is 25 steps and earns 75 gold.
    buyer.Trade.TradePrice = {MakeTransaction(Coal, 2)};
    buyer.Trade.TradeReward = MakeTransaction(Gold, 3);
    buyer.Trade.Description = "CoalBuyer/Description";
    buyer.Asset2DKeyDefinitionThumbnail.Asset2DKey = "Icon_Trade";
    definitions().Put(buyer);
    // Starts as a copy, so the seller also keeps the buyer's description and thumbnail.
    TradeDestinationDefinition seller = buyer;
    seller.Id = 902;
    seller.Name = "CoalSeller";
    seller.Trade.TradePrice = {MakeTransaction(Gold, 1)};
    seller.Trade.TradeReward = MakeTransaction(Coal, 2);
    // The unlock price is what sets this post apart as locked at the start; the buyer has none.
    seller.UnlockPrice = {MakeTransaction(Gold, 40)};
    definitions().Put(seller);
    destinations.Load();
    const SpawnDefinition buyerSpawn{.Id = 610, .Selection = 901};
    const SpawnDefinition sellerSpawn{.Id = 611, .Selection = 902};
    // The ids come back in the order of the spawns, buyer first. With at, a post that was not
    // created throws here instead of leaving a wrong id.
    const std::vector<Id> created = creator.Create({&buyerSpawn, &sellerSpawn}, 21);
    buyerId = created.at(0);
    sellerId = created.at(1);
    // The service is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing.
    client.dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    client.world.SetBalance(Coal, 60);
    client.world.SetBalance(Gold, 100);
    // Reserves the room that the 60 coal take.
    client.world.TheWarehouse().ReservedCapacity = 60;
    // Comes after the balances are set, so that the client starts out agreeing with the server.
    client.LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());

    StartScreens(false);
    TradeScreenServices services;
    services.Common = CommonServices();
    services.Common.Texts = &texts;
    services.Common.Analytics = &analytics;
    services.Common.CountSentTrain = [] {};
    // Finds a train's trip through the post it was sent to, and gives null when the client knows
    // no such post.
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      TradeDestination* post = api.Destinations().Find(trip.DestinationId);
      return post ? post->Assignment.Find(trainId) : nullptr;
    };
    services.Trades = &api;
    RegisterTradeDestinationScreen(navigation, services);
    ShowMap();
  }

  DefinitionSet& definitions() { return client.world.definitions; }

  TradeDestinationState& Open(Id post) {
    return OpenState<TradeDestinationState>(OpeningOf(TradeDestinationScreenOpenEvent{.Id = post}));
  }

  ATrainDestinationWidget* CardOf(TradeDestinationState& state, int index) const {
    return CardIn(state.ViewController().TheView(), index);
  }

  SpelledTexts texts;
  // Declared before the creator and the service, which both refer to it.
  TradeDestinationRepository destinations{std::make_shared<Testing::MemoryTable>("TradeDestinationsTable")};
  TradeDestinationCreator creator{destinations, client.world.trains, client.world.dispatchers, client.world.definitions,
                                  client.world.analytics};
  TradeDestinationService service{{client.world.DeliveryParts(), destinations}};
  TradeDestinationApi api{client.services, client.stock, client.trains, client.world.definitions};
  Id buyerId = 0;
  Id sellerId = 0;
};

TEST_F(TradeScreenTest, ShowsThePostsCardAndPreviewsEachTrainsTradeThenSendsAndCollects) {
  auto& state = Open(buyerId);
  TradeDestinationWidget& card = *state.ViewController().TheView().tradeDestinationWidget;
  EXPECT_EQ(card.cardName->Text(), "text of CoalBuyer");
  ASSERT_TRUE(card.cardDescription);
  EXPECT_EQ(card.cardDescription->Text(), "text of CoalBuyer/Description") << "the goods are named, not only drawn";
  EXPECT_EQ(card.resourcesWidgetPrice.at(0)->amount->Text(), "2");
  // The card has more price lines than this trade uses, and the spare ones are switched off.
  EXPECT_TRUE(card.resources.at(0)->ActiveSelf());
  EXPECT_FALSE(card.resources.at(1)->ActiveSelf()) << "one price line";
  // 50 units of cargo carry 25 steps of 2 coal, which the 60 coal pay for: 25 × 3 gold.
  ATrainDestinationWidget* first = CardOf(state, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->currencyWidget->amount->Text(), "75");
  EXPECT_EQ(first->sendTrain->LabelText(), "text of UI/States/TradeDestination/SendTrain");

  first->sendTrain->Click();
  Run(0.5);
  // 25 steps of 2 coal leave 10 of the 60.
  EXPECT_EQ(client.world.Balance(Coal), 10);
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer);
  // The other trains' previews follow the 10 coal that are left: 5 steps.
  EXPECT_EQ(CardOf(state, 1)->currencyWidget->amount->Text(), "15");

  // Takes the clock past the trip's end; the Run after it lets the card notice.
  client.world.clock.Advance(TimeSpan::FromSeconds(11));
  Run(0.5);
  ASSERT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Collect);
  CardOf(state, 0)->collectButton->Click();
  Run(1);
  // The 100 gold from the start and the 75 of the trade.
  EXPECT_EQ(client.world.Balance(Gold), 175);
  // The client's own count must match the server's without another load.
  EXPECT_EQ(client.currencyApi.Balances().Get(Gold).Amount, 175);
  EXPECT_TRUE(api.GetTradeDestination(buyerId)->Assignment.empty());
}

TEST_F(TradeScreenTest, ARefusedSendIsToastedInWordsAndGivesTheCardItsButtonBack) {
  auto& state = Open(buyerId);
  // The client believes in coal that the server does not have, so the server refuses the send.
  client.world.SetBalance(Coal, 0);
  // There is no LoadAll before the click, so the button still offers the trade.
  CardOf(state, 0)->sendTrain->Click();
  Run(0.5);
  // The fixture's texts answer a key with this prefix, so a raw key or error code would not match.
  EXPECT_THAT(Toast(), testing::StartsWith("text of ")) << "the refusal is looked up";
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Default);
  EXPECT_TRUE(CardOf(state, 0)->sendTrain->Object().ActiveInHierarchy()) << "the send button is back";
  // The refused trip must not stay behind on the client's post.
  EXPECT_TRUE(api.GetTradeDestination(buyerId)->Assignment.empty());
}

TEST_F(TradeScreenTest, TheSendButtonSaysWhyThePostTakesNoTrain) {
  // One coal is less than the 2 a step costs, so no whole step can be paid for.
  client.world.SetBalance(Coal, 1);
  client.LoadAll();
  auto& state = Open(buyerId);
  EXPECT_EQ(CardOf(state, 0)->sendTrain->LabelText(), "text of UI/States/TradeDestination/NotEnoughResources");
  // The button looks disabled but still takes a click.
  EXPECT_EQ(CardOf(state, 0)->sendTrain->State(), UIButtonState::DisabledWithInteraction);
  EXPECT_EQ(CardOf(state, 0)->currencyWidget->amount->Text(), "0") << "not one step is paid for";
}

TEST_F(TradeScreenTest, ALockedPostIsBoughtFromItsDialogAndARefusalIsToastedInWords) {
  // 10 gold short of the unlock price.
  client.world.SetBalance(Gold, 30);
  client.LoadAll();
  auto& state = Open(sellerId);
  EXPECT_TRUE(state.IsLocked());
  auto* dialog = dynamic_cast<UnlockDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->confirm->amountText->Text(), "40");
  dialog->confirm->Click();
  Run(0.5);
  EXPECT_EQ(Toast(), "text of UI/Toasts/Currency/NotEnough") << "the client's own refusal, looked up";
  EXPECT_FALSE(api.GetTradeDestination(sellerId)->Unlocked);

  client.world.SetBalance(Gold, 100);
  client.LoadAll();
  // The refusal left the dialog open, so the same button is clicked again once the client has
  // loaded enough gold.
  dialog->confirm->Click();
  Run(1);
  EXPECT_TRUE(api.GetTradeDestination(sellerId)->Unlocked);
  EXPECT_FALSE(state.IsLocked());
  EXPECT_EQ(ui.dialogs.OpenCount(), 0U);
  // The unlock price of 40 is taken once, from the 100; the refused attempt cost nothing.
  EXPECT_EQ(client.world.Balance(Gold), 60);
}

}  // namespace
}  // namespace Tavrin::Lumex
