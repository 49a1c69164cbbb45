/*
 * Indexes files by name and kind, and finds them by key. AddFolder walks a folder and puts each
 * file into the entries, or reads it into the aliases; Resolve tries the exact entry, then an
 * alias, then the variant suffixes, calling itself with the new key. Results point into the
 * entries map, so the catalog must outlive them, and adding the same key and kind again changes
 * what they show.
 */
#include "engine/assets/asset_catalog.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/report.h"

namespace Tavrin {

namespace {

// Far more than any chain of aliases and variants needs; it stops a loop of aliases.
constexpr int MaximumDepth = 8;

}  // namespace

bool ResolvedAsset::Has(std::string_view variant) const {
  return std::find(Variants.begin(), Variants.end(), variant) != Variants.end();
}

const std::vector<std::string>& AssetCatalog::StandardVariants() {
  static const std::vector<std::string> Variants{"_Stroke", "_Grey", "Common", "Rare", "Epic", "Legendary", "Mythic"};
  return Variants;
}

AssetCatalog::AssetCatalog(std::vector<std::string> variantSuffixes) : variants(std::move(variantSuffixes)) {}

AssetKind AssetKindOf(const std::filesystem::path& file) {
  // Compared exactly, so ".PNG" is Other, not Image.
  const auto extension = file.extension().string();
  if (extension == ".qml") {
    return AssetKind::Prefab;
  }
  if (extension == ".svg" || extension == ".png" || extension == ".jpg") {
    return AssetKind::Image;
  }
  if (extension == ".wav" || extension == ".ogg") {
    return AssetKind::Sound;
  }
  if (extension == ".model") {
    return AssetKind::Model;
  }
  if (extension == ".json") {
    return AssetKind::Data;
  }
  return AssetKind::Other;
}

void AssetCatalog::AddFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    ReportError(fmt::format("The content folder {} does not exist", folder.string()));
    return;
  }
  std::vector<std::filesystem::path> files;
  for (auto walk = std::filesystem::recursive_directory_iterator(folder, error);
       walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
    // The test applies to folders below the given one, not to the given folder itself.
    if (walk->is_directory() && std::filesystem::exists(walk->path() / "qmldir")) {
      walk.disable_recursion_pending();
    } else if (walk->is_regular_file()) {
      files.push_back(walk->path());
    }
  }
  // The walk has no set order. Sorting settles which of two files with the same name and kind
  // wins: the later path.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // The walk gives paths under the folder as given, so the labels come from the words alone: resolving both paths
    // through the file system for each asset cost the start-up a dozen system calls a file.
    const auto relative = file.lexically_relative(folder);
    if (file.filename() == "aliases.json") {
      try {
        const auto json = ParseJson(ReadFile(file));
        // Aliases added before a failure stay.
        for (const auto& [alias, key] : json.as_object()) {
          AddAlias(std::string(alias), std::string(key.as_string()));
        }
      } catch (const std::exception& failure) {
        ReportError(fmt::format("The aliases in {} cannot be read: {}", file.string(), failure.what()));
      }
      continue;
    }
    AssetEntry entry{.Key = file.stem().string(), .File = file, .Kind = AssetKindOf(file)};
    // One label for each folder on the way: "ui/icons/star.svg" gets "ui" and "icons", and a file
    // directly in the folder gets none.
    for (const auto& part : relative.parent_path()) {
      entry.Labels.push_back(part.string());
    }
    Add(std::move(entry));
  }
}

void AssetCatalog::Add(AssetEntry entry) {
  // The kind is part of the place, so star.svg and star.wav stand side by side, while star.png
  // replaces star.svg. The key is copied here before the entry is moved.
  auto place = std::pair(entry.Key, entry.Kind);
  entries.insert_or_assign(std::move(place), std::move(entry));
}

void AssetCatalog::AddAlias(std::string alias, std::string key) {
  aliases.insert_or_assign(std::move(alias), std::move(key));
}

std::optional<ResolvedAsset> AssetCatalog::Find(std::string_view key, AssetKind kind) const {
  return Resolve(key, kind, 0);
}

// An alias decides the matter: when its target is not found, the suffixes of the alias itself are
// not tried.
std::optional<ResolvedAsset> AssetCatalog::Resolve(std::string_view key, AssetKind kind, int depth) const {
  if (key.empty() || depth > MaximumDepth) {
    return std::nullopt;
  }
  if (const auto found = entries.find(std::pair(std::string(key), kind)); found != entries.end()) {
    return ResolvedAsset{&found->second, {}};
  }
  if (const auto alias = aliases.find(key); alias != aliases.end()) {
    return Resolve(alias->second, kind, depth + 1);
  }
  for (const auto& suffix : variants) {
    // The key must be longer than the suffix, so "Rare" alone is not taken for a variant of
    // nothing.
    if (key.size() > suffix.size() && key.ends_with(suffix)) {
      auto base = key.substr(0, key.size() - suffix.size());
      // Suffixes without an underscore may still follow one: "Sword_Rare" leaves "Sword_", then
      // "Sword".
      if (base.ends_with('_')) {
        base.remove_suffix(1);
      }
      if (auto resolved = Resolve(base, kind, depth + 1)) {
        // Added as the recursion returns, so the inner variant comes first: "Icon_Grey_Stroke"
        // gives "Grey", then "Stroke". The leading underscore is dropped, and Has must be asked
        // without it.
        resolved->Variants.emplace_back(suffix.starts_with('_') ? suffix.substr(1) : suffix);
        return resolved;
      }
    }
  }
  return std::nullopt;
}

// Looks through all entries for an exact label; the result is in order of key, then kind.
std::vector<const AssetEntry*> AssetCatalog::WithLabel(std::string_view label) const {
  std::vector<const AssetEntry*> found;
  for (const auto& [place, entry] : entries) {
    if (std::find(entry.Labels.begin(), entry.Labels.end(), label) != entry.Labels.end()) {
      found.push_back(&entry);
    }
  }
  return found;
}

}  // namespace Tavrin
