// Readable names of C++ types, for messages that name what went wrong.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Tavrin {

// With namespaces and template arguments: "std::map<std::string, int>".
std::string FullTypeName(const std::type_info& type);

}  // namespace Tavrin

namespace Tavrin {

struct FunctionName {
  std::string Method;
  // The class or namespace it belongs to, without the scopes around that; empty for a free function.
  std::string Owner;
};

// The bare parts of a compiler's function signature: "void Tavrin::Loader::Load(int)" gives "Load" of "Loader".
// A lambda counts as the function it was written in.
FunctionName ParseFunctionName(std::string_view signature);

}  // namespace Tavrin
