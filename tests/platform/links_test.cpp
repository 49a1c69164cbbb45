/*
 * Puts a table of addresses through the check and through a recording opener, and expects the same
 * verdict from both for each address.
 */
#include "platform/links.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TEST(Links, OnlyCompleteWebAddressesAreOpened) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://example.com/game?id=7", true},
      {"HTTP://example.com", true},
      {"http://example.com/path with space", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:///no-host", false},
      {"-https://example.com", false},
      {"https://example.com/\nsecond", false},
      {"", false},
  };
  RecordingLinkOpener opener;
  for (const auto& [url, openable] : cases) {
    EXPECT_EQ(IsOpenableLink(url), openable) << url;
    EXPECT_EQ(opener.Open(url), openable) << url;
  }
  // The scheme matches in either case, yet an accepted address is kept just as written, in call
  // order.
  EXPECT_THAT(opener.Opened, testing::ElementsAre("https://example.com/game?id=7", "HTTP://example.com"));
}

}  // namespace
}  // namespace Tavrin
