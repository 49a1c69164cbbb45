// The client side of the definitions: it asks the server which content data version belongs to this client, loads
// that content or restores it from the local copy, and serves it to every other API. The local copy is one gzip
// file, "ContentData.json.gz"; the data version that goes with it is stored only once the copy is written.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "framework/content/local_storage.h"
#include "framework/content/version_content_service.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin {

enum class VersionState { Unsupported = 0, OutOfDate = 1, Current = 2 };

// The client version text: the configured version and a suffix that places a client in a content variant.
class ClientVersionHelper {
 public:
  static constexpr std::string_view VersionSuffixKeyName = "VersionSuffix";
  static constexpr std::string_view ForcedVersionSuffixKeyName = "ForcedVersionSuffix";

  ClientVersionHelper(Preferences& preferences, std::string configuredVersion)
      : preferences(preferences), configuredVersion(std::move(configuredVersion)) {}

  std::string GetClientVersion() const;
  void SetVersionSuffix(std::string_view suffix) { preferences.SetString(VersionSuffixKeyName, suffix); }
  void SetForcedVersionSuffix(std::string_view suffix) { preferences.SetString(ForcedVersionSuffixKeyName, suffix); }
  void ClearForcedVersionSuffix() { SetForcedVersionSuffix(""); }
  bool IsForcedVersionSuffixSet() const { return !preferences.GetString(ForcedVersionSuffixKeyName).empty(); }

 private:
  Preferences& preferences;
  std::string configuredVersion;
};

class VersionContentServiceFacade final : public AServiceFacade {
 public:
  VersionContentServiceFacade(ClientServices services, const ClientVersionHelper& versions)
      : AServiceFacade(std::move(services)), versions(versions) {}

  Task<CheckVersionResult> CheckVersion();
  Task<LoadVersionContentResult> LoadVersionContent();

 private:
  const ClientVersionHelper& versions;
};

class VersionContentApi final : public AApi<VersionContentServiceFacade> {
 public:
  static constexpr std::string_view CacheFileName = "ContentData.json.gz";

  VersionContentApi(ClientServices services, const ClientVersionHelper& versions, LocalStorageHelper& storage,
                    DefinitionTypes types, std::filesystem::path cacheFile, IFileSystem& files = RealFileSystem());

  // The definitions in hand. The object stays the same while its tables are replaced.
  const VersionContent& Content() const { return *content; }
  std::int64_t DataVersion() { return storage.GetDataVersion(); }

  // Unsupported when the server does not know this client.
  Task<std::pair<std::optional<GameVersion>, VersionState>> CheckVersionRequest();

  // False when the content could not be loaded; the content in hand then stays.
  Task<bool> LoadVersionContentRequest(GameVersion version);

  // Begins reading the local copy on a thread of its own, so that the next LoadLocalData finds it read, or only waits
  // for the rest of it. A copy that this API writes in between, or a stored data version that changed, is read again.
  void ReadLocalDataAhead();

  // False, with a warning, when there is no readable copy.
  bool LoadLocalData();

  // Writes the copy on a thread of its own, in one step, and once it is on the disk stores there the data version of
  // the content it holds. A data version stored before names the copy that is replaced, so it is removed first: a
  // stop at any moment leaves either no data version or the one of the copy on the disk.
  void SaveLocalData();

  // Waits for the copy being written and its data version.
  void WaitForLocalCopy();

  ~VersionContentApi() override;

  VersionState Rate(const GameVersion& version);

 private:
  // The local copy as read, and what its reading has to say.
  struct LocalCopy {
    enum class Outcome { Missing, Unreadable, Damaged, Read };
    Outcome Result = Outcome::Missing;
    // Whether the file's bytes came, so that their reading began.
    bool BytesRead = false;
    // Why a copy was unreadable.
    std::string Reason;
    // The kinds of tables that the copy holds and this client does not know; they are passed over.
    std::vector<std::string> UnknownKinds;
    std::optional<VersionContent> Content;
  };
  // Touches nothing of the API but what stays the same, so that it may run on another thread.
  LocalCopy ReadLocalCopy(std::int64_t dataVersion) const;
  // The read-ahead's copy when it is of this data version, or none; either way it is used up.
  std::optional<LocalCopy> TakeReadAhead(std::int64_t dataVersion);
  // Writes the copy, then stores the version when there is one.
  void WriteLocalCopy(std::optional<std::int64_t> version);

  LocalStorageHelper& storage;
  DefinitionTypes types;
  std::filesystem::path cacheFile;
  IFileSystem& files;
  Logger logger = LogManager::GetLogger("VersionContentApi");
  // The copy of the definitions kept beside the save.
  Logger cacheLogger = LogManager::GetLogger("LocalDataHelper");
  std::shared_ptr<VersionContent> content;
  std::optional<std::int64_t> loadedVersion;
  // The copy read ahead, and the data version it was read for. Last, so that it is waited for before the rest goes.
  std::int64_t readAheadVersion = 0;
  std::future<LocalCopy> readAhead;
  // The copy being written.
  std::future<void> saving;
};

}  // namespace Tavrin
