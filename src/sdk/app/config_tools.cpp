/*
 * Turns the shipped configuration text into a Config tree and keeps one remote patch on the device
 * beside it. A load picks the text, lays the replacement nodes over it, parses it and then applies
 * the stored patch, so the patch has the last word. ApplyPatch works on the live tree instead, and
 * writes the patch, its counter-patch and two preferences that later loads rely on. The folders,
 * the preference store, the cache and the replacements are shared by the static methods, so Setup
 * has to fill them before anything is read.
 */
#include "sdk/app/config_tools.h"

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/codecs.h"
#include "base/crypto.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/core/files.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

namespace {

std::filesystem::path resourceFolder;
std::filesystem::path streamingFolder;
Tavrin::Preferences* preferences = nullptr;
std::shared_ptr<Config> lastLoadedConfig;
std::string nodeReplacements;
std::weak_ptr<Config> liveConfig;
bool configFileUnchanged = false;

constexpr auto Persistent = TargetDirectory::PersistentDataPath;

// Lays a replacement over the shipped configuration: objects are merged member by member, so that a node given whole
// (such as a copy of the shipped sdk.json, which the build assembles with the texts) keeps what only the build adds;
// lists and values are replaced.
void MergeReplacement(Tavrin::JsonObject& shipped, const Tavrin::JsonObject& replacement) {
  for (const auto& [key, node] : replacement) {
    auto* held = shipped.if_contains(key);
    // With {"a":{"x":1,"y":2}} shipped and {"a":{"y":3}} as the replacement, the result is
    // {"a":{"x":1,"y":3}}. Where either side is no object, the replacement's value is taken whole,
    // so a list never mixes old and new elements.
    if (held && held->is_object() && node.is_object()) {
      MergeReplacement(held->get_object(), node.get_object());
    } else {
      shipped[key] = node;
    }
  }
}

std::string Preference(std::string_view key) {
  return preferences ? preferences->GetString(key) : "";
}

// Id and hash are written as a pair: the id lets ApplyPatch recognise a repeated patch, the hash
// lets a load see whether the patch was made for this build's configuration. Without a preference
// store nothing is kept.
void SetPreferences(std::string patchId, std::string hash) {
  if (!preferences) {
    return;
  }
  preferences->SetString(ConfigTools::LastPatchIdKey, std::move(patchId));
  preferences->SetString(ConfigTools::PatchedConfigHashKey, std::move(hash));
  if (!preferences->Save()) {
    Log::Error("Could not save patch on the disk because of I/O Exception");
  }
}

bool HashMatchesBuild(const std::string& stored) {
  const auto hash = ConfigTools::GetConfigHash();
  return hash && stored == *hash;
}

void DropStoredPatch() {
  FileUtility::DeleteFile(ConfigTools::LastPatchFilename, Persistent);
  FileUtility::DeleteFile(ConfigTools::LastCounterPatchFilename, Persistent);
  SetPreferences("", "");
}

// A new object with the same value, type and quoting, so that a counter-patch shares no property
// with the tree it was read from and keeps the old value when that tree is patched.
std::shared_ptr<JsonProperty> CopyOf(const JsonProperty& property) {
  auto copy = std::make_shared<JsonProperty>(property.Value(), property.ObjectType);
  copy->EnquoteValue = property.EnquoteValue;
  return copy;
}

std::shared_ptr<JsonProperty> Null() {
  return std::make_shared<JsonProperty>("null", JsonObjectType::Null);
}

std::optional<std::string> ReadResource(std::string_view relative) {
  try {
    return Tavrin::RealFileSystem().Read(resourceFolder / relative);
  } catch (const Tavrin::FileError& error) {
    Log::Error(error.what());
    return std::nullopt;
  }
}

// Stores the patch with its counter-patch. The counter-patch goes first; should the patch then fail, the old
// counter-patch is put back, so that the two files always belong together.
bool Store(std::string_view patchText, const PropertyTree& counterPatch, const std::string& patchId) {
  const auto oldCounter = FileUtility::ReadTextFile(ConfigTools::LastCounterPatchFilename, Persistent);
  if (!FileUtility::WriteTextFile(ConfigTools::LastCounterPatchFilename, Json::GetJsonFromPropertyTree(counterPatch),
                                  Persistent)) {
    Log::Error("Could not save patch on the disk because of I/O Exception");
    return false;
  }
  if (!FileUtility::WriteTextFile(ConfigTools::LastPatchFilename, patchText, Persistent)) {
    if (oldCounter) {
      FileUtility::WriteTextFile(ConfigTools::LastCounterPatchFilename, *oldCounter, Persistent);
    } else {
      FileUtility::DeleteFile(ConfigTools::LastCounterPatchFilename, Persistent);
    }
    Log::Error("Could not save patch on the disk because of I/O Exception");
    return false;
  }
  // Set only once both files are written, so that a failed write does not record the new id.
  SetPreferences(patchId, ConfigTools::GetConfigHash().value_or(""));
  return true;
}

}  // namespace

