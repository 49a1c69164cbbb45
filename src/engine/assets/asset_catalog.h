// The assets of content/ by key and label. A key is a file's name without its extension; its labels are the folders
// it lies in. Many keys share one file: a folder's aliases.json names keys that stand for others, and a key that ends
// in a variant suffix ("_Stroke", a rarity) is the file of the key without it, shown as that variant.
//
// A folder that holds a qmldir is a module of interface controls, not assets, and is passed over.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

enum class AssetKind { Prefab, Image, Sound, Model, Data, Other };

struct AssetEntry {
  std::string Key;
  std::filesystem::path File;
  AssetKind Kind = AssetKind::Other;
  std::vector<std::string> Labels;
};

// What a key stands for: a file, and the variants it is shown in, outermost last.
struct ResolvedAsset {
  const AssetEntry* Entry = nullptr;
  std::vector<std::string> Variants;

  bool Has(std::string_view variant) const;
};

class AssetCatalog {
 public:
  static const std::vector<std::string>& StandardVariants();

  explicit AssetCatalog(std::vector<std::string> variantSuffixes = StandardVariants());

  // Adds every file below the folder. A later folder takes the place of an earlier one's keys, so that a folder of
  // changes can lie over content/.
  void AddFolder(const std::filesystem::path& folder);
  void Add(AssetEntry entry);
  void AddAlias(std::string alias, std::string key);

  // Null when nothing answers to the key as that kind.
  std::optional<ResolvedAsset> Find(std::string_view key, AssetKind kind) const;
  std::vector<const AssetEntry*> WithLabel(std::string_view label) const;
  std::size_t Size() const { return entries.size(); }

 private:
  std::optional<ResolvedAsset> Resolve(std::string_view key, AssetKind kind, int depth) const;

  std::vector<std::string> variants;
  std::map<std::pair<std::string, AssetKind>, AssetEntry, std::less<>> entries;
  std::map<std::string, std::string, std::less<>> aliases;
};

AssetKind AssetKindOf(const std::filesystem::path& file);

}  // namespace Tavrin
