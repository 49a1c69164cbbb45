/*
 * Checks how amounts and times are written, and how the widgets that show them count, load icons
 * and return to the pool. Counting is started detached and then observed by advancing the host's
 * time in parts, which makes the pause, the run and the end visible separately. The segmented bar
 * is checked through the states of its animators, and the upgrade event through the slots its
 * values land in.
 */
#include "widgets/controls/value_widgets.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "widgets/events/building_upgraded_event.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {
namespace {

TEST(Formats, WriteAmountsAndTimesAsTheWidgetsShowThem) {
  // The colour of the amount tells whether the total is reached: 3 of 5 gets one colour and 5 of 5
  // another, while the total keeps its own in both.
  EXPECT_EQ(AmountFormat::ColouredOfTotal(3, 5), "<#FF0057>3<#22A5FE>/5");
  EXPECT_EQ(AmountFormat::ColouredOfTotal(5, 5), "<#7CC800>5<#22A5FE>/5");
  EXPECT_EQ(AmountFormat::DeliveredWithComingOf(3, 2, 10), "<color=#D17A00>3</color><color=#149B1F>+2</color>/10");
  EXPECT_EQ(AmountFormat::DeliveredOf(-4, 10), "<color=#D17A00>-4</color>/10");
  EXPECT_EQ(AmountFormat::Increased(120, 30), "120<color=#15971C>+30</color>");
  // From an hour up the timer writes hours and minutes, below that minutes and seconds: 90 minutes
  // give "01:30" and 59 seconds "00:59".
  EXPECT_EQ(FormatTimer(TimeSpan::FromMinutes(90)), "01:30");
  EXPECT_EQ(FormatTimer(TimeSpan::FromSeconds(59)), "00:59");
  // Every hour counts: a day and two hours is not two hours.
  EXPECT_EQ(FormatTimer(TimeSpan::FromHours(26)), "26:00");
  EXPECT_TRUE(ToastConstants::IsIgnoredMessage("General/Communication/TooManyRequests"));
  // The trailing space makes this a different message: ignored messages are matched exactly,
  // without trimming.
  EXPECT_FALSE(ToastConstants::IsIgnoredMessage("General/Communication/TooManyRequests "));
}

struct CurrencyWidgetTest : testing::Test {
  // The spawn needs frames to finish, so its result is read only after they have run.
  CurrencyWidget& Spawn() {
    auto task = ui.pool.SpawnUnderParentAsync<CurrencyWidget>("CurrencyGroup", &ui.canvas);
    ui.Frames();
    return *task.Result();
  }
  std::string Shown(const CurrencyWidget& widget) const { return widget.amount->Text(); }

  Testing::Interface ui;
};

TEST_F(CurrencyWidgetTest, CountsUpAfterAPauseAndDownAtOnce) {
  auto& widget = Spawn();
  Detach(widget.Setup(0, 50, "Icon_Coins", true, 200));
  ui.Frames();
  EXPECT_EQ(Shown(widget), "0/200");
  EXPECT_EQ(widget.uiIconStrokeGroup->icon->AssignedKey(), "Icon_Coins");
  // The stroke's key is derived from the icon's by adding "_Stroke"; the caller passes one key
  // only.
  EXPECT_EQ(widget.uiIconStrokeGroup->iconStroke->AssignedKey(), "Icon_Coins_Stroke");
  // The total waited is 1.4, then 2, then 3 seconds: still at the start, part of the way, and at
  // 50. So the pause ends between 1.4 and 2 seconds and the run is over by 3.
  ui.host.Advance(TimeSpan::FromSeconds(1.4));
  EXPECT_EQ(Shown(widget), "0/200");
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  const auto halfway = std::stoi(Shown(widget));
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 50);
  ui.host.Advance(TimeSpan::FromSeconds(1));
  EXPECT_EQ(Shown(widget), "50/200");

