/*
 * Checks how typed config nodes are read from a JSON property tree, kept in step with patches and
 * written out again. The sample nodes each stand for one way of being keyed, filled or refused,
 * and Boost.Describe tells the reader which of their fields exist. A Config hands out one shared
 * node per key while somebody holds it, lays the tree's values over the node's own defaults and
 * passes later patches on to the held node. The last tests cover free-form data, which a node
 * carries as text and parses when it is asked for.
 */
#include "sdk/app/config.h"

#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

struct Inner {
  std::int32_t depth = 1;
};
// The description lists the fields that the reader can fill. A field left out of it is unknown to
// the configuration.
BOOST_DESCRIBE_STRUCT(Inner, (), (depth))

struct SampleNode final : ConfigNodeOf<SampleNode> {
  static constexpr std::string_view ConfigKey = "sample";

  bool flag = false;
  std::int32_t count = 3;
  // Differs from an empty string, so a test can tell a kept default from a value that a null has
  // emptied.
  std::string name = "built in";
  std::vector<std::string> items;
  Inner inner;
};
BOOST_DESCRIBE_STRUCT(SampleNode, (), (flag, count, name, items, inner))

struct StubbornNode final : ConfigNodeOf<StubbornNode> {
  static constexpr std::string_view ConfigKey = "stubborn";
  // Keeps the node as it was first read: a patch still changes the tree, but not this object.
  bool WantsExternalUpdates() const override { return false; }

  std::int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(StubbornNode, (), (count))

struct Part {
  std::string id;
  std::int32_t size = 0;
};
BOOST_DESCRIBE_STRUCT(Part, (), (id, size))

enum class Slot { Front, Back };
BOOST_DESCRIBE_ENUM(Slot, Front, Back)

// Refuses itself as a whole once read, with no field to blame.
struct FragileNode final : ConfigNodeOf<FragileNode> {
  static constexpr std::string_view ConfigKey = "fragile";
  // Runs after the fields are filled, so it judges the value that was read. Throwing here rejects
  // the node as a whole.
  void OnDeserialize() {
    if (count < 0) {
      throw std::runtime_error("fragile");
    }
  }

  std::int32_t count = 2;
};
BOOST_DESCRIBE_STRUCT(FragileNode, (), (count))

// Its collections come from its constructor, as those of most shipped nodes do.
struct DefaultsNode final : ConfigNodeOf<DefaultsNode> {
  static constexpr std::string_view ConfigKey = "defaults";

  // Each collection starts with recognizable content, which shows whether a patch changes an
  // element in place or replaces it.
  std::vector<Part> parts{{.id = "wheel", .size = 2}, {.id = "axle", .size = 3}};
  std::optional<Part> spare = Part{.id = "spare", .size = 1};
  std::map<std::string, Part> named{{"left", {.id = "door", .size = 4}}};
  std::map<Slot, std::int32_t> slots{{Slot::Back, 7}};
  std::shared_ptr<Part> shared = std::make_shared<Part>(Part{.id = "shared", .size = 5});
};
BOOST_DESCRIBE_STRUCT(DefaultsNode, (), (parts, spare, named, slots, shared))

// Keyed by its class, as a plain object is.
struct PlainNode final : JsonConfigNodeOf<PlainNode> {
  // The key is the part before the version, "Game.PlainNode, Game", so a new version number still
  // finds the same data.
  static constexpr std::string_view AssemblyQualifiedName = "Game.PlainNode, Game, Version=2.1.0.0, Culture=neutral";
  std::int32_t level = 1;
};
BOOST_DESCRIBE_STRUCT(PlainNode, (), (level))

struct KeylessNode final : ConfigNodeOf<KeylessNode> {};
// Names neither a ConfigKey nor a class name, so there is no key to look it up by.
BOOST_DESCRIBE_STRUCT(KeylessNode, (), ())

// Counts what it is told of its tree.
struct WatchingNode final : ConfigNodeOf<WatchingNode>, IContainerUpdateWatcher, IPropertyTreeUpdateWatcher {
  static constexpr std::string_view ConfigKey = "watching";
  void OwnerContainerUpdated() override { ++containerUpdates; }
  void OwnerPropertyTreeUpdated() override { ++treeUpdates; }

