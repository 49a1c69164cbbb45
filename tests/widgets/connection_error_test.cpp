#include "widgets/dialogs/connection_error.h"

#include <gmock/gmock.h>

#include "state_hub.h"
#include "support/interface_fixture.h"

namespace Tavrin::Lumex {
namespace {

struct ConnectionErrorTest : testing::Test {
  ConnectionErrorTest() {
    // Initialize has to come first: it subscribes to the hub, and Raise would otherwise have no
    // handlers to call.
    errors.Initialize();
    errors.EnableStateMonitoring({ConnectionState::LostConnection, ConnectionState::MissingServer,
                                  ConnectionState::Maintenance, ConnectionState::SlowResponse});
  }

  // The handlers only queue their work for the main thread, so MainThreadUpdate must follow them,
  // and the frames after it let dialogs open or close.
  void Raise(ConnectionState state, const std::string& message = {}) {
    for (const auto& handler : hub.Handlers) {
      handler(state, message);
    }
    mainThread.MainThreadUpdate();
    ui.Frames();
  }

  Testing::Interface ui;
  StateHub hub;
  DispatcherThreading mainThread;
  int restarts = 0;
  int quits = 0;
  std::vector<Resynchronization> causes;
  // Declared before the manager, which takes its address; the manager comes last because it refers
  // to all the members above.
  ConnectionNotification& notification =
      ui.loop.Instantiate("ConnectionNotification", &ui.canvas).Require<ConnectionNotification>();
  ConnectionErrorManager errors{{.Dialogs = ui.dialogs,
                                 .Hub = hub,
                                 .MainThread = mainThread,
                                 .Loop = ui.loop,
                                 .RestartServer = [this]() -> Task<> {
                                   ++restarts;
                                   co_return;
                                 },
                                 .Quit = [this] { ++quits; },
                                 .Resynchronize = [this](Resynchronization cause) { causes.push_back(cause); }},
                                &notification};
};

TEST_F(ConnectionErrorTest, ALostConnectionThatComesBackInTimeShowsNoDialog) {
  // Initialize has told the hub to call an answer slow after two seconds.
  EXPECT_EQ(hub.Slow, TimeSpan::FromSeconds(2));
  Raise(ConnectionState::Connecting);
  EXPECT_TRUE(notification.IsConnecting());
  // rfind from position 0 compares only the start of the text, so whatever follows the word does
  // not matter.
  EXPECT_EQ(notification.ConnectionText->Text().rfind("Connecting", 0), 0u);
  Raise(ConnectionState::LostConnection);
  ui.host.Advance(TimeSpan::FromSeconds(2));
  Raise(ConnectionState::Connected);
  EXPECT_EQ(notification.ConnectionText->Text(), "Connected :)");
  // This brings the time since the loss to about 5 seconds, past the 4.2 after which the next test
  // finds a dialog open, so a dialog that was merely late would show here.
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  EXPECT_FALSE(notification.Object().ActiveSelf());
}

TEST_F(ConnectionErrorTest, AnErrorOpensOneDialogThatRestartsTheConnection) {
  Raise(ConnectionState::LostConnection);
  // A lost connection is given some time to come back, so the dialog is looked for only after this
  // wait.
  ui.host.Advance(TimeSpan::FromSeconds(4.2));
  auto* dialog = dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text->Text(), "Lost connection to server, reconnecting...");

  // A second watched state updates the open dialog; a message without a button disables it.
  Raise(ConnectionState::SlowResponse);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  EXPECT_EQ(dialog->text->Text(), "Network connection is slow...");
  EXPECT_FALSE(dialog->button->Control().Interactable());

