#include <gmock/gmock.h>

#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/event_builder.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;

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
    const auto held = manager.Block(&pressed);
  }
  manager.UnregisterBackButtonBlocker(&blocker);
  key.Raise();
  EXPECT_THAT(pressed, ElementsAre("window", "window"));
}

struct Chosen {
  int Card = 0;
};

TEST(EventBuilder, DeliversByExactTypeAndRemovesBySource) {
  Testing::ReportedErrors errors;
  EventBuilder bus;
  std::vector<std::string> heard;
  const int screen = 0;
  const int widget = 0;
  bus.AddListener<Chosen>(&screen,
                          [&](const Chosen& event) { heard.push_back("screen " + std::to_string(event.Card)); });
  bus.AddListener<Chosen>(&widget, [&](const Chosen&) { throw std::runtime_error("torn card"); });
  const auto id = bus.AddListener<GoBackEvent>(&widget, [&](const GoBackEvent&) { heard.push_back("back"); });
  TaskSource<> slow;
  bus.AddListenerAsync<Chosen>(&widget, [&](Chosen) -> Task<> {
    co_await slow.GetTask();
    throw std::runtime_error("late failure");
  });

  bus.FireEvent(Chosen{3});
  EXPECT_THAT(heard, ElementsAre("screen 3"));
  EXPECT_EQ(errors.Take().size(), 1u);
  // The firing code neither waited for the asynchronous listener nor hears of its failure.
  slow.SetResult();
  EXPECT_EQ(errors.Take().size(), 1u);

  bus.RemoveListener(id);
  bus.FireEvent(GoBackEvent{});
  bus.RemoveListenersBySource(&screen);
  bus.FireEvent(Chosen{4});
  EXPECT_THAT(heard, ElementsAre("screen 3"));
  bus.RemoveListeners();
  EXPECT_EQ(bus.ListenerCount(), 0u);
}

}  // namespace
}  // namespace Tavrin
