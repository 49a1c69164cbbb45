// The building site's screen without a window, over the client APIs and the in-process server: it opens on a site,
// sends trains, claims a stage whose cut scene plays before its reward, takes the reward screen's result, and shows a
// completed site built.
#include "screens/construction/construction_screen.h"

#include <gmock/gmock.h>

#include "../../widgets/flying_currencies.h"
#include "model/reward/reward_extension.h"
#include "screens/construction/cut_scene_state.h"
#include "screens/delivery_screen_fixture.h"
#include "screens/mine/mine_rows.h"
#include "screens/quest_station/quest_station_screen.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
using Testing::GoldReward;

// The site's stage components: a root with a cut scene a stage, under the site's spawn point name.
class RecordedStages final : public IStageComponentLocator {
 public:
  IStageComponent* GetStageComponent(std::string_view key) override {
    return key == "Shed_1" && root ? root.Get() : nullptr;
  }
  void RegisterStageComponent(const std::string& /*key*/, IStageComponent& /*component*/) override {}
  void DeregisterStageComponent(const std::string& /*key*/) override {}
  Ref<RootStageComponent> root;
};

struct ConstructionScreenTest : Testing::DeliveryScreenTest {
  ConstructionScreenTest() {
    CurrencyDefinition gold = *client.world.definitions.Find<CurrencyDefinition>(Gold);
    gold.Asset2DKey.Asset2DKey = "Icon_Coins";
    client.world.definitions.Put(gold);
    flying.definitions.Add(std::vector{std::make_shared<CurrencyDefinition>(gold)});
    ConstructionDefinition shed{
        .Id = 830, .Name = "Shed", .NpcNameKey = "Foreman", .DestinationNameKey = "Shed", .MainConstructionType = true};
    shed.Large2DAssetKey = Asset2DKeyDefinition{.Asset2DKey = "Portrait_Gus"};
    shed.CompletedDefinition = {.Type = "Zone"};
    shed.TaskDefinitions = {
        {.Amount = 10,
         .CurrencyDefinitionId = Coal,
         .DescriptionKey = "Stage1",
         .Reward = GoldReward(100),
         .VideoAdReward = GoldReward(50),
         .OnRailsTime = 4,
         .SumTime = 10},
        {.Amount = 5, .CurrencyDefinitionId = Coal, .Reward = GoldReward(40), .OnRailsTime = 4, .SumTime = 10}};
    client.world.definitions.Put(shed);
    constructions.Load();
    maps.Load();
    const SpawnDefinition siteSpawn{.Id = 550, .Name = "Shed_1", .Selection = 830};
    client.world.definitions.Put(siteSpawn);
    siteId = constructionCreator.Create({&siteSpawn}, 21, 11).at(0);
    client.dispatcher.Add(std::shared_ptr<IService>(&constructionService, [](IService*) {}));
    client.world.SetBalance(Coal, 60);
    client.world.SetBalance(Gems, 20);
    client.world.TheWarehouse().ReservedCapacity = 60;
    client.LoadAll();
    EXPECT_FALSE(constructionApi.Load().Result().HasError());

    StartScreens(true);
    DeliveryScreenServices services;
    services.Common = CommonServices();
    services.Common.BattlePassActive = [this] { return passActive; };
    services.Common.Producers.Kinds = {MinesProducing(client.mineApi.Mines())};
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      Construction* site = constructionApi.GetConstruction(trip.DestinationId);
      return site ? site->Assignment.Find(trainId) : nullptr;
    };
    services.Constructions = &constructionApi;
    services.Marks = &marks;
    services.Common.Environment = &environment;
    services.Common.Particles = &flying.particles;
    services.Stages = &stages;
    services.IsPastMainOnboardingStep = [](Id /*step*/) { return true; };
    services.Common.ShopAvailable = true;
    RegisterConstructionScreens(navigation, services);
    ShowMap();
  }

  ConstructionState& Open() {
    return OpenState<ConstructionState>(OpeningOf(ConstructionScreenOpenEvent{.Id = siteId}));
  }
  ConstructionView& View(ConstructionState& state) const { return state.ViewController().TheView(); }
  ATrainDestinationWidget* CardOf(ConstructionState& state, int index) const { return CardIn(View(state), index); }
  std::string Shown(ConstructionState& state) const {
    return View(state).questStationWidget->resourceWidget->amount->Text();
  }
  // Delivers the stage's units and claims it from the screen.
  void DeliverAndClaim(ConstructionState& state) {
    CardOf(state, 0)->sendTrain->Click();
    Run(0.5);
    client.world.clock.Advance(TimeSpan::FromSeconds(11));
    Run(0.5);
    ASSERT_TRUE(View(state).claimQuestButton->Object().ActiveSelf());
    View(state).claimQuestButton->Click();
    Run(1);
  }
  // Comes back from the reward screen as it hands its result back; a watched video has grown the result's reward by
  // the bonus gold.
  void ReturnFromReward(bool bonusWatched, std::optional<std::int32_t> tier = std::nullopt,
                        std::int32_t bonusGold = 0) {
    ASSERT_NE(rewardOpened, nullptr);
    auto result = std::make_shared<QuestRewardScreenResult>();
    result->Reward = rewardOpened->Reward;
    if (bonusGold != 0) {
      Reward bonus;
      bonus.CurrencyTransactionDefinitions.push_back(MakeTransaction(Gold, bonusGold));
      AddReward(*result->Reward, bonus, MergeCurrencies::Yes);
    }
    result->AdRewardBonusClaimed = bonusWatched;
    result->RewardTierIndex = tier.value_or(static_cast<QuestRewardScreenData&>(*rewardOpened).RewardTierIndex);
    result->SourceTransitionData = rewardOpened->SourceTransitionData;
    navigation.ReturnToLastCheckpoint(RewardScreenResultPtr(result));
    Run(1);
  }

  Id siteId = 0;
  bool passActive = false;
  RecordedStages stages;
  Testing::RecordedEnvironment environment;
  Testing::FlyingCurrencies flying{ui};
};

