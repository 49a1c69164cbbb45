/*
 * Checks that a daily reward tile shows and hides its two buttons, its label and its lock to match
 * the state it is handed.
 */
#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "widgets/top_bar/shop_daily_reward_widget.h"

namespace Tavrin::Lumex {
namespace {

TEST(IconWidgets, ADailyRewardTileShowsWhatItsStateAsksFor) {
  FrameLoop loop;
  SceneObject& tile = loop.ActiveScene().CreateObject("Tile");
  auto& widget = tile.AddBehaviour<ShopDailyRewardWidget>();
  SceneObject& buy = tile.CreateChild("Buy");
  SceneObject& claim = tile.CreateChild("Claim");
  widget.button = buy.AddBehaviour<UIButton>();
  widget.claimButton = claim.AddBehaviour<UIButton>();
  widget.claimedLabel = tile.CreateChild("Claimed");
  widget.lockedIcon = tile.CreateChild("Locked");
  widget.ToggleBuyButtons({.Claim = true, .Locked = true});
  EXPECT_FALSE(buy.ActiveSelf());
  EXPECT_TRUE(claim.ActiveSelf());
  EXPECT_FALSE(widget.claimedLabel->ActiveSelf());
  EXPECT_TRUE(widget.lockedIcon->ActiveSelf());
  // This state is the opposite of the first in each flag, so the tile has to hide what it showed
  // before as well as show the rest. A flag left out of the braces counts as off.
  widget.ToggleBuyButtons({.Buy = true, .Claimed = true});
  EXPECT_TRUE(buy.ActiveSelf());
  EXPECT_FALSE(claim.ActiveSelf());
  EXPECT_TRUE(widget.claimedLabel->ActiveSelf());
  EXPECT_FALSE(widget.lockedIcon->ActiveSelf());
}

}  // namespace
}  // namespace Tavrin::Lumex
