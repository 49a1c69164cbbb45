// The frames of a captured stack in words: the program's own functions by name, the others by their module's lookup.
#include "kernel/stack_trace.h"

#include <functional>
#include <string>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

std::string CaptureThroughAFunctionObject() {
  // A call through a function object lies between this test and the capture.
  const std::function<std::string()> capture = [] { return StackTrace::Capture().ToString(); };
  return capture();
}

TEST(StackTrace, NamesTheProgramsFunctionsAndTheLibrariesFrames) {
  const std::string trace = CaptureThroughAFunctionObject();
  // The test runner is part of this program and exports its functions.
  EXPECT_THAT(trace, testing::HasSubstr("  at testing::Test::Run()\n"));
  EXPECT_THAT(trace, testing::HasSubstr("  at main\n"));
  // A function the program does not export is told by module and offset, as the system's lookup tells it.
  EXPECT_THAT(trace, testing::ContainsRegex("  at kernel_tests\\+0x[0-9a-f]+\n"));
  EXPECT_THAT(trace, testing::HasSubstr("  at std::function<std::__cxx11::basic_string<char, std::char_traits<char>, "
                                        "std::allocator<char> > ()>::operator()() const\n"));
  // The C library's frames come from its own table.
  EXPECT_THAT(trace, testing::HasSubstr("  at __libc_start_main\n"));
}

}  // namespace
}  // namespace Tavrin