  std::int32_t count = 0;
  int containerUpdates = 0;
  int treeUpdates = 0;
};
// The two counters are left out, as they belong to the test and not to the data.
BOOST_DESCRIBE_STRUCT(WatchingNode, (), (count))

struct FreeFormNode final : SerializedConfigNode {
  const Tavrin::TypeInfo& Type() const override { return Tavrin::TypeOf<FreeFormNode>(); }
  void* Record() override { return this; }
};
BOOST_DESCRIBE_STRUCT(FreeFormNode, (), ())

// Its generic objects live in its free-form data, where the editing tools put them.
struct StageNode final : SerializedConfigNode {
  // A node of this kind reports its own type and address; the writer needs both to reach the
  // described fields from the base class.
  const Tavrin::TypeInfo& Type() const override { return Tavrin::TypeOf<StageNode>(); }
  void* Record() override { return this; }

  std::int32_t level = 3;
  std::int32_t bonus = 0;
  Slot slot = Slot::Front;
  // The 9 is there to be replaced by the free-form list, and to show up when that list is not
  // used.
  std::vector<std::int32_t> steps{9};
  std::map<std::string, Part> parts;
  std::shared_ptr<Part> prize;
  std::shared_ptr<Part> spare;
  std::optional<Part> lost;
  std::int32_t absent = 0;
};
BOOST_DESCRIBE_STRUCT(StageNode, (), (level, bonus, slot, steps, parts, prize, spare, lost, absent))

using ConfigTest = Testing::SdkTest;

// The tree is dereferenced without a check, so the text has to be valid JSON.
std::shared_ptr<Config> Parse(std::string_view text) {
  return std::make_shared<Config>(*Json::GetPropertyTreeFromJson(text));
}

TEST_F(ConfigTest, HandsOutOneNodeWhileItIsHeld) {
  const auto config = Parse(R"({"sample":{"count":7,"name":"shipped","items":["a","b"],"inner":{"depth":2}}})");

  auto node = config->GetConfigNode<SampleNode>();
  EXPECT_EQ(node->count, 7);
  EXPECT_EQ(node->name, "shipped");
  EXPECT_EQ(node->items, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(node->inner.depth, 2);
  // Same pointer, not just equal values: callers that ask for one key share one object.
  EXPECT_EQ(config->GetConfigNode<SampleNode>(), node);

  // The change is made to the object alone. Once the last holder lets go, the next request reads
  // the tree again and gets 7, so a node is no place to store anything.
  node->count = 99;
  node.reset();
  EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 7);
}

TEST_F(ConfigTest, AMissingOrUnreadableNodeHasItsDefaults) {
  const auto config = Parse(R"({"sample":{"count":"many","unknown":1}})");

  // The key given here takes the place of the class's own "sample", and the tree has nothing under
  // it.
  const auto missing = config->GetConfigNode<SampleNode>("elsewhere");
  EXPECT_EQ(missing->count, 3);
  // A node made of defaults is shared like any other while it is held.
  EXPECT_EQ(config->GetConfigNode<SampleNode>("elsewhere"), missing);
  // "many" is no integer, so count keeps its 3; the bad field and the unknown one are logged and
  // do not stop the read.
  EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 3);

  EXPECT_TRUE(logged.Contains("Could not find property tree data under elsewhere. Defaulting values!"));
  EXPECT_TRUE(logged.Contains("Can't parse and match type for field: count with value 'many'"));
  EXPECT_TRUE(logged.Contains("Could not find field `unknown` for object of type <SampleNode>"));
}

