/*
 * Checks the events that report trouble while the app starts or loses its connection. One test
 * covers the length limit on message and stack, one turns caught exceptions into events through
 * `StartIssue`, and one checks how both kinds of event fill the fields of the internal form.
 */
#include "widgets/events/start_events.h"

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "widgets/events/start_issue.h"

namespace Tavrin::Lumex {

// Outside the unnamed namespace, so that the program exports it and a trace can name it.
[[noreturn]] void FailToLoadTheMap();
void FailToLoadTheMap() {
  throw InvalidOperationError("The active map has no definition");
}

namespace {

TEST(AppStartIssueEvent, CutsALongMessageAndStackTo95Characters) {
  struct Case {
    std::size_t Length;
    std::size_t Kept;
  };
  // The lengths sit on both sides of the limit: 94 and 95 are kept whole, while 96 loses one
  // character.
  for (const auto [length, kept] : {Case{94, 94}, Case{95, 95}, Case{96, 95}, Case{400, 95}}) {
    const std::string text(length, 'x');
    const AppStartIssueEvent event("Root", "RegisterApis", text, text);
    EXPECT_EQ(event.Message.size(), kept) << length;
    EXPECT_EQ(event.Stack.size(), kept) << length;
  }
  // Without a stack the message stays whole.
  EXPECT_EQ(AppStartIssueEvent("Root", "PreInitialize", std::string(200, 'y')).Message.size(), 200u);
}

// A failure of the game's own names where it was raised; one of the standard library, which keeps no stack, its kind.
TEST(AppStartIssueEvent, AFailureGivesItsMessageAndTheStackItWasRaisedOn) {
  // Keeps the exception alive after the catch block ends, so that `StartIssue` can examine it
  // outside.
  std::exception_ptr own;
  try {
    FailToLoadTheMap();
  } catch (...) {
    own = std::current_exception();
  }
  const AppStartIssueEvent raised = StartIssue("MapLoadingState", "OnTransitionIn", own);
  EXPECT_EQ(raised.Message, "The active map has no definition");
  // The stack text opens with the name of the exception's type, and the frames follow, each on a
  // line of its own.
  EXPECT_THAT(raised.Stack, testing::StartsWith("InvalidOperationError\n  at "));
  EXPECT_THAT(raised.Stack, testing::HasSubstr("FailToLoadTheMap"));

  // This exception is made without being thrown by the test, so only its type can be named and no
  // frame line may appear.
  const AppStartIssueEvent foreign =
      StartIssue("Root", "RegisterApis", std::make_exception_ptr(std::out_of_range("map::at")));
  EXPECT_EQ(foreign.Message, "map::at");
  EXPECT_THAT(foreign.Stack, testing::HasSubstr("out_of_range"));
  EXPECT_THAT(foreign.Stack, testing::Not(testing::HasSubstr(" at ")));
}

TEST(AppStartIssueEvent, InternalFormsNameTheStepAndTheConnection) {
  // Root, step and message go to `S1`, `S2` and `S3` in the order they are passed, and the stack
  // travels separately as JSON text in `Data`.
  const auto issue = AppStartIssueEvent("Root", "PreInitialize", "broken", "at Main").ToInternalEvent();
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->Category, "System");
  EXPECT_EQ(issue->Subcategory, "AppStart");
  EXPECT_EQ(issue->Action, "AppStartIssue");
  EXPECT_EQ(issue->S1, "Root");
  EXPECT_EQ(issue->S2, "PreInitialize");
  EXPECT_EQ(issue->S3, "broken");
  EXPECT_EQ(issue->Data, JsonValue("at Main"));

  // The second argument is empty, yet the third still lands in `S3`: fields keep their places and
  // do not move up. With no stack to carry, `Data` is null.
  const auto lost = ConnectivityIssueEvent("LostConnection", "", "UI/Connection/Lost").ToInternalEvent();
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->Subcategory, "Connectivity");
  EXPECT_EQ(lost->Action, "ConnectivityIssue");
  EXPECT_EQ(lost->S1, "LostConnection");
  EXPECT_EQ(lost->S3, "UI/Connection/Lost");
  EXPECT_TRUE(lost->Data.is_null());
  EXPECT_EQ(ConnectivityIssueEvent().EventName(), "ConnectivityIssue");
}

}  // namespace
}  // namespace Tavrin::Lumex
