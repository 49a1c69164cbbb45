/*
 * Checks which handler gets a back press, and how a bus picks its listeners by event type and by
 * source. Each test collects the calls it causes in one vector of strings and compares the whole
 * vector, so an unexpected extra call fails as plainly as a missing one. The vectors are never
 * cleared, so each expectation repeats the entries before it.
 */
#include <gmock/gmock.h>

#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/event_builder.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;

// Holds a reference to the test's vector, which must therefore outlive the handler.
struct Handler : IBackButtonHandler {
  explicit Handler(std::vector<std::string>& pressed, std::string name) : pressed(pressed), name(std::move(name)) {}
  void OnBackButton() override { pressed.push_back(name); }
  std::vector<std::string>& pressed;
  std::string name;
};

TEST(BackButtonManager, GivesTheKeyToTheLastHandlerUnlessBlocked) {
  Event<> key;
  BackButtonManager manager(key);
  std::vector<std::string> pressed;
  Handler screen(pressed, "screen");
  Handler window(pressed, "window");

  key.Raise();
  EXPECT_TRUE(pressed.empty());

  manager.RegisterHandler(screen);
  manager.RegisterHandler(window);
  manager.RegisterHandler(screen);
  // The screen was registered again after the window, and once unregistered it must not stay in
  // front of it.
  manager.UnregisterHandler(screen);
  key.Raise();
  EXPECT_THAT(pressed, ElementsAre("window"));

  // A blocker registered twice needs two unregistrations, and a press meanwhile is lost.
  const int blocker = 0;
  manager.RegisterBackButtonBlocker(&blocker);
  manager.RegisterBackButtonBlocker(&blocker);
  manager.UnregisterBackButtonBlocker(&blocker);
  key.Raise();
  {
    // Holds a block under another key until the scope ends; if it stayed longer, the last press
    // would be lost too.
    const auto held = manager.Block(&pressed);
  }
  manager.UnregisterBackButtonBlocker(&blocker);
  key.Raise();
  EXPECT_THAT(pressed, ElementsAre("window", "window"));
}

struct Chosen {
  int Card = 0;
};

struct Listening {
  std::vector<std::string>* Heard;
  TaskSource<>* Slow;
  void OnChosen(const Chosen& event) { Heard->push_back("screen " + std::to_string(event.Card)); }
  void OnBack(const GoBackEvent& /*event*/) { Heard->push_back("back"); }
  Task<> OnChosenLater(Chosen /*event*/) {
    // Waiting first makes the exception surface after FireEvent has returned.
    co_await Slow->GetTask();
    throw std::runtime_error("late failure");
  }
};

TEST(EventBuilder, DeliversByExactTypeAndRemovesBySource) {
  Testing::ReportedErrors errors;
  DispatcherThreading mainThread;
  EventBuilder bus(mainThread);
  std::vector<std::string> heard;
  TaskSource<> slow;
  Listening screen{&heard, &slow};
  Listening widget{&heard, &slow};
  bus.AddListener(screen, &Listening::OnChosen);
  // Adding the same method of the same object twice still gives one call: the event below is heard
  // once.
  bus.AddListener(screen, &Listening::OnChosen);
  // A method that returns a task is added as an asynchronous listener, any other as a plain one.
  bus.AddListeners(widget, &Listening::OnBack, &Listening::OnChosenLater);

  bus.FireEvent(Chosen{3});
  EXPECT_THAT(heard, ElementsAre("screen 3"));
  // The firing code neither waited for the asynchronous listener nor hears of its failure.
  slow.SetResult();
  EXPECT_EQ(errors.Take().size(), 1u);
  bus.FireEvent(GoBackEvent{});
  EXPECT_THAT(heard, ElementsAre("screen 3", "back"));

  bus.RemoveListener(widget, &Listening::OnBack);
  bus.FireEvent(GoBackEvent{});
  // The source is the object's address, so the widget's own listeners are not touched by this.
  bus.RemoveListenersBySource(&screen);
  bus.FireEvent(Chosen{4});
  EXPECT_THAT(heard, ElementsAre("screen 3", "back"));
}

}  // namespace
}  // namespace Tavrin
