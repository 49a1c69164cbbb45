/*
 * Reads JSON texts into property trees and checks the trees by type, by slash-separated path and
 * by writing them back as text. Malformed texts and duplicate keys must throw, while an unquoted
 * value that is no literal is accepted as a text. One tree is also merged into another, to check
 * which change events are raised and in what order.
 */
#include "sdk/data/property_tree.h"

#include <boost/json/serialize.hpp>

#include "sdk/core/exceptions.h"
#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using PropertyTreeTest = Testing::SdkTest;

TEST_F(PropertyTreeTest, ReadsAndWritesTheSameCompactText) {
  const std::string text = R"({"a":1,"b":"x","c":[true,{"d":null}]})";
  const auto tree = Json::GetPropertyTreeFromJson(text);

  EXPECT_EQ(tree->GetProperty("a")->ObjectType, JsonObjectType::Number);
  EXPECT_EQ(tree->GetProperty("b")->ObjectType, JsonObjectType::String);
  const auto list = tree->GetPropertyTree("c");
  // An array is a tree whose keys are its indices, so "0" names the value true, and "c/1/d" walks
  // to the second element and then to its null.
  ASSERT_TRUE(list && list->HasSequentialLayout);
  EXPECT_EQ(list->GetProperty("0")->ObjectType, JsonObjectType::Boolean);
  EXPECT_EQ(tree->GetProperty("c/1/d")->ObjectType, JsonObjectType::Null);
  EXPECT_TRUE(tree->ContainsPropertyKey("c/1/d"));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), text);
}

// An object writes its plain values before its subtrees, as the merge test shows; an array must
// keep its index order instead, here tree, value, tree, value.
TEST_F(PropertyTreeTest, KeepsTheIndexOrderOfMixedArrays) {
  const auto tree = Json::GetPropertyTreeFromJson(R"([{"x":1},2,[3],"four"])");

  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), R"([{"x":1},2,[3],"four"])");
  EXPECT_EQ(boost::json::serialize(Json::ToJsonValue(*tree)), R"([{"x":1},2,[3],"four"])");
}

TEST_F(PropertyTreeTest, RefusesMalformedTextAndDuplicateKeys) {
  for (const std::string_view text : {R"({"a":})", R"([1,])", R"({"a")", "\"text\"", R"({"a":"b)", R"({:1})",
                                      R"({"a":1 "b":2})", R"({"a":x"y"})", R"({"a":"\q"})", R"({"a":"\u00zz"})"}) {
    EXPECT_THROW(Json::GetPropertyTreeFromJson(text), InvalidJsonFormat) << text;
  }
  // The brackets balance, so it is the depth of 100 that is refused.
  EXPECT_THROW(Json::GetPropertyTreeFromJson(std::string(100, '[') + std::string(100, ']')), InvalidJsonFormat);
  // The loop above already requires this text to throw, so the try needs no failure branch.
  try {
    Json::GetPropertyTreeFromJson(R"({"a":"\q"})");
  } catch (const InvalidJsonFormat& error) {
    EXPECT_STREQ(error.what(), "The incoming character 'q' (113) is not a valid escaped character!");
  }
  Exceptions::Initialize(nullptr);
  PropertyTree tree;
  tree.AddProperty("a", "1");
  EXPECT_THROW(tree.AddProperty("a", "2"), std::invalid_argument);
  EXPECT_THROW(tree.AddPropertyTree("a", std::make_shared<PropertyTree>()), std::invalid_argument);
  Exceptions::Deinitialize();
}

TEST_F(PropertyTreeTest, TakesUnquotedValuesThatAreNoLiteralsAsTexts) {
  // The surrogate pair d83d de00 joins to 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600. Text after the
  // closing brace does not make the parse fail.
  const auto tree = Json::GetPropertyTreeFromJson(R"( {"a":01, "b":1e+, "c":-0.5e3, "d":"x\u0041\ud83d\ude00"} tail)");

  EXPECT_EQ(tree->GetProperty("a")->ObjectType, JsonObjectType::String);
  EXPECT_EQ(tree->GetProperty("b")->Value(), "1e+");
  EXPECT_EQ(tree->GetProperty("c")->ObjectType, JsonObjectType::Number);
  EXPECT_EQ(tree->GetProperty("d")->Value(), "xA\U0001F600");
  EXPECT_TRUE(logged.Contains("The value 01 is not a proper unescaped value in JSON."));
}

TEST_F(PropertyTreeTest, EscapesControlAndInvisibleCharacters) {
  EXPECT_EQ(Json::Escape("a\"b\\c\n\x01/\u200E\U0001F600"), "a\\\"b\\\\c\\n\\u0001/\\u200e\U0001F600");
  EXPECT_EQ(Json::Escape(""), "");
}

TEST_F(PropertyTreeTest, AMergeRaisesEachChangeOnceAndThenTheNode) {
  const auto tree = Json::GetPropertyTreeFromJson(R"({"a":"old","b":{"c":1},"d":{"e":1}})");
  std::vector<std::string> events;
  const auto changed = tree->GetProperty("a")->ValueChangedFrom.Subscribe(
      [&](const std::string& now, const std::string& before) { events.push_back(before + ">" + now); });
  const auto node = tree->ObjectChanged.Subscribe([&] { events.push_back("node"); });

  tree->Update(*Json::GetPropertyTreeFromJson(R"({"a":"new","b":{"f":2},"d":null,"g":[1]})"));

  // Four keys change, yet the node reports once, after the value's own event.
  EXPECT_THAT(events, testing::ElementsAre("old>new", "node"));
  // b is merged key by key, so c stays beside f; d turns from a tree into a null value and
  // therefore moves ahead of b.
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), R"({"a":"new","d":null,"b":{"c":1,"f":2},"g":[1]})");
}

TEST_F(PropertyTreeTest, PrettyPrintsOutsideStringsOnly) {
  EXPECT_EQ(Json::PrettyPrintJson(R"({"a":"x,{y}","b":[1,2]})"),
            "{\n\t\"a\": \"x,{y}\",\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}");
  EXPECT_EQ(Json::PrettyPrintJson("{}"), "{\n\t\n}");
}

}  // namespace
}  // namespace Ombrel
