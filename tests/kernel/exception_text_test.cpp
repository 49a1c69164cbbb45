/*
 * Checks how an exception and the chain of causes below it are turned into a message, a trace and
 * a header. Chains come either from an inner exception handed to an application error or from
 * std::throw_with_nested, and both are numbered alike from the innermost failure outwards. Named
 * values in Data add lines to the message, while the stored trace appears only in the trace text.
 */
#include "kernel/log/exception_text.h"

#include <gmock/gmock.h>

namespace Tavrin {

// Outside the unnamed namespace, so that the program exports it and a trace can name it, and a frame of its own in an
// optimised build too.
[[noreturn, gnu::noinline]] void RefuseTheMap();
void RefuseTheMap() {
  throw ArgumentOutOfRangeError("mapId");
}

namespace {

using ::testing::HasSubstr;

TEST(ExceptionText, FilterDropsMachineryFramesAndCutsSections) {
  const std::vector<std::string> frames = {"Runtime.Task"};
  const std::vector<std::string> sections = {"[0x00000]", "in <0000>:0"};
  struct Case {
    std::string_view Trace;
    std::string Filtered;
  };
  // A frame fragment drops its whole line; a section fragment is cut out and the rest of the line
  // stays. In the second case the spaces around the two cuts remain, hence two before the line
  // break. A section at the very start of a line is left alone, as the third case shows.
  const Case cases[] = {
      {"", ""},
      {"Game.Load () [0x00000] in <0000>:0", "Game.Load ()  \n"},
      {"[0x00000] Game.Load", "[0x00000] Game.Load\n"},
      {"Runtime.Task.Run\nRuntime.Task.Wait\n", ""},
      {"Game.A\nRuntime.Task.Run\nGame.B", "Game.A\nGame.B\n"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(FilterStackTrace(entry.Trace, &frames, &sections), entry.Filtered) << entry.Trace;
  }
  // Overlapping and repeated fragments: the earlier cut wins, and a repeated fragment counts once.
  const std::vector<std::string> overlapping = {"bcd", "cde", "bcd", ""};
  // "bcd" is cut at 1 and again at 6, leaving "a", "ef" and "!". "cde" at 2 overlaps the first
  // cut, and the empty fragment cuts nothing.
  EXPECT_EQ(FilterStackTrace("abcdefbcd!", &frames, &overlapping), "aef!\n");
  // The shipped fragments.
  EXPECT_EQ(FilterStackTrace("Game.A\n  at Tavrin::Log::Write\nGame::Name[abi:cxx11] () [clone .cold]"),
            "Game.A\nGame::Name ()\n");
}

TEST(ExceptionText, MessageListsNamedValuesButNotTheTrace) {
  ApplicationError error("broken");
  error.Data()["user"] = "5";
  error.Data()["TRACE"] = "somewhere";
  error.Data()["trace"] = "elsewhere";

  // Both spellings of the trace key stay out of the message; the value stored last is found in the
  // trace text.
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(error)), "broken\nuser: 5");
  EXPECT_THAT(ExceptionTrace(std::make_exception_ptr(error)), HasSubstr("elsewhere"));
}

TEST(ExceptionText, ATraceBeginsWhereTheFailureWasRaisedNotInItsConstructors) {
  try {
    RefuseTheMap();
  } catch (...) {
    const std::string trace = ExceptionTrace(std::current_exception());
    EXPECT_THAT(trace, testing::StartsWith("ArgumentOutOfRangeError\n  at ")) << trace;
    // The inner find gives the end of the heading and the outer one the end of the first frame, so
    // the name must be in that frame and not just somewhere deeper.
    EXPECT_THAT(trace.substr(0, trace.find('\n', trace.find('\n') + 1)), HasSubstr("RefuseTheMap")) << trace;
  }
}

TEST(ExceptionText, ChainIsNumberedFromTheInnermost) {
  const auto inner = std::make_exception_ptr(std::runtime_error("disk"));
  const auto middle = std::make_exception_ptr(ApplicationError("save", inner));
  const auto outer = std::make_exception_ptr(InvalidOperationError("quit", middle));

  EXPECT_EQ(ExceptionMessage(outer), "#1 disk\n#2 save\n#3 quit");
  EXPECT_EQ(ExceptionMessage(outer, true), "#1 disk<br/>#2 save<br/>#3 quit");
  // A failure without a cause gets no number.
  EXPECT_EQ(ExceptionMessage(inner), "disk");
  EXPECT_THAT(ExceptionTrace(outer), HasSubstr("#3 InvalidOperationError\n"));
  EXPECT_EQ(ExceptionHeader(inner), "?.? [runtime_error]");
  EXPECT_EQ(ExceptionHeader(nullptr), "");
}

TEST(ExceptionText, NestedStandardFailuresFormAChainToo) {
  std::exception_ptr caught;
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      // throw_with_nested captures the exception being handled, so it has to be called inside the
      // catch block.
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (...) {
    caught = std::current_exception();
  }
  EXPECT_EQ(ExceptionMessage(caught), "#1 inner\n#2 outer");
}

TEST(ExceptionText, IncludeTraceKeepsTheFirstAndIncludeSkipsWhatIsAbsent) {
  ApplicationError error("broken");
  IncludeTrace(error);
  const auto first = error.Data().at("TRACE");
  IncludeTrace(error);
  // The second call must not overwrite the trace, since the earlier one is nearer to where the
  // failure arose.
  EXPECT_EQ(error.Data().at("TRACE"), first);

  const Item items[] = {{"TYPE", "Loader"}, {"empty", std::nullopt}, {std::nullopt, "x"}};
  Include(error, items);
  EXPECT_EQ(error.Data().at("TYPE"), "Loader");
  // An item lacking its name or its value is skipped, which leaves TRACE and TYPE.
  EXPECT_EQ(error.Data().size(), 2u);
}

}  // namespace
}  // namespace Tavrin
