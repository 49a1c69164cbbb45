#include "platform/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tavrin {
namespace {

constexpr std::string_view LockFileName = ".lock";

std::optional<std::filesystem::path> AbsoluteVariable(const Environment& environment, std::string_view name) {
  const std::optional<std::string> value = environment(name);
  if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) {
    return std::nullopt;
  }
  return std::filesystem::path(*value);
}

}  // namespace

Environment ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
}

std::optional<std::filesystem::path> ChooseDataFolder(const std::optional<std::filesystem::path>& given,
                                                      const Environment& environment) {
  if (given) {
    return std::filesystem::absolute(*given);
  }
  if (const auto dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
    return *dataHome / "lumex";
  }
  if (const auto home = AbsoluteVariable(environment, "HOME")) {
    return *home / ".local" / "share" / "lumex";
  }
  return std::nullopt;
}

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(this->folder, error);
  if (error) {
    refusal = fmt::format("The data folder {} cannot be made: {}.", this->folder.string(), error.message());
    return;
  }

  const auto lockFile = this->folder / LockFileName;
  const int opened = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (opened < 0) {
    refusal = fmt::format("The data folder {} cannot be used: {}.", this->folder.string(),
                          std::generic_category().message(errno));
    return;
  }
  if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    ::close(opened);
    refusal = reason == EWOULDBLOCK
                  ? fmt::format(
                        "Lumex is already running with the data folder {}. Close it first, or give this one "
                        "another folder with --data.",
                        this->folder.string())
                  : fmt::format("The data folder {} cannot be locked: {}.", this->folder.string(),
                                std::generic_category().message(reason));
    return;
  }
  descriptor = opened;
}

DataFolderLock::~DataFolderLock() {
  if (descriptor >= 0) {
    ::close(descriptor);
  }
}

}  // namespace Tavrin
