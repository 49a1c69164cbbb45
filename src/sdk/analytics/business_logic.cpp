/*
 * Turns configured and remote text into revenue thresholds, keeps a lifetime total in the
 * preferences, and works out which thresholds that total has newly passed. Remote text goes
 * through the readers in RemoteValue, and the stored total is read back through the same number
 * reader. A calculator shares the revenue object and only reads it, so a caller first calls
 * Increase and then CalculateThreshold. The walks stop at the first threshold above the total,
 * which is why they need lists in ascending order.
 */
#include "sdk/analytics/business_logic.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace Ombrel {

void ThresholdCalculatorConfiguration::Validate() {
  // Sorting comes first because the check below looks only at the front: 2, 0.5 becomes 0.5, 2 and
  // then 0, 0.5, 2.
  std::ranges::sort(thresholds);
  if (thresholds.empty() || thresholds.front() != 0) {
    thresholds.insert(thresholds.begin(), 0);
  }
}

bool BusinessLogicConfigNode::Validate() {
  // The list copies the pointers, not the configurations, so the sorting reaches the objects that
  // the calculators share.
  for (const auto& configuration : {firebaseAdRevenueThresholds, mmpAdRevenueThresholds, facebookAdRevenueThresholds,
                                    mmpIapRevenueThresholds, facebookIapRevenueThresholds}) {
    if (configuration) {
      configuration->Validate();
    }
  }
  return false;
}

namespace RemoteValue {

namespace {

// The result is a view into the argument and lives no longer than its text.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

}  // namespace

bool Flag(std::string_view value) {
  std::string upper(value);
  // The letter is taken as unsigned char because toupper is undefined for negative values. Nothing
  // is trimmed, so " true" reads as false.
  std::ranges::transform(upper, upper.begin(), [](unsigned char letter) { return std::toupper(letter); });
  return upper == "TRUE";
}

std::vector<std::string> List(std::string_view value) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= value.size()) {
    // Without the clamp, a missing comma would give npos, and adding 1 below would wrap the start
    // to 0 and loop forever.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view entry = Trimmed(value.substr(start, comma - start));
    if (!entry.empty()) {
      entries.emplace_back(entry);
    }
    start = comma + 1;
  }
  return entries;
}

// Peels the text from the outside in: "($1,234.50)" loses its parentheses and becomes negative,
// then loses the symbol and the comma, and reads as -1234.5.
std::optional<double> Number(std::string_view value) {
  std::string_view text = Trimmed(value);
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = Trimmed(text.substr(1, text.size() - 2));
  }
  // The currency symbol stands on either side, as the sign may.
  for (const std::string_view symbol : {std::string_view("\xC2\xA4"), std::string_view("$")}) {
    if (text.starts_with(symbol)) {
      text = Trimmed(text.substr(symbol.size()));
    } else if (text.ends_with(symbol)) {
      text = Trimmed(text.substr(0, text.size() - symbol.size()));
    }
  }
  int signs = 0;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = negative != (text.front() == '-');
    text.remove_prefix(1);
    ++signs;
  }
  if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    negative = negative != (text.back() == '-');
    text.remove_suffix(1);
    ++signs;
  }
  if (signs > 1 || text.empty()) {
    return std::nullopt;
  }
  std::string digits;
  for (const char letter : text) {
    if (letter != ',') {
      digits.push_back(letter);
    }
  }
  // from_chars would itself take "inf", "nan" or a further minus, so the first character must be a
  // digit or a point.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return std::nullopt;
  }
  double parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // The whole text must be used up, so "12abc" gives none, as does a number out of range.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return negative ? -parsed : parsed;
}

}  // namespace RemoteValue

LifetimeRevenue::LifetimeRevenue(std::string key, Tavrin::Preferences& store)
    : prefsKey(std::move(key)), preferences(store) {
  GetLifetimeRevenue();
}

