/*
 * Gathers what the system tells about the machine, and keeps the identifier that marks the device.
 * ReadDeviceInfo reads system files, the environment and a few system calls, and hands the texts
 * to parsers that work on text alone. A fact that cannot be had becomes an empty text, a zero or a
 * default, so it does not stop the start. The identifier is stricter: a damaged file throws, and a
 * new one is written before it is returned.
 */
#include "platform/device_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>

#include <fmt/format.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include "base/crypto.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

constexpr std::string_view IdentifierFileName = "device-id";

bool IsIdentifier(std::string_view text) {
  // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
  return text.size() >= 16 && text.size() <= 64 && std::ranges::all_of(text, [](char letter) {
           return std::isalnum(static_cast<unsigned char>(letter)) || letter == '-';
         });
}

bool IsLetters(std::string_view text) {
  // True for an empty text as well, so callers check the length too.
  return std::ranges::all_of(text, [](char letter) { return std::isalpha(static_cast<unsigned char>(letter)); });
}

std::string ReadSystemFile(const std::filesystem::path& file) {
  try {
    // A missing file and an unreadable one both give an empty text, which the parsers turn into
    // empty or 0.
    return RealFileSystem().Read(file).value_or("");
  } catch (const FileError&) {
    return {};
  }
}

// The value of the first "name : value" line of that name.
std::string ValueOf(std::string_view text, std::string_view name) {
  for (const std::string& line : Split(text, '\n')) {
    const std::string_view whole = line;
    const auto colon = whole.find(':');
    // The whole name must match, so "model" does not find "model name". Only the first colon
    // divides the line; later ones stay in the value.
    if (colon != std::string_view::npos && Trim(whole.substr(0, colon)) == name) {
      return std::string(Trim(whole.substr(colon + 1)));
    }
  }
  return {};
}

int WholeNumberAtStart(std::string_view text) {
  // Stops at the first character that is no digit: "3600.125" gives 3600 and "16384000 kB" gives
  // 16384000. A text that starts otherwise gives 0.
  const auto end = text.find_first_not_of("0123456789");
  return ParseNumber<int>(text.substr(0, end)).value_or(0);
}

// tzset fills in the timezone variable. One hour east of UTC is -3600 there, which comes out as
// 60.
int StandardOffsetMinutes() {
  ::tzset();
  // POSIX keeps the standard offset in seconds west of UTC.
  return static_cast<int>(-::timezone / 60);
}

}  // namespace

std::string LoadDeviceIdentifier(const std::filesystem::path& dataFolder, IFileSystem& files) {
  const auto file = dataFolder / IdentifierFileName;
  if (const auto text = files.Read(file)) {
    const std::string_view identifier = Trim(*text);
    if (!IsIdentifier(identifier)) {
      throw FileError(
          fmt::format("{} holds no device identifier. Restore it from a backup, or remove it to start "
                      "as a new player.",
                      file.string()));
    }
    return std::string(identifier);
  }
  std::string identifier = NewGuid();
  // Stored before it is handed out: if the write throws, no caller has an identifier that the next
  // start would not find.
  files.ReplaceAtomically(file, identifier + "\n");
  return identifier;
}

LocaleRegion ParseLocaleName(std::string_view name) {
  // The encoding goes first, so that "C.UTF-8" is seen as "C", and "pt_BR.UTF-8@euro" becomes
  // "pt_BR" before it is split at the underscore.
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") {
    return {};
  }
  const auto separator = name.find('_');
  const std::string_view language = name.substr(0, separator);
  const std::string_view country =
      separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);

  LocaleRegion region;
  // Each half is judged alone: "en" gives a language without a country, and a malformed half is
  // left empty.
  if ((language.size() == 2 || language.size() == 3) && IsLetters(language)) {
    region.Language = ToLower(language);
  }
  if (country.size() == 2 && IsLetters(country)) {
    region.Country = ToUpper(country);
  }
  return region;
}

ProcessorFacts ParseProcessorFacts(std::string_view cpuInfo) {
  return {std::string(ValueOf(cpuInfo, "model name")), WholeNumberAtStart(ValueOf(cpuInfo, "cpu MHz"))};
}

int ParseMemoryMegabytes(std::string_view memoryInfo) {
  // The file counts in kB: 16384000 kB gives 16000.
  return WholeNumberAtStart(ValueOf(memoryInfo, "MemTotal")) / 1024;
}

LocaleRegion ReadLocaleRegion(const Environment& environment) {
  for (const std::string_view variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first variable with a value decides, even when it names no language: LC_ALL=C hides
    // LANG=de_DE.UTF-8.
    if (const auto value = environment(variable); value && !value->empty()) {
      return ParseLocaleName(*value);
    }
  }
  return {};
}

DeviceInfo ReadDeviceInfo(std::string uniqueIdentifier, const Environment& environment) {
  DeviceInfo info;
  info.UniqueIdentifier = std::move(uniqueIdentifier);

  std::array<char, 256> hostName{};
  // One byte less than the zeroed array is offered, so a name cut short still ends in a null.
  if (::gethostname(hostName.data(), hostName.size() - 1) == 0) {
    info.Name = hostName.data();
  }
  info.Model = std::string(Trim(Split(ReadSystemFile("/sys/class/dmi/id/product_name"), '\n').front()));
  if (info.Model.empty()) {
    info.Model = "Desktop";
  }
  if (utsname system{}; ::uname(&system) == 0) {
    info.OperatingSystem = fmt::format("{} {}", system.sysname, system.release);
  }
  const LocaleRegion region = ReadLocaleRegion(environment);
  info.Country = region.Country;
  info.Language = region.Language;
  const ProcessorFacts processor = ParseProcessorFacts(ReadSystemFile("/proc/cpuinfo"));
  info.ProcessorType = processor.Type;
  // hardware_concurrency may answer 0 when it cannot tell.
  info.ProcessorCount = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  const int fastestKhz =
      WholeNumberAtStart(Trim(ReadSystemFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
  // The kernel gives the top speed in kHz, so 4200000 becomes 4200. Without that file, the speed
  // in /proc/cpuinfo stands in.
  info.ProcessorFrequencyMhz = fastestKhz > 0 ? fastestKhz / 1000 : processor.FrequencyMhz;
  info.MemoryMegabytes = ParseMemoryMegabytes(ReadSystemFile("/proc/meminfo"));
  info.StandardUtcOffsetMinutes = StandardOffsetMinutes();
  return info;
}

}  // namespace Tavrin
