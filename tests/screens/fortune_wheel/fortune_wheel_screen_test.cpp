// The fortune wheel over a new game on the shipped content: it opens on the premium wheel, spins to the tile the
// server drew and shows the reward, ignores a second spin while one turns, and leaves the wheel idle with the error
// told when a spin is refused; the mayor's word shows as it opens. Also the sums a panel and the possible rewards make.
#include "screens/fortune_wheel/fortune_wheel_screen.h"

#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "screens/fortune_wheel/fortune_wheel_screen_names.h"
#include "screens/gacha/odds_rows.h"
#include "screens/screen_game.h"
#include "widgets/top_bar/currency_widgets_manager.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

struct WheelGame {
  WheelGame() {
    wheel = std::make_shared<FortuneWheelApi>(*game.services, *game.stock, *game.definitions, *game.analytics,
                                              game.levelApi.get());
    EXPECT_FALSE(wheel->Load().Result().HasError());
    CommonLocator::Global().Register(wheel);
    RegisterFortuneWheelScreen(*game.navigation, {.Common = {.TopBar = &topBar, .WorldShown = &mapShown}});
  }
  ~WheelGame() { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  FortuneWheelState& Open() {
    game.navigation->ShowDisplayable(ScreenNames::FortuneWheel);
    game.Settle();
    EXPECT_EQ(game.Displayed(), "FortuneWheelState") << testing::PrintToString(game.TakeProblems());
    return game.DisplayedAs<FortuneWheelState>();
  }
  std::int32_t PremiumTokens() const {
    return game.stock->Balances().Get(wheel->GetDefinitions(true)->SpinCurrencyDefinition.DefinitionId).Amount;
  }

  ScreenGame game;
  CurrencyWidgetsManager topBar{{.Balances = &game.stock->Balances(),
                                 .Stock = game.stock.get(),
                                 .Definitions = game.definitions.get(),
                                 .Pool = &game.ui.pool,
                                 .IsOnboardingInProgress = [](std::int32_t) { return false; }}};
  UndrawnStage stage;
  WorldShowSwitch mapShown{stage};
  std::shared_ptr<FortuneWheelApi> wheel;
};

TEST(FortuneWheelSums, TheSpinTheTilesAndTheChancesShowAsTheyShould) {
  // Six turns and the signed difference of tiles.
  EXPECT_FLOAT_EQ(FortuneWheelComponent::SpinDegrees(8, 6, 2), 1980);
  EXPECT_FLOAT_EQ(FortuneWheelComponent::SpinDegrees(8, 3, 3), 2160);
  EXPECT_EQ(FortuneWheelRewardPreviewComponent::FormatChance(0.125f), "12.5%");
  EXPECT_EQ(FortuneWheelRewardPreviewComponent::FormatChance(0.05f), "5.0%");

  DefinitionSet definitions;
  CurrencyDefinition coins;
  coins.Id = 10;
  coins.Name = "Coins";
  coins.Asset2DKey.Asset2DKey = "Icon_Coins";
  definitions.Put(coins);
  FortuneWheelRewardDefinition tile;
  RewardRowDefinition row{.Min = 50, .Max = 100, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(10);
  tile.RewardDefinition.RewardRowDefinitions = {row};
  const FortuneWheelTileLook look = LookOfTile(tile, definitions);
  EXPECT_EQ(look.Amount, 100) << "the row's most";
  EXPECT_EQ(look.ImageKey, "Icon_Coins");
  EXPECT_EQ(look.NameKey, "Coins");
}

TEST(FortuneWheelScreen, ASpinTurnsToTheDrawnTileAndShowsItsRewardAndASecondTapMeanwhileDoesNothing) {
  WheelGame play;
  ASSERT_FALSE(play.wheel->Debug10TokensClaim().Result().HasError());
  FortuneWheelState& state = play.Open();
  FortuneWheelViewController& controller = state.ViewController();
  EXPECT_TRUE(controller.LastWheelOpenedPremium());
  EXPECT_EQ(controller.HintText(), play.game.texts->GetText("fortuneWheelDescPremium"));
  // The mayor says it as the wheel opens, and the bubble stays open.
  play.game.Settle(60);
  const auto hints = play.game.ui.loop.FindAll<QuestGiverHintWidget>();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints.front()->toolTipAnimator->CurrentState().Name, "Opened");
  const std::int32_t tokens = play.PremiumTokens();
  ASSERT_GE(tokens, 2);

  play.game.navigation->Events().FireEvent(FortuneWheelSpinEvent{.Premium = true});
  play.game.Settle(10);
  EXPECT_TRUE(state.IsSpinRunning());
  EXPECT_TRUE(controller.IsSpinning());
  // The spin button keeps its action while the wheel turns.
  play.game.navigation->Events().FireEvent(FortuneWheelSpinEvent{.Premium = true});
  play.game.Settle(10);
  EXPECT_EQ(play.PremiumTokens(), tokens - 1) << "one spin only";

  play.game.Settle(60 * 10);
  EXPECT_EQ(play.game.Displayed(), "BasicRewardScreenState") << testing::PrintToString(play.game.TakeProblems());
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 0u) << "the waiting dialog went with the spin";
  EXPECT_FALSE(state.IsSpinRunning());
  EXPECT_EQ(play.wheel->FortuneWheelModel()->PremiumSpins, 1);
}

