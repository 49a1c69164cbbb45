#include "server/repositories/definition_repository.h"

#include <stdexcept>

#include <fmt/format.h>

#include "framework/services/load_failures.h"

namespace Tavrin::Lumex {

std::filesystem::path DefinitionFolders::FileOf(const std::string& dataKey) const {
  const std::string name = dataKey + std::string(TableStore::Extension);
  for (const auto& folder : folders) {
    if (files.Exists(folder / name)) {
      return folder / name;
    }
  }
  return folders.empty() ? std::filesystem::path(name) : folders.front() / name;
}

std::optional<std::string> DefinitionFolders::Read(const std::string& dataKey) const {
  const auto file = FileOf(dataKey);
  return files.Exists(file) ? files.Read(file) : std::nullopt;
}

DefinitionFile::DefinitionFile(const DefinitionFolders& folders, std::string dataKey)
    : dataKey(std::move(dataKey)), file(folders.FileOf(this->dataKey)), text(folders.Read(this->dataKey)) {}

std::optional<std::string> DefinitionFile::Read() {
  if (!text) {
    throw std::runtime_error(fmt::format("The definitions file {} is missing", file.string()));
  }
  // A player's table that is not there yet reads as empty, but the content always has its tables.
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
    throw std::runtime_error(fmt::format("The definitions file {} is empty", file.string()));
  }
  return text;
}

void DefinitionFile::Save(std::string) {
  logger.Error("AddresableDataProvider: Save was call on load only provider for version content");
}

std::int64_t DefinitionCatalog::ContentVersion() const {
  std::vector<std::string> texts;
  texts.reserve(kinds.size());
  for (const auto& kind : kinds) {
    texts.push_back(kind.Repository->TableName() + "\n" + kind.Repository->Source().Text());
  }
  return ContentFingerprint(texts);
}

std::vector<DefinitionSource> DefinitionCatalog::Sources() const {
  std::vector<DefinitionSource> sources;
  sources.reserve(kinds.size());
  for (const auto& kind : kinds) {
    if (kind.ReadBy == Audience::Client) {
      sources.push_back(kind.Source);
    }
  }
  return sources;
}

void DefinitionCatalog::LoadInto(DefinitionSet& definitions) {
  LoadFailures failures;
  for (const auto& kind : kinds) {
    failures.Run([&] {
      kind.Repository->Load();
      kind.CopyTo(definitions);
    });
  }
  failures.ThrowIfAny();
}

}  // namespace Tavrin::Lumex
