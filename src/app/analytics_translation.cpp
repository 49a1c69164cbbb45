/*
 * Turns an analytics event into the core log's record by testing its run-time type; the start-up
 * event is the one type it translates. An event of another type, or a standard exception on the
 * way, is logged and gives no value, so the caller has to expect an empty result.
 */
#include "app/analytics_translation.h"

#include "base/json/json.h"
#include "framework/services/log_manager.h"
#include "sdk/analytics/analytics_events.h"

namespace Tavrin::Lumex {

std::optional<Kestro::InternalAnalyticsEvent> TranslateAnalyticsEvent(const Kestro::AAnalyticsEvent& event,
                                                                      const PerformanceLogger& performance) {
  try {
    if (const auto* startup = dynamic_cast<const Kestro::GameStartupEvent*>(&event)) {
      JsonObject data;
      data["Language"] = JsonValue(startup->Language);
      data["Timezone"] = JsonValue(startup->Timezone);
      // V1 is read from the performance logger as the event is translated, while the other values
      // were put into the event before.
      return Kestro::InternalAnalyticsEvent{.Category = "System",
                                            .Subcategory = "Startup",
                                            .Action = std::string(startup->EventName()),
                                            .V1 = performance.GetMillisecondsFromStart(),
                                            .V2 = startup->CPUFrequency,
                                            .V3 = startup->CPUCount,
                                            .V4 = startup->MemoryMb,
                                            .S1 = startup->DeviceModel,
                                            .S2 = startup->GPUName,
                                            .S3 = startup->OS,
                                            .S4 = startup->SessionId,
                                            .Data = JsonValue(std::move(data))};
    }
    // typeid on the reference gives the event's run-time type, so the warning names the concrete
    // event and not its base.
    LogManager::GetLogger("Root").Warning("AnalyticsEvent '" + ShortTypeName(typeid(event)) + "' not translated!");
  } catch (const std::exception&) {
    LogManager::GetLogger("Root").Error("Translating an analytics event failed", std::current_exception());
  }
  return std::nullopt;
}

}  // namespace Tavrin::Lumex
