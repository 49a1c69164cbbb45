#include "sdk/app/config.h"

#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

struct Inner {
  std::int32_t depth = 1;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (depth))

struct SampleNode final : ConfigNodeOf<SampleNode> {
  static constexpr std::string_view ConfigKey = "sample";

  bool flag = false;
  std::int32_t count = 3;
  std::string name = "built in";
  std::vector<std::string> items;
  Inner inner;
};
BOOST_DESCRIBE_STRUCT(SampleNode, (), (flag, count, name, items, inner))

struct StubbornNode final : ConfigNodeOf<StubbornNode> {
  static constexpr std::string_view ConfigKey = "stubborn";
  bool WantsExternalUpdates() const override { return false; }

  std::int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(StubbornNode, (), (count))

using ConfigTest = Testing::SdkTest;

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
  EXPECT_EQ(config->GetConfigNode<SampleNode>(), node);

  node->count = 99;
  node.reset();
  EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 7);
}

TEST_F(ConfigTest, AMissingOrUnreadableNodeHasItsDefaults) {
  const auto config = Parse(R"({"sample":{"count":"many","unknown":1}})");

  const auto missing = config->GetConfigNode<SampleNode>("elsewhere");
  EXPECT_EQ(missing->count, 3);
  EXPECT_EQ(config->GetConfigNode<SampleNode>("elsewhere"), missing);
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
  const auto counting = node->UpdatedExternally.Subscribe([&] { ++updates; });

  config->Update(*Json::GetPropertyTreeFromJson(
      R"({"sample":{"count":8,"name":null,"flag":null,"inner":{"depth":5}},"stubborn":{"count":2}})"));

  EXPECT_EQ(updates, 1);
  EXPECT_EQ(node->count, 8);
  EXPECT_EQ(node->name, "");
  EXPECT_FALSE(node->flag);
  EXPECT_EQ(node->inner.depth, 5);
  EXPECT_EQ(stubborn->count, 1);

  config->Update(*Json::GetPropertyTreeFromJson(R"({"sample":{"items":{"3":"d"}}})"));
  EXPECT_EQ(node->items, (std::vector<std::string>{"", "", "", "d"}));
  EXPECT_EQ(node->count, 8);
  EXPECT_EQ(config->GetProperty("stubborn/count")->Value(), "2");
}

}  // namespace
}  // namespace Ombrel
