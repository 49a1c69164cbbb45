#include "kernel/registry/type_names.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Tavrin {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace Tavrin

namespace Tavrin {

FunctionName ParseFunctionName(std::string_view signature) {
  std::string text(signature);
  for (const std::string_view anonymous : {"(anonymous namespace)::", "(anonymous class)::", "(anonymous struct)::"}) {
    for (auto at = text.find(anonymous); at != std::string::npos; at = text.find(anonymous)) {
      text.erase(at, anonymous.size());
    }
  }
  std::string_view name = text;
  if (const auto open = name.find('('); open != std::string_view::npos) {
    name = name.substr(0, open);
  }
  if (const auto space = name.rfind(' '); space != std::string_view::npos) {
    name = name.substr(space + 1);
  }
  const auto last = name.rfind("::");
  if (last == std::string_view::npos) {
    return {std::string(name), {}};
  }
  auto scope = name.substr(0, last);
  if (const auto before = scope.rfind("::"); before != std::string_view::npos) {
    scope = scope.substr(before + 2);
  }
  return {std::string(name.substr(last + 2)), std::string(scope)};
}

}  // namespace Tavrin
