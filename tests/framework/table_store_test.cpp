#include "framework/content/table_store.h"

#include <gmock/gmock.h>

#include "faulty_file_system.h"
#include "framework/content/data_repository.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using Testing::FaultyFileSystem;
using Testing::Wagon;

const std::vector<std::string> Tables = {"CoalTable", "OreTable", "SandTable"};

// The player's three tables, each holding `generation` wagons of `generation` units.
struct Player {
  Player(IFileSystem& files, const std::filesystem::path& folder) : store(files, folder) {
    for (const auto& name : Tables) {
      repositories.push_back(std::make_unique<ADataRepository<Wagon>>(store.Table(name)));
    }
  }

  void Start() {
    store.Recover();
    for (auto& repository : repositories) {
      repository->Load();
    }
  }

  // What a request does that adds a wagon to each table and loads every wagon once more.
  void Play() {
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
void Prepare(const std::filesystem::path& folder) {
  Player player(RealFileSystem(), folder);
  player.Start();
  for (int request = 0; request < 2; ++request) {
    player.Play();
    player.store.Commit();
  }
}

int GenerationAfterRestart(const std::filesystem::path& folder) {
  Player player(RealFileSystem(), folder);
  player.Start();
  EXPECT_THAT(RealFileSystem().List(folder), testing::ElementsAre("CoalTable.json", "OreTable.json", "SandTable.json"));
  return player.Generation();
}

std::size_t OperationsOfACommit() {
  const Testing::TemporaryFolder folder;
  Prepare(folder.Path());
  FaultyFileSystem files;
  Player player(files, folder.Path());
  player.Start();
  player.Play();
  const auto before = files.Operations();
  player.store.Commit();
  return files.Operations() - before;
}

TEST(TableStore, ShowsARequestWhollyOrNotAtAllWhereverItStops) {
  const auto operations = OperationsOfACommit();
  ASSERT_GE(operations, 3 * 3 + 3);

  for (std::size_t operation = 1; operation <= operations; ++operation) {
    const Testing::TemporaryFolder folder;
    Prepare(folder.Path());
    {
      FaultyFileSystem files;
      Player player(files, folder.Path());
      player.Start();
      player.Play();
      files.FaultAt(files.Operations() + operation, FaultyFileSystem::Fault::Stop);
      EXPECT_THROW(player.store.Commit(), Testing::Stopped) << operation;
    }
    const int generation = GenerationAfterRestart(folder.Path());
    EXPECT_TRUE(generation == 2 || generation == 3) << "stopped at operation " << operation << ": " << generation;
  }
}

TEST(TableStore, AFailedCallLeavesTheRequestWhollyOrNotAtAll) {
  const auto operations = OperationsOfACommit();
  bool failedBefore = false;
  bool keptAfter = false;

  for (std::size_t operation = 1; operation <= operations; ++operation) {
    const Testing::TemporaryFolder folder;
    Prepare(folder.Path());
    FaultyFileSystem files;
    Player player(files, folder.Path());
    player.Start();
    player.Play();
    files.FaultAt(files.Operations() + operation, FaultyFileSystem::Fault::FailTheCall);

    bool failed = false;
    try {
      player.store.Commit();
    } catch (const FileError&) {
      failed = true;
    }
    failedBefore |= failed;
    keptAfter |= !failed;
    if (failed) {
      // Nothing of the failed save is left to take room on the disk.
      EXPECT_THAT(RealFileSystem().List(folder.Path()),
                  testing::ElementsAre("CoalTable.json", "OreTable.json", "SandTable.json"))
          << "failed at operation " << operation;
    }

    // The host reads the tables again, as it does after any failed request.
    for (auto& repository : player.repositories) {
      repository->Load();
    }
    const int expected = failed ? 2 : 3;
    EXPECT_EQ(player.Generation(), expected) << "failed at operation " << operation;
    EXPECT_EQ(GenerationAfterRestart(folder.Path()), expected) << "failed at operation " << operation;

    // And the next request saves as usual.
    Player next(RealFileSystem(), folder.Path());
    next.Start();
    next.Play();
    next.store.Commit();
    EXPECT_EQ(GenerationAfterRestart(folder.Path()), expected + 1) << "failed at operation " << operation;
  }
  EXPECT_TRUE(failedBefore);
  EXPECT_TRUE(keptAfter);
}

TEST(TableStore, ARequestThatSavesNothingTouchesNoFile) {
  const Testing::TemporaryFolder folder;
  Prepare(folder.Path());
  FaultyFileSystem files;
  Player player(files, folder.Path());
  player.Start();
  const auto before = files.Operations();
  player.store.Commit();
  EXPECT_EQ(files.Operations(), before);
}

}  // namespace
}  // namespace Tavrin
