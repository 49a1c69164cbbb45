// What the kernel's tests share: the log records they see, and a small client application to load.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/app/application_main.h"
#include "kernel/app/application_manager.h"
#include "kernel/async/dispatcher.h"
#include "kernel/log/log.h"
#include "kernel/registry/principal.h"

namespace Tavrin::Testing {

// Collects the log records written while it lives.
class LogRecords {
 public:
  // The handler captures this and takes the mutex, so records may arrive from another thread while
  // a test reads them.
  LogRecords()
      : subscription(Log::Subscribe([this](const LogMessage& record) {
          const std::scoped_lock lock(mutex);
          records.push_back(record);
        })) {}

  std::vector<LogMessage> Take() {
    const std::scoped_lock lock(mutex);
    // Leaves the list empty, so a second call returns only what was written since the first.
    return std::exchange(records, {});
  }

  // Goes through Take, so it also drops the records that are not errors. A test that needs both
  // kinds must call Take once and sort them itself.
  std::vector<LogMessage> Errors() {
    std::vector<LogMessage> errors;
    for (auto& record : Take()) {
      if (record.Type == LogMessageType::Error) {
        errors.push_back(std::move(record));
      }
    }
    return errors;
  }

 private:
  std::mutex mutex;
  std::vector<LogMessage> records;
  // Must stay the last member: it is then made after the mutex and the list that its handler uses,
  // and destroyed before them.
  LogSubscription subscription;
};

class TestGameContext final : public IGameContext {
 public:
  // The log tests compare records with these fixed values, so changing one here means changing it
  // there too.
  std::int64_t UserID() const override { return 42; }
  std::optional<std::string> VendorID() const override { return "vendor"; }
  std::optional<std::string> SessionID() const override { return "session"; }
  std::optional<std::string> ClientVersion() const override { return "1.2.3"; }
  std::string ToString(bool isNotTraceOrDebug) const override { return isNotTraceOrDebug ? "user 42" : "42"; }
};

class TestDeviceInfo final : public IDeviceInfo {};
class TestBuildConfig final : public IBuildConfig {};

// A client that registers what a client needs, and can be told to fail at one of its steps.
class TestApplication : public ApplicationClient {
 public:
  enum class FailAt { Nowhere, Prepare, Prepared, Initialize, Ready };

  explicit TestApplication(FailAt failAt = FailAt::Nowhere, ApplicationFlags flags = ApplicationFlags::Android,
                           const IClock& clock = DefaultClock())
      : ApplicationClient(flags, clock), failure(failAt) {}

  // Every status it was given, in order.
  std::vector<ApplicationStatus> Statuses;
  // OnPrepare calls this, so a test replaces it before loading to leave a service out or add
  // another. It must not be left empty, since calling an empty std::function throws.
  std::function<void(ApplicationContext&)> Registrations = [](ApplicationContext& context) {
    context.RegisterSingleton<IDeviceInfo, TestDeviceInfo>();
    context.RegisterSingleton<IGameContext, TestGameContext>();
    context.RegisterSingleton<IBuildConfig, TestBuildConfig>();
    context.RegisterSingleton<IDispatcher, Dispatcher>();
  };
  TimeSpan TimerInterval = TimeSpan::Zero();
  int Timers = 0;

 protected:
  std::shared_ptr<ApplicationContext> OnCreate() override {
    auto context = std::make_shared<ApplicationContext>();
    // The interval is read once, when the context is made. Setting TimerInterval later does not
    // change that context.
    context->SetAppTimerInterval(TimerInterval);
    return context;
  }

  void OnPrepare(ApplicationContext& context) override {
    Registrations(context);
    // Fails after the registrations, so the context already holds its services when the error
    // leaves this step.
    Fail(FailAt::Prepare);
  }

  void OnPrepared() override {
    // Fails before the base class does its part, so that part is skipped.
    Fail(FailAt::Prepared);
    ApplicationClient::OnPrepared();
  }

  Task<> OnInitializeAsync() override {
    // This is no coroutine, so the exception leaves the call itself and is not carried by a
    // returned task.
    Fail(FailAt::Initialize);
    return CompletedTask();
  }

  Task<> OnReadyAsync(std::vector<std::string>) override {
    Fail(FailAt::Ready);
    return CompletedTask();
  }

  void OnChangeStatus(ApplicationStatus, ApplicationStatus next) override { Statuses.push_back(next); }
  void OnTimer() override { ++Timers; }

 private:
  // Throws only at the step chosen in the constructor. No step passes Nowhere, so the default
  // client runs through all of them.
  void Fail(FailAt step) const {
    if (failure == step) {
      throw std::runtime_error("step failed");
    }
  }

  FailAt failure;
};

// Unloads whatever a test left loaded.
struct UnloadsApplication {
  // Being a destructor, it also runs when a failed ASSERT leaves the test early, so the next test
  // does not find an application still loaded.
  ~UnloadsApplication() { ApplicationManager::Unload(); }
};

}  // namespace Tavrin::Testing