TEST_F(ConstructionScreenTest, AClaimedStageShowsItsRewardWithItsBonusOnOffer) {
  auto& state = Open();
  ConstructionView& view = View(state);
  EXPECT_EQ(view.questStationWidget->stationName->Text(), "Shed");
  EXPECT_EQ(view.questStationWidget->currentStage->Text(), "1 / 2");
  EXPECT_TRUE(view.mainQuestFrame->ActiveSelf());
  EXPECT_FALSE(view.completedConstructionLabel->ActiveSelf());
  EXPECT_EQ(marks.GetInt("Construction_" + std::to_string(siteId) + "_WasVisited", 0), 1);
  EXPECT_EQ(CardOf(state, 0)->currencyWidget->amount->Text(), "-10");

  DeliverAndClaim(state);
  ASSERT_NE(rewardOpened, nullptr);
  const auto& data = static_cast<QuestRewardScreenData&>(*rewardOpened);
  EXPECT_EQ(data.AdPlacement, "RV_Construction_Bonus");
  ASSERT_TRUE(data.AdRewardBonusDefinition);
  EXPECT_EQ(data.RewardTierIndex, 0);
  EXPECT_EQ(data.RewardsTiersCount, 2);
  EXPECT_EQ(data.QuestGiverIconKey, "Portrait_Gus");
  EXPECT_TRUE(data.ReturnRewardData);
  ASSERT_NE(std::any_cast<ConstructionScreenOpenEvent>(&data.SourceTransitionData), nullptr);

  // Back without the bonus, the player lands on the map.
  ReturnFromReward(false);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
}

// Short of what the stage needs, the list offers first the way to the mine that yields it, under its picture.
TEST_F(ConstructionScreenTest, ShortOfTheResourceTheListLeadsToItsMineUnderTheResourcesPicture) {
  CurrencyDefinition coal = *client.world.definitions.Find<CurrencyDefinition>(Coal);
  coal.Asset2DKey.Asset2DKey = "Icon_Rsc_Coal";
  client.world.definitions.Put(coal);
  client.world.SetBalance(Coal, 4);
  client.LoadAll();
  auto& state = Open();
  CardPoolable* offer = View(state).trainsScrollSubView->ResourceOfferCard();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->trainText->Text(), "UI/Buttons/GetMoreResources");
  EXPECT_EQ(offer->trainImage->AssignedKey(), "Icon_Rsc_Coal");
  EXPECT_EQ(offer->CardId, 0);
}

// A site that needs a kind of train the player has none of lists no train and leads to the shop's trains instead; one
// that any train serves lists them without the way to the shop.
TEST_F(ConstructionScreenTest, WithoutATrainOfTheKindTheSiteNeedsTheListLeadsToTheShopsTrains) {
  Testing::ShopOpenings shop;
  navigation.Events().AddListener(shop, &Testing::ShopOpenings::OnOpen);
  ConstructionDefinition shed = *client.world.definitions.Find<ConstructionDefinition>(830);
  shed.RarityDefinitions = {999};
  client.world.definitions.Put(shed);
  auto& state = Open();
  TrainsScrollSubView& list = *View(state).trainsScrollSubView;
  ASSERT_NE(list.visitShopSection, nullptr) << "the frame has the block";
  EXPECT_TRUE(list.visitShopSection->ActiveSelf());
  EXPECT_EQ(list.visitShopText->Text(), "UI/VisitShop");
  EXPECT_TRUE(list.TrainWidgets().empty());
  list.visitShopButton->Click();
  Run(0.5);
  EXPECT_THAT(shop.Types, testing::ElementsAre("Gacha"));

  shed.RarityDefinitions.clear();
  client.world.definitions.Put(shed);
  ShowMap();
  TrainsScrollSubView& again = *View(Open()).trainsScrollSubView;
  EXPECT_FALSE(again.visitShopSection->ActiveSelf());
  EXPECT_FALSE(again.TrainWidgets().empty());
}

