// The folder of the player's tables, one "<Name>.json" file each, and the one way they change: the tables that a
// request saves are staged, and committed together once it has finished. A commit writes each table aside and syncs it,
// then writes and syncs a list of them, the mark that decides the commit, and only then renames them into place. A
// commit cut short before its mark is discarded at the next start, and one cut short after it is finished, so the
// player's files always show a request wholly or not at all.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

// A stored table that cannot be read. Its file is left as it is.
class DamagedTableError : public std::runtime_error {
 public:
  DamagedTableError(std::filesystem::path file, std::string_view reason);

  const std::filesystem::path& File() const { return file; }

 private:
  std::filesystem::path file;
};

// One table's text, wherever it lives: a player's file, or a definitions asset that cannot be saved.
class ITableSource {
 public:
  virtual ~ITableSource() = default;

  virtual const std::string& Name() const = 0;

  // Nothing when there is no such table yet.
  virtual std::optional<std::string> Read() = 0;

  // Takes the whole text at once; when it reaches the disk is the owner's business.
  virtual void Save(std::string json) = 0;
};

class TableStore {
 public:
  static constexpr std::string_view Extension = ".json";

  TableStore(IFileSystem& files, std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return folder; }
  std::filesystem::path FileOf(std::string_view table) const;

  // Creates the folder, and finishes or discards a commit that a stop cut short. Call once, before reading.
  void Recover();

  // Names are letters, digits and underscores, so that no name can reach outside the folder.
  std::shared_ptr<ITableSource> Table(std::string name);

  // The text of a table as committed; nothing when there is no file.
  std::optional<std::string> Read(std::string_view table);

  // Replaces what was staged for that table before.
  void Stage(std::string table, std::string json);
  bool HasStaged() const;

  // Writes what was staged, together; nothing staged touches no file. A failure before the commit was decided throws
  // FileError and leaves the files as they were; after that, the commit stands and is finished at the next start.
  void Commit();
  void Discard();

 private:
  struct Staged {
    std::string Table;
    std::string Json;
  };

  std::filesystem::path AsideOf(std::string_view table) const;
  std::filesystem::path MarkFile() const;
  std::optional<std::vector<std::string>> ReadMark();
  // The commit of a single table.
  void CommitOne(const Staged& table);
  void FinishCommit(const std::vector<std::string>& tables);
  void RemoveQuietly(const std::filesystem::path& file);

  IFileSystem& files;
  std::filesystem::path folder;
  Logger logger = LogManager::GetLogger("TableStore");

  mutable std::mutex mutex;
  std::vector<Staged> staged;

  // Decided but not yet in place; read from their aside files until the next start finishes them.
  std::set<std::string, std::less<>> unfinished;
};

}  // namespace Tavrin
