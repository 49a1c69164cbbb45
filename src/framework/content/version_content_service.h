// The version-content feature, service 8: the version check tells a client which content data version belongs to its
// client version text, and the content load sends the whole set of definitions of that version. The server reads each
// table from its own source, in an explicit list that the game's host gives it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "framework/content/data_repository.h"
#include "framework/content/version_content.h"
#include "framework/protocol/service.h"

namespace Tavrin {

inline constexpr ServiceId VersionContentServiceId = 8;

// The content data version that the server gives one client version text.
struct GameVersion {
  Tavrin::Id Id = 0;
  std::string ClientVersion;
  std::int64_t ContentVersion = -1;
  std::string Author;
  DateTime CreateTime;
};
BOOST_DESCRIBE_STRUCT(GameVersion, (), (Id, ClientVersion, ContentVersion, Author, CreateTime))

struct CheckVersionRequest {
  std::string Version;
};
BOOST_DESCRIBE_STRUCT(CheckVersionRequest, (), (Version))

struct [[nodiscard]] CheckVersionResult : Result {
  std::optional<GameVersion> Version;
};
BOOST_DESCRIBE_STRUCT(CheckVersionResult, (Result), (Version))

// The content as it travels (version_content.h); the client reads it with the kinds it knows.
struct [[nodiscard]] LoadVersionContentResult : Result {
  JsonValue VersionContent;
};
BOOST_DESCRIBE_STRUCT(LoadVersionContentResult, (Result), (VersionContent))

inline constexpr ServiceAction<VersionContentServiceId, void, LoadVersionContentResult> LoadVersionContentAction{1};
inline constexpr ServiceAction<VersionContentServiceId, CheckVersionRequest, CheckVersionResult> CheckVersionAction{2};

// One table of the content and where its rows come from.
struct DefinitionSource {
  std::string Name;
  std::function<void(VersionContent& content)> AddTo;

  template <StoredRecord T>
  static DefinitionSource Of(std::function<std::vector<std::shared_ptr<T>>()> rows) {
    return {DefinitionName<T>(), [rows = std::move(rows)](VersionContent& content) { content.Add<T>(rows()); }};
  }
};

// The server's table "VersionTable": one row per client version text.
class VersionRepository final : public ADataRepository<GameVersion> {
 public:
  // `contentVersion` names the content that ships now, so that a change of content gives a new version.
  VersionRepository(std::shared_ptr<ITableSource> source, std::string clientVersion, std::int64_t contentVersion,
                    std::string author, const IClock& clock);

  using ADataRepository::Get;
  std::shared_ptr<GameVersion> Get(std::string_view clientVersion) const;

 private:
  void OnLoadCompleted() override;

  std::string clientVersion;
  std::int64_t contentVersion;
  std::string author;
  const IClock& clock;
  Logger logger = LogManager::GetLogger("VersionRepository");
};

// A content version for the given definition texts: the same texts give the same positive number.
std::int64_t ContentFingerprint(const std::vector<std::string>& texts);

template <typename TSession>
class VersionContentService final : public AService<TSession, VersionContentServiceId> {
 public:
  VersionContentService(std::vector<DefinitionSource> sources, VersionRepository& versions)
      : sources(std::move(sources)), versions(versions) {
    this->Register(LoadVersionContentAction, &VersionContentService::LoadVersionContent);
    this->Register(CheckVersionAction, &VersionContentService::CheckVersion);
  }

  // The content of the last completed load; null before the first.
  std::shared_ptr<const Tavrin::VersionContent> Content() const { return content; }

  LoadVersionContentResult LoadVersionContent(TSession& session) {
    auto loaded = std::make_shared<Tavrin::VersionContent>(session.DataVersion);
    for (const auto& source : sources) {
      source.AddTo(*loaded);
    }
    content = loaded;
    LoadVersionContentResult result;
    result.VersionContent = ModelSerializer::Parse(loaded->ToJson());
    return result;
  }

  CheckVersionResult CheckVersion(TSession& session, const CheckVersionRequest& request) {
    CheckVersionResult result;
    const auto version = versions.Get(request.Version);
    if (!version) {
      logger.Error("version [" + request.Version + "] not found!");
      result.Error = "Version not found";
      return result;
    }
    session.ClientVersion = request.Version;
    session.DataVersion = version->ContentVersion;
    result.Version = *version;
    return result;
  }

 private:
  std::vector<DefinitionSource> sources;
  VersionRepository& versions;
  std::shared_ptr<const Tavrin::VersionContent> content;
  Logger logger = LogManager::GetLogger("VersionContentService");
};

}  // namespace Tavrin
