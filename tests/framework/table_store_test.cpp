/*
 * Proves that TableStore commits the tables of a request together, by stopping or failing the
 * commit at each of its file operations in turn. Player plays requests that leave every table at
 * the same generation, so a half-saved request shows up as tables that disagree. Each round
 * prepares a fresh folder at generation 2, plays a third request on a FaultyFileSystem and then
 * reads the folder again through the real one.
 */
#include "framework/content/table_store.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "faulty_file_system.h"
#include "framework/content/data_repository.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using Testing::FaultyFileSystem;
using Testing::Wagon;

// The folder's listing is compared with these names in order, so a new table has to go where List
// would return it.
const std::vector<std::string> Tables = {"CoalTable", "OreTable", "SandTable"};
// A request that saves a single table commits it in fewer steps.
const std::vector<std::vector<std::string>> Requests = {Tables, {"CoalTable"}};

// The player's tables, each holding `generation` wagons of `generation` units.
struct Player {
  // The store is declared before the repositories, so it is built first and outlives them. Each
  // repository works on a table that belongs to this store.
  Player(IFileSystem& files, const std::filesystem::path& folder, const std::vector<std::string>& tables = Tables)
      : store(files, folder) {
    for (const auto& name : tables) {
      repositories.push_back(std::make_unique<ADataRepository<Wagon>>(store.Table(name)));
    }
  }

  // Recover comes before the loads, so that the tables are read after the store has dealt with
  // whatever an interrupted commit left behind.
  void Start() {
    store.Recover();
    for (auto& repository : repositories) {
      repository->Load();
    }
  }

  // What a request does that adds a wagon to each table and loads every wagon once more.
  void Play() {
    // Moves a table from generation n to n + 1. With two wagons of 2 units, both rise to 3 and a
    // third is added with Count() + 1 = 3 units. Save alone does not finish the request; the
    // caller still has to commit the store.
    for (auto& repository : repositories) {
      for (const auto& wagon : repository->GetAll()) {
        ++wagon->Count;
      }
      repository->Add(std::make_shared<Wagon>(
          Wagon{0, repository->TableName(), static_cast<int>(repository->Table().Count()) + 1}));
      repository->Save();
    }
  }

  // The generation that every table shows, or -1 when they differ.
  int Generation() const {
    // Collects each wagon's units and each table's size; a single value means they all agree.
    // Three wagons of 3 units give {3}, but three wagons of which one has 2 units give {-1, 3} and
    // so -1. Tables that are all empty give 0.
    std::set<int> seen;
    for (const auto& repository : repositories) {
      const auto wagons = repository->GetAll();
      for (const auto& wagon : wagons) {
        seen.insert(wagon->Count == static_cast<int>(wagons.size()) ? wagon->Count : -1);
      }
      seen.insert(static_cast<int>(wagons.size()));
    }
    return seen.size() == 1 ? *seen.begin() : -1;
  }

  TableStore store;
  std::vector<std::unique_ptr<ADataRepository<Wagon>>> repositories;
};

// Two requests played and saved; the third is the one under test.
void Prepare(const std::filesystem::path& folder, const std::vector<std::string>& tables) {
  Player player(RealFileSystem(), folder, tables);
  player.Start();
  for (int request = 0; request < 2; ++request) {
    player.Play();
    player.store.Commit();
  }
}

// The folder holds the tables' files and nothing else.
std::vector<std::string> FilesOf(const std::vector<std::string>& tables) {
  std::vector<std::string> names;
  for (const auto& table : tables) {
    names.push_back(table + ".json");
  }
  return names;
}

// Starts over as a new process would, with nothing kept in memory. It also checks that recovery
// has left no extra files in the folder.
int GenerationAfterRestart(const std::filesystem::path& folder, const std::vector<std::string>& tables) {
  Player player(RealFileSystem(), folder, tables);
  player.Start();
  EXPECT_THAT(RealFileSystem().List(folder), testing::ElementsAreArray(FilesOf(tables)));
  return player.Generation();
}

std::size_t OperationsOfACommit(const std::vector<std::string>& tables) {
  const Testing::TemporaryFolder folder;
  Prepare(folder.Path(), tables);
  FaultyFileSystem files;
  Player player(files, folder.Path(), tables);
  player.Start();
  player.Play();
  // Counted from here so that the file operations of the start and the play stay out of the
  // result. The tests below use this number as the count of places where a commit can break.
  const auto before = files.Operations();
  player.store.Commit();
  return files.Operations() - before;
}

