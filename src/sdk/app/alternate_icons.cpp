/*
 * Answers any icon request with a logged warning; the name goes unused.
 */
#include "sdk/app/alternate_icons.h"

#include "sdk/core/log.h"

namespace Ombrel {

void AlternateIconLiveTestService::SetAlternateIcon(const std::string& /*iconName*/) {
  Log::Warning("Setting icon at runtime is available only for iOS for now!");
}

}  // namespace Ombrel
