/*
 * Gathers the machine's description for the start-up event and cuts logged exceptions into texts
 * of bounded length. ReadDeviceInfo fills a DeviceInfo from the platform, /proc/cpuinfo and
 * sysconf, and FromDeviceInfo copies it into an event. The ToInternalEvent forms read SessionId as
 * it stands, so an event must be stamped before it is converted.
 */
#include "sdk/analytics/analytics_events.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "base/strings.h"
#include "sdk/texts/localization.h"

namespace Kestro {

namespace {

constexpr std::size_t PieceLength = 250;

std::string OrDash(std::string_view text) {
  return text.empty() ? std::string("-") : std::string(text);
}

// The trimmed part after the colon: "cpu MHz : 2400.5" gives "2400.5". With several processors the
// first one is reported. A file that cannot be opened, or has no such line, gives an empty text.
std::string FirstLineStartingWith(const char* file, std::string_view prefix) {
  std::ifstream stream(file);
  std::string line;
  while (std::getline(stream, line)) {
    if (line.starts_with(prefix)) {
      const auto colon = line.find(':');
      return colon == std::string::npos ? line : std::string(Tavrin::Trim(std::string_view(line).substr(colon + 1)));
    }
  }
  return {};
}

}  // namespace

// The sign is written apart from the hours, because -30 minutes divides to 0 hours and would lose
// it: the result is "-00:30".
std::string FormatTimezone(std::int32_t offsetMinutes) {
  const int size = std::abs(offsetMinutes);
  return fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', size / 60, size % 60);
}

DeviceInfo ReadDeviceInfo(const Tavrin::DeviceInfo& platform, std::string systemLanguage) {
  DeviceInfo device;
  device.OS = platform.OperatingSystem;
  device.DeviceModel = platform.Model;
  device.DeviceId = platform.UniqueIdentifier;
  device.CPUType = FirstLineStartingWith("/proc/cpuinfo", "model name");
  device.CPUCount = static_cast<std::int32_t>(platform.ProcessorCount);
  const auto megahertz = Tavrin::ParseNumber<double>(FirstLineStartingWith("/proc/cpuinfo", "cpu MHz"));
  device.CPUFrequency = megahertz ? static_cast<std::int32_t>(*megahertz) : 0;
  // sysconf answers -1 on failure, and the memory then stays 0. With pages of 4096 bytes, 256 make
  // a megabyte, so 2097152 pages give 8192.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) {
    device.MemoryMb = static_cast<std::int32_t>(pages / (1024 * 1024 / pageSize));
  }
  device.Language = std::move(systemLanguage);
  // Sets the global `timezone` that is read below: 18000 there becomes -300 minutes, "-05:00".
  tzset();
  // `timezone` counts the seconds west of UTC of the standard time.
  device.Timezone = FormatTimezone(static_cast<std::int32_t>(-timezone / 60));
  return device;
}

std::string SystemLanguageName(std::string_view isoCode) {
  const std::string_view name = Ombrel::LanguageOfCode(isoCode);
  return name.empty() ? std::string("Unknown") : std::string(name);
}

GameStartupEvent GameStartupEvent::FromDeviceInfo(const DeviceInfo& device) {
  GameStartupEvent event;
  // Assigns the DeviceInfo base alone; the header members keep their defaults until the event is
  // stamped.
  static_cast<DeviceInfo&>(event) = device;
  return event;
}

// A trace of 600 bytes is split into 250, 250 and 100; what lies past 750 is dropped.
ExceptionEvent::ExceptionEvent(std::string_view text, std::string_view stackTrace) {
  message = OrDash(text);
  if (message.size() > PieceLength) {
    message.resize(PieceLength);
  }
  const std::string trace = OrDash(stackTrace);
  if (trace.size() <= PieceLength) {
    stacktrace = trace;
    return;
  }
  stacktrace = trace.substr(0, PieceLength);
  stacktrace2 = trace.substr(PieceLength, PieceLength);
  // substr throws when its start lies past the end, so a trace of 400 must not reach the third
  // piece.
  if (trace.size() > 2 * PieceLength) {
    stacktrace3 = trace.substr(2 * PieceLength, PieceLength);
  }
}

std::optional<InternalAnalyticsEvent> ExceptionEvent::ToInternalEvent() const {
  return InternalAnalyticsEvent{.Category = "System",
                                .Subcategory = "Debug",
                                .Action = std::string(Name),
                                .S1 = message,
                                .S2 = stacktrace,
                                .S3 = stacktrace2,
                                .S4 = SessionId};
}

std::optional<InternalAnalyticsEvent> TestEvent::ToInternalEvent() const {
  return InternalAnalyticsEvent{
      .Category = "System", .Subcategory = "Debug", .Action = std::string(Name), .S4 = SessionId};
}

}  // namespace Kestro
