// The game's text tags: <b>, <size=42>, <color=#RRGGBB> and its short form <#RRGGBB>, each closed by </b>, </size>
// or </color>, or left open to the end. Any other markup is text like the rest and is shown as it stands.
#pragma once

#include <string>
#include <string_view>

namespace Tavrin {

// The rich text that the interface draws.
std::string GameTextToMarkup(std::string_view text);

// The words alone, as a reader or a test sees them.
std::string GameTextToPlain(std::string_view text);

}  // namespace Tavrin
