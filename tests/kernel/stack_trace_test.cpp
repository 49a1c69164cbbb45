// The frames of a captured stack in words: the program's own functions by name, the others by their module's lookup.
#include "kernel/log/stack_trace.h"

#include <functional>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "kernel/registry/demangle.h"

namespace Tavrin {
namespace {

// Kept out of line, so that an optimised build cannot see which function the object holds.
[[gnu::noinline, clang::disable_tail_calls]] std::string Call(const std::function<std::string()>& capture) {
  return capture();
}

std::string CaptureThroughAFunctionObject() {
  // A call through a function object lies between this test and the capture.
  return Call([] { return StackTrace::Capture().ToString(); });
}

TEST(StackTrace, NamesTheProgramsFunctionsAndTheLibrariesFrames) {
  const std::string trace = CaptureThroughAFunctionObject();
  // The test runner is part of this program, and none of its functions is exported.
  EXPECT_THAT(trace, testing::HasSubstr("  at testing::Test::Run()\n"));
  EXPECT_THAT(trace, testing::HasSubstr("  at main\n"));
  // A function local to its source file is named as well.
  EXPECT_THAT(trace,
              testing::HasSubstr("  at Tavrin::(anonymous namespace)::"
                                 "StackTrace_NamesTheProgramsFunctionsAndTheLibrariesFrames_Test::TestBody()\n"));
  // The library's template that the function object calls through, which no optimiser folds into its caller.
  EXPECT_THAT(trace, testing::HasSubstr("  at std::_Function_handler<std::__cxx11::basic_string<char, "
                                        "std::char_traits<char>, std::allocator<char> > (), "));
  // The C library's frames come from its own table.
  EXPECT_THAT(trace, testing::HasSubstr("  at __libc_start_main\n"));
}

// The table of names read on another thread, as the program's start has it read, while a trace is told here.
TEST(StackTrace, TellsTheSameNamesWhileTheyAreReadAhead) {
  std::jthread reading([] { StackTrace::ReadProgramNames(); });
  const std::string trace = CaptureThroughAFunctionObject();
  reading.join();
  EXPECT_THAT(trace, testing::HasSubstr("  at testing::Test::Run()\n"));
  EXPECT_EQ(CaptureThroughAFunctionObject(), trace);
}

[[gnu::noinline, clang::disable_tail_calls]] std::string CaptureAfterTheSymbolsWentAway() {
  return StackTrace::Capture().ToString();
}

// The symbol table let go after a trace is read again for the next trace that tells a frame not told before.
TEST(StackTrace, NamesTheProgramsFunctionsAgainOnceItsSymbolsWereLetGo) {
  EXPECT_THAT(CaptureThroughAFunctionObject(), testing::HasSubstr("  at testing::Test::Run()\n"));
  StackTrace::ReleaseSymbols(std::chrono::milliseconds(0));
  const std::string trace = CaptureAfterTheSymbolsWentAway();
  EXPECT_THAT(trace, testing::HasSubstr("  at Tavrin::(anonymous namespace)::CaptureAfterTheSymbolsWentAway"));
  EXPECT_THAT(trace, testing::HasSubstr("  at testing::Test::Run()\n")) << "a frame told before keeps its text";
}

// Names that the system's demangler gives up on, as newer compilers write them with constraints and requires-clauses,
// still read as scopes and names; the rest read in full, and a name that is not C++ stays as it is.
TEST(StackTrace, DemanglesEveryNameItCanRead) {
  const struct {
    const char* Mangled;
    const char* Read;
  } cases[] = {
      {"_ZN6Tavrin11SceneObject12AddBehaviourITkSt12derived_fromINS_9BehaviourEENS_5Lumex13RootBehaviourEJNS4_"
       "12RootSettingsEEEERT_DpOT0_",
       "Tavrin::SceneObject::AddBehaviour<...>"},
      {"_ZZZN6Tavrin8AServiceINS_5Lumex7SessionEE11MakeHandlerINS1_13GetUserResultERNS_14ServiceContextIS2_EEJEZNS3_"
       "8RegisterINS1_11UserServiceES5_JS8_EEEvhMT_FT0_DpT1_EEUlDpOT_E_EESt8functionIFNS_7PayloadERS2_RKSM_EET2_"
       "ENKUlSN_SP_E_clESN_SP_ENKUlSJ_E_clIJEEESM_SJ_",
       "Tavrin::AService<...>::MakeHandler<...>::'lambda'::operator()::'lambda'::operator()<...>"},
      {"_ZZN6Tavrin11FunctionRefIFvRNS_9EventSlotEEEC1IZNKS_5EventIJEE5RaiseEvEUlS2_E_Qsr3stdE16is_invocable_r_"
       "vIT_RKTL0__DpT0_EEERKS9_ENKUlPKvS2_E_clESI_S2_",
       "Tavrin::FunctionRef<...>::FunctionRef<...>::'lambda'::operator()"},
      {"_ZN6Tavrin5Lumex7MineApi4LoadEv", "Tavrin::Lumex::MineApi::Load()"},
      {"main", "main"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Demangle(test.Mangled), test.Read);
  }
}

}  // namespace
}  // namespace Tavrin
