// Where the player's files live, and the lock that keeps a second copy of the game away from them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrin {

// Looks up an environment variable; nothing when it is unset.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

Environment ProcessEnvironment();

// The folder given by --data; else $XDG_DATA_HOME/lumex; else ~/.local/share/lumex. Relative values of the
// variables are ignored, as the XDG rules ask. Nothing when not even HOME is set.
std::optional<std::filesystem::path> ChooseDataFolder(const std::optional<std::filesystem::path>& given,
                                                      const Environment& environment);

// Holds the data folder for this process while it lives. The lock is the operating system's, so it goes with the
// process however that ends.
class DataFolderLock {
 public:
  // Creates the folder if need be, readable by the player alone.
  explicit DataFolderLock(std::filesystem::path folder);
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  bool IsHeld() const { return descriptor >= 0; }

  // Why the folder is not held, in words for the player: another copy of the game uses it, or it cannot be made.
  const std::string& Refusal() const { return refusal; }

  const std::filesystem::path& Folder() const { return folder; }

 private:
  std::filesystem::path folder;
  std::string refusal;
  int descriptor = -1;
};

}  // namespace Tavrin
