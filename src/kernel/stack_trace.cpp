#include "kernel/stack_trace.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

namespace Tavrin {
namespace {

std::string Demangle(const char* symbol) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                             &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(symbol);
}

std::string DescribeFrame(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) {
    return fmt::format("{}", address);
  }
  if (info.dli_sname) {
    return Demangle(info.dli_sname);
  }
  const auto offset = static_cast<char*>(address) - static_cast<char*>(info.dli_fbase);
  std::string module = info.dli_fname ? info.dli_fname : "?";
  if (const auto slash = module.rfind('/'); slash != std::string::npos) {
    module.erase(0, slash + 1);
  }
  return fmt::format("{}+0x{:x}", module, offset);
}

}  // namespace

StackTrace StackTrace::Capture(std::size_t skipFrames) {
  // One frame more for this function itself.
  const auto skipped = skipFrames + 1;
  std::array<void*, MaximumFrames + 8> caught{};
  const auto depth = static_cast<std::size_t>(backtrace(caught.data(), static_cast<int>(caught.size())));

  StackTrace trace;
  for (auto index = skipped; index < depth && trace.count < MaximumFrames; ++index) {
    trace.frames[trace.count++] = caught[index];
  }
  return trace;
}

std::string StackTrace::ToString() const {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) {
    text += "  at ";
    text += DescribeFrame(frames[index]);
    text += '\n';
  }
  return text;
}

}  // namespace Tavrin
