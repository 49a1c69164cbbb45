// The names of symbols as their source writes them, for stack traces.
#pragma once

#include <string>

namespace Tavrin {

// A symbol's name as its source writes it. Where the system's demangler cannot read a name, its scopes and names are
// still given, with the arguments of its templates left out as "<...>"; a name that is not a C++ one stays as it is.
std::string Demangle(const char* symbol);

}  // namespace Tavrin
