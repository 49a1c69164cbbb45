#include "sdk/tester_foldouts.h"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/recording_element_factory.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

TEST(TesterFoldouts, ExtensionsAddWhatTheFactoryMakesInOrder) {
  RecordingElementFactory factory;
  int presses = 0;
  AddLabel(factory, "Status");
  AddButton(factory, "Fetch", [&] { ++presses; });
  AddCopiableValue(factory, "Identifier", "com.example");
  AddCopiableValue(factory, "Missing", std::nullopt);
  auto group = factory.GetFactory(AddSubFoldout(factory, "More"));
  AddButton(*group, "Nested", [&] { presses += 10; });
  group->LogResult("done");

  EXPECT_THAT(factory.Texts(),
              ElementsAre("Status", "Fetch", "Identifier: com.example", "Missing: no value", "More", "Nested", "done"));
  EXPECT_THAT(*factory.Results, ElementsAre("done"));
  EXPECT_TRUE(factory.Press("Nested"));
  EXPECT_TRUE(factory.Press("Fetch"));
  EXPECT_FALSE(factory.Press("Status"));
  EXPECT_EQ(presses, 11);
  // A value row without a value has no copy button.
  EXPECT_TRUE(std::dynamic_pointer_cast<RecordedElement>(factory.Root().Children[2])->Copyable);
  EXPECT_FALSE(std::dynamic_pointer_cast<RecordedElement>(factory.Root().Children[3])->Copyable);
}

TEST(TesterFoldouts, ProgressBarsKeepTheirFractionAndRoundHalvesToEven) {
  RecordingElementFactory factory;
  const auto bar = AddProgressBar(factory, "Download");
  EXPECT_TRUE(bar->IsActive());
  struct Case {
    float value;
    int percent;
  };
  for (const auto& each : {Case{1.7F, 100}, Case{0.125F, 12}, Case{0.375F, 38}, Case{-1, 0}}) {
    bar->SetNormalizedValue(each.value);
    EXPECT_EQ(bar->Percent(), each.percent) << each.value;
  }
  bar->SetPercent(25);
  EXPECT_FLOAT_EQ(bar->FillPercent(), 25);
  bar->SetRightToLeft(true);
  EXPECT_FLOAT_EQ(bar->FillPercent(), 75);
  bar->SetText("");
  EXPECT_THAT(factory.Texts(), ElementsAre(""));
}

TEST(TesterFoldouts, EveryListedTypeIsNamedOnceInOrderAndFillsItsSection) {
  const auto& types = TesterFoldoutTypes();
  EXPECT_TRUE(std::ranges::is_sorted(types, {}, &TesterFoldoutType::ClassName));
  std::set<std::string_view> names;
  for (const auto& type : types) {
    SCOPED_TRACE(type.ClassName);
    EXPECT_TRUE(names.insert(type.ClassName).second);
    EXPECT_EQ(type.ClassName.find('.'), std::string_view::npos);
    const auto foldout = type.Create();
    ASSERT_NE(foldout, nullptr);
    EXPECT_FALSE(foldout->Name().empty());
  }
}

}  // namespace
}  // namespace Ombrel