  // The slow response left the button disabled; this state enables it again, so that the click
  // below counts.
  Raise(ConnectionState::MissingServer);
  dialog->button->Click();
  ui.Frames();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

// The server inside the program fails its login when the save cannot be used; the dialog says why, under a heading of
// its own, rather than calling it a lost connection.
TEST_F(ConnectionErrorTest, AFailedLoginNamesWhatTheServerCouldNotRead) {
  struct Case {
    std::string Failure;
    std::string Heading;
    std::vector<std::string> Says;
  };
  const std::string damaged =
      "Server initialization failed.\nThe saved table /home/p/.lumex/MinesTable.json is damaged: incomplete JSON\n"
      "The saved table /home/p/.lumex/UserTable.json is damaged: it is missing or empty";
  errors.EnableStateMonitoring({ConnectionState::LogInFailed});
  // The cases run one after another on the same open dialog, so each one also shows that the
  // heading and text of the case before are replaced. A damaged save is told by its file names
  // without their folders, a full disk has its own heading, and other failures fall under "No
  // connection", with the message on a second line unless it is empty.
  for (const Case& each : {
           Case{damaged, "A saved file is damaged", {"damaged: MinesTable.json, UserTable.json.", "kept as it was"}},
           Case{"Writing /home/p/.lumex/UserTable.json.new failed: No space left on device",
                "The disk is full",
                {"no room left on the disk", "Nothing was lost"}},
           Case{"The server did not answer",
                "No connection",
                {"Failed to login, try again later...\n"
                 "The server did not answer"}},
           Case{"", "No connection", {"Failed to login, try again later..."}},
       }) {
    Raise(ConnectionState::LogInFailed, each.Failure);
    ui.host.Advance(TimeSpan::FromSeconds(4.2));
    auto* dialog = dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog());
    ASSERT_NE(dialog, nullptr) << each.Failure;
    EXPECT_EQ(dialog->heading->Text(), each.Heading) << each.Failure;
    for (const std::string& said : each.Says) {
      EXPECT_THAT(dialog->text->Text(), testing::HasSubstr(said)) << each.Failure;
    }
    EXPECT_TRUE(dialog->button->Control().Interactable());
  }
  // All four failures went into one dialog and did not stack up.
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
}

// A loading screen that read an answer it could not use stops and says so; what the connection does behind the dialog
// leaves it, as the connection is not what failed, and its button runs the loading again.
TEST_F(ConnectionErrorTest, ALoadingStoppedByAnAnswerKeepsItsDialogUntilThePlayerTriesAgain) {
  const UnreadableAnswerWatch watch(&errors);
  ASSERT_EQ(hub.Resynchronizations.size(), 1u);
  // The handler is called directly, without Raise, so the main thread's queue has not run when
  // Seen is checked; the causes arrive only after MainThreadUpdate below.
  hub.Resynchronizations[0](Resynchronization::AnswersLost);
  EXPECT_FALSE(watch.Seen()) << "a lost answer is read again, not refused";
  hub.Resynchronizations[0](Resynchronization::AnswerUnreadable);
  EXPECT_TRUE(watch.Seen()) << "counted as the answer is decoded, before the loading that awaits it goes on";
  // A watch counts from its own creation, so a new one does not see the earlier unreadable answer.
  EXPECT_FALSE(UnreadableAnswerWatch(&errors).Seen());
  mainThread.MainThreadUpdate();
  EXPECT_THAT(causes, testing::ElementsAre(Resynchronization::AnswersLost, Resynchronization::AnswerUnreadable));

  int retries = 0;
  // Detached because the task goes on while the dialog is open, and the test itself has to click
  // the button that ends it.
  Detach(errors.ShowLoadingStopped(
      {.Message = "The answer came garbled.", .IsButtonVisible = true, .Title = "The loading stopped"},
      [&] { ++retries; }));
  ui.Frames();
  auto* dialog = dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->heading->Text(), "The loading stopped");
  // Connected closes an ordinary error dialog and MissingServer rewrites its text; this dialog
  // must withstand both.
  Raise(ConnectionState::Connected);
  Raise(ConnectionState::MissingServer);
  ASSERT_EQ(errors.ActiveErrorDialog(), dialog);
  EXPECT_EQ(dialog->text->Text(), "The answer came garbled.");
  EXPECT_TRUE(dialog->button->Control().Interactable());
  dialog->button->Click();
  ui.Frames();
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(restarts, 0) << "the loading runs again, which connects anew itself";
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  // Once it is gone, the connection's states are said again.
  Raise(ConnectionState::MissingServer);
  EXPECT_NE(dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog()), nullptr);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(ConnectionErrorTest, MaintenanceClosesTheGameAndUnwatchedStatesShowNothing) {
  // Each call replaces the watched set instead of adding to it, so the Maintenance enabled by the
  // fixture is no longer watched here.
  errors.EnableStateMonitoring({ConnectionState::MissingServer});
  Raise(ConnectionState::Maintenance);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  errors.EnableStateMonitoring({ConnectionState::Maintenance});
  Raise(ConnectionState::Maintenance);
  auto* dialog = dynamic_cast<MaintenanceErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  dialog->button->Click();
  // The maintenance dialog's main button quits the game; trying again is a separate button, used
  // in the next test.
  EXPECT_EQ(quits, 1);
  Raise(ConnectionState::Connected);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
}

