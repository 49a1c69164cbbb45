/*
 * Builds labels, buttons, toggles, logs and nested foldouts with the Add helpers into a
 * RecordingElementFactory, which keeps them as a tree of RecordedElement nodes. The tests then act
 * as a user through Press, or call setters on the returned objects, and read the effect back from
 * Texts, Results or the nodes themselves. Factories can be nested: each one wraps one element of
 * the same tree, so a change made through an inner factory shows when the outer one is read. The
 * log tests rely on there being no running frame host, which fixes their time stamps at zero.
 */
#include "sdk/tester/tester_foldouts.h"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/tester/recording_element_factory.h"
#include "sdk/tester/tester_log_foldout.h"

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
  // The sub-foldout is wrapped in a factory of its own, so what follows lands inside "More" while
  // still being listed by the outer factory's Texts.
  auto group = factory.GetFactory(AddSubFoldout(factory, "More"));
  AddButton(*group, "Nested", [&] { presses += 10; });
  group->LogResult("done");

  EXPECT_THAT(factory.Texts(),
              ElementsAre("Status", "Fetch", "Identifier: com.example", "Missing: no value", "More", "Nested", "done"));
  // The line was logged through the nested group, yet it is read from the outer factory: results
  // are shared along the nesting.
  EXPECT_THAT(*factory.Results, ElementsAre("done"));
  EXPECT_TRUE(factory.Press("Nested"));
  EXPECT_TRUE(factory.Press("Fetch"));
  // A label has no action, so pressing it reports false. The sum below is then 10 from "Nested"
  // plus 1 from "Fetch".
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
  // 1.7 is held to 1 and -1 to 0. The two middle values land on a half, 12.5 and 37.5, and go to
  // the even neighbours 12 and 38; rounding halves up would give 13 for the first.
  for (const auto& each : {Case{1.7F, 100}, Case{0.125F, 12}, Case{0.375F, 38}, Case{-1, 0}}) {
    bar->SetNormalizedValue(each.value);
    EXPECT_EQ(bar->Percent(), each.percent) << each.value;
  }
  bar->SetPercent(25);
  EXPECT_FLOAT_EQ(bar->FillPercent(), 25);
  // The fill is measured from the other side once the direction turns: 100 - 25 = 75.
  bar->SetRightToLeft(true);
  EXPECT_FLOAT_EQ(bar->FillPercent(), 75);
  bar->SetText("");
  EXPECT_THAT(factory.Texts(), ElementsAre(""));
}

TEST(TesterFoldouts, EveryListedTypeIsNamedOnceInOrderAndFillsItsSection) {
  const auto& types = TesterFoldoutTypes();
  // Sorting alone lets equal neighbours through, so the set below catches a name that is listed
  // twice.
  EXPECT_TRUE(std::ranges::is_sorted(types, {}, &TesterFoldoutType::ClassName));
  std::set<std::string_view> names;
  for (const auto& type : types) {
    SCOPED_TRACE(type.ClassName);
    EXPECT_TRUE(names.insert(type.ClassName).second);
    EXPECT_EQ(type.ClassName.find('.'), std::string_view::npos);
    const auto foldout = type.Create();
    // Asserted rather than expected, because the next line dereferences the foldout.
    ASSERT_NE(foldout, nullptr);
    EXPECT_FALSE(foldout->Name().empty());
  }
}

// Gives null for an element that another kind of factory made. The callers dereference the result
// unchecked, so pass only elements that come from a recording factory.
std::shared_ptr<RecordedElement> Element(const TesterElementPtr& element) {
  return std::dynamic_pointer_cast<RecordedElement>(element);
}

// A section's own factory: its content is an open foldout.
std::shared_ptr<RecordingElementFactory> OpenSection() {
  auto foldout = std::make_shared<RecordedElement>();
  foldout->Type = RecordedElement::Kind::SubFoldout;
  foldout->Text = "Section";
  foldout->Expanded = true;
  return std::make_shared<RecordingElementFactory>(foldout);
}

TEST(TesterFoldouts, FactoriesShowOnlyWhatIsAddedAndTheirBranchIsOpenOnlyThroughFoldouts) {
  const auto section = OpenSection();
  // GetSubFactory only makes the element, and nothing adds it to the section, so "Alone" is absent
  // from the texts below. AddSubFactory does both.
  const auto alone = section->GetSubFactory("Alone");
  const auto shown = AddSubFactory(*section, "Shown");
  const auto row = AddRow(*shown, "Caption");
  EXPECT_THAT(section->Texts(), ElementsAre("Section", "Shown", "Caption"));

  EXPECT_FALSE(shown->IsBranchExpanded());
  shown->SetExpanded(true);
  EXPECT_TRUE(shown->IsBranchExpanded());
  // A row is no foldout, so nothing in it counts as open, however open the foldouts around it are.
  EXPECT_FALSE(row->IsExpanded());
  EXPECT_FALSE(row->IsBranchExpanded());
  row->SetExpanded(true);
  EXPECT_FALSE(row->IsExpanded());
  // The inner foldout is still expanded itself; closing the one around it is enough to close its
  // branch.
  section->SetExpanded(false);
  EXPECT_FALSE(shown->IsBranchExpanded());

  EXPECT_EQ(row->Text(), "Caption");
  // An emptied row drops out of the listed texts, although it still stands in the tree and can be
  // logged through.
  row->SetText("");
  EXPECT_THAT(section->Texts(), ElementsAre("Section", "Shown"));
  EXPECT_EQ(shown->Foldout(), shown->Content());
  EXPECT_EQ(row->Foldout(), nullptr);

  // What a nested factory logs lands in the section it stands in.
  row->LogResult("done");
  EXPECT_THAT(section->Texts(), ElementsAre("Section", "Shown", "done"));
  shown->Clear();
  EXPECT_TRUE(Element(shown->Content())->Children.empty());
}

