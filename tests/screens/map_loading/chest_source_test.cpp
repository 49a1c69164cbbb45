#include "screens/map_loading/chest_source.h"

#include <gmock/gmock.h>

#include "support/recording_ads.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/interface_fixture.h"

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
  std::shared_ptr<AdsManager> ads = std::make_shared<AdsManager>(
      AdsManagerParts{.Store = store,
                      .Clock = clock,
                      .Analytics = analytics,
                      .RemoteValue = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                      .Toast = [this](std::string_view text, AdToast) { toasts.emplace_back(text); },
                      .PlayerLevel = [] { return 5; },
                      .IsPayer = [] { return false; }});

  ConfirmationDialog& Question() {
    ui.Frames();
    auto* question = dynamic_cast<ConfirmationDialog*>(ui.dialogs.Top());
    if (question == nullptr) {
      throw std::logic_error("no question is open");
    }
    return *question;
  }
};

TEST(ChestVideo, IsOfferedWithAQuestionThatPlaysItOrIsClosedToDeclineIt) {
  ChestVideo game;
  Task<bool> watched = OfferChestVideo(&game.ui.dialogs, game.ads);
  ConfirmationDialog& question = game.Question();
  EXPECT_EQ(question.headerText->Text(), "Watch Ad Bonus");
  EXPECT_EQ(question.positiveButton->LabelText(), "WATCH AD");
  question.positiveButton->Click();
  game.ui.Frames();
  ASSERT_TRUE(watched.IsDone());
  EXPECT_TRUE(watched.Result());
  EXPECT_EQ(game.platform.Rewarded().Shows.size(), 1U);
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U) << "the question goes once the video was watched";

  // With no video to be had the question stays, and closing it declines the video.
  game.platform.Rewarded().RunDry();
  Task<bool> declined = OfferChestVideo(&game.ui.dialogs, game.ads);
  ConfirmationDialog& again = game.Question();
  again.positiveButton->Click();
  game.ui.Frames();
  EXPECT_FALSE(declined.IsDone());
  EXPECT_THAT(game.toasts, testing::ElementsAre(testing::HasSubstr("NoAdAvailable")));
  UIButton::Of(*again.cancel).Click();
  game.ui.Frames();
  ASSERT_TRUE(declined.IsDone());
  EXPECT_FALSE(declined.Result());
  EXPECT_EQ(game.platform.Rewarded().Shows.size(), 1U);
  EXPECT_THAT(game.ui.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
