#include "platform/device_info.h"

#include <algorithm>
#include <array>
#include <thread>

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "base/crypto.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

constexpr std::string_view IdentifierFileName = "device-id";

bool IsIdentifier(std::string_view text) {
  return text.size() >= 16 && text.size() <= 64 && std::ranges::all_of(text, [](char letter) {
           return std::isalnum(static_cast<unsigned char>(letter)) || letter == '-';
         });
}

bool IsLetters(std::string_view text) {
  return std::ranges::all_of(text, [](char letter) { return std::isalpha(static_cast<unsigned char>(letter)); });
}

std::string ReadFirstLine(const std::filesystem::path& file) {
  try {
    const auto text = RealFileSystem().Read(file);
    return text ? std::string(Trim(Split(*text, '\n').front())) : std::string();
  } catch (const FileError&) {
    return {};
  }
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
  files.ReplaceAtomically(file, identifier + "\n");
  return identifier;
}

LocaleRegion ParseLocaleName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") {
    return {};
  }
  const auto separator = name.find('_');
  const std::string_view language = name.substr(0, separator);
  const std::string_view country =
      separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);

  LocaleRegion region;
  if ((language.size() == 2 || language.size() == 3) && IsLetters(language)) {
    region.Language = ToLower(language);
  }
  if (country.size() == 2 && IsLetters(country)) {
    region.Country = ToUpper(country);
  }
  return region;
}

LocaleRegion ReadLocaleRegion(const Environment& environment) {
  for (const std::string_view variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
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
  if (::gethostname(hostName.data(), hostName.size() - 1) == 0) {
    info.Name = hostName.data();
  }
  info.Model = ReadFirstLine("/sys/class/dmi/id/product_name");
  if (info.Model.empty()) {
    info.Model = "Desktop";
  }
  if (utsname system{}; ::uname(&system) == 0) {
    info.OperatingSystem = fmt::format("{} {}", system.sysname, system.release);
  }
  const LocaleRegion region = ReadLocaleRegion(environment);
  info.Country = region.Country;
  info.Language = region.Language;
  info.ProcessorCount = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  return info;
}

}  // namespace Tavrin