TEST_F(ConfigTest, APatchReachesTheHeldNodeOnce) {
  const auto config = Parse(R"({"sample":{"flag":true,"count":7,"name":"shipped"},"stubborn":{"count":1}})");
  const auto node = config->GetConfigNode<SampleNode>();
  const auto stubborn = config->GetConfigNode<StubbornNode>();
  int updates = 0;
  // Counts the notifications, not the fields: the patch below changes four fields of the node and
  // must raise one.
  const auto counting = node->UpdatedExternally.Subscribe([&] { ++updates; });

  config->Update(*Json::GetPropertyTreeFromJson(
      R"({"sample":{"count":8,"name":null,"flag":null,"inner":{"depth":5}},"stubborn":{"count":2}})"));

  EXPECT_EQ(updates, 1);
  EXPECT_EQ(node->count, 8);
  // Null empties a field to the zero of its type. It brings back neither the default "built in"
  // nor the shipped value.
  EXPECT_EQ(node->name, "");
  EXPECT_FALSE(node->flag);
  EXPECT_EQ(node->inner.depth, 5);
  EXPECT_EQ(stubborn->count, 1);

  // A list can be patched by an object whose keys are positions. Position 3 of an empty list makes
  // it four long, with empty strings before it.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"sample":{"items":{"3":"d"}}})"));
  EXPECT_EQ(node->items, (std::vector<std::string>{"", "", "", "d"}));
  EXPECT_EQ(node->count, 8);
  // The tree has taken the 2 that the held node refused, so tree and object differ here on purpose
  // of the node's own rule.
  EXPECT_EQ(config->GetProperty("stubborn/count")->Value(), "2");
}

TEST_F(ConfigTest, APatchUpdatesListsOptionalsAndMapsElementByElement) {
  const auto shipped = Parse(R"({"defaults":{}})");
  const auto node = shipped->GetConfigNode<DefaultsNode>();

  shipped->Update(*Json::GetPropertyTreeFromJson(R"({"defaults":{
      "parts":[{"size":8}],
      "spare":{"size":9},
      "named":{"left":{"size":10},"right":{"id":"new"}},
      "slots":{"Back":11,"Front":12},
      "shared":{"core_InstanceType":"Other","size":13}}})"));

  // The one patched element was matched to position 0. It kept its id, and the second element
  // stayed.
  ASSERT_EQ(node->parts.size(), 2U);
  EXPECT_EQ(node->parts[0].id, "wheel");
  EXPECT_EQ(node->parts[0].size, 8);
  EXPECT_EQ(node->parts[1].size, 3);
  ASSERT_TRUE(node->spare);
  EXPECT_EQ(node->spare->id, "spare");
  EXPECT_EQ(node->spare->size, 9);
  // A patch changes entries that exist and adds none: "right" is passed over, and so is "Front" in
  // the slots below.
  EXPECT_EQ(node->named.size(), 1U);
  EXPECT_EQ(node->named["left"].id, "door");
  EXPECT_EQ(node->named["left"].size, 10);
  EXPECT_EQ(node->slots, (std::map<Slot, std::int32_t>{{Slot::Back, 11}}));
  // The patch names another instance type for this object, and the size 13 is not applied.
  EXPECT_EQ(node->shared->size, 5);

  // Position 3 of two: the list grows with defaults. Null empties an optional.
  shipped->Update(*Json::GetPropertyTreeFromJson(R"({"defaults":{"parts":{"3":{"id":"hub"}},"spare":null}})"));
  // Position 2 had no data of its own and is a default Part; the earlier size 8 at position 0
  // survives.
  ASSERT_EQ(node->parts.size(), 4U);
  EXPECT_EQ(node->parts[2].id, "");
  EXPECT_EQ(node->parts[3].id, "hub");
  EXPECT_EQ(node->parts[0].size, 8);
  EXPECT_FALSE(node->spare);
}

