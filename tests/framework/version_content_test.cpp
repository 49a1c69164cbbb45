/*
 * Checks how a VersionContent keeps definitions by kind and id, and how it travels as JSON. One
 * test fills it in memory and looks definitions up, the other writes it as text and reads it back
 * through a DefinitionTypes, which has to know each kind named in the text. Both begin with two
 * mines and an empty table of trains.
 */
#include "framework/content/version_content.h"

#include <gmock/gmock.h>

#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::ThrowsMessage;

struct MineDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  int Levels = 1;
};
BOOST_DESCRIBE_STRUCT(MineDefinition, (), (Id, Name, Levels))

struct TrainDefinition {
  Tavrin::Id Id = 0;
  float Speed = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDefinition, (), (Id, Speed))

std::shared_ptr<MineDefinition> Mine(Id id, std::string name) {
  return std::make_shared<MineDefinition>(MineDefinition{id, std::move(name)});
}

TEST(VersionContent, FindsDefinitionsByKindAndId) {
  VersionContent content(7);
  content.Add(std::vector{Mine(12, "Coal"), Mine(3, "Ore")}).Add(std::vector<std::shared_ptr<TrainDefinition>>());

  EXPECT_EQ(content.Count(), 2);
  EXPECT_FALSE(content.IsEmpty());
  EXPECT_EQ(content.TryGet<MineDefinition>(12)->Name, "Coal");
  EXPECT_EQ(content.TryGet<TrainDefinition>(12), nullptr) << "the id belongs to another kind";
  EXPECT_EQ(content.TryGet<MineDefinition>(0), nullptr);
  // The lookup also takes a record that refers to a definition: its DefinitionId of 3 leads to
  // Ore.
  struct MineSelection {
    Tavrin::Id DefinitionId = 3;
  };
  EXPECT_EQ(content.TryGet<MineDefinition>(MineSelection())->Name, "Ore");
  EXPECT_TRUE(content.GetAll<TrainDefinition>().empty());
  // A kind that was never added gives an empty list, just as one added without rows does.
  EXPECT_TRUE(content.GetAll<Testing::Wagon>().empty());
  EXPECT_FALSE(content.Has<Testing::Wagon>());

  // Id 1 is still free here, so it is the second table of the same kind that is refused; the next
  // line repeats an id within one table.
  EXPECT_THROW(content.Add(std::vector{Mine(1, "Again")}), std::invalid_argument);
  EXPECT_THROW(VersionContent().Add(std::vector{Mine(1, "A"), Mine(1, "B")}), std::invalid_argument);

  content.Clear();
  EXPECT_TRUE(content.IsEmpty());
  EXPECT_EQ(content.DataVersion(), 7);
}

TEST(VersionContent, TravelsAsOneTextAndRefusesAKindItDoesNotKnow) {
  VersionContent content(5);
  content.Add(std::vector{Mine(12, "Coal"), Mine(3, "Ore")}).Add(std::vector<std::shared_ptr<TrainDefinition>>());

  const auto json = content.ToJson();
  // The rows keep the order in which they were added, 12 before 3. The lastId is the highest id,
  // and 1 for the empty table.
  EXPECT_EQ(json,
            R"({"Definitions":{"MineDefinition":{"lastId":12,"version":5,"Data":{)"
            R"("12":{"Id":12,"Name":"Coal","Levels":1},"3":{"Id":3,"Name":"Ore","Levels":1}}},)"
            R"("TrainDefinition":{"lastId":1,"version":5,"Data":{}}},"DataVersion":5,"IsEmpty":false,"Count":2})");

  DefinitionTypes types;
  types.Add<MineDefinition>();
  EXPECT_THAT([&] { VersionContent::FromJson(json, types); },
              ThrowsMessage<JsonError>("Unknown type of SerializableDataTable TrainDefinition"));

  types.Add<TrainDefinition>();
  const auto read = VersionContent::FromJson(json, types);
  EXPECT_EQ(read.DataVersion(), 5);
  EXPECT_THAT(read.Names(), ElementsAre("MineDefinition", "TrainDefinition"));
  std::vector<std::string> names;
  for (const auto& mine : read.GetAll<MineDefinition>()) {
    names.push_back(mine->Name);
  }
  EXPECT_THAT(names, ElementsAre("Coal", "Ore"));

  // An entry named $type is passed over rather than taken for an unknown kind, and a table without
  // Data is still a table.
  const auto marked = VersionContent::FromJson(R"({"Definitions":{"$type":"Content","MineDefinition":{}}})", types);
  EXPECT_THAT(marked.Names(), ElementsAre("MineDefinition"));
  EXPECT_THROW(VersionContent::FromJson(R"({"Definitions":{"MineDefinition":{"Data":[]}}})", types), JsonError);
  EXPECT_THROW(VersionContent::FromJson("[]", types), JsonError);
}

}  // namespace
}  // namespace Tavrin
