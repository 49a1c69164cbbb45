#include "engine/ui/game_text.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TEST(GameText, TurnsTheGameTagsIntoMarkupAndShowsAnyOtherAsText) {
  struct Case {
    std::string Text;
    std::string Markup;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"<b>Bold</b> text", "<b>Bold</b> text"},
      {"<size=42>Big</size>", "<span style=\"font-size:42px\">Big</span>"},
      {"<color=#3aa757>Go</color>", "<font color=\"#3aa757\">Go</font>"},
      {"<#e2503c>Stop</color> now", "<font color=\"#e2503c\">Stop</font> now"},
      {"<color=#11223380>see-through", "<font color=\"#80112233\">see-through</font>"},
      // Left open, closed at the end; a close for a tag that is not open is text.
      {"<b>open", "<b>open</b>"},
      {"stray</b>", "stray&lt;/b&gt;"},
      // Closing an outer tag keeps the inner one going.
      {"<b><size=30>x</b>y</size>",
       "<b><span style=\"font-size:30px\">x</span></b><span style=\"font-size:30px\">y</span>"},
      // Other markup is shown as it stands, and cannot reach the drawing.
      {"<i>no</i> & <img src=x>", "&lt;i&gt;no&lt;/i&gt; &amp; &lt;img src=x&gt;"},
      {"<size=abc>x", "&lt;size=abc&gt;x"},
      {"<color=red>x", "&lt;color=red&gt;x"},
      {"<#12345>x", "&lt;#12345&gt;x"},
      {"two\nlines", "two<br/>lines"},
      {"unfinished <b", "unfinished &lt;b"},
  };
  for (const auto& [text, markup] : cases) {
    EXPECT_EQ(GameTextToMarkup(text), markup) << text;
  }
}

TEST(GameText, PlainTextDropsOnlyTheGameTags) {
  EXPECT_EQ(GameTextToPlain("<b>Coal</b> <size=30>x</size> <#ffffff>y <i>z</i>"), "Coal x y <i>z</i>");
}

}  // namespace
}  // namespace Tavrin