TEST_F(ConfigTest, ANodeReadsItsSubtreeOverItsOwnDefaults) {
  // What a stored patch of one field of the first element leaves in the tree at the next start.
  const auto node =
      Parse(
          R"({"defaults":{"parts":[{"size":8}],"spare":{"size":9},"named":{"right":{"id":"new"}},"slots":{"Front":3}}})")
          ->GetConfigNode<DefaultsNode>();

  // A list in the tree that is shorter than the default one does not cut it: the second element is
  // still the axle.
  ASSERT_EQ(node->parts.size(), 2U);
  EXPECT_EQ(node->parts[0].id, "wheel");
  EXPECT_EQ(node->parts[0].size, 8);
  EXPECT_EQ(node->parts[1].id, "axle");
  EXPECT_EQ(node->spare->id, "spare");
  EXPECT_EQ(node->spare->size, 9);
  // Unlike a patch, the tree that a node is read from adds map entries.
  EXPECT_EQ(node->named.size(), 2U);
  EXPECT_EQ(node->named["right"].id, "new");
  // Back keeps its default 7 beside the new entry from the tree.
  EXPECT_EQ(node->slots, (std::map<Slot, std::int32_t>{{Slot::Front, 3}, {Slot::Back, 7}}));
}

TEST_F(ConfigTest, ANodeThatCannotBeReadAtAllIsHandedOutWithItsDefaults) {
  const auto config = Parse(R"({"fragile":{"count":-1}})");

  const auto node = config->GetConfigNode<FragileNode>();

  // The -1 had already been read when the node refused itself, so the 2 shows that a fresh object
  // is handed out and not the half-filled one.
  EXPECT_EQ(node->count, 2);
  EXPECT_TRUE(logged.Contains("Json deserialization exception.\nfragile"));
  EXPECT_TRUE(
      logged.Contains("Error while deserializing config for key fragile:\nruntime_error\nfragile\n. "
                      "Defaulting values"));
  // The replacement is kept and shared too, so the failed read is not repeated while it is held.
  EXPECT_EQ(config->GetConfigNode<FragileNode>(), node);
}

TEST_F(ConfigTest, PlainNodesAreKeyedByTheirClassAndWatchersHearOfTheirTree) {
  const auto config = Parse(R"({"Game.PlainNode, Game":{"level":4},"watching":{"count":1}})");
  EXPECT_EQ(GetConfigNodeKey<PlainNode>(), "Game.PlainNode, Game");
  // SampleNode is found under its ConfigKey, which this function does not report; it answers for
  // nodes keyed by their class.
  EXPECT_EQ(GetConfigNodeKey<SampleNode>(), std::nullopt);
  EXPECT_EQ(config->GetConfigNode<PlainNode>()->level, 4);
  // Without a key there is not even a node of defaults, so a caller has to expect null here.
  EXPECT_EQ(config->GetConfigNode<KeylessNode>(), nullptr);
  EXPECT_TRUE(
      logged.Contains("Unable to retrieve config node key for config node of type 'KeylessNode'. Please "
                      "provide config node explicitly for this type."));

  const auto watching = config->GetConfigNode<WatchingNode>();
  config->Update(*Json::GetPropertyTreeFromJson(R"({"watching":{"count":2}})"));
  EXPECT_EQ(watching->count, 2);
  // Reading the node counts for nothing; the single patch gives one call to each of the two
  // watchers.
  EXPECT_EQ(watching->containerUpdates, 1);
  EXPECT_EQ(watching->treeUpdates, 1);
}

