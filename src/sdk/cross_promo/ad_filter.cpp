/*
 * Decides whether an app may be promoted, from the package manager's answer and a list of apps
 * added by hand, and offers the filter through a table of named factories.
 */
#include "sdk/cross_promo/ad_filter.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "sdk/core/log.h"
#include "sdk/core/reflection.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

// Hashes just the two fields that equality compares, so equal arguments hash alike.
std::size_t AdFilterArgsHash::operator()(const AdFilterArgs& args) const {
  const std::hash<std::string> hash;
  return hash(args.bundleId) * hash(args.numericId) * 19343;
}

bool AdFilterAndroid::IsTargetAppNotInstalled(const AdFilterArgs& args) {
  try {
    const bool installed = Packages().GetLaunchIntentForPackage(args.bundleId);
    Log::Info(fmt::format("AdFilter {} isInstalled={}", Json::SerializeToString(args), installed ? "True" : "False"));
    if (installed) {
      return false;
    }
    // Not launchable, so the hand-kept list decides: an app on it is refused.
    return std::ranges::find(additionalFilter, args) == additionalFilter.end();
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("Caught exception in {} while attempting to check if an app is installed! Exception {}",
                             "AdFilterAndroid", error.what()));
    // A failed lookup counts as not installed, and the hand-kept list is not consulted.
    return true;
  }
}

void AdFilterAndroid::AddToFilter(const AdFilterArgs& args) {
  // Keeps one entry per package name and numeric id; the first one added stays.
  if (std::ranges::find(additionalFilter, args) == additionalFilter.end()) {
    additionalFilter.push_back(args);
  }
}

const std::vector<AdFilterType>& AdFilterTypes() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<AdFilterType> types{
      {.Name = "Ombrel.CrossPromo.AdFilterAndroid", .Create = [] { return std::make_unique<AdFilterAndroid>(); }},
  };
  return types;
}

}  // namespace Ombrel::CrossPromo
