// The branch office's screen without a window, over the client API and the in-process server: what buying the office
// does and its price, a purchase the player cannot pay yet told in words, the purchase that moves the player on to the
// next map, and an office that the map does not hold.
#include "screens/branch_office/branch_office_screen.h"

#include <gmock/gmock.h>

#include "client/branch_office/branch_office_api.h"
#include "client/map/continent_api.h"
#include "screens/destination_screen_fixture.h"
#include "server/map/continent_service.h"
#include "support/office_world.h"
#include "world/environment/destinations/branch_office_environment.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;
using Testing::MainState;

// Stands in for the map-loading screen that a purchase hands over to.
class MapLoadingState final : public MainState {
 public:
  using MainState::MainState;
};

// Without texts the screen shows each text's key, which the tests read.
struct BranchOfficeScreenTest : Testing::DestinationScreenTest {
  BranchOfficeScreenTest() {
    CurrencyDefinition gold = *client.world.definitions.Find<CurrencyDefinition>(Gold);
    gold.Asset2DKey.Asset2DKey = "Icon_Coins";
    client.world.definitions.Put(gold);
    client.dispatcher.Add(std::shared_ptr<IService>(&here.service, [](IService*) {}));
    client.dispatcher.Add(std::shared_ptr<IService>(&continents, [](IService*) {}));
    client.LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());
    // The world writes its continent's table in place: saved and read again, the continent is found by its player.
    here.continents.Save();
    here.continents.Load();
    EXPECT_FALSE(continent.Load().Result().HasError());

    StartScreens(false);
    navigation.RegisterDisplayable<MapLoadingState>();
    BranchOfficeScreenServices services;
    services.Common = CommonServices();
    services.Common.World = &world;
    services.Offices = &api;
    services.Continent = &continent;
    services.ClearTrains = [this] { ++trainsCleared; };
    RegisterBranchOfficeScreen(navigation, services);
    ShowMap();
  }

  BranchOfficeState& Open(Id officeId) {
    return OpenState<BranchOfficeState>(OpeningOf(BranchOfficeScreenOpenEvent{.Id = officeId}));
  }
  Id Office() const { return here.OfficeOnMap(client.world.session.ActiveMapId); }
  BranchOfficeView& View(BranchOfficeState& state) const { return state.ViewController().TheView(); }
  std::string Toast() const { return ui.toasts.ActiveToast() ? ui.toasts.ActiveToast()->Message() : std::string(); }

  Testing::OfficeWorld here{client.world};
  BranchOfficeApi api{client.services, client.stock, client.world.definitions};
  ContinentService continents{here.continents, here.maps, here.mapCreator, client.world.definitions};
  ContinentApi continent{client.services, &client.world.definitions};
  int trainsCleared = 0;
};

TEST_F(BranchOfficeScreenTest, ShowsWhatTheOfficeBringsAndItsPrice) {
  BranchOfficeView& view = View(Open(Office()));
  EXPECT_EQ(view.title1->Text(), "Unlock Office");
  EXPECT_EQ(view.description1->Text(), "Unlocks Long distance destination");
  EXPECT_EQ(view.title2->Text(), "Unlocks next episode");
  EXPECT_EQ(view.description2->Text(), "Moves progress to next map");
  EXPECT_EQ(view.unlockBranchOfficeButton->amountText->Text(), "40");
  EXPECT_EQ(view.unlockBranchOfficeButton->State(), UIButtonState::Default);
  EXPECT_EQ(world.Focused, 1) << "the camera turns to the office";
}

TEST_F(BranchOfficeScreenTest, APurchaseThePlayerCannotPayIsToldInWordsAndKeepsThePlayerHere) {
  client.world.SetBalance(Gold, 30);
  client.LoadAll();
  auto& state = Open(Office());
  UIIconStrokeAmountButton& unlock = *View(state).unlockBranchOfficeButton;
  EXPECT_EQ(unlock.State(), UIButtonState::DisabledWithInteraction) << "it looks disabled and still takes the press";
  unlock.Click();
  Run(0.5);
  // The refused button names what is missing (here as its text's key), without asking the server.
  EXPECT_EQ(Toast(), "UI/Toasts/Currency/NeedMore");
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "BranchOfficeState");
  EXPECT_EQ(client.world.Balance(Gold), 30);
  EXPECT_EQ(trainsCleared, 0);
}

// Below the level the next map needs, the button says that level before its price, looks refused, and says it again
// when tapped, without asking the server.
TEST_F(BranchOfficeScreenTest, BelowTheNextMapsLevelTheButtonSaysTheLevelItNeeds) {
  MapDefinition next = *client.world.definitions.Find<MapDefinition>(Testing::SecondMap);
  next.RequiredLevel = 6;
  client.world.definitions.Put(next);
  auto& state = Open(Office());
  UIIconStrokeAmountButton& unlock = *View(state).unlockBranchOfficeButton;
  EXPECT_EQ(unlock.LabelText(), "UI/States/BranchOffice/FromLevel");
  EXPECT_EQ(unlock.State(), UIButtonState::DisabledWithInteraction);
  unlock.Click();
  Run(0.5);
  EXPECT_EQ(Toast(), "UI/Toasts/Level/NeedLevel");
  EXPECT_EQ(client.world.Balance(Gold), 100);
}

TEST_F(BranchOfficeScreenTest, ThePurchasePaysClearsTheTrainsAndLoadsTheNextMap) {
  const Id first = client.world.session.ActiveMapId;
  auto& state = Open(Office());
  View(state).unlockBranchOfficeButton->Click();
  Run(1);
  EXPECT_EQ(client.world.Balance(Gold), 60);
  EXPECT_NE(client.world.session.ActiveMapId, first) << "the player stands on the next map";
  EXPECT_EQ(Toast(), "UI/Toasts/BranchOffice/UnlockedMap") << "the toast names the map it opens";
  EXPECT_EQ(trainsCleared, 1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MapLoadingState");
}

TEST_F(BranchOfficeScreenTest, AnOfficeTheMapDoesNotHoldLeavesForTheMap) {
  navigation.ShowDisplayable({ScreenNames::BranchOffice, BranchOfficeScreenOpenEvent{.Id = 9999}});
  Run(1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
}

}  // namespace
}  // namespace Tavrin::Lumex
