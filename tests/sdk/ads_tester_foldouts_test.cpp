/*
 * Presses and reads the ad panels of the SDK's tester through a recording element factory, which
 * keeps drawn elements as a tree instead of showing them. The first part fills sections with no
 * library started; the second sets up recording ads and checks each unit's foldout, its log and
 * its status panel. Log and status depend on foldouts being open, so the tests expand them before
 * they expect any text. Row positions and exact labels are part of what is checked.
 */
#include "sdk/ads/ads_tester_foldouts.h"

#include "base/strings.h"
#include "engine/scene/frame_loop.h"
#include "sdk/ads/ads_unit_testers.h"
#include "sdk/tester/recording_element_factory.h"
#include "sdk_fixture.h"
#include "support/recording_ads.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using AdsTesterFoldouts = Testing::SdkTest;

// Without a started library the sections still draw; what they call finds no service and does nothing.
TEST_F(AdsTesterFoldouts, TheAdsSectionsDrawTheirButtonsAndTellWhatIsMissing) {
  RecordingElementFactory facade;
  FillMarvikAds(facade);
  EXPECT_THAT(facade.Texts(), ElementsAre("Show Rewarded Video", "Show Interstitial", "Show Banner", "Hide Banner",
                                          "IsReady", "Is Rewarded ready", "Is Interstitial ready"));

  auto firebase = std::make_shared<RecordingElementFactory>();
  FillFirebase(*firebase);
  ASSERT_TRUE(firebase->Press("Test Event"));
  EXPECT_THAT(firebase->Texts(),
              testing::Contains("  var service = Core.GetService<IFirebaseService>(); return exists ? false"));
  ASSERT_TRUE(firebase->Press("Fetch Remote Config"));
  EXPECT_TRUE(logged.Contains("No FirebaseRemoteConfig"));

  RecordingElementFactory journey;
  FillUserJourney(journey);
  EXPECT_TRUE(journey.Texts().empty()) << "no attribution service, no id";
}

}  // namespace
}  // namespace Ombrel

