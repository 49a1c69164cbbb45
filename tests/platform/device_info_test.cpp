/*
 * Checks the facts gathered about the device: a lasting identifier kept in a file, the language
 * and country from the locale, and the processor and memory figures. The parsers take text, so
 * most cases use fixed input. Only ReadDeviceInfo looks at the machine itself, and its results are
 * held to ranges instead of exact values.
 */
#include "platform/device_info.h"

#include <gmock/gmock.h>

#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(DeviceIdentifier, IsMadeOnceAndNeverChanges) {
  const Testing::TemporaryFolder folder;

  const std::string first = LoadDeviceIdentifier(folder.Path());

  // 36 characters is the length of a UUID written with its hyphens.
  EXPECT_EQ(first.size(), 36U);
  EXPECT_EQ(LoadDeviceIdentifier(folder.Path()), first);
  EXPECT_EQ(ReadFile(folder.Path() / "device-id"), first + "\n");
}

TEST(DeviceIdentifier, InADamagedFileIsNeverReplaced) {
  const Testing::TemporaryFolder folder;
  RealFileSystem().Write(folder.Path() / "device-id", "");

  // An empty file is an error, not a reason to make a new identifier; the file must be left as it
  // was found.
  EXPECT_THROW(LoadDeviceIdentifier(folder.Path()), FileError);
  EXPECT_EQ(ReadFile(folder.Path() / "device-id"), "");
}

TEST(DeviceInfo, TakesLanguageAndCountryFromTheLocale) {
  struct Case {
    std::string_view Name;
    std::string_view Language;
    std::string_view Country;
  };
  // The encoding after the dot and the modifier after the @ are dropped. "C" and "POSIX" name no
  // language, and "x_123" yields neither part, while a three-letter language such as "ast" is
  // accepted.
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt", "BR"}, {"de_DE@euro", "de", "DE"},  {"en", "en", ""},  {"C.UTF-8", "", ""},
      {"POSIX", "", ""},           {"sr_RS@latin", "sr", "RS"}, {"x_123", "", ""}, {"ast_ES", "ast", "ES"},
  };
  for (const Case& each : cases) {
    const LocaleRegion region = ParseLocaleName(each.Name);
    EXPECT_EQ(region.Language, each.Language) << each.Name;
    EXPECT_EQ(region.Country, each.Country) << each.Name;
  }

  const auto environment = [](std::string_view name) -> std::optional<std::string> {
    // An empty LC_ALL counts as unset, so LC_MESSAGES decides. Every other name answers en_GB,
    // which would show up in the result if the lookup went on too far.
    if (name == "LC_ALL") {
      return "";
    }
    if (name == "LC_MESSAGES") {
      return "fr_CA.UTF-8";
    }
    return "en_GB.UTF-8";
  };
  const DeviceInfo info = ReadDeviceInfo("id", environment);
  EXPECT_EQ(info.Language, "fr");
  EXPECT_EQ(info.Country, "CA");
  EXPECT_EQ(info.UniqueIdentifier, "id");
  EXPECT_GE(info.ProcessorCount, 1);
}

TEST(DeviceInfo, ReadsTheProcessorAndMemoryFromTheSystemsReports) {
  // The first processor's model is the one kept, and its frequency loses the fraction: 2199.998
  // becomes 2199.
  const ProcessorFacts processor = ParseProcessorFacts(
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu MHz\t\t: "
      "2199.998\n\nprocessor\t: 1\nmodel name\t: second\n");
  EXPECT_EQ(processor.Type, "Intel(R) Xeon(R) CPU @ 2.20GHz");
  EXPECT_EQ(processor.FrequencyMhz, 2199);
  EXPECT_EQ(ParseProcessorFacts("").Type, "");

  // 16318496 kB divided by 1024 is 15936.03, cut to 15936. Without a MemTotal line the result is
  // 0.
  EXPECT_EQ(ParseMemoryMegabytes("MemTotal:       16318496 kB\nMemFree:         1000 kB\n"), 15936);
  EXPECT_EQ(ParseMemoryMegabytes("MemFree: 1000 kB\n"), 0);

  const DeviceInfo info = ReadDeviceInfo("id");
  EXPECT_GT(info.MemoryMegabytes, 0);
  // Offsets from UTC run from 12 hours behind to 14 hours ahead, that is from -720 to 840 minutes.
  EXPECT_GE(info.StandardUtcOffsetMinutes, -12 * 60);
  EXPECT_LE(info.StandardUtcOffsetMinutes, 14 * 60);
}

}  // namespace
}  // namespace Tavrin
