/*
 * Checks a table of records that hands out its own ids, and the repository that loads and saves
 * such a table through a store. Changes stay in memory until Save passes them to the store, and
 * only the store's Commit writes the file. Loading replaces the table in memory only when the file
 * can be read whole; otherwise both stay as they were.
 */
#include "framework/content/data_table.h"

#include <gmock/gmock.h>

#include "framework/content/data_repository.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Wagon;

std::shared_ptr<Wagon> MakeWagon(std::string cargo, int count = 1) {
  return std::make_shared<Wagon>(Wagon{0, std::move(cargo), count});
}

TEST(SerializableDataTable, HandsOutIdsFromTwoAndKeepsOrder) {
  SerializableDataTable<Wagon> table;
  // The id 99 is overwritten by Add. An empty table has lastId 1, so the first record gets 2.
  auto stray = MakeWagon("coal");
  stray->Id = 99;
  table.Add(stray);
  table.Add(MakeWagon("ore"));
  table.Add(MakeWagon("sand"));

  EXPECT_EQ(stray->Id, 2);
  EXPECT_EQ(ToJson(table), R"({"lastId":4,"version":-1,"Data":{"2":{"Id":2,"Cargo":"coal","Count":1},)"
                           R"("3":{"Id":3,"Cargo":"ore","Count":1},"4":{"Id":4,"Cargo":"sand","Count":1}}})");

  // The id of a removed record is not used again: wood gets 5, not 3. Only Clear starts the count
  // over.
  table.Remove(3);
  table.Add(MakeWagon("wood"));
  std::vector<std::string> cargo;
  for (const auto& wagon : table.GetAll()) {
    cargo.push_back(wagon->Cargo);
  }
  EXPECT_THAT(cargo, ElementsAre("coal", "sand", "wood"));
  EXPECT_EQ(table.FirstOrDefault([](Id, const Wagon& wagon) { return wagon.Cargo == "sand"; })->Id, 4);

  table.Clear();
  EXPECT_EQ(table.Add(MakeWagon("coal"))->Id, 2);
}

TEST(SerializableDataTable, LogsWhatItCannotUpdateOrRemove) {
  Testing::ReportedErrors errors;
  SerializableDataTable<Wagon> table;
  table.Add(MakeWagon("coal"));

  auto absent = MakeWagon("ore", 5);
  absent->Id = 8;
  // An id the table does not hold is reported as an error and changes nothing, so the count stays
  // at 1.
  table.Update(absent);
  table.Remove(9);

  EXPECT_EQ(table.Count(), 1);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Wagon data with id: 8 for update doesn't exist"),
                                         HasSubstr("Wagon Can't remove data with id: 9")));
}

TEST(SerializableDataTable, ReadsItsRecordsUnderTheirKeys) {
  const auto table =
      FromJson<SerializableDataTable<Wagon>>(R"({"Data":{"5":{"Id":5,"Cargo":"coal"}},"version":3,"lastId":6})");
  EXPECT_EQ(table.LastId(), 6);
  EXPECT_EQ(table.DataVersion(), 3);
  EXPECT_EQ(table.Get(5)->Cargo, "coal");
  EXPECT_EQ(table.Get(6), nullptr);
}

class Repository : public testing::Test {
 protected:
  // The store has to recover before the tests load or save through it. It is declared before the
  // repository, whose table is taken from it.
  Repository() { store.Recover(); }

  Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ADataRepository<Wagon> wagons{store.Table("WagonsTable")};
};

TEST_F(Repository, StartsEmptyWhenThereIsNoTableYet) {
  // An empty file, a null and an empty Data all count as a new table, with the same lastId 1 and
  // version -1 as a missing file.
  for (const std::string text : {"", "null", R"({"Data":{}})"}) {
    RealFileSystem().Write(store.FileOf("WagonsTable"), text);
    wagons.Load();
    EXPECT_EQ(wagons.Table().LastId(), 1) << text;
    EXPECT_EQ(wagons.Table().DataVersion(), -1) << text;
  }
  RealFileSystem().Remove(store.FileOf("WagonsTable"));
  wagons.Load();
  EXPECT_EQ(wagons.Table().Count(), 0);
}

TEST_F(Repository, KeepsADamagedTableAndItsFileAsTheyWere) {
  wagons.Add(MakeWagon("coal"));
  wagons.Save();
  store.Commit();

  // The last of them would hand out the id 3 again, over the ore wagon.
  for (const std::string damage : {R"({"lastId":2,"Data":{"2":)", R"({"Data":{"2":null}})", R"({"Data":[]})",
                                   R"({"lastId":2,"Data":{"2":{"Id":2},"3":{"Id":3,"Cargo":"ore"}}})"}) {
    RealFileSystem().Write(store.FileOf("WagonsTable"), damage);
    EXPECT_THAT([&] { wagons.Load(); }, testing::ThrowsMessage<DamagedTableError>(HasSubstr("WagonsTable.json")))
        << damage;
    // The failed load must not touch the file, which may still be repaired by hand, nor the coal
    // wagon in memory.
    EXPECT_EQ(ReadFile(store.FileOf("WagonsTable")), damage);
    EXPECT_EQ(wagons.Get(2)->Cargo, "coal");
  }
  // The file still holds the last text of the loop, with lastId 2 and a record 3.
  EXPECT_THAT([&] { wagons.Load(); }, testing::ThrowsMessage<DamagedTableError>(HasSubstr("lastId 2 is below")));
}

TEST_F(Repository, SavesOnlyWhenCommittedAndGetsListsInOrder) {
  wagons.Add(MakeWagon("coal"));
  wagons.Add(MakeWagon("ore"));
  wagons.Save();
  EXPECT_FALSE(RealFileSystem().Exists(store.FileOf("WagonsTable")));
  store.Commit();

  ADataRepository<Wagon> again(store.Table("WagonsTable"));
  again.Load();
  // The result has one entry for each id asked for, in that order: an unknown id gives null and a
  // repeated one is found again.
  const Id ids[] = {2, 7, 2};
  const auto found = again.Get(ids);
  ASSERT_EQ(found.size(), 3);
  EXPECT_EQ(found[0]->Cargo, "coal");
  EXPECT_EQ(found[1], nullptr);
  EXPECT_EQ(found[2]->Cargo, "coal");
  // A table name that leads out of the folder is refused before any file is touched.
  EXPECT_THROW(store.Table("../Escape"), std::invalid_argument);
}

}  // namespace
}  // namespace Tavrin
