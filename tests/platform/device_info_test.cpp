#include "platform/device_info.h"

#include <gmock/gmock.h>

#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(DeviceIdentifier, IsMadeOnceAndNeverChanges) {
  const Testing::TemporaryFolder folder;

  const std::string first = LoadDeviceIdentifier(folder.Path());

  EXPECT_EQ(first.size(), 36U);
  EXPECT_EQ(LoadDeviceIdentifier(folder.Path()), first);
  EXPECT_EQ(ReadFile(folder.Path() / "device-id"), first + "\n");
}

TEST(DeviceIdentifier, InADamagedFileIsNeverReplaced) {
  const Testing::TemporaryFolder folder;
  RealFileSystem().Write(folder.Path() / "device-id", "");

  EXPECT_THROW(LoadDeviceIdentifier(folder.Path()), FileError);
  EXPECT_EQ(ReadFile(folder.Path() / "device-id"), "");
}

TEST(DeviceInfo, TakesLanguageAndCountryFromTheLocale) {
  struct Case {
    std::string_view Name;
    std::string_view Language;
    std::string_view Country;
  };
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

}  // namespace
}  // namespace Tavrin