namespace Ombrel {
namespace {

using Tavrin::Testing::RecordingAds;

// The lines of a unit's log without their times, newest last.
std::vector<std::string> LogLines(const RecordedElement& log) {
  std::vector<std::string> lines;
  for (const auto& row : log.Children) {
    // A row starts with its time, which ends in an "s" and two spaces; the cut falls three
    // characters after the start of that mark. A row such as "1.02s  Called" gives "Called". The
    // mark has to be present in every row.
    lines.push_back(row->Text.substr(row->Text.find("s  ") + 3));
  }
  return lines;
}

bool PressIn(const RecordedElement& element, const std::string& text) {
  // Looks at direct children only and presses the first button with exactly this text. False means
  // that there was none, so callers assert on the result.
  for (const auto& child : element.Children) {
    if (child->Type == RecordedElement::Kind::Button && child->Text == text) {
      child->Pressed();
      return true;
    }
  }
  return false;
}

// Matches by prefix because a log's title carries its line count, as in "Logs (7)". The pointer
// does not own the foldout and is good only while the parent keeps that child.
const RecordedElement* ChildFoldout(const RecordedElement& element, std::string_view prefix) {
  for (const auto& child : element.Children) {
    if (child->Type == RecordedElement::Kind::SubFoldout && child->Text.starts_with(prefix)) {
      return child.get();
    }
  }
  return nullptr;
}

class AdUnitPanels : public Testing::SdkTest {
 protected:
  Tavrin::FrameLoop loop;
  RecordingAds ads{loop};
  RecordingElementFactory section;
};

// Each unit gets its foldout: the banner's with Hide and Destroy and no status, the others with a status panel.
TEST_F(AdUnitPanels, EachUnitHasItsButtonsItsLogAndTheFullscreenOnesTheirStatus) {
  AdvertisementsFoldout foldout;
  foldout.FillContent(section);
  ASSERT_FALSE(section.Root().Children.empty());
  EXPECT_EQ(section.Root().Children.front()->Text, "Available ad units:");
  std::vector<std::string> units;
  for (const auto& child : section.Root().Children) {
    if (child->Type != RecordedElement::Kind::SubFoldout) {
      continue;
    }
    std::vector<std::string> shown;
    for (const auto& part : child->Children) {
      // The count in the log's title is cut off, so the expected lists do not depend on how many
      // lines have been logged.
      shown.push_back(part->Text.starts_with("Logs (") ? "Logs" : part->Text);
    }
    units.push_back(child->Text + ": " + Tavrin::Join(shown, ", "));
  }
  EXPECT_THAT(units,
              ElementsAre("Banner: Show(), Prepare(), Auto prepare: Enabled, Hide:, Hide(), Destroy(), Logs",
                          "Interstitial: Show(), Prepare(), Auto prepare: Enabled, Logs, "
                          "Controller Status Interstitial",
                          "Rewarded: Show(), Prepare(), Auto prepare: Enabled, Logs, Controller Status Rewarded"));
  const auto* rewarded = section.Find(RecordedElement::Kind::SubFoldout, "Rewarded").get();
  ASSERT_NE(rewarded, nullptr);
  // Index 1 is the Prepare button, second in the list checked above; adding a part before it would
  // shift this.
  EXPECT_FLOAT_EQ(rewarded->Children[1]->Opacity, 0.8F) << "auto-prepare dims the Prepare button";
  const auto* log = ChildFoldout(*rewarded, "Logs (");
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->Expanded);
  ASSERT_EQ(log->Header.size(), 1U);
  EXPECT_EQ(log->Header[0]->Text, "Clear");
}

// What the tester calls is logged as sent, what the controller answers as received; a closed unit logs nothing, and
// Clear removes the lines while the count goes on.
TEST_F(AdUnitPanels, TheLogRecordsCallsAndEventsWhileTheUnitIsOpen) {
  loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
  AdvertisementsFoldout foldout;
  foldout.FillContent(section);
  const auto rewarded = section.Find(RecordedElement::Kind::SubFoldout, "Rewarded");
  ASSERT_NE(rewarded, nullptr);
  // Has to come before the presses, since a closed unit records nothing.
  rewarded->SetExpanded(true);
  auto* log = const_cast<RecordedElement*>(ChildFoldout(*rewarded, "Logs ("));
  ASSERT_TRUE(PressIn(*rewarded, "Prepare()"));
  ASSERT_TRUE(PressIn(*rewarded, "Show()"));
  // Prepare writes two lines, the call and its callback. Show writes five: the call, three events
  // and the result callback. The last line is matched by a pattern because its result text and
  // time vary.
  EXPECT_THAT(
      LogLines(*log),
      ElementsAre("\u2192 Called: .Prepare(OnPrepare,\"default\");",
                  testing::StartsWith("\u2190 PrepareResult Callback for Rewarded Ready : True (t="),
                  "\u2192 Called: Show(OnShowResult,\"default\");", "\u2190 WillShow event", "\u2190 Showing event",
                  "\u2190 Finished Success:True Rewarded:True Clicked:False \nRecordingRewarded",
                  testing::MatchesRegex("\u2190 ShowResult Callback: Rewarded WasRewarded:True Result: .* "
                                        "\\(t=[0-9]+\\.[0-9][0-9]s\\)")));
  EXPECT_EQ(log->Text, "Logs (7)");
  EXPECT_FLOAT_EQ(log->Opacity, 1) << "a new line brightens the log";

  rewarded->SetExpanded(false);
  ASSERT_TRUE(PressIn(*rewarded, "Prepare()"));
  EXPECT_EQ(log->Text, "Logs (7)") << "a closed unit logs nothing";
  rewarded->SetExpanded(true);
  ASSERT_TRUE(log->Header[0]->Pressed != nullptr);
  log->Header[0]->Pressed();
  EXPECT_TRUE(log->Children.empty());
  ASSERT_TRUE(PressIn(*rewarded, "Prepare()"));
  // The press while closed added nothing and Clear did not reset the count, so the two lines of
  // this Prepare take it from 7 to 9.
  EXPECT_EQ(log->Text, "Logs (9)");
}

TEST_F(AdUnitPanels, TheLogFadesFromFullOpacityAfterEachLine) {
  auto log = AdUnitControllerLogFoldout::Create(section);
  // A new log starts dimmed; only a line brings it to full opacity.
  EXPECT_FLOAT_EQ(log->Opacity(), 0.7F);
  log->LogSent("one");
  EXPECT_FLOAT_EQ(log->Opacity(), 1);
  log->Fade(0.25);
  // A quarter of a second takes off 0.15, a rate of 0.6 per second.
  EXPECT_NEAR(log->Opacity(), 0.85F, 1e-5);
  log->LogIncoming("two");
  EXPECT_FLOAT_EQ(log->Opacity(), 1) << "each line starts the fade again";
  // These 120 frames are two seconds, more than enough to reach the floor of 0.7. At 0.6 per
  // second one frame takes off 0.01, so the last step may end just below it, which the two bounds
  // allow for.
  for (int frame = 0; frame < 120; ++frame) {
    log->Fade(1.0 / 60);
  }
  EXPECT_LE(log->Opacity(), 0.7F);
  EXPECT_GT(log->Opacity(), 0.68F) << "the fade stops once at the floor";
}

// The status panel names each provider and the active one, and writes nothing while closed.
TEST_F(AdUnitPanels, TheStatusPanelShowsTheActiveProviderWhileOpen) {
  loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
  const auto controller = ads.Service().GetAdUnitController<IInterstitialAdResult>();
  auto unit = section.GetSubFactory("Interstitial");
  auto status = std::make_shared<AdUnitControllerStatus<IInterstitialAdResult>>(*unit, controller);
  unit->Add(status->Element());
  status->AttachTo(unit->Content());
  // Reads the children anew on each call, so rows that a refresh adds or replaces are seen.
  const auto texts = [&] { return std::static_pointer_cast<RecordedElement>(status->Element())->Children; };
  status->Refresh();
  EXPECT_EQ(texts().back()->Text, "") << "closed";

  // Both the unit and the panel inside it are opened, and the text appears with the next Refresh,
  // not with the opening.
  unit->SetExpanded(true);
  status->Element()->SetExpanded(true);
  status->Refresh();
  ASSERT_EQ(texts().size(), 6U);
  EXPECT_EQ(texts()[0]->Text, "Recording") << "the class name without Provider and the unit's name";
  EXPECT_EQ(texts()[3]->Text, "   Status: [Ready]\n   [Ready:True]");
  EXPECT_EQ(texts()[5]->Text, "Active provider: [Recording]\n[Ready:True] [State:Ready]");
  EXPECT_FLOAT_EQ(texts()[0]->Opacity, 1);

  // Showing uses up the ready ad within the call, so the next refresh finds no active provider and
  // the provider's name is dimmed.
  controller->Show("shop");
  status->Refresh();
  EXPECT_EQ(texts()[5]->Text, "No active provider: [Null] [State:Default]");
  EXPECT_FLOAT_EQ(texts()[0]->Opacity, 0.7F);
  ASSERT_TRUE(PressIn(*std::static_pointer_cast<RecordedElement>(status->Element()), "Prepare"));
  // The panel's button prepares with a placement of its own, which tells its request apart from
  // the others recorded.
  EXPECT_EQ(ads.Interstitial().Prepares.back(), "testergui");
}

}  // namespace
}  // namespace Ombrel
