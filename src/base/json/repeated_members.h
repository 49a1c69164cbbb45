// Finds the members that an object of a JSON text holds twice. A parsed document keeps only one of them, so authored
// content that repeats an id would lose a record without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

// The path of each member that its object holds a second time, such as "Data.100", in the order of the text. Reads as
// far as the text is well formed.
std::vector<std::string> RepeatedMembers(std::string_view text);

}  // namespace Tavrin