TEST_F(ConfigTest, FreeFormDataIsParsedAtFirstUseAndWrittenBackOnceChanged) {
  FreeFormNode node;
  node.serializedGenericData = R"({"a":{"b":{"c":"1"}}})";
  // The text is parsed by this request. A path names nested members, divided by slashes.
  ASSERT_NE(node.GetGenericData("a/b"), nullptr);
  EXPECT_EQ(node.GetGenericData("a/b")->GetProperty("c")->Value(), "1");
  // A plain lookup of an absent path gives null and creates nothing, unlike the call below.
  EXPECT_EQ(node.GetGenericData("a/x"), nullptr);
  // Creates both missing levels, x and y, before the value is added.
  node.GetOrCreateGenericData("a/x/y")->AddProperty("z", "2");
  // Changing the tree does not mark the node, so this call leaves the text as it was. MarkDirty
  // has to come first, as it does below.
  node.UpdateIfDirty();
  EXPECT_EQ(node.serializedGenericData, R"({"a":{"b":{"c":"1"}}})");
  node.MarkDirty();
  EXPECT_FALSE(node.isUpToDateWithConfig);
  node.UpdateIfDirty();
  EXPECT_NE(node.serializedGenericData.find(R"("x":{"y":{"z":"2"}})"), std::string::npos) << node.serializedGenericData;

  // The sheet's name is looked up in one list and its guid taken from the same position in the
  // other. A name without a guid at its position, or one not in the list, gives an empty string.
  for (const auto& [names, guids, preferred, guid] :
       std::vector<std::tuple<std::vector<std::string>, std::vector<std::string>, std::string, std::string>>{
           {{"One", "Two"}, {"g1", "g2"}, "Two", "g2"},
           {{"One", "Two"}, {"g1"}, "Two", ""},
           {{"One"}, {"g1"}, "Three", ""},
           {{}, {}, "One", ""}}) {
    const GoogleSheetsCache cache{.sheetsNames = names, .sheetsGuids = guids, .preferredSheet = preferred};
    EXPECT_EQ(cache.PreferredSheetGuid(), guid) << preferred;
  }
}

TEST_F(ConfigTest, GenericObjectsAndEmptyMembersAreWrittenFromTheNodesFreeFormData) {
  // The type name in the free-form data is resolved through this registry; without the entry the
  // prize could not be written.
  Tavrin::TypeRegistry::Global().Add<Part>("Ombrel.Tests.Part");
  // These five are taken from the free-form data and not from the members. The pointers and the
  // optional are not declared: they are looked up there because they are empty.
  Json::DeclareFieldOptions(typeid(StageNode), {{.Field = "bonus", .GenericObject = true},
                                                {.Field = "slot", .GenericObject = true},
                                                {.Field = "steps", .GenericObject = true},
                                                {.Field = "parts", .GenericObject = true},
                                                {.Field = "absent", .GenericObject = true}});
  StageNode node;
  node.serializedGenericData = R"({
      "bonus":{"core_InstanceValue":"5"},
      "slot":{"core_InstanceValue":"Back"},
      "steps":[{"core_InstanceValue":"1"},{"core_InstanceValue":"2"}],
      "parts":{"left":{"id":"door","size":"4"}},
      "prize":{"core_InstanceType":"Ombrel.Tests.Part, Game, Version=1.0.0.0","id":"cup","size":{"core_InstanceValue":"2"}},
      "lost":{"core_InstanceType":"Nowhere.Thing"}})";

  // The texts "5", "Back" and "4" come out as numbers, following the type of the member, with Back
  // as 1. The type name loses its assembly and version, and level keeps its 3 since it was not
  // declared.
  EXPECT_EQ(Json::SerializeToString(node),
            R"({"level":3,"bonus":5,"slot":1,"steps":[1,2],"parts":{"left":{"id":"door","size":4}},)"
            R"("prize":{"core_InstanceType":"Ombrel.Tests.Part","id":"cup","size":2},"spare":null,"lost":null,)"
            R"("absent":null})");
  // An object of an unknown type is written as null, like spare, which has no data at all. The log
  // line is what tells them apart.
  EXPECT_TRUE(logged.Contains("Unable to serialize generic object object lost of type Nowhere.Thing"));
  EXPECT_TRUE(logged.Contains("Could not serialize generic data of the absent"));

  // Without generic data of its own, a record writes its fields as they are.
  const Json::IGenericDataProvider* none = nullptr;
  EXPECT_EQ(boost::json::serialize(Json::ToLibraryJson(Tavrin::TypeOf<StageNode>(), &node, none)),
            R"({"level":3,"bonus":0,"slot":0,"steps":[9],"parts":{},"prize":null,"spare":null,"lost":null,)"
            R"("absent":0})");
  // The options were declared for the type and not for this node, so they would still hold for
  // whatever runs next.
  Json::ForgetDeclarations();
}

}  // namespace
}  // namespace Ombrel
