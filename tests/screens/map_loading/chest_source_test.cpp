#include "screens/map_loading/chest_source.h"

#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "support/interface_fixture.h"
#include "support/recording_ads.h"
#include "widgets/dialogs/chest_dialog.h"

namespace Tavrin::Lumex {
namespace {

class NoAnalytics final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent>) override {}
};

// The dialogs of an interface and an ads manager whose videos play, or are not to be had, as the test says.
struct ChestVideo {
  Testing::Interface ui;
  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  Tavrin::Testing::RecordingAds platform{ui.loop};
  Preferences store;
  NoAnalytics analytics;
  std::vector<std::string> toasts;
  std::shared_ptr<DefinitionSet> definitions = std::make_shared<DefinitionSet>();
  std::shared_ptr<AdsManager> ads = std::make_shared<AdsManager>(
      AdsManagerParts{.Store = store,
                      .Clock = clock,
                      .Analytics = analytics,
                      .RemoteValue = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                      .Toast = [this](std::string_view text, AdToast) { toasts.emplace_back(text); },
                      .PlayerLevel = [] { return 5; },
                      .IsPayer = [] { return false; }});

  ChestVideo() {
    for (const auto& [id, icon] : {std::pair{Id(10), "Icon_Coins"}, {Id(11), "Icon_Gem"}}) {
      CurrencyDefinition currency;
      currency.Id = id;
      currency.Asset2DKey.Asset2DKey = icon;
      definitions->Put(currency);
    }
    CommonLocator::Global().Register(definitions);
  }
  ~ChestVideo() { CommonLocator::Global().Clear(); }

  ChestDialog& Question() {
    ui.Frames();
    auto* question = dynamic_cast<ChestDialog*>(ui.dialogs.Top());
    if (question == nullptr) {
      throw std::logic_error("no question is open");
    }
    return *question;
  }
};

// The slot's table: a range of coins, a fixed amount of gems, and a train that has no amount to show.
RewardTableDefinition SlotTable() {
  RewardTableDefinition table;
  const auto row = [](std::string type, Id id, std::int32_t min, std::int32_t max) {
    RewardRowDefinition made{.Min = min, .Max = max};
    made.Reference.Type = std::move(type);
    made.Reference.SetDefinition(id);
    return made;
  };
  table.RewardRowDefinitions = {row("Currency", 10, 5, 10), row("Train", 52, 1, 1), row("Currency", 11, 5, 5)};
  return table;
}

TEST(ChestVideo, IsOfferedOverTheSlotsRewardsAndPlaysOrIsClosedToDeclineIt) {
  ChestVideo game;
  // Closing the question over a video that could play declines it.
  Task<ChestVideoAnswer> declined = OfferChestVideo(&game.ui.dialogs, game.ads, SlotTable());
  ChestDialog& first = game.Question();
  game.ui.Frames(12);
  ASSERT_FALSE(first.confirmButtonWithIcon->IsRefused());
  UIButton::Of(*first.cancel).Click();
  game.ui.Frames();
  ASSERT_TRUE(declined.IsDone());
  EXPECT_EQ(declined.Result(), ChestVideoAnswer::Declined);
  EXPECT_THAT(game.platform.Rewarded().Shows, testing::IsEmpty());

  Task<ChestVideoAnswer> watched = OfferChestVideo(&game.ui.dialogs, game.ads, SlotTable());
  ChestDialog& question = game.Question();
  EXPECT_EQ(question.headerText->Text(), "Watch Ad Bonus");
  EXPECT_EQ(question.confirmButtonWithIcon->LabelText(), "WATCH AD");
  // The video loads once asked for, and the button follows within a tick.
  game.ui.Frames(12);
  EXPECT_FALSE(question.confirmButtonWithIcon->IsRefused());
  // Each row keeps its own slot; the train's stays empty.
  ASSERT_EQ(question.rewards.size(), 4u);
  EXPECT_TRUE(question.rewards[0]->Object().ActiveSelf());
  EXPECT_EQ(question.rewards[0]->amountText->Text(), "5 - 10");
  EXPECT_EQ(question.rewards[0]->uiIconStrokeGroup->icon->AssignedKey(), "Icon_Coins");
  EXPECT_FALSE(question.rewards[1]->Object().ActiveSelf());
  EXPECT_TRUE(question.rewards[2]->Object().ActiveSelf());
  EXPECT_EQ(question.rewards[2]->amountText->Text(), "5");
  EXPECT_EQ(question.rewards[2]->uiIconStrokeGroup->icon->AssignedKey(), "Icon_Gem");
  EXPECT_FALSE(question.rewards[3]->Object().ActiveSelf());
  question.confirmButtonWithIcon->Click();
  game.ui.Frames();
  ASSERT_TRUE(watched.IsDone());
  EXPECT_EQ(watched.Result(), ChestVideoAnswer::Watched);
  EXPECT_EQ(game.platform.Rewarded().Shows.size(), 1U);
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U) << "the question goes once the video was watched";
  EXPECT_THAT(game.ui.problems.Take(), testing::IsEmpty());
}

// Where no provider can fill, "WATCH AD" looks refused and says why; closing the question gives up nothing, also when
// the video that was offered is gone by then.
TEST(ChestVideo, ThatNoProviderCanShowIsRefusedAndClosingItGivesUpNothing) {
  for (const bool dryBeforeAsking : {true, false}) {
    SCOPED_TRACE(dryBeforeAsking ? "dry before the question" : "dry while it is open");
    ChestVideo game;
    if (dryBeforeAsking) {
      game.platform.Rewarded().RunDry();
    }
    Task<ChestVideoAnswer> closed = OfferChestVideo(&game.ui.dialogs, game.ads, SlotTable());
    ChestDialog& question = game.Question();
    game.ui.Frames(12);
    if (dryBeforeAsking) {
      EXPECT_TRUE(question.confirmButtonWithIcon->IsRefused()) << "refused from the first look";
    } else {
      EXPECT_FALSE(question.confirmButtonWithIcon->IsRefused());
      game.platform.Rewarded().RunDry();
      game.ui.Frames(12);
    }
    EXPECT_EQ(question.confirmButtonWithIcon->State(), UIButtonState::DisabledWithInteraction);
    EXPECT_THAT(question.confirmButtonWithIcon->Refusal(), testing::HasSubstr("NoAdAvailable"));
    question.confirmButtonWithIcon->Click();
    game.ui.Frames();
    EXPECT_FALSE(closed.IsDone()) << "the question stays to be closed";
    UIButton::Of(*question.cancel).Click();
    game.ui.Frames();
    ASSERT_TRUE(closed.IsDone());
    EXPECT_EQ(closed.Result(), ChestVideoAnswer::NotShown);
    EXPECT_THAT(game.platform.Rewarded().Shows, testing::IsEmpty());
    EXPECT_THAT(game.ui.problems.Take(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
