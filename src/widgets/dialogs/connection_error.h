// What the link to the game server is doing, as the player sees it: a small notice while connecting ("Connecting"
// with pulsing dots, then "Connected :)" fading out) and, for the states the current screen watches, a dialog with the
// state's message and a restart button, or a maintenance dialog whose button quits the game.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/date_time.h"
#include "base/types/ref.h"
#include "engine/ui/widgets.h"
#include "framework/host/communication.h"
#include "framework/host/communication_hub.h"
#include "framework/host/dispatcher_threading.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

class ConnectionNotification : public Behaviour {
 public:
  Ref<Label> ConnectionText;
  float AnimationSpeed = 1;
  int DotCount = 4;
  float FadeoutDelay = 0.6f;

  void ShowConnecting();
  void ShowConnectionOk();
  void Hide();
  bool IsConnecting() const { return connecting != 0; }
  bool IsFadingOut() const { return fading != 0; }

 private:
  void StopAnimations();
  Task<> Pulse(std::uint64_t run);
  Task<> FadeOut(std::uint64_t run);
  void SetAlpha(float alpha);

  float direction = 1;
  std::uint64_t runs = 0;
  std::uint64_t connecting = 0;
  std::uint64_t fading = 0;
};
BOOST_DESCRIBE_STRUCT(ConnectionNotification, (), (ConnectionText, AnimationSpeed, DotCount, FadeoutDelay))

struct ConnectionErrorDialogData : ADialogData {
  ConnectionErrorDialogData() { DialogAssetKey = "ConnectionErrorDialog"; }
  std::function<void()> RestartButtonAction;
  ConnectionStateMessage StateMessage;
};

// Its restart action closes the game; the retry asks the server again.
struct MaintenanceErrorDialogData : ConnectionErrorDialogData {
  MaintenanceErrorDialogData() { DialogAssetKey = "MaintenanceErrorDialog"; }
  std::function<void()> RetryButtonAction;
};

template <typename TData>
class AConnectionDialog : public ADialogOf<TData> {
 public:
  Ref<Label> text;
  Ref<UIButton> button;

  void UpdateData(const TData& data) override {
    text->SetText(data.StateMessage.Message);
    if (!data.StateMessage.IsButtonVisible) {
      button->SetState(UIButtonState::Disabled);
      return;
    }
    button->AddEventTrigger(data.RestartButtonAction);
    button->SetState(UIButtonState::Default);
  }

 protected:
  Task<> OnShow(std::shared_ptr<TData> data) override {
    UpdateData(*data);
    co_return;
  }
  void OnClear() override {}
};

// Headed with what went wrong: the connection, or the save on the disk.
class ConnectionErrorDialog : public AConnectionDialog<ConnectionErrorDialogData> {
 public:
  Ref<Label> heading;

  void UpdateData(const ConnectionErrorDialogData& data) override {
    heading->SetText(data.StateMessage.Title);
    AConnectionDialog::UpdateData(data);
  }
};
BOOST_DESCRIBE_STRUCT(ConnectionErrorDialog, (ADialog), (text, button, heading))

// Closes the game, or tries the server again at once rather than at the next poll.
class MaintenanceErrorDialog : public AConnectionDialog<MaintenanceErrorDialogData> {
 public:
  Ref<UIButton> retry;

  void UpdateData(const MaintenanceErrorDialogData& data) override {
    AConnectionDialog::UpdateData(data);
    if (data.RetryButtonAction) {
      retry->AddEventTrigger(data.RetryButtonAction);
    } else {
      retry->RemoveEventTrigger();
    }
  }
};
BOOST_DESCRIBE_STRUCT(MaintenanceErrorDialog, (ADialog), (text, button, retry))

class ConnectionErrorManager;

// Whether an answer could not be read since the watch was made; a loading screen makes one as its run starts, and
// neither hands over nor says a failure of its own once it saw one, as the connection errors say it.
class UnreadableAnswerWatch {
 public:
  explicit UnreadableAnswerWatch(const ConnectionErrorManager* manager = nullptr);
  bool Seen() const;

 private:
  const ConnectionErrorManager* manager;
  int before = 0;
};

class ConnectionErrorManager final : public Lifetime {
 public:
  static constexpr double LostConnectionGraceSeconds = 4;
  // While the maintenance dialog is open the connection is started again this often; each start asks for the
  // maintenance window once its third attempt fails, and a server that is back closes the dialog.
  static constexpr double MaintenancePollSeconds = 30;

  struct Services {
    DialogManager& Dialogs;
    ICommunicationHub& Hub;
    DispatcherThreading& MainThread;
    FrameLoop& Loop;
    // Reconnects to the server, without reloading the game.
    std::function<Task<>()> RestartServer;
    std::function<void()> Quit;
    // Reads the game's state from the server again, when a connection comes after answers were lost or an answer
    // could not be read; may be empty.
    std::function<void(Resynchronization cause)> Resynchronize;
  };

  ConnectionErrorManager(Services services, ConnectionNotification* notification = nullptr);
  ~ConnectionErrorManager() override;

  std::int64_t triggerSlowNetworkMs = 2000;
  std::int64_t triggerSuperSlowNetworkMs = 9000;

  void Initialize();
  void EnableStateMonitoring(std::set<ConnectionState> states) { monitoredConnectionStates = std::move(states); }
  void UpdateSlowNetworkTriggerTimes(TimeSpan slow, TimeSpan superSlow);

  ADialog* ActiveErrorDialog() const { return activeErrorDialog.Get(); }
  // The answers that could not be read since the game started, counted as each is decoded: a loading screen that
  // read one does not hand over, since what it loaded is not whole, and says so.
  int UnreadableAnswers() const { return *unreadableAnswers; }
  // Says that the loading stopped, with a button that runs it again; the attempts of the connection behind it do not
  // take its place, since the connection is not what failed.
  Task<> ShowLoadingStopped(ConnectionStateMessage message, std::function<void()> retry);
  // Runs one state change as the hub would hand it over.
  Task<> OnStateChanged(ConnectionState state, std::string messageKey);

 private:
  Task<> Restart();
  // What a dialog's restart button does: the restart, while this manager lives.
  std::function<void()> RestartWhileAlive();
  Task<> PollDuringMaintenance();
  bool IsMaintenanceShown() const;
  bool IsLoadingStoppedShown() const;
  void HideNotification();

  Services services;
  Ref<ConnectionNotification> notification;
  std::set<ConnectionState> monitoredConnectionStates;
  Ref<ADialog> activeErrorDialog;
  std::optional<double> lostConnectionTime;
  // The state whose message the open connection error dialog shows.
  std::optional<ConnectionState> shownState;
  // The open dialog names a save on this machine that cannot be opened: the attempts behind it cannot mend that.
  bool showsSaveFailure = false;
  bool polling = false;
  // The open dialog says that the loading stopped.
  bool showsLoadingStopped = false;
  // Shared with the hub's handler, which counts on the thread that decoded and may outlive the manager.
  std::shared_ptr<std::atomic<int>> unreadableAnswers = std::make_shared<std::atomic<int>>(0);
};

}  // namespace Tavrin::Lumex
