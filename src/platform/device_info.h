// What the game may know about the machine it runs on. The unique identifier names the player's device for good:
// the guest account and the keys of the stored login are made from it, so it is made once and kept in the data folder.
#pragma once

#include <filesystem>
#include <string>

#include <boost/describe/class.hpp>

#include "base/file_system.h"
#include "platform/data_folder.h"

namespace Tavrin {

struct DeviceInfo {
  std::string UniqueIdentifier;
  // The machine's host name.
  std::string Name;
  std::string Model;
  std::string OperatingSystem;
  // Two upper-case letters of ISO 3166, from the locale; empty when it names none.
  std::string Country;
  // Two or three lower-case letters of ISO 639, from the locale; empty when it names none.
  std::string Language;
  std::string ProcessorType;
  int ProcessorCount = 0;
  // The fastest a core may run; 0 when the system does not say.
  int ProcessorFrequencyMhz = 0;
  int MemoryMegabytes = 0;
  // The local time zone's offset from UTC outside daylight saving, east positive.
  int StandardUtcOffsetMinutes = 0;
};
BOOST_DESCRIBE_STRUCT(DeviceInfo, (),
                      (UniqueIdentifier, Name, Model, OperatingSystem, Country, Language, ProcessorType, ProcessorCount,
                       ProcessorFrequencyMhz, MemoryMegabytes, StandardUtcOffsetMinutes))

// Reads the identifier kept in the data folder, or makes and keeps a new one the first time. A file that holds no
// identifier throws FileError rather than hand out another, since that would make the player a stranger to their own
// saves.
std::string LoadDeviceIdentifier(const std::filesystem::path& dataFolder, IFileSystem& files = RealFileSystem());

struct LocaleRegion {
  std::string Language;
  std::string Country;
};

// The language and country of a POSIX locale name such as "pt_BR.UTF-8@euro"; none for "C" and "POSIX".
LocaleRegion ParseLocaleName(std::string_view name);

// The locale of messages, as LC_ALL, LC_MESSAGES and LANG choose it.
LocaleRegion ReadLocaleRegion(const Environment& environment);

struct ProcessorFacts {
  std::string Type;
  int FrequencyMhz = 0;
};

// The first processor's model name and speed in the text of /proc/cpuinfo.
ProcessorFacts ParseProcessorFacts(std::string_view cpuInfo);

// The total memory in the text of /proc/meminfo.
int ParseMemoryMegabytes(std::string_view memoryInfo);

DeviceInfo ReadDeviceInfo(std::string uniqueIdentifier, const Environment& environment = ProcessEnvironment());

}  // namespace Tavrin