  // Counting down has no such pause: 1.1 seconds, less than the wait before a count-up, are enough
  // to reach 20. Without a total the label has no slash part.
  Detach(widget.Setup(50, 20, "Icon_Coins"));
  ui.host.Advance(TimeSpan::FromSeconds(1.1));
  EXPECT_EQ(Shown(widget), "20");
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(CurrencyWidgetTest, TheNewestRequestWinsOverAnOlderCount) {
  auto& widget = Spawn();
  // A count-up still waiting, then a plain amount: the count never overwrites it.
  Detach(widget.Setup(0, 500, "Icon_Gem"));
  Detach(widget.Setup(70, "Icon_Gem"));
  // Three seconds would have been enough for the first count to end at 500, so a label of 70 shows
  // that the plain amount cancelled it.
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_EQ(Shown(widget), "70");

  // A count-down running, then a count-up to another amount: only the newer one moves the label.
  Detach(widget.Setup(70, 10, "Icon_Gem"));
  ui.host.Advance(TimeSpan::FromSeconds(0.3));
  Detach(widget.Setup(40, 90, "Icon_Gem"));
  // The new count-up is still in its pause and has written only its starting 40. Had the
  // count-down gone on, it would have moved the label by now.
  ui.host.Advance(TimeSpan::FromSeconds(0.8));
  EXPECT_EQ(Shown(widget), "40");
  ui.host.Advance(TimeSpan::FromSeconds(2));
  EXPECT_EQ(Shown(widget), "90");
  EXPECT_EQ(widget.CurrentTargetAmount(), 90);

  // The same target again only writes its starting amount and starts nothing.
  Detach(widget.Setup(85, 90, "Icon_Gem"));
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_EQ(Shown(widget), "85");
}

TEST_F(CurrencyWidgetTest, ItsIconIsLoadedOnceAndReleasedWhenCleared) {
  auto& widget = Spawn();
  Detach(widget.LoadIconImage(5, "Icon_Coins"));
  ui.Frames();
  EXPECT_EQ(widget.fadeGroup->Alpha(), 0);
  EXPECT_EQ(widget.uiIconStrokeGroup->canvasGroup->Alpha(), 0);
  auto& icon = *widget.uiIconStrokeGroup->icon;
  EXPECT_TRUE(icon.Object().ActiveSelf());
  Detach(icon.SetImage(""));
  EXPECT_FALSE(icon.Object().ActiveSelf());
  EXPECT_THAT(ui.problems.Take(),
              testing::ElementsAre("AssetKey is null or empty to load image for UIAddressableImage"));
  // A key without a sprite hides the icon and is reported, so a wrong key does not leave an
  // earlier picture showing.
  Detach(icon.SetImage("Icon_NoSuchIcon"));
  EXPECT_FALSE(icon.Object().ActiveSelf());
  EXPECT_THAT(ui.problems.Take(), testing::Contains("No Sprite was loaded for asset Key: Icon_NoSuchIcon"));
  widget.Clear();
  EXPECT_TRUE(icon.AssignedKey().empty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST(UpgradeBuildingAnalyticsEvent, KeepsTheSessionAndNotTheCapacityInTheCoreLog) {
  UpgradeBuildingAnalyticsEvent event;
  event.BuildingName = "Warehouse";
  event.BuildingId = 4;
  event.Level = 3;
  event.Capacity = 500;
  event.AmountSpent = 1200;
  event.PlayerLevel = 9;
  event.UserId = "u1";
  event.SessionId = "s1";
  EXPECT_EQ(event.EventName(), "building_upgraded");
  const auto internal = *event.ToInternalEvent();
  EXPECT_EQ(internal.Action, "BuildingUpgraded");
  // The four number slots take the building id, the level, the amount spent and the player's
  // level, in that order. The capacity of 500 appears in none of them.
  EXPECT_EQ((std::vector<std::int64_t>{internal.V1, internal.V2, internal.V3, internal.V4}),
            (std::vector<std::int64_t>{4, 3, 1200, 9}));
  EXPECT_EQ(internal.S1, "Warehouse");
  EXPECT_EQ(internal.S4, "s1");
  const auto parameters = Kestro::ToParameters(event);
  EXPECT_FALSE(parameters.empty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

// The bar creates its segments under its container from the pool, so both have to be set before
// the first Setup call.
struct SegmentTest : testing::Test {
  SegmentTest() {
    bar.container = ui.canvas;
    bar.Use(ui.pool);
  }

  std::vector<std::string> States() {
    ui.Frames();
    std::vector<std::string> states;
    for (const auto& segment : bar.Segments()) {
      // A segment is written as the name of its animator's state, with a bar character added where
      // its separator is on, so "Lit|" is a lit segment with a separator.
      states.push_back(segment->animator->CurrentState(0).Name +
                       (segment->animator->GetBool("SeparatorActive") ? "|" : ""));
    }
    return states;
  }

  Testing::Interface ui;
  ProgressBarSegment& bar = ui.loop.ActiveScene().CreateObject("Bar").AddBehaviour<ProgressBarSegment>();
};

TEST_F(SegmentTest, LightsTheStagesReachedAndWearsOutFromTheEnd) {
  bar.SetupWearOut(4, 0).Result();
  EXPECT_THAT(States(), testing::ElementsAre("Lit"));
  // Four stages give five segments. With 2 as the second argument, two stay lit, the separator
  // sits on the last lit one and the other three are dark. With 0, above, a single lit segment is
  // all there is.
  bar.SetupWearOut(4, 2).Result();
  EXPECT_THAT(States(), testing::ElementsAre("Lit", "Lit|", "Dark", "Dark", "Dark"));
  // Setup lights the segments up to and including the stage reached: stage 1 of 3 lights two of
  // four. Going from five segments to four returns one to the pool, which is the idle one counted
  // below.
  bar.Setup(3, 1).Result();
  EXPECT_THAT(States(), testing::ElementsAre("Lit", "Lit", "Dark", "Dark"));
  EXPECT_EQ(ui.pool.IdleCount(ProgressBarSegment::SegmentPoolable), 1u);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST(ValueWidgets, ShowAmountsBesideTheirIconsAndLetGoOfThemWhenPooled) {
  Testing::Interface ui;
  auto& value = *ui.pool.SpawnUnderParentAsync<ValueWidget>("CurrencyGroup", &ui.canvas).Result();
  ui.Frames();
  value.LoadIconImage(12, "Icon_Rsc_Coal").Result();
  EXPECT_EQ(value.canvasGroup->Alpha(), 1);
  EXPECT_EQ(value.uiIconStrokeGroup->canvasGroup->Alpha(), 0);
  value.SetupColorAmount(3, 5);
  EXPECT_EQ(value.amount->Text(), "<#FF0057>3<#22A5FE>/5");

  auto& entry = *ui.pool.SpawnUnderParentAsync<TextWidgetIconTop>("TextWidgetIconTop", &ui.canvas).Result();
  ui.Frames();
  entry.UpdateWidget("Coal", "Icon_Rsc_Coal", 40).Result();
  EXPECT_EQ(entry.resourceName->Text(), "Coal");
  EXPECT_EQ(entry.resourceWidget->amount->Text(), "40");
  EXPECT_EQ(entry.resourceWidget->uiIcon->AssignedKey(), "Icon_Rsc_Coal");
  // The entry is still reachable after despawning because the pool keeps it. Its icon key must be
  // gone by then, so that an idle widget does not hold on to an image.
  ui.pool.Despawn(entry);
  EXPECT_TRUE(entry.resourceWidget->uiIcon->AssignedKey().empty());
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
