/*
 * Drives one application through Create, Prepare, Prepared, InitializeAsync and ReadyAsync, and
 * takes it down through Stop and Close. CreateAsync covers the steps up to initialised,
 * StartListeningAsync the last, and LoadAsync chains the two. A step that fails for good is kept
 * as an exception_ptr, written out by WriteUnhandledException, and followed by Unload and a null
 * result. All shared state sits in one record behind a mutex that is not recursive, so it is
 * released before the application's steps or the callbacks run, and these may call back in.
 */
#include "kernel/app/application_manager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include "base/strings.h"
#include "kernel/app/application_error.h"
#include "kernel/async/task_awaiters.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "kernel/log/performance_monitor.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {
namespace {

struct ManagerState {
  std::mutex Mutex;
  std::string Name;
  ApplicationFlags Flags = ApplicationFlags::Undefined;
  bool Suspended = false;
  std::shared_ptr<IApplication> Application;
  // Each load's own, so that a refused load can take back the one it gave.
  std::vector<std::shared_ptr<const UnhandledExceptionCallback>> Callbacks;
  std::terminate_handler PreviousTerminate = nullptr;
  bool Subscribed = false;
};

// Never destroyed: what fails while other statics go is still reported.
ManagerState& State() {
  static auto* state = new ManagerState;
  return *state;
}

// Answers from the copy taken at load time, so it needs no application and gives Undefined once
// Close has reset it.
ApplicationFlags CurrentFlags() {
  const std::scoped_lock lock(State().Mutex);
  return State().Flags;
}

std::string DefaultName() {
  // Zeroed and offered one byte short, so a host name cut to fit still ends in a null character.
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) != 0) {
    host[0] = '\0';
  }
  // Host "alpha" running "game" gives "alpha-game"; when the host name can't be read, the result
  // is "-game".
  return std::string(host) + "-" + program_invocation_short_name;
}

// For example, 3,723,004 ms after the epoch gives "01:02:03.004".
std::string UtcTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const auto moment = DateTime::FromUnixMilliseconds(milliseconds);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", moment.Hour(), moment.Minute(), moment.Second(), moment.Millisecond());
}

// The handler of failures that end the process.
void OnTerminate() {
  // With no exception in flight current_exception is null, which the report turns into an empty
  // message and trace. A terminate handler must not return, hence the abort.
  ApplicationManager::WriteUnhandledException("terminate", std::current_exception());
  std::abort();
}

void Subscribe() {
  auto& state = State();
  const std::scoped_lock lock(state.Mutex);
  // Without this check a second call would store OnTerminate itself as the previous handler, and
  // the real one could not be put back.
  if (!state.Subscribed) {
    state.PreviousTerminate = std::set_terminate(&OnTerminate);
    state.Subscribed = true;
  }
}

void Unsubscribe() {
  auto& state = State();
  const std::scoped_lock lock(state.Mutex);
  if (state.Subscribed) {
    std::set_terminate(state.PreviousTerminate);
    state.Subscribed = false;
  }
}

}  // namespace

std::string_view ApplicationStatusName(ApplicationStatus status) {
  return boost::describe::enum_to_string(status, "Undefined");
}

std::string ApplicationManager::Name() {
  const std::scoped_lock lock(State().Mutex);
  return State().Name;
}

void ApplicationManager::SetName(std::string name) {
  const std::scoped_lock lock(State().Mutex);
  State().Name = std::move(name);
}

bool ApplicationManager::Suspended() {
  // Both calls lock and unlock the mutex themselves, so they have to come before the lock below.
  if (IsEditor() || IsWeb()) {
    return false;
  }
  const std::scoped_lock lock(State().Mutex);
  return State().Suspended;
}

std::optional<std::string> ApplicationManager::Stage() {
  const char* stage = std::getenv("STAGE_KEY");
  // A variable that is set but empty yields an empty string, not nullopt.
  return stage ? std::optional<std::string>(stage) : std::nullopt;
}

// The returned pointer shares ownership, so the caller's application outlives a Close that happens
// meanwhile.
std::shared_ptr<IApplication> ApplicationManager::Current() {
  const std::scoped_lock lock(State().Mutex);
  return State().Application;
}

ApplicationStatus ApplicationManager::Status() {
  const auto application = Current();
  return application ? application->Status() : ApplicationStatus::Undefined;
}

bool ApplicationManager::IsServer() {
  return HasFlag(CurrentFlags(), ApplicationFlags::Server);
}

bool ApplicationManager::IsWeb() {
  return HasFlag(CurrentFlags(), ApplicationFlags::Web);
}

bool ApplicationManager::IsEditor() {
  return HasFlag(CurrentFlags(), ApplicationFlags::Editor);
}

// Gives "ApplicationManager.Load-Undefined" when there is no application; otherwise the ending
// names the status at the time of the call.
std::string ApplicationManager::StatusSource(const std::shared_ptr<IApplication>& application) {
  const auto status = application ? application->Status() : ApplicationStatus::Undefined;
  return fmt::format("{}.{}-{}", "ApplicationManager", "Load", ApplicationStatusName(status));
}