TEST_F(ConnectionErrorTest, MaintenanceAsksAgainBehindItsDialogUntilTheServerIsBack) {
  // Connecting and LostConnection are watched too, so it is the open maintenance dialog that holds
  // them back and not a missing subscription.
  errors.EnableStateMonitoring({ConnectionState::Maintenance, ConnectionState::MissingServer,
                                ConnectionState::Connecting, ConnectionState::LostConnection});
  Raise(ConnectionState::Maintenance, "Back at noon");
  auto* dialog = dynamic_cast<MaintenanceErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text->Text(), "Server is currently undergoing maintenance:\nBack at noon");

  // Each poll starts the connection again; its attempts leave the dialog as it is.
  ui.host.Advance(TimeSpan::FromSeconds(ConnectionErrorManager::MaintenancePollSeconds + 0.2));
  EXPECT_EQ(restarts, 1);
  Raise(ConnectionState::Connecting);
  Raise(ConnectionState::LostConnection);
  // Five seconds is longer than a lost connection waits before its dialog, so a replacement would
  // have appeared by now.
  ui.host.Advance(TimeSpan::FromSeconds(5));
  EXPECT_EQ(errors.ActiveErrorDialog(), dialog);
  Raise(ConnectionState::Maintenance, "Back at one");
  EXPECT_EQ(dialog->text->Text(), "Server is currently undergoing maintenance:\nBack at one");
  ui.host.Advance(TimeSpan::FromSeconds(ConnectionErrorManager::MaintenancePollSeconds));
  EXPECT_EQ(restarts, 2);

  Raise(ConnectionState::Connected);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  // Two whole intervals pass, so a poll left running would have raised the count above 2.
  ui.host.Advance(TimeSpan::FromSeconds(2 * ConnectionErrorManager::MaintenancePollSeconds));
  EXPECT_EQ(restarts, 2) << "no poll once the server is back";

  // Its retry asks at once.
  Raise(ConnectionState::Maintenance);
  // The earlier dialog closed on Connected, so its pointer is stale and the new one has to be
  // fetched.
  dialog = dynamic_cast<MaintenanceErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  dialog->retry->Click();
  ui.Frames();
  // The count rises from 2 to 3 without the clock being advanced, so the restart comes from the
  // click and not from a poll.
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(quits, 0);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(ConnectionErrorTest, AnotherAttemptLeavesTheTryAgainOfAServerThatStaysAway) {
  errors.EnableStateMonitoring({ConnectionState::MissingServer, ConnectionState::Connecting});
  Raise(ConnectionState::MissingServer);
  // Unlike a lost connection, a missing server opens its dialog at once, with no need to advance
  // the clock.
  auto* dialog = dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr);
  Raise(ConnectionState::Connecting);
  // Connecting is watched, yet it must not overwrite the open dialog, or the player would lose the
  // button to try again.
  EXPECT_EQ(dialog->text->Text(), "Server/network is not available, try again later.");
  EXPECT_TRUE(dialog->button->Control().Interactable());
  dialog->button->Click();
  ui.Frames();
  EXPECT_EQ(restarts, 1);

  // The click closed the dialog, so the same state that was held back above now opens one of its
  // own.
  Raise(ConnectionState::Connecting);
  dialog = dynamic_cast<ConnectionErrorDialog*>(errors.ActiveErrorDialog());
  ASSERT_NE(dialog, nullptr) << "with no dialog open, an attempt says so";
  EXPECT_EQ(dialog->text->Text(), "Trying to connect to server.");
}

}  // namespace
}  // namespace Tavrin::Lumex
