/*
 * Turns the hub's state changes into a notice and at most one tracked error dialog. The hub's
 * handlers pass each change to the main thread, where OnStateChanged first moves the notice, then
 * lets a series of guards decide whether the dialog is opened, updated, kept or closed.
 * ShowLoadingStopped uses the same dialog slot and outranks the connection states while it is
 * open. The notice's animations and the maintenance poll run as detached tasks that check shared
 * members after each wait to see whether they are still wanted.
 */
#include "widgets/dialogs/connection_error.h"

#include <algorithm>

#include "base/report.h"
#include "base/scope_guard.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/services/log_manager.h"

namespace Tavrin {
// For the log's names of the states.
BOOST_DESCRIBE_ENUM(ConnectionState, UnknownState, NotConnected, LoggingIn, LoggedIn, LogInFailed, Connecting,
                    Connected, Disconnecting, Closed, LostConnection, SlowResponse, SuperSlowResponse, MissingServer,
                    Maintenance)
}  // namespace Tavrin

namespace Tavrin::Lumex {

void ConnectionNotification::SetAlpha(float alpha) {
  auto colour = ConnectionText->TextColour();
  colour.a = alpha;
  ConnectionText->SetTextColour(colour);
}

// Zero is no run's number, since runs is raised before it is used, so a pulse or fade still
// waiting finds a mismatch and ends by itself.
void ConnectionNotification::StopAnimations() {
  connecting = 0;
  fading = 0;
  direction = 1;
  SetAlpha(1);
}

void ConnectionNotification::Hide() {
  StopAnimations();
  Object().SetActive(false);
}

void ConnectionNotification::ShowConnecting() {
  // LoggingIn followed by Connecting arrives here twice; the pulse already running goes on instead
  // of starting over.
  if (connecting) {
    return;
  }
  fading = 0;
  direction = 1;
  SetAlpha(1);
  Object().SetActive(true);
  // Set before the pulse starts, because Pulse takes the label's text as the base it adds dots to.
  ConnectionText->SetText("Connecting");
  connecting = ++runs;
  Detach(Pulse(connecting));
}

void ConnectionNotification::ShowConnectionOk() {
  if (fading) {
    return;
  }
  StopAnimations();
  Object().SetActive(true);
  ConnectionText->SetText("Connected :)");
  fading = ++runs;
  Detach(FadeOut(fading));
}

// Alpha swings between 0 and 1, and each turn at either end writes the next number of dots. With a
// DotCount of 4 the turns show 0, 1, 2, 3 and 4 dots, then 0 again. Starting at 1 and rising, the
// first step already turns it downwards.
Task<> ConnectionNotification::Pulse(std::uint64_t run) {
  const auto text = ConnectionText->Text();
  int dots = 0;
  float alpha = 1;
  while (connecting == run) {
    co_await Loop().NextFrame();
    // The run may have been stopped during the wait; writing now would put the old text over
    // "Connected :)".
    if (connecting != run) {
      break;
    }
    alpha += Loop().Time().DeltaTime * AnimationSpeed * direction;
    if (alpha > 1 || alpha < 0) {
      direction = -direction;
      ConnectionText->SetText(text + std::string(static_cast<std::size_t>(dots), '.'));
      if (++dots > DotCount) {
        dots = 0;
      }
      // Without the clamp a long frame could leave alpha at 1.3, and the next short step down,
      // still above 1, would turn the direction round again.
      alpha = std::clamp(alpha, 0.0f, 1.0f);
    }
    SetAlpha(alpha);
  }
}

// Holds the text for FadeoutDelay, then fades it. A run stopped during the delay fails the loop's
// first check and changes nothing.
Task<> ConnectionNotification::FadeOut(std::uint64_t run) {
  co_await Loop().Delay(TimeSpan::FromSeconds(FadeoutDelay));
  float alpha = 1;
  while (fading == run) {
    alpha -= Loop().Time().DeltaTime * AnimationSpeed;
    if (alpha < 0) {
      SetAlpha(0);
      // Hide also sets fading back to zero and alpha to 1, so the next notice starts opaque and a
      // later ShowConnectionOk is not taken for a fade under way.
      Hide();
      co_return;
    }
    SetAlpha(alpha);
    co_await Loop().NextFrame();
  }
}

// Only the count at this moment is kept, so answers that failed earlier do not matter. Without a
// manager Seen stays false.
UnreadableAnswerWatch::UnreadableAnswerWatch(const ConnectionErrorManager* watched)
    : manager(watched), before(watched != nullptr ? watched->UnreadableAnswers() : 0) {}

bool UnreadableAnswerWatch::Seen() const {
  return manager != nullptr && manager->UnreadableAnswers() != before;
}

ConnectionErrorManager::ConnectionErrorManager(Services given, ConnectionNotification* shown)
    : services(std::move(given)), notification(shown) {}

ConnectionErrorManager::~ConnectionErrorManager() {
  // Ended in the destructor's body, while the members still exist, so callbacks that check their
  // watch stop before the members go.
  EndLifetime();
}

void ConnectionErrorManager::Initialize() {
  HideNotification();
  const LifetimeWatch alive = Watch();
  // The hub keeps its handlers for as long as it lives, which may be longer than this manager: the handler reaches
  // the manager only on the main thread, and only while it is alive.
  DispatcherThreading* mainThread = &services.MainThread;
  services.Hub.AddStateHandler([this, alive, mainThread](ConnectionState state, const std::string& messageKey) {
    LogManager::GetLogger("ConnectionErrorManager")
        .Debug("Network state changed, current state: {State}", boost::describe::enum_to_string(state, "Unknown"));
    // The key is copied into the queued call because the hub's reference need not last until it
    // runs. The lifetime is checked there, not here, since the manager may go in between.
    mainThread->MainThreadEnqueue([this, alive, state, messageKey] {
      if (alive.IsAlive()) {
        Detach(OnStateChanged(state, messageKey));
      }
    });
  });
  services.Hub.AddResynchronizationHandler(
      [this, alive, mainThread, unreadable = unreadableAnswers](Resynchronization cause) {
        // Counted where the answer is decoded, before the loading that awaits it goes on.
        if (cause == Resynchronization::AnswerUnreadable) {
          ++*unreadable;
        }
        mainThread->MainThreadEnqueue([this, alive, cause] {
          if (alive.IsAlive() && services.Resynchronize) {
            services.Resynchronize(cause);
          }
        });
      });
  // The two trigger fields are read here, so a change to them counts only if made before
  // Initialize; later changes go through UpdateSlowNetworkTriggerTimes.
  UpdateSlowNetworkTriggerTimes(TimeSpan::FromMilliseconds(static_cast<double>(triggerSlowNetworkMs)),
                                TimeSpan::FromMilliseconds(static_cast<double>(triggerSuperSlowNetworkMs)));
  // Replaces whatever was watched before, so a screen's EnableStateMonitoring has to come after
  // Initialize.
  monitoredConnectionStates = {ConnectionState::MissingServer};
}

void ConnectionErrorManager::UpdateSlowNetworkTriggerTimes(TimeSpan slow, TimeSpan superSlow) {
  services.Hub.SetSlowNetworkTriggerTime(slow);
  services.Hub.SetSuperSlowNetworkTriggerTime(superSlow);
}

void ConnectionErrorManager::HideNotification() {
  if (auto* shown = notification.Get()) {
    shown->Hide();
  }
}

// The notice follows each state, watched or not; the dialog part below depends on the order of its
// checks, from the strongest claim on the dialog to the weakest.
Task<> ConnectionErrorManager::OnStateChanged(ConnectionState state, std::string messageKey) {
  if (auto* shown = notification.Get()) {
    if (state == ConnectionState::LoggingIn || state == ConnectionState::Connecting) {
      shown->ShowConnecting();
    } else if (state == ConnectionState::Connected) {
      shown->ShowConnectionOk();
    }
  }
  if (state == ConnectionState::Connected && !IsLoadingStoppedShown()) {
    // Clearing the time also wakes a lost-connection wait further down, which then ends without a
    // dialog.
    lostConnectionTime.reset();
    if (auto* open = activeErrorDialog.Get(); open && services.Dialogs.HasOpenThisDialog(*open)) {
      services.Dialogs.Hide();
    }
    activeErrorDialog = nullptr;
    shownState.reset();
    co_return;
  }
  if (!monitoredConnectionStates.contains(state) || IsLoadingStoppedShown()) {
    co_return;
  }
  // The maintenance dialog stays through the attempts that poll behind it: only the server's return, the end of the
  // window (the server still missing) or a new message replace it.
  if (IsMaintenanceShown() && state != ConnectionState::Maintenance && state != ConnectionState::MissingServer) {
    co_return;
  }
  // Another attempt under way does not take the button from a dialog that already says what went wrong: the player
  // may still try again at once while the retries go on behind it. A damaged or full save stays named whatever the
  // attempts behind it meet, since none of them can mend it.
  if ((state == ConnectionState::Connecting && shownState && *shownState != ConnectionState::Connecting) ||
      (showsSaveFailure && state != ConnectionState::LogInFailed)) {
    if (auto* open = activeErrorDialog.Get(); open && services.Dialogs.HasOpenThisDialog(*open)) {
      co_return;
    }
  }
  // Set only after the guards, so it describes the message about to be shown and not a state that
  // was turned away.
  showsSaveFailure = state == ConnectionState::LogInFailed && SaveFailureOf(messageKey) != SaveFailure::None;
  if (state == ConnectionState::LostConnection) {
    const auto lost = services.Loop.Time().Time;
    lostConnectionTime = lost;
    // A short loss is not worth a dialog: lost at 100, back at 102.5, and nothing opens; still
    // lost at 104, and it does. If a second loss comes at 102, the first wait clears the time at
    // 104 and shows the dialog, and the second wakes to find it cleared and leaves.
    co_await services.Loop.WaitUntil(
        [this, lost] { return !lostConnectionTime || services.Loop.Time().Time - lost >= LostConnectionGraceSeconds; });
    if (!lostConnectionTime) {
      HideNotification();
      co_return;
    }
    lostConnectionTime.reset();
  } else if (state == ConnectionState::Maintenance) {
    auto data = std::make_shared<MaintenanceErrorDialogData>();
    data->StateMessage = ConvertStateToMessage(state, messageKey);
    data->RestartButtonAction = services.Quit;
    data->RetryButtonAction = RestartWhileAlive();
    auto* open = dynamic_cast<MaintenanceErrorDialog*>(activeErrorDialog.Get());
    // A new maintenance message goes into the open dialog, so the poll that is already running
    // simply continues.
    if (open && services.Dialogs.HasOpenThisDialog(*open)) {
      open->UpdateData(*data);
      co_return;
    }
    activeErrorDialog = co_await services.Dialogs.Show<MaintenanceErrorDialog>(data, true);
    shownState = state;
    HideNotification();
    if (activeErrorDialog) {
      Detach(PollDuringMaintenance());
    }
    // While a loss is still in its grace time, other watched states open nothing; the wait above
    // decides.
    co_return;
  } else if (lostConnectionTime) {
    HideNotification();
    co_return;
  }
  auto data = std::make_shared<ConnectionErrorDialogData>();
  data->StateMessage = ConvertStateToMessage(state, messageKey);
  data->RestartButtonAction = RestartWhileAlive();
  // The cast gives null for an open maintenance dialog, so a missing server after the window gets
  // a dialog of its own type.
  auto* open = dynamic_cast<ConnectionErrorDialog*>(activeErrorDialog.Get());
  if (open && services.Dialogs.HasOpenThisDialog(*open)) {
    open->UpdateData(*data);
    shownState = state;
    co_return;
  }
  activeErrorDialog = co_await services.Dialogs.Show<ConnectionErrorDialog>(data, true);
  shownState = state;
  HideNotification();
}

std::function<void()> ConnectionErrorManager::RestartWhileAlive() {
  // The dialog may hold this action longer than the manager lives, so it carries a watch of its
  // own.
  return [this, alive = Watch()] {
    if (alive.IsAlive()) {
      Detach(Restart());
    }
  };
}

Task<> ConnectionErrorManager::ShowLoadingStopped(ConnectionStateMessage message, std::function<void()> retry) {
  auto data = std::make_shared<ConnectionErrorDialogData>();
  data->StateMessage = std::move(message);
  const LifetimeWatch alive = Watch();
  data->RestartButtonAction = [this, alive, retry = std::move(retry)] {
    if (!alive.IsAlive()) {
      return;
    }
    if (auto* open = activeErrorDialog.Get(); open && services.Dialogs.HasOpenThisDialog(*open)) {
      services.Dialogs.Hide(*open);
    }
    // The slot and the flag are cleared before the retry runs; otherwise the states it brings
    // would be held back as if the stopped loading were still shown.
    activeErrorDialog = nullptr;
    showsLoadingStopped = false;
    if (retry) {
      retry();
    }
  };
  // Ends a lost-connection wait under way, which would otherwise put its own message over this
  // one.
  lostConnectionTime.reset();
  shownState.reset();
  showsSaveFailure = false;
  HideNotification();
  // A dialog on the connection that is already open says this instead: the loading stopped either way.
  if (auto* open = dynamic_cast<ConnectionErrorDialog*>(activeErrorDialog.Get());
      open && services.Dialogs.HasOpenThisDialog(*open)) {
    open->UpdateData(*data);
    showsLoadingStopped = true;
    co_return;
  }
  activeErrorDialog = co_await services.Dialogs.Show<ConnectionErrorDialog>(data, true);
  showsLoadingStopped = activeErrorDialog != nullptr;
}

bool ConnectionErrorManager::IsLoadingStoppedShown() const {
  auto* open = activeErrorDialog.Get();
  return showsLoadingStopped && open != nullptr && services.Dialogs.HasOpenThisDialog(*open);
}

bool ConnectionErrorManager::IsMaintenanceShown() const {
  auto* open = dynamic_cast<MaintenanceErrorDialog*>(activeErrorDialog.Get());
  return open != nullptr && services.Dialogs.HasOpenThisDialog(*open);
}

// Tries the server again at intervals for as long as the maintenance dialog is open. The flag
// keeps a second loop from starting beside the first, and the guard clears it on every way out, an
// exception included.
Task<> ConnectionErrorManager::PollDuringMaintenance() {
  if (polling) {
    co_return;
  }
  polling = true;
  const ScopeGuard done([this] { polling = false; });
  while (IsMaintenanceShown()) {
    const auto since = services.Loop.Time().Time;
    // Closing the dialog ends the wait early. The time is taken afresh on each round, so the 30
    // seconds count from the end of the last attempt.
    co_await services.Loop.WaitUntil(
        [this, since] { return !IsMaintenanceShown() || services.Loop.Time().Time - since >= MaintenancePollSeconds; });
    if (!IsMaintenanceShown()) {
      break;
    }
    // The dialog stays open: the start asks for the window again, and its answer updates or closes the dialog.
    if (services.RestartServer) {
      co_await services.RestartServer();
    }
  }
}

// The dialog and its state are dropped before the reconnecting begins, so that the states it
// reports are judged afresh and may open a new dialog.
Task<> ConnectionErrorManager::Restart() {
  services.Dialogs.Hide();
  activeErrorDialog = nullptr;
  shownState.reset();
  HideNotification();
  if (services.RestartServer) {
    co_await services.RestartServer();
  }
}

}  // namespace Tavrin::Lumex
