/*
 * Settles on the folder for the player's files and takes an exclusive lock in it. ChooseDataFolder
 * only works out a path; DataFolderLock then makes the folders, opens the lock file and locks it,
 * in that order, since each step needs the one before. A failed step leaves a refusal text and no
 * descriptor, so callers must ask IsHeld before they use the folder.
 */
#include "platform/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavrin {
namespace {

constexpr std::string_view LockFileName = ".lock";

std::optional<std::filesystem::path> AbsoluteVariable(const Environment& environment, std::string_view name) {
  const std::optional<std::string> value = environment(name);
  // An empty value counts as unset, so the next choice gets its turn.
  if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) {
    return std::nullopt;
  }
  return std::filesystem::path(*value);
}

// Makes the missing folders of the path readable by the player alone, as the desktop's rules for data folders ask:
// the preferences hold the keys of the stored login. Folders that exist keep their permissions.
std::error_code CreatePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& component : folder) {
    partial /= component;
    // Existing folders, from the root down, answer EEXIST and are passed over.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return {errno, std::generic_category()};
    }
  }
  // EEXIST is also the answer for a plain file of that name, so the end of the path is checked
  // once more.
  if (!std::filesystem::is_directory(folder)) {
    return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}

}  // namespace

Environment ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // A string_view need not end in a null, which getenv needs; hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
}

std::optional<std::filesystem::path> ChooseDataFolder(const std::optional<std::filesystem::path>& given,
                                                      const Environment& environment) {
  if (given) {
    // Made absolute now, so that a later change of working directory cannot move it.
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
  if (const std::error_code error = CreatePrivateFolders(this->folder)) {
    refusal = fmt::format("The data folder {} cannot be made: {}.", this->folder.string(), error.message());
    return;
  }

  const auto lockFile = this->folder / LockFileName;
  // The lock belongs to the open file, so a program started from here must not inherit it and hold
  // the folder on: O_CLOEXEC sees to that.
  const int opened = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (opened < 0) {
    refusal = fmt::format("The data folder {} cannot be used: {}.", this->folder.string(),
                          std::generic_category().message(errno));
    return;
  }
  // LOCK_NB makes a second copy fail at once instead of waiting for the first to end.
  if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may change errno.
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
  // Set only once the lock is taken, as IsHeld goes by it.
  descriptor = opened;
}

DataFolderLock::~DataFolderLock() {
  if (descriptor >= 0) {
    ::close(descriptor);
  }
}

}  // namespace Tavrin
