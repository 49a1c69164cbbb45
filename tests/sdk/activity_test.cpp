/*
 * Checks two services on the SDK fixture. Nested activity entries are counted, so that the hide
 * and the exit callbacks wait for the exit that brings the count to zero. The input service, built
 * over a frame loop and a pointer input, hands that pointer out between Initialize and
 * Deinitialize unless the configuration turns it off.
 */
#include "sdk/app/activity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/core/input_service.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ActivityTest : public Testing::SdkTest {
 protected:
  ActivityTest() {
    activity.Initialize();
    // Drops whatever Initialize has logged, because the first test compares the whole log in
    // order.
    logged.Take();
  }

  ActivityService activity;
};

TEST_F(ActivityTest, NestedEntriesEndWithTheLastExit) {
  std::vector<std::string> results;
  const auto note = [&](const char* name) {
    return [&results, name](bool result) { results.push_back(fmt::format("{} {}", name, result)); };
  };
  activity.Enter(true, note("first"));
  activity.Enter(false, note("second"));
  // The count goes 1, 2, 1, 0 over the four calls. This exit only lowers it to 1, so its callback
  // is held back: "exit true" shows up together with "last true" after the final exit.
  activity.Exit(true, note("exit"));
  EXPECT_TRUE(activity.IsEntered());
  EXPECT_THAT(results, ElementsAre("first true", "second true"));
  activity.Exit(true, note("last"));
  EXPECT_FALSE(activity.IsEntered());
  EXPECT_THAT(results, ElementsAre("first true", "second true", "exit true", "last true"));
  EXPECT_THAT(
      logged.Take(),
      ElementsAre(HasSubstr("Activity Enter"),
                  HasSubstr("Activity cannot show ActivityWindow. Reporting successful show anyways."),
                  HasSubstr("Activity finish entering with result 'True'"), HasSubstr("Activity Enter"),
                  HasSubstr("Activity was already entered. Raising entered state to '2'"), HasSubstr("Activity Exit"),
                  HasSubstr("Activity entered state released. Current entered state is '1'"),
                  HasSubstr("Activity Exit"),
                  HasSubstr("Activity cannot hide ActivityWindow. Reporting successful hide anyways."),
                  HasSubstr("Hide Activity Window Success. Leaving ActivityState ''"),
                  HasSubstr("Activity call exit callback with result 'True'")));
}

TEST_F(ActivityTest, AnExitWithoutAnEntryReportsFalse) {
  // Starts as true, so a callback that is not run fails the test just as a wrong answer would.
  bool result = true;
  activity.Exit(true, [&](bool exited) { result = exited; });
  EXPECT_FALSE(result);
  EXPECT_FALSE(activity.IsEntered());
  EXPECT_TRUE(logged.Contains("Trying to exit Activity when it was not entered.\n Semaphore exception"));
}

TEST_F(ActivityTest, TheInputServiceHoldsTheEventSystemUnlessTheConfigurationSaysNo) {
  Tavrin::FrameLoop loop;
  Tavrin::PointerInput pointer;
  {
    InputService input(loop, &pointer);
    input.Initialize();
    EXPECT_EQ(input.EventSystem(), &pointer);
    input.Deinitialize();
    EXPECT_EQ(input.EventSystem(), nullptr);
  }
  // The setting has to be in place before Setup, and the service is built after both.
  Ship(R"({"inputConfig":{"createEventSystem":false}})");
  Core::Setup({});
  InputService input(loop, &pointer);
  input.Initialize();
  EXPECT_EQ(input.EventSystem(), nullptr);
}

}  // namespace
}  // namespace Ombrel
