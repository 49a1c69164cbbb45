/*
 * Checks two halves of the window's placement: choosing an opening place from the last one and the
 * free area, and carrying a place through the preferences file. The first is a table of pure
 * calls, the second a save and reload.
 */
#include "platform/window_place.h"

#include <gmock/gmock.h>

#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

// The game's window opens in the shape of the screen it is on, and where the player left it at the last start as
// long as that place still lies on the screen.
TEST(WindowPlace, OpensInTheScreensShapeUnlessItWasLeftSomewhereStillOnIt) {
  // Its far corner is (1600, 700): inside 1680x720, but past the right edge of 1024x768, so there
  // the place is dropped although its origin still fits.
  const WindowPlace left{.Position = {100, 60}, .Size = {1500, 640}};
  const struct {
    const char* Screen;
    std::optional<WindowPlace> Last;
    // The origin counts too: with 692 free from y 28, a height of 622 opens at 28 + 70 / 2 = 63.
    WindowPlace Free;
    WindowPlace Opened;
  } cases[] = {
      {"4:3, first start", std::nullopt, {{0, 0}, {1024, 768}}, {{51, 38}, {921, 691}}},
      {"21:9, first start", std::nullopt, {{0, 0}, {1680, 720}}, {{84, 36}, {1512, 648}}},
      {"a panel above", std::nullopt, {{0, 28}, {1280, 692}}, {{64, 63}, {1152, 622}}},
      {"a large screen", std::nullopt, {{0, 0}, {3840, 2160}}, {{960, 540}, {1920, 1080}}},
      {"left there", left, {{0, 0}, {1680, 720}}, left},
      {"a smaller screen since", left, {{0, 0}, {1024, 768}}, {{51, 38}, {921, 691}}},
      {"no screen", std::nullopt, {{0, 0}, {0, 0}}, {{0, 0}, {1280, 720}}},
  };
  for (const auto& test : cases) {
    const WindowPlace opened = OpeningPlace(test.Last, test.Free);
    EXPECT_EQ(opened.Position, test.Opened.Position) << test.Screen;
    EXPECT_EQ(opened.Size, test.Opened.Size) << test.Screen;
  }
}

TEST(WindowPlace, IsKeptAcrossStarts) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  {
    Preferences preferences(file);
    EXPECT_EQ(LastWindowPlace(preferences), std::nullopt) << "a first start has none";
    // The negative x must survive, since keeping a place does not check it against a screen.
    KeepWindowPlace(preferences, {.Position = {-20, 40}, .Size = {1500, 640}});
    ASSERT_TRUE(preferences.Save());
  }
  const Preferences again(file);
  EXPECT_EQ(LastWindowPlace(again), (WindowPlace{.Position = {-20, 40}, .Size = {1500, 640}}));

  Preferences damaged;
  // One zero side is enough to void the place.
  KeepWindowPlace(damaged, {.Position = {0, 0}, .Size = {0, 640}});
  EXPECT_EQ(LastWindowPlace(damaged), std::nullopt) << "a place without a size is none";
}

}  // namespace
}  // namespace Tavrin