Task<std::shared_ptr<IApplication>> ApplicationManager::LoadAsync(UnhandledExceptionCallback onUnhandledException,
                                                                  std::shared_ptr<IApplication> host,
                                                                  std::optional<std::string> name,
                                                                  std::vector<std::string> listenerUris,
                                                                  ApplicationCreatorMode creatorMode) {
  const auto created = co_await CreateAsync(std::move(onUnhandledException), host, std::move(name), creatorMode);
  // A start-up that failed, or was refused, goes no further.
  if (!created) {
    co_return nullptr;
  }
  // With CanUseExisting, `created` can be the application that already runs; its ReadyAsync is
  // then called with these URIs.
  co_return co_await StartListeningAsync(std::move(listenerUris), created);
}

Task<std::shared_ptr<IApplication>> ApplicationManager::CreateAsync(UnhandledExceptionCallback onUnhandledException,
                                                                    std::shared_ptr<IApplication> host,
                                                                    std::optional<std::string> name,
                                                                    ApplicationCreatorMode creatorMode) {
  // Thrown ahead of the try below, so a null host reaches the awaiting caller as an error and is
  // not reported to the callbacks.
  if (!host) {
    throw ArgumentNullError("host");
  }
  // Returns before the callback is stored: a caller handed the existing application adds none.
  if (auto existing = Current(); existing && creatorMode == ApplicationCreatorMode::CanUseExisting) {
    co_return existing;
  }
  std::shared_ptr<const UnhandledExceptionCallback> added;
  if (onUnhandledException) {
    // Wrapped in a shared pointer to give it an identity, since two std::function objects can't be
    // compared.
    added = std::make_shared<const UnhandledExceptionCallback>(std::move(onUnhandledException));
    const std::scoped_lock lock(State().Mutex);
    State().Callbacks.push_back(added);
  }

  const auto segment = PerformanceMonitor::Start();
  std::exception_ptr failure;
  try {
    if (const auto existing = Current()) {
      if (creatorMode != ApplicationCreatorMode::Force) {
        // The running application is left alone; only the new one is refused.
        const IApplication& running = *existing;
        // Through a reference to a polymorphic object typeid gives the dynamic type, so the
        // message names the concrete class.
        const auto& existingType = typeid(running);
        WriteUnhandledException(StatusSource(existing),
                                std::make_exception_ptr(ApplicationError("Application '" + FullTypeName(existingType) +
                                                                         "' already exists!")));
        // The refused caller hears of its refusal, and of nothing that befalls the running application after it.
        if (added) {
          const std::scoped_lock lock(State().Mutex);
          std::erase(State().Callbacks, added);
        }
        co_return nullptr;
      }
      Unload();
    }

    // Only an absent name gets the default. "  shop " becomes "shop", and a name of blanks becomes
    // empty.
    SetName(name ? std::string(Trim(*name)) : DefaultName());
    {
      // Published before Create, so that the steps can already ask for Current and IsServer, and
      // ProcessException can tell a server. Flags() runs under the lock here and must not call
      // back into the manager.
      const std::scoped_lock lock(State().Mutex);
      State().Application = host;
      State().Flags = host->Flags();
    }
    Subscribe();

    std::shared_ptr<ApplicationContext> context;
    try {
      context = host->Create();
    } catch (...) {
      // Does not go through ProcessException: without a context there is nothing to prepare, so
      // this ends the start-up on a server too.
      throw ApplicationError("Create", std::current_exception());
    }
    try {
      host->Prepare(*context);
    } catch (...) {
      // Either logs and returns, in which case Prepared still runs, or throws into the outer
      // catch.
      ProcessException("Prepare", std::current_exception());
    }
    try {
      host->Prepared();
    } catch (...) {
      ProcessException("Prepared", std::current_exception());
    }
  } catch (...) {
    failure = std::current_exception();
  }

  if (!failure) {
    std::exception_ptr initializeFailure;
    try {
      co_await Continue(host->InitializeAsync());
    } catch (...) {
      initializeFailure = std::current_exception();
    }
    if (initializeFailure) {
      // A tolerated failure leaves `failure` null and the host is returned as started; otherwise
      // the wrapped error takes the path of the earlier steps.
      try {
        ProcessException("InitializeAsync", initializeFailure);
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }

  if (failure) {
    // Has to precede Unload, because Close clears the callbacks, and the status in the source text
    // should be the one the start-up had reached.
    WriteUnhandledException(StatusSource(Current()), failure);
    Unload(host);
    co_return nullptr;
  }
  co_return host;
}

// Decides whether a failed step ends the start-up. Returning means carry on, which takes both a
// ready registry and the Server flag; in other cases it throws an ApplicationError that holds the
// step's name and the cause.
void ApplicationManager::ProcessException(const std::string& source, const std::exception_ptr& failure) {
  if (InstanceProvider::IsReady() && IsServer()) {
    Log::Error(failure, {}, {.HeaderSuffix = source});
    return;
  }
  throw ApplicationError(source, failure);
}

Task<std::shared_ptr<IApplication>> ApplicationManager::StartListeningAsync(std::vector<std::string> listenerUris,
                                                                            std::shared_ptr<IApplication> host) {
  const auto application = host ? host : Current();
  if (!application) {
    co_return nullptr;
  }
  std::exception_ptr failure;
  {
    // The inner block ends the segment's life before a failure is reported and the application
    // unloaded.
    const auto segment = PerformanceMonitor::Start();
    try {
      co_await Continue(application->ReadyAsync(std::move(listenerUris)));
    } catch (...) {
      // Kept as it is, without ProcessException, so a failed ReadyAsync unloads a server as well.
      failure = std::current_exception();
    }
  }
  if (failure) {
    WriteUnhandledException(StatusSource(application), failure);
    Unload(application);
    co_return nullptr;
  }
  co_return application;
}

std::shared_ptr<IApplication> ApplicationManager::StopListening(std::shared_ptr<IApplication> host) {
  const auto application = host ? host : Current();
  if (!application) {
    return nullptr;
  }
  try {
    application->Stop();
  } catch (...) {
    // Logged and swallowed, so that Unload still goes on to Close.
    Log::Error(std::current_exception());
  }
  return application;
}

std::shared_ptr<IApplication> ApplicationManager::Close(std::shared_ptr<IApplication> host) {
  const auto application = host ? host : Current();
  if (!application) {
    return nullptr;
  }
  try {
    {
      const std::scoped_lock lock(State().Mutex);
      // Current() is thus null while the application closes, and the local pointer keeps it alive.
      // Closing a host that isn't the current one leaves the current one and its callbacks in
      // place.
      if (State().Application == application) {
        State().Application = nullptr;
        // The callbacks belong to the load that gave them; kept, they would pile up with every load.
        State().Callbacks.clear();
      }
    }
    // Runs before the flags are reset, so IsServer and the like still answer for the application
    // while it closes.
    application->Close();
    {
      // Closed, the application no longer says what kind of program runs: the next load says it anew.
      const std::scoped_lock lock(State().Mutex);
      // Checked again because the lock was released in between: an application loaded meanwhile
      // keeps its flags.
      if (!State().Application) {
        State().Flags = ApplicationFlags::Undefined;
      }
    }
    Unsubscribe();
  } catch (...) {
    WriteUnhandledException("ApplicationManager", std::current_exception());
  }
  return application;
}

std::shared_ptr<IApplication> ApplicationManager::Unload(std::shared_ptr<IApplication> host) {
  const auto application = host ? host : Current();
  // Resolved once, so that both steps act on the same application even if the current one changes
  // between them.
  if (!application) {
    return nullptr;
  }
  StopListening(application);
  return Close(application);
}

void ApplicationManager::WriteUnhandledException(const std::string& sender, const std::exception_ptr& failure) {
  OnUnhandledException(sender, failure, false);
}

void ApplicationManager::OnUnhandledException(const std::string& sender, const std::exception_ptr& failure,
                                              bool isTerminating) {
  static_cast<void>(isTerminating);
  // Callers include the terminate handler and catch blocks, so no exception may leave this
  // function.
  try {
    std::vector<std::shared_ptr<const UnhandledExceptionCallback>> callbacks;
    {
      const std::scoped_lock lock(State().Mutex);
      // Copied so that callbacks run without the lock and may use the manager; the shared pointers
      // keep them alive if Close clears the list meanwhile.
      callbacks = State().Callbacks;
    }
    for (const auto& callback : callbacks) {
      (*callback)(sender, failure);
    }

    const auto message = failure ? ExceptionMessage(failure) : std::string();
    const auto trace = failure ? ExceptionTrace(failure) : std::string();
    const auto application = Current();
    // Compares the whole value, so ServiceFabric combined with another flag doesn't match here.
    if ((application && application->Flags() == ApplicationFlags::ServiceFabric) ||
        std::getenv("Fabric_ApplicationName")) {
      // Sender "web", message "boom" and no trace give "01:02:03.004##Error####web##boom##". Line
      // feeds become "$$", which keeps a long trace on one line.
      auto line = fmt::format("{}##{}##{}##{}##{}##{}", UtcTimeOfDay(), "Error", "", sender, message, trace);
      line = ReplaceAll(line, "\n", "$$");
      fmt::print(stdout, "{}\n", line);
    } else {
      fmt::print(stdout, "\r\n<<\n[FATAL_ERROR] sender: {}\n{}\n{}>>", sender, message, trace);
    }
    // When terminating, abort follows, and it need not write out buffered output.
    std::fflush(stdout);
  } catch (const std::exception& error) {
    // Unlike fmt::print, fprintf signals a failed write by its return value and does not throw.
    std::fprintf(stdout, "%s\n", error.what());
  } catch (...) {
    std::fprintf(stdout, "Unknown exception\n");
  }
}

}  // namespace Tavrin
