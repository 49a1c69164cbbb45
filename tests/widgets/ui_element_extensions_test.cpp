/*
 * Builds a small panel with the styling helpers and reads the resulting style properties back from
 * the elements. The helpers take the scene object to attach to, while the styles are read from the
 * element, so the first test holds both for the same panel. The second test covers a label created
 * without a parent.
 */
#include "sdk/tester/ui_element_extensions.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"

namespace Tavrin::Lumex {
namespace {

using namespace Ombrel::UIElementExtensions;

TEST(UIElementExtensions, StyleTheElementsOfAPanel) {
  Testing::Interface ui;
  Element& panel = *dynamic_cast<Element*>(&ui.loop.Instantiate("ElementBox", &ui.canvas).Node());
  // The panel was instantiated last under the canvas, so it is the last child; creating anything
  // else there before this line would pick the wrong object.
  SceneObject& panelObject = *ui.canvas.Children().back();
  MakeElementBubble(panel);
  Element& header = AddLabelHeader(ui.loop, &panelObject, "Ads");
  Element& small = AddLabelSmall(ui.loop, &panelObject, "no fill");
  Element& space = AddSpace(ui.loop, &panelObject, 12);
  // Each setter returns its element, so the calls run from the inside out: the border is first set
  // to 2 and then its width to 1.5, which is the value read back below.
  SetBorderColor(SetBorderWidth(SetBorder(space, 2), 1.5), Colour(1, 0, 0, 1));
  SetColor(header, Colour(0, 1, 0, 1));
  ui.Frames();

  EXPECT_EQ(header.Number("fontSize"), 16);
  EXPECT_EQ(header.Text("text"), "Ads");
  EXPECT_EQ(small.Number("fontSize"), 10);
  EXPECT_NEAR(small.Number("opacity"), 0.65, 1e-6);
  EXPECT_EQ(small.Number("paddingLeft"), 4);
  EXPECT_EQ(small.Number("paddingRight"), 4);
  EXPECT_EQ(space.Number("height"), 12);
  EXPECT_EQ(space.Number("borderLeftWidth"), 1.5);
  EXPECT_EQ(std::get<Colour>(space.Property("borderBottomColor")), Colour(1, 0, 0, 1));
  EXPECT_EQ(std::get<Colour>(header.Property("color")), Colour(0, 1, 0, 1));
  // The bubble: rounded, padded 5 with 4 at the sides, set off by 5, clipping.
  EXPECT_EQ(panel.Number("borderTopRightRadius"), 5);
  EXPECT_EQ(panel.Number("paddingTop"), 5);
  EXPECT_EQ(panel.Number("paddingLeft"), 4);
  EXPECT_EQ(panel.Number("marginBottom"), 5);
  EXPECT_EQ(panel.Text("overflow"), "hidden");
  // It holds its three elements with their padding and margins.
  EXPECT_GT(panel.Size().y, 12 + 10 + 10);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST(UIElementExtensions, ALabelWithoutAContainerIsAttachedNowhere) {
  Testing::Interface ui;
  const std::size_t before = ui.canvas.Children().size();
  Element& label = AddLabel(ui.loop, nullptr, "alone");
  EXPECT_EQ(label.Text("text"), "alone");
  EXPECT_EQ(ui.canvas.Children().size(), before);
}

}  // namespace
}  // namespace Tavrin::Lumex
