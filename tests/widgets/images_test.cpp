/*
 * Pins down which strings the HTML colour parser accepts and which channel values it gives.
 */
#include "widgets/visuals/images.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(HtmlColour, ReadsSixOrEightHexDigitsAndNothingElse) {
  EXPECT_EQ(ParseHtmlColour("#ff8000"), Colour(1, 128.0f / 255.0f, 0, 1));
  EXPECT_EQ(ParseHtmlColour("#3F8FD8"), Colour(63.0f / 255.0f, 143.0f / 255.0f, 216.0f / 255.0f, 1));
  EXPECT_EQ(ParseHtmlColour("#00000080"), Colour(0, 0, 0, 128.0f / 255.0f));
  // The signs and the leading space would pass strtol, so each character has to be checked.
  for (const char* unread : {"", "#", "ff8000", "#ff800", "#ff80000", "#gg8000", "#+f8000", "#-18000", " #ff8000"}) {
    EXPECT_EQ(ParseHtmlColour(unread), std::nullopt) << unread;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
