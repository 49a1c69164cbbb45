/*
 * Converts the debug settings to and from their JSON text, falling back to defaults on reading.
 */
#include "model/settings/debug_settings.h"

#include <cmath>
#include <exception>

#include "base/json/json.h"
#include "base/report.h"

namespace Tavrin::Lumex {

float LumexDebugSettings::EffectiveSpeedMultiplier() const {
  // Comparisons with NaN are false, so it takes the 1 branch too.
  return TrainSpeedMultiplier > 0 ? TrainSpeedMultiplier : 1.0F;
}

LumexDebugSettings ReadDebugSettings(std::string_view json) {
  if (json.empty()) {
    return {};
  }
  try {
    const JsonValue value = ParseJson(json);
    // The text "null" is valid JSON, so it gives the defaults without an error report.
    if (value.is_null()) {
      return {};
    }
    return FromJsonValue<LumexDebugSettings>(value);
  } catch (const JsonError& error) {
    ReportError(std::string("Unreadable debug settings, using the defaults: ") + error.what());
    return {};
  }
}

std::string WriteDebugSettings(const LumexDebugSettings& settings) {
  return ToJson(settings);
}

}  // namespace Tavrin::Lumex
