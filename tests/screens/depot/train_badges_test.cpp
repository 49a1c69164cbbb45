// The star-level badge, the star-level detail, the rarity glow and the repair speed-up of a train's card, made from
// their prefab.
#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/controls/train_parts.h"

namespace Tavrin::Lumex {
namespace {

// Builds a train card's badges from one fixture prefab and drives their components directly,
// without a screen or a game. The constructor lends the pool to the global locator, then each test
// finds a part by its name, calls its component and reads the texts, the animator flags or the
// child objects. Work that is detached needs a Pass before its result is read.
struct TrainBadges : testing::Test {
  TrainBadges() { CommonLocator::Global().Lend(ui.pool); }
  // The locator is global and outlives the test. This body runs before the members are destroyed,
  // so the lent pool is dropped while it still exists.
  ~TrainBadges() override { CommonLocator::Global().Clear(); }

  // Dereferences the search result, so the name must exist in the prefab.
  SceneObject& Part(std::string_view name) const { return *card.FindDescendant(name); }
  std::string Text(std::string_view owner, std::string_view label) const {
    return Part(owner).FindDescendant(label)->Require<Label>().Text();
  }
  void Pass() { ui.host.Advance(TimeSpan::FromSeconds(0.1)); }

  // Static, because it runs while the fixture's members are still being initialised. The folder
  // has to be added before the prefab can be found by name.
  static SceneObject& Made(Testing::Interface& ui) {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "screens" / "depot" / "fixtures");
    return ui.loop.Instantiate("TrainBadgesFixture", &ui.canvas);
  }

  Testing::Interface ui;
  // Initialised from ui, which must stay declared above it.
  SceneObject& card = Made(ui);
};

TEST_F(TrainBadges, TheStarLevelBadgeGivesItsFlagsToTheAnimatorWhenShownAndItsLevelToTheRightText) {
  auto& badge = Part("badge").Require<StarLevelWidget>();
  Animator& animator = *badge.animator;
  badge.SetStarLevel(4, {.Full = true, .Premium = true, .TextVisible = true});
  EXPECT_TRUE(animator.GetBool("IsPremium"));
  EXPECT_TRUE(animator.GetBool("IsFull"));
  EXPECT_TRUE(animator.GetBool("TextVisible"));
  EXPECT_EQ(badge.premiumLevelTxt->Text(), "4");
  EXPECT_EQ(badge.standardLevelTxt->Text(), "");

  // Hidden, it keeps the new flags for when it shows again.
  Part("badge").SetActive(false);
  badge.SetStarLevel(2, {.TextVisible = true});
  EXPECT_EQ(badge.standardLevelTxt->Text(), "2");
  // Only the text of the given kind is written; the premium one keeps its 4 from the call before.
  EXPECT_EQ(badge.premiumLevelTxt->Text(), "4");
  Part("badge").SetActive(true);
  // Flags left out of the call are false, and they replace the true ones set earlier.
  EXPECT_FALSE(animator.GetBool("IsPremium"));
  EXPECT_FALSE(animator.GetBool("IsFull"));
  EXPECT_TRUE(animator.GetBool("TextVisible"));
}

TEST_F(TrainBadges, ATrainNotOwnedShowsLevelZeroAndNoMaximumAtOnce) {
  auto& detail = Part("detail").Require<StarLevelDetailComponent>();
  // Set to true first, so that the false read below must come from LoadNotOwned.
  detail.animator->SetBool(StarLevelDetailComponent::IsMaxed, true);
  detail.LoadNotOwned();
  EXPECT_FALSE(detail.animator->GetBool(StarLevelDetailComponent::IsMaxed));
  EXPECT_FALSE(detail.Maxed());
  EXPECT_EQ(detail.levelTxt->Text(), "0");
  // Shown again, the detail puts its own flag back over whatever the animator was given meanwhile.
  Part("detail").SetActive(false);
  detail.animator->SetBool(StarLevelDetailComponent::IsMaxed, true);
  Part("detail").SetActive(true);
  EXPECT_FALSE(detail.animator->GetBool(StarLevelDetailComponent::IsMaxed));
}

TEST_F(TrainBadges, TheRarityGlowIsSpawnedOncePerRarityAndTheOldOneGoesForAnother) {
  auto& glow = Part("glow").Require<RarityGlowComponent>();
  // Counts only active children that are glows, so one that is hidden or has left for the pool is
  // not counted.
  const auto glows = [&] {
    std::vector<std::string> shown;
    for (const auto& child : Part("glow").Children()) {
      if (child->ActiveSelf() && child->Get<RarityGlowPoolable>() != nullptr) {
        shown.push_back(child->Name());
      }
    }
    return shown;
  };
  TrainRarityDefinition epic;
  epic.Name = "Epic";
  Detach(glow.Load(epic));
  Pass();
  // The same rarity again must not add a second glow.
  Detach(glow.Load(epic));
  Pass();
  EXPECT_EQ(glow.Key(), "Glow_Rarity_Epic");
  EXPECT_THAT(glows(), testing::SizeIs(1));

  TrainRarityDefinition rare;
  rare.Name = "Rare";
  Detach(glow.Load(rare));
  Pass();
  EXPECT_EQ(glow.Key(), "Glow_Rarity_Rare");
  ASSERT_THAT(glows(), testing::SizeIs(1)) << "the epic glow went back to the pool";
}

TEST_F(TrainBadges, TheRepairSpeedUpHoldsThePriceButtonThatThePrefabGivesIt) {
  auto& holder = Part("speedUp").Require<SpeedUpRepairButtonComponent>();
  UIIconStrokeAmountButton& button = holder.SpeedUpRepairBtn();
  // Compares addresses: the holder must give out the prefab's own button, not another like it.
  EXPECT_EQ(&button.Object(), Part("speedUp").FindDescendant("speedUpButton"));
  Detach(button.SetupButton("Icon_Gem", "12"));
  Pass();
  EXPECT_EQ(button.amountText->Text(), "12");
}

}  // namespace
}  // namespace Tavrin::Lumex
