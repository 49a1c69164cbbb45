#include "framework/content/version_content_api.h"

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
    *content = VersionContent::FromJsonValue(answer.VersionContent, types);
  } catch (const JsonError& error) {
    logger.Error("The definitions that came are unreadable: {Reason}", error.what());
    co_return false;
  }
  loadedVersion = version.ContentVersion;
  co_return true;
}

bool VersionContentApi::LoadLocalData() {
  std::optional<std::string> bytes;
  try {
    bytes = files.Read(cacheFile);
  } catch (const FileError& error) {
    cacheLogger.Warning("File {Path} failed to load, download again. {Message}", cacheFile.string(), error.what());
    return false;
  }
  if (!bytes) {
    cacheLogger.Warning("File {Path} is missing, download anyway", cacheFile.string());
    return false;
  }
  cacheLogger.Information("Loading local files");
  try {
    auto json = ModelSerializer::Parse(GzipDecompress(*bytes));
    if (!json.is_object()) {
      cacheLogger.Warning("File {Path} is empty or damaged, download again", cacheFile.string());
      return false;
    }
    JsonObject definitions;
    for (auto& [key, table] : json.as_object()) {
      std::string_view name = key;
      if (name.ends_with('s')) {
        name.remove_suffix(1);
      }
      if (!types.Find(name)) {
        cacheLogger.Error("Selected type is not supported: {Typename}", name);
        continue;
      }
      definitions[name] = std::move(table);
    }
    JsonObject whole;
    whole["Definitions"] = std::move(definitions);
    whole["DataVersion"] = storage.GetDataVersion();
    *content = VersionContent::FromJsonValue(JsonValue(std::move(whole)), types);
  } catch (const std::exception& error) {
    cacheLogger.Warning("File {Path} failed to load, download again. {Message}", cacheFile.string(), error.what());
    return false;
  }
  return true;
}

void VersionContentApi::SaveLocalData() {
  cacheLogger.Information("Saving local data");
  const std::string text = content->TablesToJson();
  // The copy only spares the next start a download; without it the game goes on with what it has, and the stored
  // version stays, so that the next start does not take an old copy for the new content.
  try {
    files.ReplaceAtomically(cacheFile, GzipCompress(text));
  } catch (const FileError& error) {
    cacheLogger.Error("File {Path} could not be saved: {Reason}", cacheFile.string(), error.what());
    return;
  }
  if (loadedVersion) {
    storage.SetDataVersion(*std::exchange(loadedVersion, std::nullopt));
  }
}

}  // namespace Tavrin
