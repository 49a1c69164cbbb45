#include "framework/content/table_store.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/report.h"

namespace Tavrin {
namespace {

constexpr std::string_view AsideExtension = ".new";
constexpr std::string_view MarkName = "SaveInProgress.json";

bool IsTableName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char letter) {
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9') ||
           letter == '_';
  });
}

class TableFile final : public ITableSource {
 public:
  TableFile(TableStore& store, std::string name) : store(store), name(std::move(name)) {}

  const std::string& Name() const override { return name; }
  std::optional<std::string> Read() override { return store.Read(name); }
  void Save(std::string json) override { store.Stage(name, std::move(json)); }

 private:
  TableStore& store;
  std::string name;
};

}  // namespace

DamagedTableError::DamagedTableError(std::filesystem::path file, std::string_view reason)
    : std::runtime_error(fmt::format("The saved table {} is damaged: {}", file.string(), reason)),
      file(std::move(file)) {}

TableStore::TableStore(IFileSystem& files, std::filesystem::path folder) : files(files), folder(std::move(folder)) {}

std::filesystem::path TableStore::FileOf(std::string_view table) const {
  return folder / (std::string(table) + std::string(Extension));
}

std::filesystem::path TableStore::AsideOf(std::string_view table) const {
  return folder / (std::string(table) + std::string(Extension) + std::string(AsideExtension));
}

std::filesystem::path TableStore::MarkFile() const {
  return folder / MarkName;
}

std::shared_ptr<ITableSource> TableStore::Table(std::string name) {
  if (!IsTableName(name)) {
    throw std::invalid_argument(fmt::format("\"{}\" cannot name a table", name));
  }
  return std::make_shared<TableFile>(*this, std::move(name));
}

std::optional<std::vector<std::string>> TableStore::ReadMark() {
  const auto text = files.Read(MarkFile());
  if (!text) {
    return std::nullopt;
  }
  // A mark cut short is no mark: nothing was renamed before it was whole and on the disk.
  try {
    auto tables = FromJson<std::vector<std::string>>(*text);
    if (std::ranges::all_of(tables, IsTableName)) {
      return tables;
    }
  } catch (const JsonError&) {
  }
  return std::vector<std::string>();
}

void TableStore::Recover() {
  const std::scoped_lock lock(mutex);
  files.CreateFolders(folder);
  if (const auto tables = ReadMark()) {
    if (!tables->empty()) {
      logger.Warning("Finishing the save of {Tables} that was cut short", fmt::format("{}", fmt::join(*tables, ", ")));
    }
    FinishCommit(*tables);
  }
  for (const auto& name : files.List(folder)) {
    if (name.ends_with(AsideExtension)) {
      logger.Warning("Discarding {File}, the part of a save that was cut short", name);
      files.Remove(folder / name);
    }
  }
  unfinished.clear();
}

std::optional<std::string> TableStore::Read(std::string_view table) {
  const std::scoped_lock lock(mutex);
  if (unfinished.contains(table)) {
    if (auto aside = files.Read(AsideOf(table))) {
      return aside;
    }
  }
  return files.Read(FileOf(table));
}

void TableStore::Stage(std::string table, std::string json) {
  const std::scoped_lock lock(mutex);
  const auto same = std::ranges::find(staged, table, &Staged::Table);
  if (same != staged.end()) {
    same->Json = std::move(json);
  } else {
    staged.push_back({std::move(table), std::move(json)});
  }
}

bool TableStore::HasStaged() const {
  const std::scoped_lock lock(mutex);
  return !staged.empty();
}

void TableStore::Discard() {
  const std::scoped_lock lock(mutex);
  staged.clear();
}

void TableStore::Commit() {
  const std::scoped_lock lock(mutex);
  if (staged.empty()) {
    return;
  }
  const auto batch = std::exchange(staged, {});
  if (batch.size() == 1 && unfinished.empty()) {
    CommitOne(batch.front());
    return;
  }
  if (!unfinished.empty()) {
    // Its mark is about to be replaced, so it must be in place first.
    FinishCommit({unfinished.begin(), unfinished.end()});
  }
  std::vector<std::string> tables;
  std::vector<IFileSystem::FileBytes> asides;
  tables.reserve(batch.size());
  asides.reserve(batch.size());
  for (const auto& [table, json] : batch) {
    tables.push_back(table);
    asides.push_back({AsideOf(table), json});
  }
  const std::string list = ToJson(tables);
  const std::array mark = {IFileSystem::FileBytes{MarkFile(), list}};
  try {
    // A write or sync that fails part-way may leave any of them written, and each is removed: on a full disk it holds
    // the room that the next try needs.
    files.WriteSynced(asides);
    files.WriteSynced(mark);
    files.Sync(folder);
  } catch (...) {
    for (const auto& aside : asides) {
      RemoveQuietly(aside.File);
    }
    RemoveQuietly(MarkFile());
    throw;
  }
  try {
    for (std::size_t index = 0; index < tables.size(); ++index) {
      files.Rename(asides[index].File, FileOf(tables[index]));
    }
    files.Sync(folder);
    files.Remove(MarkFile());
  } catch (const std::exception&) {
    unfinished.insert(tables.begin(), tables.end());
    logger.Error("The save is kept and will be finished at the next start", std::current_exception());
  }
}

void TableStore::CommitOne(const Staged& table) {
  // One file is replaced by a rename, whole or not at all, so it needs no mark: an aside that a stop leaves is
  // discarded at the next start, as the commit was not decided.
  const auto aside = AsideOf(table.Table);
  const std::array written = {IFileSystem::FileBytes{aside, table.Json}};
  try {
    files.WriteSynced(written);
    files.Rename(aside, FileOf(table.Table));
  } catch (...) {
    RemoveQuietly(aside);
    throw;
  }
  // The commit stands once renamed; the folder's sync makes the rename last, and the next commit's syncs it again.
  try {
    files.Sync(folder);
  } catch (const FileError& error) {
    logger.Error("The save's folder could not be synced: {Reason}", error.what());
  }
}

void TableStore::FinishCommit(const std::vector<std::string>& tables) {
  for (const auto& table : tables) {
    if (files.Exists(AsideOf(table))) {
      files.Rename(AsideOf(table), FileOf(table));
    }
  }
  files.Sync(folder);
  files.Remove(MarkFile());
  for (const auto& table : tables) {
    unfinished.erase(table);
  }
}

void TableStore::RemoveQuietly(const std::filesystem::path& file) {
  try {
    files.Remove(file);
  } catch (const FileError& error) {
    logger.Warning("Could not remove {File}: {Reason}", file.string(), error.what());
  }
}

}  // namespace Tavrin