TEST_F(ConstructionScreenTest, ATrainShowsWhatItWouldCarryAndEarnAndAPlainNoughtWhenThereIsNothingToCarry) {
  passActive = true;
  // The pooled card comes back for each opening, so its figures must show again once there is coal.
  for (const std::int32_t coal : {60, 0, 60}) {
    SCOPED_TRACE(coal);
    client.world.SetBalance(Coal, coal);
    client.world.TheWarehouse().ReservedCapacity = coal;
    client.LoadAll();
    auto& state = Open();
    auto* card = dynamic_cast<TrainWidget*>(CardOf(state, 0));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->battlePassCurrencyWidget);
    EXPECT_EQ(card->currencyWidget->amount->Text(), coal > 0 ? "-10" : "0");
    EXPECT_EQ(card->battlePassCurrencyWidget->Object().ActiveSelf(), coal > 0);
    if (coal > 0) {
      EXPECT_EQ(card->battlePassCurrencyWidget->amount->Text(), "+10");
    }
    ShowMap();
  }
}

TEST_F(ConstructionScreenTest, ABonusThatCannotBeClaimedLeavesThePlayerOnTheSiteWithWhatWasGranted) {
  auto& state = Open();
  DeliverAndClaim(state);
  const std::int64_t gold = client.world.Balance(Gold);
  // The bonus of a stage the site has not finished is refused, after the reward screen grew its reward by it.
  ReturnFromReward(true, 1, 950);
  EXPECT_EQ(client.world.Balance(Gold), gold) << "no bonus was granted";
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_NE(navigation.DisplayedDisplayable()->Name(), "MainState");
  Run(4);
  // The stage's 100 gold flew, in as many coins as a three-digit amount takes; the 1050 shown would take more.
  EXPECT_EQ(ui.pool.IdleCount(flying.particles.particlePoolableAssetKey),
            static_cast<std::size_t>(flying.emitter.CountParticleAmount(100)));
}

TEST_F(ConstructionScreenTest, AStageWithACutScenePlaysItBeforeItsReward) {
  SceneObject& site = ui.loop.ActiveScene().CreateObject("Site");
  auto& root = site.AddBehaviour<RootStageComponent>();
  auto& cutScene = site.CreateChild("CutScene_0").AddBehaviour<Timeline>("the shed's cut scene");
  cutScene.SetDefinition(SiteCutScene("Shed_1"));
  root.TimelinePlayers.emplace_back(cutScene);
  stages.root = root;
  auto& state = Open();
  DeliverAndClaim(state);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "CutSceneState");
  EXPECT_EQ(rewardOpened, nullptr) << "the reward waits for the cut scene";
  EXPECT_FALSE(environment.PinsShown) << "no pin stands over the film";
  EXPECT_FALSE(environment.Interactive);
  Run(4);
  ASSERT_NE(rewardOpened, nullptr) << "the cut scene went back to the site, which went on to the reward";
  EXPECT_EQ(static_cast<QuestRewardScreenData&>(*rewardOpened).RewardTierIndex, 0);
  EXPECT_TRUE(environment.PinsShown) << "the pins are back once the film has ended";
  EXPECT_TRUE(environment.Interactive);
}

TEST_F(ConstructionScreenTest, ACompletedSiteShowsItselfBuilt) {
  constructions.Get(siteId)->IsCompleted = true;
  // The fixture loaded this second; the facade takes one load a second.
  client.world.clock.Advance(TimeSpan::FromSeconds(1));
  ASSERT_FALSE(constructionApi.Load().Result().HasError());
  auto& state = Open();
  ConstructionView& view = View(state);
  EXPECT_EQ(view.questStationWidget->currentStage->Text(), "2 / 2");
  EXPECT_EQ(Shown(state), AmountFormat::DeliveredOf(5, 5));
  EXPECT_TRUE(view.completedConstructionLabel->ActiveSelf());
  EXPECT_EQ(view.completedConstructionTrainScrollLabel->Text(), ConstructionScreenTexts::Completed);
  EXPECT_EQ(view.questGiverWidget->hintWidget->hintText->Text(), ConstructionScreenTexts::CompletedGuide);
  EXPECT_FALSE(view.trainScrollView->ActiveSelf());
  EXPECT_FALSE(view.claimQuestButton->Object().ActiveSelf());
  EXPECT_FALSE(view.questStationWidget->rewardWidget->Object().ActiveSelf());
}

}  // namespace
}  // namespace Tavrin::Lumex