void LifetimeRevenue::GetLifetimeRevenue() {
  lifetimeRevenue = 0;
  if (preferences.HasKey(prefsKey)) {
    lifetimeRevenue = RemoteValue::Number(preferences.GetString(prefsKey)).value_or(0);
  }
}

void LifetimeRevenue::SaveLifetimeRevenue() {
  // The shortest text that reads back to the same value.
  preferences.SetString(prefsKey, fmt::format("{}", lifetimeRevenue));
}

void LifetimeRevenue::Increase(double revenue) {
  lifetimeRevenue += revenue;
  SaveLifetimeRevenue();
}

ThresholdCalculator::ThresholdCalculator(std::shared_ptr<const LifetimeRevenue> revenue,
                                         std::shared_ptr<ThresholdCalculatorConfiguration> given)
    : configuration(std::move(given)), lifetimeRevenue(std::move(revenue)) {
  CalculateActualThreshold();
}

// Moves the index only upwards from where it stands: with 0, 0.3, 0.4 and a revenue of 0.35 it
// ends on 1.
void ThresholdCalculator::CalculateActualThreshold() {
  if (!configuration) {
    return;
  }
  const auto& thresholds = configuration->thresholds;
  for (std::size_t index = 0; index < thresholds.size(); ++index) {
    if (lifetimeRevenue->Revenue() < static_cast<double>(thresholds[index])) {
      break;
    }
    actualThresholdIndex = static_cast<std::int32_t>(index);
  }
}

void ThresholdCalculator::CalculateThreshold(const std::function<void(float)>& handler) {
  if (!configuration) {
    return;
  }
  const auto& thresholds = configuration->thresholds;
  // Starting one above the index keeps the leading 0 from firing. With 0, 0.1, 0.2, 0.3, index 0
  // and a revenue of 0.25, it fires 0.1 and 0.2 and stops at index 2.
  for (auto index = static_cast<std::size_t>(actualThresholdIndex) + 1; index < thresholds.size(); ++index) {
    if (lifetimeRevenue->Revenue() < static_cast<double>(thresholds[index])) {
      break;
    }
    // The index moves even while events are off, so switching them on later does not fire what was
    // passed.
    actualThresholdIndex = static_cast<std::int32_t>(index);
    if (handler && configuration->eventsEnabled) {
      handler(thresholds[index]);
    }
  }
}

void ThresholdCalculator::UpdateConfiguration(std::shared_ptr<ThresholdCalculatorConfiguration> replacement) {
  configuration = std::move(replacement);
  // A shorter list must not leave the index past its end.
  actualThresholdIndex = 0;
  CalculateActualThreshold();
}

float ThresholdCalculator::ActualThreshold() const {
  if (!configuration || configuration->thresholds.empty()) {
    return 0;
  }
  // The list sits in a shared object and may shrink without UpdateConfiguration, hence the clamp.
  const auto index = std::min(static_cast<std::size_t>(actualThresholdIndex), configuration->thresholds.size() - 1);
  return configuration->thresholds[index];
}

bool ThresholdCalculator::EventsEnabled() const {
  return configuration && configuration->eventsEnabled;
}

void ThresholdCalculator::SetEventsEnabled(bool enabled) {
  if (configuration) {
    // This writes to the shared configuration, so its other holders see the change too.
    configuration->eventsEnabled = enabled;
  }
}

std::shared_ptr<ThresholdCalculatorConfiguration> ReadIapThresholds(const std::optional<std::string>& value) {
  if (!value) {
    return nullptr;
  }
  auto configuration = std::make_shared<ThresholdCalculatorConfiguration>();
  configuration->thresholds.push_back(0);
  for (const std::string& entry : RemoteValue::List(*value)) {
    const auto number = RemoteValue::Number(entry);
    // The test is made on the float, so a positive value too small for one is dropped. "1, x, -2,
    // 5" gives 0, 1, 5.
    if (number && static_cast<float>(*number) > 0) {
      configuration->thresholds.push_back(static_cast<float>(*number));
    }
  }
  configuration->eventsEnabled = true;
  return configuration;
}

}  // namespace Ombrel
