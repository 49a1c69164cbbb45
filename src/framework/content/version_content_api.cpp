#include "framework/content/version_content_api.h"

#include <system_error>

#include <boost/json/serialize.hpp>

#include "base/codecs.h"
#include "framework/protocol/model_serializer.h"

namespace Tavrin {

std::string ClientVersionHelper::GetClientVersion() const {
  const auto forced = preferences.GetString(ForcedVersionSuffixKeyName);
  return configuredVersion + (forced.empty() ? preferences.GetString(VersionSuffixKeyName) : forced);
}

Task<CheckVersionResult> VersionContentServiceFacade::CheckVersion() {
  const auto version = versions.GetClientVersion();
  Log().Information("Current Content Version: {Version}", version);
  return Send<CheckVersionResult>(VersionContentServiceId, CheckVersionAction, CheckVersionRequest{version});
}

Task<LoadVersionContentResult> VersionContentServiceFacade::LoadVersionContent() {
  return Send<LoadVersionContentResult>(VersionContentServiceId, LoadVersionContentAction,
                                        CommunicationMessageFormat::Json | CommunicationMessageFormat::Brotli);
}

VersionContentApi::VersionContentApi(ClientServices services, const ClientVersionHelper& versions,
                                     LocalStorageHelper& storage, DefinitionTypes types,
                                     std::filesystem::path cacheFile, IFileSystem& files)
    : AApi(std::move(services), versions),
      storage(storage),
      types(std::move(types)),
      cacheFile(std::move(cacheFile)),
      files(files),
      content(std::make_shared<VersionContent>(storage.GetDataVersion())) {}

VersionContentApi::~VersionContentApi() {
  // The copy being written is finished, and its version stored, as the game quits.
  try {
    WaitForLocalCopy();
  } catch (...) {
    cacheLogger.Error("The local copy was not finished", std::current_exception());
  }
}

VersionState VersionContentApi::Rate(const GameVersion& version) {
  if (version.ClientVersion.empty()) {
    return VersionState::Unsupported;
  }
  return storage.GetDataVersion() == version.ContentVersion ? VersionState::Current : VersionState::OutOfDate;
}

Task<std::pair<std::optional<GameVersion>, VersionState>> VersionContentApi::CheckVersionRequest() {
  const auto answer = co_await serviceFacade.CheckVersion();
  if (answer.HasError() || !answer.Version) {
    co_return std::pair{std::nullopt, VersionState::Unsupported};
  }
  co_return std::pair{answer.Version, Rate(*answer.Version)};
}

Task<bool> VersionContentApi::LoadVersionContentRequest(GameVersion version) {
  const auto answer = co_await serviceFacade.LoadVersionContent();
  if (answer.HasError()) {
    logger.Error("The definitions could not be loaded: {Error}", answer.Error);
    co_return false;
  }
  try {
    VersionContent loaded = VersionContent::FromJsonValue(answer.VersionContent, types);
    // The copy being written reads the content in hand.
    WaitForLocalCopy();
    *content = std::move(loaded);
  } catch (const JsonError& error) {
    logger.Error("The definitions that came are unreadable: {Reason}", error.what());
    co_return false;
  }
  loadedVersion = version.ContentVersion;
  co_return true;
}

VersionContentApi::LocalCopy VersionContentApi::ReadLocalCopy(std::int64_t dataVersion) const {
  LocalCopy copy;
  std::optional<std::string> bytes;
  try {
    bytes = files.Read(cacheFile);
  } catch (const FileError& error) {
    copy.Result = LocalCopy::Outcome::Unreadable;
    copy.Reason = error.what();
    return copy;
  }
  if (!bytes) {
    return copy;
  }
  copy.BytesRead = true;
  try {
    auto json = ModelSerializer::Parse(GzipDecompress(*bytes));
    if (!json.is_object()) {
      copy.Result = LocalCopy::Outcome::Damaged;
      return copy;
    }
    JsonObject definitions;
    for (auto& [key, table] : json.as_object()) {
      std::string_view name = key;
      if (name.ends_with('s')) {
        name.remove_suffix(1);
      }
      if (!types.Find(name)) {
        copy.UnknownKinds.emplace_back(name);
        continue;
      }
      definitions[name] = std::move(table);
    }
    JsonObject whole;
    whole["Definitions"] = std::move(definitions);
    whole["DataVersion"] = dataVersion;
    copy.Content = VersionContent::FromJsonValue(JsonValue(std::move(whole)), types);
    copy.Result = LocalCopy::Outcome::Read;
  } catch (const std::exception& error) {
    copy.Result = LocalCopy::Outcome::Unreadable;
    copy.Reason = error.what();
  }
  return copy;
}

void VersionContentApi::ReadLocalDataAhead() {
  if (readAhead.valid()) {
    return;
  }
  readAheadVersion = storage.GetDataVersion();
  try {
    readAhead = std::async(std::launch::async, [this, version = readAheadVersion] { return ReadLocalCopy(version); });
  } catch (const std::system_error& error) {
    // Without a thread the copy is read when it is asked for.
    cacheLogger.Warning("The local copy cannot be read ahead: {Reason}", error.what());
  }
}

std::optional<VersionContentApi::LocalCopy> VersionContentApi::TakeReadAhead(std::int64_t dataVersion) {
  if (!readAhead.valid()) {
    return std::nullopt;
  }
  LocalCopy copy = readAhead.get();
  if (readAheadVersion != dataVersion) {
    return std::nullopt;
  }
  return copy;
}

bool VersionContentApi::LoadLocalData() {
  // The copy is read as it was written, with the version that names it.
  WaitForLocalCopy();
  const std::int64_t dataVersion = storage.GetDataVersion();
  std::optional<LocalCopy> ahead = TakeReadAhead(dataVersion);
  LocalCopy copy = ahead ? std::move(*ahead) : ReadLocalCopy(dataVersion);
  if (copy.BytesRead) {
    cacheLogger.Information("Loading local files");
  }
  for (const std::string& name : copy.UnknownKinds) {
    cacheLogger.Error("Selected type is not supported: {Typename}", name);
  }
  switch (copy.Result) {
    case LocalCopy::Outcome::Missing:
      cacheLogger.Warning("File {Path} is missing, download anyway", cacheFile.string());
      return false;
    case LocalCopy::Outcome::Unreadable:
      cacheLogger.Warning("File {Path} failed to load, download again. {Message}", cacheFile.string(), copy.Reason);
      return false;
    case LocalCopy::Outcome::Damaged:
      cacheLogger.Warning("File {Path} is empty or damaged, download again", cacheFile.string());
      return false;
    case LocalCopy::Outcome::Read:
      break;
  }
  *content = std::move(*copy.Content);
  return true;
}

void VersionContentApi::SaveLocalData() {
  cacheLogger.Information("Saving local data");
  // What was read ahead is of the copy that is now replaced.
  if (readAhead.valid()) {
    readAhead.wait();
    readAhead = {};
  }
  WaitForLocalCopy();
  // The copy only spares the next start a download; without it the game goes on with what it has. A stored version
  // that stayed while the copy is replaced would have the next start take the new copy for the content it names.
  std::optional<std::int64_t> version = std::exchange(loadedVersion, std::nullopt);
  if (version && storage.TryGetDataVersion()) {
    storage.ResetDataVersion();
  }
  try {
    saving = std::async(std::launch::async, [this, version] { WriteLocalCopy(version); });
  } catch (const std::system_error& error) {
    cacheLogger.Warning("The local copy is written without a thread of its own: {Reason}", error.what());
    WriteLocalCopy(version);
  }
}

void VersionContentApi::WriteLocalCopy(std::optional<std::int64_t> version) {
  try {
    files.ReplaceAtomically(cacheFile, GzipCompress(content->TablesToJson()));
  } catch (const std::exception& error) {
    cacheLogger.Error("File {Path} could not be saved: {Reason}", cacheFile.string(), error.what());
    return;
  }
  if (version) {
    storage.SetDataVersion(*version);
  }
}

void VersionContentApi::WaitForLocalCopy() {
  if (saving.valid()) {
    std::exchange(saving, {}).get();
  }
}

}  // namespace Tavrin
