/*
 * Keeps the server's version row in step with the content it ships, and derives the number that
 * tells one content from another. When the table has loaded, the row of `clientVersion` is
 * corrected, or added if absent, and saved only on such a change.
 */
#include "framework/content/version_content_service.h"

#include <cstring>

#include "base/crypto.h"

namespace Tavrin {

VersionRepository::VersionRepository(std::shared_ptr<ITableSource> source, std::string clientVersion,
                                     std::int64_t contentVersion, std::string author, const IClock& clock)
    : ADataRepository(std::move(source)),
      clientVersion(std::move(clientVersion)),
      contentVersion(contentVersion),
      author(std::move(author)),
      clock(clock) {}

std::shared_ptr<GameVersion> VersionRepository::Get(std::string_view version) const {
  return Table().FirstOrDefault([&](Id, const GameVersion& row) { return row.ClientVersion == version; });
}

void VersionRepository::OnLoadCompleted() {
  if (const auto current = Get(clientVersion)) {
    if (current->ContentVersion != contentVersion) {
      logger.Debug("The content of {ClientVersion} changed", clientVersion);
      current->ContentVersion = contentVersion;
      Save();
    }
    return;
  }
  logger.Debug("Adding new version");
  Add(std::make_shared<GameVersion>(GameVersion{0, clientVersion, contentVersion, author, clock.UtcNow()}));
  Save();
}

// Hashing the texts one by one before joining keeps their borders: {"ab", "c"} and {"a", "bc"}
// give different numbers. The order counts too. The shift leaves at most 2^62 - 1, so adding
// 1,000,000 cannot overflow.
std::int64_t ContentFingerprint(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& text : texts) {
    all += Sha256(text);
  }
  const auto digest = Sha256(all);
  std::uint64_t bits = 0;
  std::memcpy(&bits, digest.data(), sizeof(bits));
  // Positive, and never the -1 of "none" or a small number that a hand might write.
  return static_cast<std::int64_t>(bits >> 2) + 1'000'000;
}

}  // namespace Tavrin