void ConfigTools::Setup(std::filesystem::path resources, Tavrin::Preferences* store,
                        std::filesystem::path streamingAssets) {
  resourceFolder = std::move(resources);
  streamingFolder = std::move(streamingAssets);
  preferences = store;
  lastLoadedConfig.reset();
  nodeReplacements.clear();
  configFileUnchanged = false;
}

void ConfigTools::SetLiveConfig(std::shared_ptr<Config> config) {
  liveConfig = config;
}

std::shared_ptr<Config> ConfigTools::LoadConfig(bool force) {
  if (lastLoadedConfig && !force) {
    return lastLoadedConfig;
  }
  const auto text = LoadConfigText();
  // Should the text be malformed, the exception leaves before the assignment, and the cache keeps
  // what it held.
  lastLoadedConfig = LoadConfigFromText(text ? std::optional<std::string_view>(*text) : std::nullopt);
  return lastLoadedConfig;
}

void ConfigTools::ResetConfigCache() {
  lastLoadedConfig.reset();
}

std::shared_ptr<Config> ConfigTools::LoadConfigFromFile(bool preferFile) {
  const auto text = LoadConfigText(preferFile);
  return LoadConfigFromText(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

// Tries the streaming assets if preferred, then the plain resource, then the compressed one. An
// empty file counts as missing at the first two steps, while an empty compressed file ends the
// search without a text.
std::optional<std::string> ConfigTools::LoadConfigText(bool preferFile) {
  if (preferFile && !streamingFolder.empty()) {
    const auto file = streamingFolder / RelativeConfigPath;
    std::error_code failed;
    if (std::filesystem::exists(file, failed)) {
      try {
        if (auto streamed = Tavrin::RealFileSystem().Read(file); streamed && !streamed->empty()) {
          return streamed;
        }
      } catch (const Tavrin::FileError& error) {
        Log::Error(error.what());
      }
    }
  }
  auto text = ReadResource(RelativeConfigPath);
  if (!text || text->empty()) {
    Log::Warning("Could not load local Config");
    const auto compressed = ReadResource(RelativeCompressedConfigPath);
    if (!compressed) {
      Log::Warning("Local config not found");
      return std::nullopt;
    }
    if (compressed->empty()) {
      Log::Warning("Local config is empty");
      return std::nullopt;
    }
    try {
      text = Tavrin::GzipDecompress(*compressed);
    } catch (const Tavrin::CodecError& error) {
      Log::ErrorFormat("Corrupted config file. Check config.json. {}", error.what());
      return std::nullopt;
    }
    Log::Info("Loaded local config from compressed file.");
  }
  // Taken over the decompressed text, so one hash file serves both forms of the shipped
  // configuration. A streamed file returns earlier and leaves the flag as the last shipped read
  // set it.
  configFileUnchanged = ValidateHash(*text);
  return text;
}

void ConfigTools::SetNodeReplacements(std::string jsonObject) {
  nodeReplacements = std::move(jsonObject);
  lastLoadedConfig.reset();
}

std::shared_ptr<Config> ConfigTools::LoadConfigFromText(std::optional<std::string_view> text) {
  if (!text) {
    return std::make_shared<Config>();
  }
  // Declared outside the block below because `text` is only a view, and points into this string
  // once nodes have been replaced.
  std::string replaced;
  if (!nodeReplacements.empty()) {
    try {
      Tavrin::JsonValue shipped = Tavrin::ParseJson(*text);
      const Tavrin::JsonValue replacements = Tavrin::ParseJson(nodeReplacements);
      if (shipped.is_object() && replacements.is_object()) {
        MergeReplacement(shipped.get_object(), replacements.get_object());
        replaced = boost::json::serialize(shipped);
        text = replaced;
      }
    } catch (const Tavrin::JsonError& error) {
      Log::ErrorFormat("The configuration's replacement nodes are no JSON object and were left out: {}", error.what());
    }
  }
  std::shared_ptr<Config> config;
  try {
    config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(*text));
  } catch (const InvalidJsonFormat&) {
    Log::Error("Corrupted config file. Check config.json.");
    throw;
  }

  if (!FileUtility::FileExists(LastPatchFilename, Persistent)) {
    return config;
  }
  // The counter-patch holds values of the configuration that the patch was made against. With
  // another configuration shipped, neither file fits any more, so both go together.
  if (!HashMatchesBuild(Preference(PatchedConfigHashKey))) {
    DropStoredPatch();
    return config;
  }
  const auto patchText = FileUtility::ReadTextFile(LastPatchFilename, Persistent);
  if (!patchText || patchText->empty()) {
    return config;
  }
  try {
    config->Update(*Json::GetPropertyTreeFromJson(*patchText));
  } catch (const std::exception& error) {
    // Parsed before it is applied, so a damaged patch changes nothing; it is dropped for good.
    Log::ErrorFormat("The stored configuration patch is damaged and was dropped: {}", error.what());
    DropStoredPatch();
  }
  return config;
}

// Goes from one patch to the next without reloading. Say the build ships a=1 and b=2, and the
// stored patch set a=5, so its counter-patch holds a=1. A new patch b=7 gets the counter-patch
// b=2. The old counter-patch overlaid with the new patch is a=1, b=7, and writing that into the
// live tree returns a to its shipped value and sets b in one update.
PatchOutcome ConfigTools::ApplyPatch(std::string_view patchText, bool save) {
  std::shared_ptr<Config> live = liveConfig.lock();
  if (!live) {
    live = LoadConfig();
  }
  const std::string patchId = GetChecksum(patchText);
  const std::string lastId = Preference(LastPatchIdKey);
  const bool patchStored = FileUtility::FileExists(LastPatchFilename, Persistent);
  // The file is checked too, so that a patch whose file was deleted can be applied again under the
  // same id.
  if (!lastId.empty() && lastId == patchId && patchStored) {
    Log::Info("New patch is identical to currently applied one");
    return PatchOutcome::Unchanged;
  }

  try {
    const auto patch = Json::GetPropertyTreeFromJson(patchText);
    bool stored = false;
    if (patchStored && HashMatchesBuild(Preference(PatchedConfigHashKey))) {
      const auto counterText = FileUtility::ReadTextFile(LastCounterPatchFilename, Persistent);
      if (!counterText || counterText->empty()) {
        Log::Error("Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
        return PatchOutcome::Refused;
      }
      const auto oldCounter = Json::GetPropertyTreeFromJson(*counterText);
      if (save) {
        // Has to run before both updates below: the merge reads the old counter-patch and the live
        // values as they stand, and would otherwise record the new patch's own values as the ones
        // to return to.
        stored = Store(patchText, *ThreeWayMerge(*patch, oldCounter.get(), live.get()), patchId);
      }
      oldCounter->Update(*patch);
      live->Update(*oldCounter);
    } else {
      if (save) {
        stored = Store(patchText, *ThreeWayMerge(*patch, live.get(), live.get()), patchId);
      }
      live->Update(*patch);
    }
    return stored ? PatchOutcome::Stored : PatchOutcome::Applied;
  } catch (const std::exception& error) {
    // Malformed text, or a key that it names twice.
    Log::ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{}", error.what());
    return PatchOutcome::Refused;
  }
}

// Trees already loaded keep the patched values; the change shows when the text is next loaded. The
// stored hash may stay, since both places that compare it look for the patch file first.
void ConfigTools::DeleteLastConfigPatch() {
  FileUtility::DeleteFile(LastPatchFilename, Persistent);
  FileUtility::DeleteFile(LastCounterPatchFilename, Persistent);
  if (preferences) {
    preferences->SetString(LastPatchIdKey, "");
    preferences->Save();
  }
}

std::shared_ptr<PropertyTree> ConfigTools::ThreeWayMerge(const PropertyTree& patch, const PropertyTree* previous,
                                                         const PropertyTree* current) {
  auto result = std::make_shared<PropertyTree>();
  result->HasSequentialLayout = patch.HasSequentialLayout;
  for (const auto& [key, child] : patch.PropertyTrees()) {
    const auto previousChild = previous ? previous->GetPropertyTree(key) : nullptr;
    const auto currentChild = current ? current->GetPropertyTree(key) : nullptr;
    // A subtree that neither tree knows becomes a single null rather than a tree of nulls.
    if (!previousChild && !currentChild) {
      result->AddProperty(key, Null());
    } else {
      result->AddPropertyTree(key, ThreeWayMerge(*child, previousChild.get(), currentChild.get()));
    }
  }
  for (const auto& [key, property] : patch.Properties()) {
    // The previous value wins because the current one may come from the patch being replaced: with
    // 1 in `previous` and 5 in `current`, the counter-patch gets 1.
    if (const auto before = previous ? previous->GetProperty(key) : nullptr) {
      result->AddProperty(key, CopyOf(*before));
    } else if (const auto now = current ? current->GetProperty(key) : nullptr) {
      result->AddProperty(key, CopyOf(*now));
    } else {
      result->AddProperty(key, Null());
    }
  }
  return result;
}

std::optional<std::string> ConfigTools::GetConfigHash() {
  const auto hash = ReadResource(RelativeConfigHashPath);
  if (!hash) {
    return std::nullopt;
  }
  // Trimmed, so a line break at the end of the hash file does not spoil the comparison.
  return std::string(Tavrin::Trim(*hash));
}

bool ConfigTools::ValidateHash(std::string_view text) {
  const auto hash = GetConfigHash();
  return hash && *hash == GetChecksum(text);
}

std::string ConfigTools::GetChecksum(std::string_view text) {
  return Tavrin::ToHex(Tavrin::Md5(text));
}

bool ConfigTools::IsConfigFileUnchanged() {
  return configFileUnchanged;
}

}  // namespace Ombrel
