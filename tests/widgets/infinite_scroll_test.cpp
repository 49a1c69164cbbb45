// The wrapping row: how many items it counts as visible, which item moves when the content is dragged one item past
// either edge, the content pulled back, and new items replacing old ones.
#include "widgets/controls/infinite_scroll.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

struct InfiniteScrollTest : testing::Test {
  InfiniteScrollTest() { ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures"); }

  void Fill(int count) {
    ui.Frames();
    std::vector<Group*> cards;
    for (int index = 0; index < count; ++index) {
      SceneObject& card = ui.loop.Instantiate("InfiniteScrollCard", &row);
      card.SetName("card" + std::to_string(index));
      cards.push_back(&card.Require<Group>());
    }
    view.ForceLayout();
    scroll.Setup(cards);
  }

  // Names the items in the order the scroll itself holds them. The row's children are a second
  // order, which has to agree with it.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const Ref<SceneObject>& item : scroll.InstantiatedItems()) {
      names.push_back(item->Name());
    }
    return names;
  }

  Testing::Interface ui;
  // Members initialise in the order they are declared and before the constructor's body, so the
  // folder has to be added here for the next member to find its prefab.
  bool fixtures = [this] {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    return true;
  }();
  SceneObject& made = ui.loop.Instantiate("InfiniteScrollFixture", &ui.canvas);
  InfiniteScroll& scroll = made.Require<InfiniteScroll>();
  ScrollView& view = made.Require<ScrollView>();
  SceneObject& row = *made.FindDescendant("row");
};

TEST_F(InfiniteScrollTest, CountsTheItemsThatFitAndWrapsOneItemPastEitherEdge) {
  Fill(5);
  EXPECT_EQ(scroll.VisibleItemCount(), 4) << "three whole cards and a part of the fourth";
  EXPECT_FLOAT_EQ(scroll.ItemWidth(), 320);

  view.SetContentPosition({-300, 0});
  ui.Frames(1);
  EXPECT_THAT(Order(), testing::ElementsAre("card0", "card1", "card2", "card3", "card4")) << "less than an item";

  // An item is 320 wide, so -300 falls short of a whole one and -330 passes it. The first card
  // goes to the back and the content is put back to 0.
  view.SetContentPosition({-330, 0});
  ui.Frames(1);
  EXPECT_THAT(Order(), testing::ElementsAre("card1", "card2", "card3", "card4", "card0"));
  EXPECT_FLOAT_EQ(view.ContentPosition().x, 0);
  EXPECT_EQ(row.Children().back()->Name(), "card0") << "the row lays it out last";

  view.SetContentPosition({330, 0});
  ui.Frames(1);
  EXPECT_THAT(Order(), testing::ElementsAre("card0", "card1", "card2", "card3", "card4"));
  EXPECT_FLOAT_EQ(view.ContentPosition().x, 0);
  EXPECT_TRUE(ui.problems.Take().empty());
}

TEST_F(InfiniteScrollTest, ContentFarToTheRightIsReportedAndWrapped) {
  Fill(5);
  // 400 is more than one item of 320 but less than two, so a single card moves from the back to
  // the front.
  view.SetContentPosition({400, 0});
  ui.Frames(1);
  EXPECT_THAT(Order(), testing::ElementsAre("card4", "card0", "card1", "card2", "card3"));
}

TEST_F(InfiniteScrollTest, ASecondSetupDestroysTheItemsItHeld) {
  Fill(5);
  // A copy of the reference, kept past the list it came from. It reads as false once its object is
  // destroyed, which the check below relies on.
  const Ref<SceneObject> old = scroll.InstantiatedItems().front();
  Fill(2);
  ui.Frames(1);
  EXPECT_FALSE(old) << "destroyed";
  EXPECT_EQ(scroll.InstantiatedItems().size(), 2u);
}

}  // namespace
}  // namespace Tavrin::Lumex