TEST(TableStore, ShowsARequestWhollyOrNotAtAllWhereverItStops) {
  EXPECT_GE(OperationsOfACommit(Tables), 3 * 3 + 3);
  EXPECT_LE(OperationsOfACommit({"CoalTable"}), 4)
      << "a single table is written, synced and renamed, then the folder synced";

  for (const auto& tables : Requests) {
    const auto operations = OperationsOfACommit(tables);
    // Operations are numbered from 1 and the last one is included, so each step of the commit gets
    // its turn.
    for (std::size_t operation = 1; operation <= operations; ++operation) {
      SCOPED_TRACE(fmt::format("{} tables, stopped at operation {}", tables.size(), operation));
      const Testing::TemporaryFolder folder;
      Prepare(folder.Path(), tables);
      {
        // The inner scope ends the stopped player before the folder is read again.
        FaultyFileSystem files;
        Player player(files, folder.Path(), tables);
        player.Start();
        player.Play();
        // FaultAt counts from the start of this file system, so the operations already done are
        // added. With 10 done, the second step of the commit is number 12.
        files.FaultAt(files.Operations() + operation, FaultyFileSystem::Fault::Stop);
        EXPECT_THROW(player.store.Commit(), Testing::Stopped);
      }
      const int generation = GenerationAfterRestart(folder.Path(), tables);
      // Both the old and the new state are whole, and which one holds depends on how far the
      // commit got. A mixture gives -1 and fails.
      EXPECT_TRUE(generation == 2 || generation == 3) << generation;
    }
  }
}

TEST(TableStore, AFailedCallLeavesTheRequestWhollyOrNotAtAll) {
  for (const auto& tables : Requests) {
    const auto operations = OperationsOfACommit(tables);
    // Remember whether both outcomes occurred over all the operations. Without them the loop would
    // also pass if every fault made the commit fail, or if none did.
    bool failedBefore = false;
    bool keptAfter = false;

    for (std::size_t operation = 1; operation <= operations; ++operation) {
      SCOPED_TRACE(fmt::format("{} tables, failed at operation {}", tables.size(), operation));
      const Testing::TemporaryFolder folder;
      Prepare(folder.Path(), tables);
      FaultyFileSystem files;
      Player player(files, folder.Path(), tables);
      player.Start();
      player.Play();
      files.FaultAt(files.Operations() + operation, FaultyFileSystem::Fault::FailTheCall);

      bool failed = false;
      try {
        // A failed call need not fail the commit: once the request is certain to be kept, a later
        // error is not passed on to the caller.
        player.store.Commit();
      } catch (const FileError&) {
        failed = true;
      }
      failedBefore |= failed;
      keptAfter |= !failed;
      if (failed) {
        // Nothing of the failed save is left to take room on the disk.
        EXPECT_THAT(RealFileSystem().List(folder.Path()), testing::ElementsAreArray(FilesOf(tables)));
      }

      // The host reads the tables again, as it does after any failed request.
      for (auto& repository : player.repositories) {
        repository->Load();
      }
      // Unlike a stop, a failed call returns to the caller, so its result must match the files
      // exactly: an exception means generation 2, a normal return means 3.
      const int expected = failed ? 2 : 3;
      EXPECT_EQ(player.Generation(), expected);
      EXPECT_EQ(GenerationAfterRestart(folder.Path(), tables), expected);

      // And the next request saves as usual.
      Player next(RealFileSystem(), folder.Path(), tables);
      next.Start();
      next.Play();
      next.store.Commit();
      // One more request on top of whichever generation was kept, so a failed save must not block
      // or spoil the next one.
      EXPECT_EQ(GenerationAfterRestart(folder.Path(), tables), expected + 1);
    }
    EXPECT_TRUE(failedBefore);
    EXPECT_TRUE(keptAfter);
  }
}

TEST(TableStore, ARequestThatSavesNothingTouchesNoFile) {
  const Testing::TemporaryFolder folder;
  Prepare(folder.Path(), Tables);
  FaultyFileSystem files;
  Player player(files, folder.Path());
  player.Start();
  const auto before = files.Operations();
  // Nothing was played or saved since the start, so the commit has no table to write and must not
  // even sync the folder.
  player.store.Commit();
  EXPECT_EQ(files.Operations(), before);
}

}  // namespace
}  // namespace Tavrin
