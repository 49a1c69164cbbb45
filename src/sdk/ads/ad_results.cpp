/*
 * Formats results as single log lines, with a rewarded one adding whether the reward was earned.
 */
#include "sdk/ads/ad_results.h"

#include <fmt/format.h>

namespace Ombrel {

namespace {

// The view points into the given type's name, so it must not outlive that object.
std::string_view ProviderName(const AdProviderType& type) {
  return type.IsSet() ? std::string_view(type.Name) : std::string_view("null");
}

}  // namespace

std::string IAdResult::ToString() const {
  // Without a description this stays empty, and the line ends in blanks.
  const std::string error = ErrorDescription.empty() ? std::string() : "Error: " + ErrorDescription;
  return fmt::format("Result: WasSuccess: {1} Type: {0} Provider: {2} {3} ", ClassName(), WasSuccess ? "True" : "False",
                     ProviderName(ProviderType), error);
}

std::string RewardedAdResult::ToString() const {
  return fmt::format("Result: WasSuccess: {1} WasRewarded: {2} Type: {0} Provider: {3}  ", ClassName(),
                     WasSuccess ? "True" : "False", WasRewarded ? "True" : "False", ProviderName(ProviderType));
}

}  // namespace Ombrel
