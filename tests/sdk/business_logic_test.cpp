/*
 * Exercises the revenue milestones without any analytics back end: a stored lifetime total, the
 * calculator that walks a threshold list as that total grows, and the readers for remote text. A
 * calculator shares its revenue object and its configuration with the test, so an increase made
 * outside is seen at the next calculation. Its position is an index into the list, and thresholds
 * are reported when CalculateThreshold moves it on.
 */
#include "sdk/analytics/business_logic.h"

#include <gmock/gmock.h>

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BusinessLogicTest : public testing::Test {
 protected:
  // The text goes into the preferences before the object is built, since the calculators made next
  // take their starting position from that total.
  std::shared_ptr<LifetimeRevenue> Revenue(std::string_view stored) {
    preferences.SetString("MV_LIFETIME_REVENUE", stored);
    return std::make_shared<LifetimeRevenue>("MV_LIFETIME_REVENUE", preferences);
  }

  static std::vector<float> Fired(ThresholdCalculator& calculator) {
    std::vector<float> fired;
    calculator.CalculateThreshold([&](float threshold) { fired.push_back(threshold); });
    return fired;
  }

  Tavrin::Preferences preferences;
  BusinessLogicConfigNode node;
};

TEST_F(BusinessLogicTest, AStoredRevenuePositionsTheCalculatorAndALargeIncreaseFiresEachThresholdInOrder) {
  const auto revenue = Revenue("0.45");
  ThresholdCalculator firebase(revenue, node.firebaseAdRevenueThresholds);
  // Position 0 holds the leading zero, so 0.45 lies past 0.1, 0.2, 0.3 and 0.4 and gives index 4.
  EXPECT_EQ(firebase.ActualThresholdIndex(), 4);
  EXPECT_FLOAT_EQ(firebase.ActualThreshold(), 0.4f);

  // 0.45 + 0.75 = 1.2 passes two thresholds in one step. The second call finds the position
  // already moved and reports nothing.
  revenue->Increase(0.75);
  EXPECT_THAT(Fired(firebase), ElementsAre(0.5f, 1.0f));
  EXPECT_THAT(Fired(firebase), IsEmpty());
  EXPECT_EQ(preferences.GetString("MV_LIFETIME_REVENUE"), "1.2");
}

TEST_F(BusinessLogicTest, ThresholdsPassedWhileEventsAreOffNeverFire) {
  const auto revenue = Revenue("0");
  ThresholdCalculator mmp(revenue, node.mmpAdRevenueThresholds);
  revenue->Increase(0.45);
  // The position moves past 0.4 although nothing is reported. That is why 0.55 later fires 0.5
  // alone.
  EXPECT_THAT(Fired(mmp), IsEmpty());

  mmp.SetEventsEnabled(true);
  // The switch is written into the configuration shared with the node, not into a copy held by the
  // calculator.
  EXPECT_TRUE(node.mmpAdRevenueThresholds->eventsEnabled);
  revenue->Increase(0.1);
  EXPECT_THAT(Fired(mmp), ElementsAre(0.5f));
}

TEST_F(BusinessLogicTest, AThresholdWrittenAsOneTenthLiesAboveATenth) {
  const auto revenue = Revenue("0.1");
  ThresholdCalculator firebase(revenue, node.firebaseAdRevenueThresholds);
  // Thresholds are floats and the revenue is a double: 0.1f widens to about 0.1000000015, just
  // above 0.1, so an equal-looking total has not reached it yet.
  EXPECT_EQ(firebase.ActualThresholdIndex(), 0);
  revenue->Increase(0.0001);
  EXPECT_THAT(Fired(firebase), ElementsAre(0.1f));
}

TEST_F(BusinessLogicTest, AShorterListStartsItsPositionAfresh) {
  const auto revenue = Revenue("1.5");
  ThresholdCalculator calculator(revenue, node.firebaseAdRevenueThresholds);
  ASSERT_EQ(calculator.ActualThresholdIndex(), 6);

  // A list whose first threshold lies above the revenue: the position must not stay past its end.
  calculator.UpdateConfiguration(
      std::make_shared<ThresholdCalculatorConfiguration>(ThresholdCalculatorConfiguration{{2, 5}, true}));
  EXPECT_EQ(calculator.ActualThresholdIndex(), 0);
  revenue->Increase(4.5);
  // The total goes from 1.5 to 6 and passes both entries, but the one at position 0 counts as
  // already reached, so 2 is not reported. Lists start with a zero for this reason.
  EXPECT_THAT(Fired(calculator), ElementsAre(5.0f));
}

TEST_F(BusinessLogicTest, ARemotePurchaseListKeepsPositiveNumbersInTheirOrder) {
  // Zero, the word and the negative number are dropped, then a zero is put in front. The rest is
  // not sorted.
  const auto configuration = ReadIapThresholds("5, 0, 1, word, -2");
  ASSERT_TRUE(configuration);
  EXPECT_THAT(configuration->thresholds, ElementsAre(0.0f, 5.0f, 1.0f));
  EXPECT_TRUE(configuration->eventsEnabled);
  EXPECT_FALSE(ReadIapThresholds(std::nullopt));

  const auto revenue = Revenue("0");
  ThresholdCalculator calculator(revenue, configuration);
  revenue->Increase(2);
  // The walk stops at the first threshold not reached: 2 is below 5, so the 1 behind it has to
  // wait until the total is 6.
  EXPECT_THAT(Fired(calculator), IsEmpty());
  revenue->Increase(4);
  EXPECT_THAT(Fired(calculator), ElementsAre(5.0f, 1.0f));
}

TEST_F(BusinessLogicTest, ValidationSortsAndPutsZeroFirst) {
  const struct {
    std::vector<float> Given;
    std::vector<float> Validated;
  } cases[] = {{{2, 0.5f}, {0, 0.5f, 2}}, {{0, 1}, {0, 1}}, {{}, {0}}};
  for (const auto& [given, validated] : cases) {
    ThresholdCalculatorConfiguration configuration{given, true};
    configuration.Validate();
    EXPECT_EQ(configuration.thresholds, validated);
  }
  EXPECT_FALSE(node.Validate());
  EXPECT_EQ(node.firebaseAdRevenueThresholds->thresholds.size(), 8U);
  EXPECT_EQ(node.mmpAdRevenueThresholds->thresholds.size(), 7U);
  EXPECT_EQ(node.facebookAdRevenueThresholds->thresholds.size(), 22U);
}

TEST_F(BusinessLogicTest, RemoteValuesAreReadLeniently) {
  // A comma is skipped wherever it stands, so "1,5" is 15 and not one and a half. A minus may
  // trail and brackets negate, but a doubled sign gives no number.
  const std::pair<std::string_view, std::optional<double>> numbers[] = {
      {"1.5", 1.5}, {" 2 ", 2}, {"-0.25", -0.25},       {"3-", -3},         {"(4)", -4}, {"1,000.5", 1000.5},
      {"1e2", 100}, {"$7", 7},  {"word", std::nullopt}, {"", std::nullopt}, {"1,5", 15}, {"--1", std::nullopt}};
  for (const auto& [text, number] : numbers) {
    EXPECT_EQ(RemoteValue::Number(text), number) << text;
  }
  EXPECT_TRUE(RemoteValue::Flag("true"));
  EXPECT_FALSE(RemoteValue::Flag("yes"));
  EXPECT_THAT(RemoteValue::List(" a, ,b ,,c"), ElementsAre("a", "b", "c"));
  // Stored text that gives no number starts the total at zero.
  EXPECT_EQ(Revenue("not a number")->Revenue(), 0);
}

}  // namespace
}  // namespace Ombrel
