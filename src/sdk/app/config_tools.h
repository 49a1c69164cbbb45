// Where the library's configuration comes from: the shipped "Core/config.json", with the remote patch that was stored
// on the device applied again at every start, for as long as the build ships the configuration the patch was made for.
//
// A new patch replaces the one before rather than adding to it. Each stored patch therefore comes with a counter-patch
// that holds what its keys were before any patch, so that keys which only the old patch named go back to the shipped
// values.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/preferences.h"
#include "sdk/app/config.h"

namespace Ombrel {

enum class PatchOutcome {
  // Applied to the live configuration and stored for later starts.
  Stored,
  // Applied to the live configuration for this run only: storing was not asked for, or it failed.
  Applied,
  // The same patch is applied already.
  Unchanged,
  // Not applied: the text is no JSON, or the stored counter-patch is missing.
  Refused,
};

class ConfigTools {
 public:
  static constexpr std::string_view RelativeConfigPath = "Core/config.json";
  static constexpr std::string_view RelativeCompressedConfigPath = "Core/compressed_config.bytes";
  static constexpr std::string_view RelativeConfigHashPath = "Core/config_hash.txt";
  static constexpr std::string_view LastPatchFilename = "lastPatch.json";
  static constexpr std::string_view LastCounterPatchFilename = "lastCounterPatch.json";
  static constexpr std::string_view LastPatchIdKey = "Core_LastPatchId";
  static constexpr std::string_view PatchedConfigHashKey = "Core_PatchedConfigHash";
  // Reserved for a decompressed copy of the shipped configuration; nothing writes it.
  static constexpr std::string_view DecompressedCachedConfigFilename = "cached_config.json";

  // The folder that holds the shipped "Core/" files, and the store of the patch's id and hash. Forgets the cache and
  // the replacement nodes. A configuration file in the streaming assets folder, when one is given, is read only where
  // a load prefers it.
  static void Setup(std::filesystem::path resources, Tavrin::Preferences* preferences,
                    std::filesystem::path streamingAssets = {});

  // A JSON object whose top-level nodes take the place of the shipped nodes of the same key in every later load, for a
  // drive's or a test's own settings; empty for none. Forgets the cache.
  static void SetNodeReplacements(std::string jsonObject);

  // The cached configuration, loading it the first time or when forced.
  static std::shared_ptr<Config> LoadConfig(bool force = false);

  // A configuration made from the text, with the stored patch applied. Not cached.
  static std::shared_ptr<Config> LoadConfigFromText(std::optional<std::string_view> text);
  // The same from the text that LoadConfigText finds. Not cached.
  static std::shared_ptr<Config> LoadConfigFromFile(bool preferFile);

  // The configuration's text: the streaming assets' "Core/config.json" when that is preferred and there, as it is,
  // and otherwise the shipped one, whose hash tells whether the build wrote it.
  static std::optional<std::string> LoadConfigText(bool preferFile = false);
  static void ResetConfigCache();

  // Applies the patch to the live configuration of the library (Core::Config, or the cached one).
  static PatchOutcome ApplyPatch(std::string_view patchText, bool save);
  static void DeleteLastConfigPatch();

  // The MD5 of the shipped configuration, written by the build; none without it.
  static std::optional<std::string> GetConfigHash();
  static bool ValidateHash(std::string_view text);
  static std::string GetChecksum(std::string_view text);
  static bool IsConfigFileUnchanged();

  // The counter-patch for `patch`: for each of its keys, the value in `previous`, else in `current`, else null.
  static std::shared_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& patch, const PropertyTree* previous,
                                                     const PropertyTree* current);

  // The configuration that patches apply to; Core sets it while it holds one.
  static void SetLiveConfig(std::shared_ptr<Config> config);
};

}  // namespace Ombrel