// The top bar keeps the balances it showed while the wheel turns: it does not tell the prize before the wheel lands.
TEST(FortuneWheelScreen, TheTopBarDoesNotTellThePrizeWhileTheWheelTurns) {
  WheelGame play;
  ASSERT_FALSE(play.wheel->Debug10TokensClaim().Result().HasError());
  FortuneWheelState& state = play.Open();
  const auto shown = [&] {
    std::vector<std::string> amounts;
    for (const CurrencyWidget* widget : state.ViewController().View()->currencyWidgetController->Widgets()) {
      amounts.push_back(widget->amount->Text());
    }
    return amounts;
  };
  play.game.Settle(60 * 3);
  const auto before = shown();
  ASSERT_FALSE(before.empty());
  play.game.navigation->Events().FireEvent(FortuneWheelSpinEvent{.Premium = true});
  play.game.Settle(60 * 3);
  ASSERT_TRUE(state.ViewController().IsSpinning());
  EXPECT_EQ(shown(), before);
}

TEST(FortuneWheelScreen, ARefusedSpinLeavesTheWheelIdleAndSaysWhy) {
  WheelGame play;
  FortuneWheelState& state = play.Open();
  ASSERT_EQ(play.PremiumTokens(), 0);
  // A spin the client cannot pay for, as a stale button would ask for it.
  play.game.navigation->Events().FireEvent(FortuneWheelSpinEvent{.Premium = true});
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "FortuneWheelState");
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 0u) << "no waiting dialog is left open";
  EXPECT_FALSE(state.IsSpinRunning());
  EXPECT_FALSE(state.ViewController().IsSpinning());
  EXPECT_THAT(play.game.LastToast(), testing::HasSubstr(std::string(FortuneWheelNotEnoughTokens)));
  play.game.TakeProblems();
}

// The bonus reward's picture opens its odds over the wheel: the bonus's name and picture over what it may give, each
// currency of the crate with its own icon.
TEST(FortuneWheelScreen, TheBonusPictureShowsWhatTheBonusMayGive) {
  WheelGame play;
  FortuneWheelState& state = play.Open();
  const FortuneWheelDefinition* premium = play.wheel->GetDefinitions(true);
  ASSERT_NE(premium, nullptr);
  const auto* bonus = play.game.definitions->Find(premium->BonusRewardDefinition);
  ASSERT_NE(bonus, nullptr);
  play.game.Tap(*state.ViewController().Panel(true).bonusRewardImageButton);
  auto* odds = dynamic_cast<GachaContentDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(odds, nullptr) << testing::PrintToString(play.game.TakeProblems());
  EXPECT_EQ(play.game.Displayed(), "FortuneWheelState");
  EXPECT_EQ(odds->infoText->Text(), play.game.texts->GetText(bonus->RewardInfo.Name));
  EXPECT_EQ(odds->boxImage->AssignedKey(), bonus->RewardInfo.Asset2DKey);
  std::vector<std::string> icons;
  for (const RewardRowDefinition& row : bonus->RewardRowDefinitions) {
    icons.push_back(play.game.definitions->Find<CurrencyDefinition>(row.Reference.DefinitionId)->Asset2DKey.Asset2DKey);
  }
  EXPECT_THAT(Testing::OddsIcons(*odds), testing::ElementsAreArray(icons));
  play.game.Tap(UIButton::Of(*odds->cancel));
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 0U);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

// A tile's reward picture opens nothing, as the tile only shows what it holds, so it takes no press either.
TEST(FortuneWheelScreen, ATilesRewardPictureOpensNothingAndTakesNoPress) {
  WheelGame play;
  FortuneWheelState& state = play.Open();
  for (const Ref<FortuneWheelTab>& tab : state.ViewController().Panel(true).fortuneWheel->rewardTabs) {
    ASSERT_TRUE(tab->tabRewardButton);
    EXPECT_FALSE(tab->tabRewardButton->Control().Interactable());
    play.game.Tap(*tab->tabRewardButton);
  }
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 0U);
  EXPECT_EQ(play.game.Displayed(), "FortuneWheelState");
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
