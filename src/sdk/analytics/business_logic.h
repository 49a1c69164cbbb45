// What the business logic's trackers share: the module's configuration node with every default, the ways its remote
// keys are read, the stored lifetime revenue counters, and the calculator that decides when a revenue milestone fires.
// All amounts are US dollars.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "platform/preferences.h"
#include "sdk/app/config.h"

namespace Ombrel {

struct ThresholdCalculatorConfiguration {
  // Ascending after validation, with 0 first.
  std::vector<float> thresholds;
  bool eventsEnabled = true;

  void Validate();
};
BOOST_DESCRIBE_STRUCT(ThresholdCalculatorConfiguration, (), (thresholds, eventsEnabled))

struct BusinessLogicConfigNode final : ConfigNodeOf<BusinessLogicConfigNode> {
  static constexpr std::string_view ConfigKey = "businessLogic";
  static constexpr std::string_view DefaultNodeFileName = "Business Logic Config Node";

  bool importFirebaseConfig = true;
  bool facebookMediationClickedEvents = false;
  bool mmpMediationClickedEvents = false;
  bool useDynamicRevenueFb = false;
  bool useDynamicRevenueMmp = false;
  bool facebookCrossPromotionClickedEvents = false;
  bool mmpCrossPromotionClickedEvents = false;
  // Shared with the calculators, which may switch their events on.
  std::shared_ptr<ThresholdCalculatorConfiguration> firebaseAdRevenueThresholds =
      std::make_shared<ThresholdCalculatorConfiguration>(
          ThresholdCalculatorConfiguration{{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f}, true});
  std::shared_ptr<ThresholdCalculatorConfiguration> mmpAdRevenueThresholds =
      std::make_shared<ThresholdCalculatorConfiguration>(
          ThresholdCalculatorConfiguration{{0, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f, 2.0f}, false});
  std::shared_ptr<ThresholdCalculatorConfiguration> facebookAdRevenueThresholds =
      std::make_shared<ThresholdCalculatorConfiguration>(
          ThresholdCalculatorConfiguration{{0,    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,  0.9f,  1.0f,
                                            1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 10.0f, 20.0f, 50.0f},
                                           true});
  std::shared_ptr<ThresholdCalculatorConfiguration> mmpIapRevenueThresholds =
      std::make_shared<ThresholdCalculatorConfiguration>(ThresholdCalculatorConfiguration{{0}, false});
  std::shared_ptr<ThresholdCalculatorConfiguration> facebookIapRevenueThresholds =
      std::make_shared<ThresholdCalculatorConfiguration>(ThresholdCalculatorConfiguration{{0}, false});
  bool debugMode = false;

  // Validates the five configurations in field order, and answers the base node's result.
  bool Validate() override;
};
BOOST_DESCRIBE_STRUCT(BusinessLogicConfigNode, (),
                      (importFirebaseConfig, facebookMediationClickedEvents, mmpMediationClickedEvents,
                       useDynamicRevenueFb, useDynamicRevenueMmp, facebookCrossPromotionClickedEvents,
                       mmpCrossPromotionClickedEvents, firebaseAdRevenueThresholds, mmpAdRevenueThresholds,
                       facebookAdRevenueThresholds, mmpIapRevenueThresholds, facebookIapRevenueThresholds, debugMode))

// The three ways a remote value is read.
namespace RemoteValue {

// The value upper-cased is "TRUE".
bool Flag(std::string_view value);
// Split at commas, each entry trimmed of white space, empty entries dropped.
std::vector<std::string> List(std::string_view value);
// Lenient and culture-free: white space around it, a sign before or after it, parentheses for a negative value,
// thousands commas, a decimal point, an exponent and a currency symbol are all accepted.
std::optional<double> Number(std::string_view value);

}  // namespace RemoteValue

// A lifetime revenue kept in the preferences as culture-free decimal text.
class LifetimeRevenue {
 public:
  LifetimeRevenue(std::string prefsKey, Tavrin::Preferences& preferences);

  // Reads the stored value again; a missing or unreadable one counts as 0.
  void GetLifetimeRevenue();
  void SaveLifetimeRevenue();
  void Increase(double revenue);
  double Revenue() const { return lifetimeRevenue; }

 private:
  double lifetimeRevenue = 0;
  std::string prefsKey;
  Tavrin::Preferences& preferences;
};

// Watches a lifetime revenue and tells of each threshold that it reaches, once, in ascending order. Thresholds
// passed in an earlier run, or while events were off, never fire.
class ThresholdCalculator {
 public:
  ThresholdCalculator(std::shared_ptr<const LifetimeRevenue> lifetimeRevenue,
                      std::shared_ptr<ThresholdCalculatorConfiguration> configuration);

  // Positions the index on the highest threshold reached, without firing.
  void CalculateActualThreshold();
  // Advances over newly reached thresholds, calling the handler for each while events are on.
  void CalculateThreshold(const std::function<void(float)>& handler);
  void UpdateConfiguration(std::shared_ptr<ThresholdCalculatorConfiguration> configuration);

  float ActualThreshold() const;
  bool EventsEnabled() const;
  void SetEventsEnabled(bool enabled);
  std::int32_t ActualThresholdIndex() const { return actualThresholdIndex; }

 private:
  std::shared_ptr<ThresholdCalculatorConfiguration> configuration;
  std::shared_ptr<const LifetimeRevenue> lifetimeRevenue;
  std::int32_t actualThresholdIndex = 0;
};

// A remote purchase-revenue list: 0, then each entry that reads as a number above 0, in the given order; none when
// the key is missing.
std::shared_ptr<ThresholdCalculatorConfiguration> ReadIapThresholds(const std::optional<std::string>& value);

}  // namespace Ombrel
