#include <gmock/gmock.h>

#include "base/json/json.h"
#include "kernel/app/application_context.h"
#include "kernel/app/version_info.h"
#include "kernel/log/performance_monitor.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/serial/raw_json.h"
#include "kernel/text/text_builder.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

TEST(RawJson, UnknownIsCarriedAsItsTextAndEqualByIt) {
  EXPECT_TRUE(Unknown::Empty().IsEmpty());
  EXPECT_FALSE(Unknown::Void().IsEmpty());
  EXPECT_EQ(Unknown::Void().ToString(), "{}");
  EXPECT_FALSE(Unknown::Null().ToString());
  EXPECT_EQ(Unknown(std::string("[1]")), Unknown(std::string("[1]")));

  EXPECT_EQ(ToJson(Unknown(std::string("{\"a\":[1,2]}"))), "{\"a\":[1,2]}");
  EXPECT_EQ(FromJson<Unknown>("{\"b\":true}"), Unknown(std::string("{\"b\":true}")));
}

// The carried text is read by the program's one JSON reader: as deep as any document may nest, every digit of a
// fraction as written, and as a string only where it is no JSON.
TEST(RawJson, UnknownIsWrittenAsTheJsonItHoldsWhereverTheReaderTakesIt) {
  const std::string deep = std::string(40, '[') + "1" + std::string(40, ']');
  EXPECT_EQ(ToJson(Unknown(deep)), deep);
  EXPECT_EQ(ToJson(Unknown(std::string("[0.30000000000000004]"))), "[0.30000000000000004]");
  EXPECT_EQ(ToJson(Unknown(std::string("{\"a\":"))), "\"{\\\"a\\\":\"");
  const std::string tooDeep = std::string(JsonMaximumDepth + 1, '[') + std::string(JsonMaximumDepth + 1, ']');
  EXPECT_TRUE(ParseJson(ToJson(Unknown(tooDeep))).is_string());
}

TEST(RawJson, VoidAndItemAsJson) {
  EXPECT_EQ(ToJson(Void()), "{}");
  EXPECT_EQ(ToJson(Item{"a", "b"}), "{\"name\":\"a\",\"value\":\"b\"}");
  EXPECT_EQ(ToJson(Item{std::nullopt, "b"}), "{\"value\":\"b\"}");
  EXPECT_EQ(FromJson<Item>("{\"name\":\"a\",\"value\":\"b\"}"), (Item{"a", "b"}));
  EXPECT_GT((Item{"x", "b"}), (Item{"y", "a"}));
}

TEST(PerformanceMonitor, NestedSegmentsKeepOneNodeAPathHoldingTheLastRun) {
  PerformanceTree tree;
  tree.StartSegment("A");
  tree.StartSegment("B");
  tree.EndSegment();
  tree.EndSegment();
  const auto* first = tree.Find({"A", "B"});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(tree.Find({"A"}), nullptr);
  EXPECT_EQ(tree.Count(), 2) << "one word of the trie a path";
  EXPECT_TRUE(first->Elapsed);

  tree.StartSegment("A");
  tree.StartSegment("B");
  EXPECT_EQ(tree.Find({"A", "B"}), first);
  EXPECT_FALSE(first->Elapsed);
  tree.EndSegment();
  tree.EndSegment();
  EXPECT_TRUE(first->Elapsed);
}

TEST(PerformanceMonitor, SegmentIsNamedAsALogHeader) {
  struct Recording : IPerformanceMonitor {
    std::string Id() const override { return "recording"; }
    void StartSegment(const std::string& name) override { names.push_back(name); }
    void EndSegment() override { names.push_back("end"); }
    std::vector<std::string> names;
  } monitor;
  {
    const auto guard = PerformanceMonitor::Start(monitor, "load");
  }
  EXPECT_EQ(monitor.names, (std::vector<std::string>{"small_values_test::TestBody.load", "end"}));
}

TEST(VersionInfo, AcceptsOnlyItsVersions) {
  Testing::LogRecords records;
  VersionInfo info(1);
  EXPECT_EQ(info.CurrentVersion(), 1);
  EXPECT_EQ(info.ConfigVersion(), 0);
  EXPECT_TRUE(info.SetVersion(1));
  EXPECT_FALSE(info.SetVersion(2));
  EXPECT_FALSE(info.SetVersion(-1));
  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Message, "Required version '2' doesn't supported!");
}

TEST(TextBuilder, HandedBackUnlessItGrewTooLarge) {
  const auto locator = std::make_shared<InstanceLocator>();
  const auto& pool = locator->Register<TextBuilder>(
      CreationMode::Pool, [] { return std::make_shared<TextBuilder>(); },
      [](TextBuilder& builder) { builder.Reset(); });
  InstanceProvider::SetLocator(locator);

  auto builder = TextBuilder::Take();
  builder->Append("ab").Append('c').Append(7).Append("xyz", 1, 1).AppendLine();
  EXPECT_EQ(builder->ToString(), "abc7y\n");
  builder->Dispose();
  EXPECT_EQ(pool.PoolCount(), 1u);
  EXPECT_EQ(TextBuilder::Take(), builder);
  EXPECT_EQ(builder->Length(), 0u);

  builder->SetLength(TextBuilder::MaxReusableCapacity + 1);
  builder->Dispose();
  EXPECT_EQ(pool.PoolCount(), 0u);
  InstanceProvider::Reset();
}

}  // namespace
}  // namespace Tavrin