TEST(TesterFoldouts, OnOffTogglesShowTheirStateAndConfirmationsRunOnlyOnConfirm) {
  RecordingElementFactory factory;
  int ons = 0;
  int offs = 0;
  // The children come in a fixed order, the on button first. Building the toggle with `true` sets
  // its look but calls neither callback, which is why `ons` is still 0 further down.
  const auto power = Element(AddOnOffToggle(factory, "Power", true, [&] { ++ons; }, [&] { ++offs; }));
  const auto onButton = power->Children[0];
  const auto offButton = power->Children[1];
  EXPECT_EQ(power->Text, "Power : True");
  EXPECT_FLOAT_EQ(onButton->Opacity, 1);
  EXPECT_FLOAT_EQ(offButton->Opacity, 0.4F);
  EXPECT_EQ(ons, 0);
  ASSERT_TRUE(factory.Press("Off"));
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(power->Text, "Power : False");
  EXPECT_FLOAT_EQ(onButton->Opacity, 0.4F);
  EXPECT_FLOAT_EQ(offButton->Opacity, 1);

  int confirmed = 0;
  const auto reset = Element(AddConfirmation(factory, "Reset", [&] { ++confirmed; }));
  // Wrapping the confirmation's own foldout limits Press to the buttons inside it.
  RecordingElementFactory inside(reset);
  EXPECT_THAT(inside.Texts(), ElementsAre("Reset", "Cancel", "Confirm"));
  reset->SetExpanded(true);
  ASSERT_TRUE(inside.Press("Confirm"));
  EXPECT_EQ(confirmed, 1);
  // Confirm runs the action and leaves the foldout open; Cancel closes it without running
  // anything.
  EXPECT_TRUE(reset->Expanded);
  ASSERT_TRUE(inside.Press("Cancel"));
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(reset->Expanded);

  // Only a value that is there and asked to be copyable gets a copy button.
  EXPECT_FALSE(Element(AddValueLabel(factory, "Plain", std::string("text")))->Copyable);
  EXPECT_TRUE(Element(AddValueLabel(factory, "Copied", std::string("text"), true))->Copyable);
  const auto status = AddBoolStatus(factory, "Ready", true);
  EXPECT_TRUE(Element(status->GetVisualElement())->On);
  status->SetValue(false);
  EXPECT_FALSE(Element(status->GetVisualElement())->On);
}

// The texts of a log's lines, its grey note included, in order.
std::vector<std::string> LogLines(const ILogFoldout& log, RecordedElement& root) {
  static_cast<void>(log);
  std::vector<std::string> lines;
  for (const auto& line : root.Children) {
    lines.push_back(line->Type == RecordedElement::Kind::Row ? line->Text + "|" + line->Children.at(0)->Text
                                                             : line->Text);
  }
  return lines;
}

TEST(TesterFoldouts, ALogKeepsItsNewestLinesUnderANoteOfThoseItDropped) {
  RecordingElementFactory factory;
  const auto log = AddLogFoldout(factory, "");
  auto& root = *Element(log->GetVisualElement());
  EXPECT_EQ(root.Text, "Logs (0)");
  EXPECT_FALSE(root.Expanded);
  EXPECT_FLOAT_EQ(root.Opacity, LogFoldout::DimOpacity);

  for (int line = 1; line <= 11; ++line) {
    log->Log("line " + std::to_string(line));
  }
  EXPECT_EQ(root.Text, "Logs (11)");
  const auto lines = LogLines(*log, root);
  ASSERT_EQ(lines.size(), 11U);
  EXPECT_EQ(lines.front(), "<color=#888888>1 lines removed</color>");
  // Without a frame host the lines are stamped at the start of time.
  EXPECT_EQ(lines[1], "0.00s|line 2");
  EXPECT_EQ(lines.back(), "0.00s|line 11");

  log->Clear();
  EXPECT_EQ(root.Text, "Logs (0)");
  EXPECT_TRUE(root.Children.empty());
  log->SetLogTimes(false);
  // With no capacity both lines are dropped at once, but they still count in the title and the
  // note.
  log->SetCapacity(0);
  log->LogIncoming("asked");
  log->LogSent("answered");
  EXPECT_EQ(root.Text, "Logs (2)");
  EXPECT_THAT(LogLines(*log, root), ElementsAre("<color=#888888>2 lines removed</color>"));
  // Raising the capacity brings nothing back: the note stays at 2 and only the new line appears.
  log->SetCapacity(5);
  log->Log("kept");
  EXPECT_THAT(LogLines(*log, root), ElementsAre("<color=#888888>2 lines removed</color>", "kept"));

  // The header's one "Clear" button, made once however often the log is cleared.
  ASSERT_EQ(root.Header.size(), 1U);
  EXPECT_EQ(root.Header[0]->Text, "Clear");
  root.Header[0]->Pressed();
  EXPECT_EQ(root.Text, "Logs (0)");
  EXPECT_EQ(root.Header.size(), 1U);

  const auto named = factory.GetLogFoldout("Requests");
  log->LogIncoming("x");
  EXPECT_EQ(Element(named->GetVisualElement())->Text, "Requests (0)");
  // Time stamps are off in this log, so the message is the line's own text. The named log below
  // still has them on, and its message sits in the row's first child.
  EXPECT_EQ(root.Children.back()->Text, "\u2190 x");
  named->LogSent("y");
  EXPECT_EQ(Element(named->GetVisualElement())->Children.back()->Children.at(0)->Text, "\u2192 y");
}

}  // namespace
}  // namespace Ombrel
