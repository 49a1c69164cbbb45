// The game definitions as the server reads them: one read-only table per kind, from the file "<DataKey>.json" of the
// content's definitions folder, in the table form of the player's tables. A file that is missing or does not read fails
// the load with an error that names the file and, through the path of the value, the record and the field.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/file_system.h"
#include "framework/content/data_repository.h"
#include "framework/content/version_content_service.h"
#include "framework/services/log_manager.h"
#include "model/common/content_faults.h"
#include "model/common/definition_set.h"

namespace Tavrin::Lumex {

// Where the definitions are found: the folders are tried in order, so that a file of an earlier one takes the place of
// the same file in a later one.
class DefinitionFolders {
 public:
  DefinitionFolders(IFileSystem& files, std::vector<std::filesystem::path> folders)
      : files(files), folders(std::move(folders)) {}

  // The first folder's path when no folder has the file.
  std::filesystem::path FileOf(const std::string& dataKey) const;
  std::optional<std::string> Read(const std::string& dataKey) const;

 private:
  IFileSystem& files;
  std::vector<std::filesystem::path> folders;
};

// One definitions file. Its text is read once, when the source is made, so that the content version can be told
// before the tables load.
class DefinitionFile final : public ITableSource {
 public:
  DefinitionFile(const DefinitionFolders& folders, std::string dataKey);

  const std::string& Name() const override { return dataKey; }
  const std::filesystem::path& File() const { return file; }
  // Empty when there is no file.
  const std::string& Text() const { return text ? *text : empty; }

  // Throws std::runtime_error, naming the file, when there is none or it is empty.
  std::optional<std::string> Read() override;
  // Definitions are never written: the call is logged and changes nothing.
  void Save(std::string json) override;

 private:
  std::string dataKey;
  std::filesystem::path file;
  std::optional<std::string> text;
  std::string empty;
  Logger logger = LogManager::GetLogger("DefinitionFile");
};

// The loadable side of a definitions table, for the list that the host loads.
class IDefinitionRepository : public IRepository {
 public:
  virtual const DefinitionFile& Source() const = 0;
};

// The definitions of one kind that a table's text holds. The parse of each table's last text is kept for the process,
// and the same text read again, as a server made again over the same files reads it, gives a copy of those records
// rather than a second parse. Every call has records of its own: a server's start-up may change some, as a game without
// the tutorial leaves its steps out.
template <StoredRecord T>
SerializableDataTable<T> ReadDefinitions(const std::string& name, const std::string& text) {
  struct Parse {
    std::string Text;
    SerializableDataTable<T> Table;
  };
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Parse>, std::less<>> parses;

  std::shared_ptr<const Parse> parse;
  {
    const std::scoped_lock lock(mutex);
    if (const auto found = parses.find(name); found != parses.end() && found->second->Text == text) {
      parse = found->second;
    }
  }
  if (!parse) {
    parse = std::make_shared<const Parse>(Parse{text, ReadTable<T>(name, text)});
    const std::scoped_lock lock(mutex);
    parses.insert_or_assign(name, parse);
  }
  typename SerializableDataTable<T>::Records records;
  for (const auto& [id, record] : parse->Table.Entries()) {
    records.insert_or_assign(id, record ? std::make_shared<T>(*record) : nullptr);
  }
  return SerializableDataTable<T>(std::move(records), parse->Table.LastId(), parse->Table.DataVersion());
}

template <StoredRecord T>
class DefinitionRepository final : public IDefinitionRepository {
 public:
  DefinitionRepository(const DefinitionFolders& folders, std::string dataKey)
      : source(std::make_shared<DefinitionFile>(folders, std::move(dataKey))), table(source) {}

  const std::string& TableName() const override { return source->Name(); }
  const DefinitionFile& Source() const override { return *source; }
  std::size_t Count() const override { return table.Count(); }
  bool Absent() const override { return absent; }

  // Content that reads but would give something for nothing, such as a negative price, fails the load as well. A load
  // that fails keeps the table that was there.
  void Load() override {
    try {
      const auto text = source->Read();
      table.Table() = ReadDefinitions<T>(source->Name(), text.value_or(""));
      absent = IsNoTable(text);
    } catch (const DamagedTableError& error) {
      throw std::runtime_error(
          fmt::format("The definitions file {} does not read: {}", source->File().string(), ReasonOf(error.what())));
    }
    std::vector<std::string> faults;
    for (const auto& record : table.GetAll()) {
      for (const std::string& fault : ContentFaults(*record)) {
        faults.push_back(fmt::format("record {}, {}", record->Id, fault));
      }
    }
    if (!faults.empty()) {
      throw std::runtime_error(
          fmt::format("The definitions file {} is wrong: {}", source->File().string(), fmt::join(faults, "; ")));
    }
  }

  const ADataRepository<T>& Table() const { return table; }

 private:
  // What the table's own error says after its prefix.
  static std::string ReasonOf(std::string_view message) {
    const auto colon = message.find(": ");
    return std::string(colon == std::string_view::npos ? message : message.substr(colon + 2));
  }

  std::shared_ptr<DefinitionFile> source;
  ADataRepository<T> table;
  bool absent = true;
};

// Every definitions table of the game, in an explicit list: one line each.
class DefinitionCatalog {
 public:
  explicit DefinitionCatalog(const DefinitionFolders& folders) : folders(folders) {}

  // A table of the content, which the version-content service sends to the client.
  template <StoredRecord T>
  DefinitionCatalog& Add(std::string dataKey) {
    return Add<T>(std::move(dataKey), Audience::Client);
  }

  // A table that only the server's services read; the client has no kind for it.
  template <StoredRecord T>
  DefinitionCatalog& AddServerOnly(std::string dataKey) {
    return Add<T>(std::move(dataKey), Audience::Server);
  }

  // The table of a kind in the list; a kind that is not there is a broken contract.
  template <StoredRecord T>
  const ADataRepository<T>& Find() const {
    for (const auto& kind : kinds) {
      if (kind.Type == typeid(T)) {
        return static_cast<const DefinitionRepository<T>*>(kind.Repository)->Table();
      }
    }
    throw std::logic_error("No definitions of " + DefinitionName<T>() + " are listed");
  }

  // Of the files as they are now: the same files give the same number, changed ones another.
  std::int64_t ContentVersion() const;

  // The tables sent to the client, in the order of the list.
  std::vector<DefinitionSource> Sources() const;

  // Reads every table and puts it into the set. Files that are missing or do not read throw once all have been read,
  // in one error that names them all.
  void LoadInto(DefinitionSet& definitions);

 private:
  enum class Audience { Client, Server };

  struct Kind {
    std::type_index Type;
    IDefinitionRepository* Repository = nullptr;
    std::function<void(DefinitionSet& definitions)> CopyTo;
    DefinitionSource Source;
    Audience ReadBy = Audience::Client;
  };

  template <StoredRecord T>
  DefinitionCatalog& Add(std::string dataKey, Audience readBy) {
    auto repository = std::make_unique<DefinitionRepository<T>>(folders, std::move(dataKey));
    const auto& table = repository->Table();
    kinds.push_back({typeid(T), repository.get(),
                     [&table](DefinitionSet& definitions) { definitions.SetTable(table.Table()); },
                     DefinitionSource::Of<T>([&table] { return table.GetAll(); }), readBy});
    repositories.push_back(std::move(repository));
    return *this;
  }

  const DefinitionFolders& folders;
  std::vector<std::unique_ptr<IDefinitionRepository>> repositories;
  std::vector<Kind> kinds;
};

}  // namespace Tavrin::Lumex
