// The base of the application object that ApplicationManager loads. It runs every step around hooks for its
// subclasses: creating makes the context and registers the library's services; preparing lets the application and
// its features register theirs, publishes the registry, starts the "Runtime" timer, the logger and the analytics
// sink; stopping and closing take it all down again.
//
// ApplicationClient is the base of a game's client: it will not finish preparing without the device, game context,
// build configuration and dispatcher registered.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/clock.h"
#include "base/report.h"
#include "kernel/app/application.h"
#include "kernel/app/application_context.h"
#include "kernel/log/log.h"

namespace Tavrin {

class ApplicationMain : public IApplication {
 public:
  // The clock decides when the hourly housekeeping runs; it must outlive the application.
  explicit ApplicationMain(ApplicationFlags flags, const IClock& clock = DefaultClock());

  ApplicationFlags Flags() const override { return flags; }
  ApplicationStatus Status() const override { return status.load(std::memory_order_acquire); }
  const std::shared_ptr<ApplicationContext>& Context() const { return context; }

  std::shared_ptr<ApplicationContext> Create() override;
  void Prepare(ApplicationContext& context) override;
  void Prepared() override;
  Task<> InitializeAsync() override;
  Task<> ReadyAsync(std::vector<std::string> listenerUris) override;
  void Stop() override;
  void Close() override;

  // What the "Runtime" timer runs: once an hour the pools are trimmed, then OnTimer.
  Task<> OnTimerElapsedAsync();

  static const IClock& DefaultClock();

 protected:
  // A context of the application's own kind, or null for a plain one.
  virtual std::shared_ptr<ApplicationContext> OnCreate() = 0;
  virtual void OnPrepare(ApplicationContext& context) = 0;
  // Starts the "Runtime" timer.
  virtual void Build();
  virtual void OnPrepared() {}
  virtual Task<> OnInitializeAsync() { return CompletedTask(); }
  virtual Task<> OnReadyAsync(std::vector<std::string>) { return CompletedTask(); }
  virtual void OnChangeStatus(ApplicationStatus, ApplicationStatus) {}
  virtual Task<> OnConfigChanged(std::optional<std::string>) { return CompletedTask(); }
  virtual void OnTimer() {}
  virtual void OnStop() {}
  virtual void OnClose() {}

  void ChangeStatus(ApplicationStatus next);
  // Cancelled when the application stops.
  CancellationToken StopToken() const { return cts ? cts->Token() : CancellationToken(); }

 private:
  void RegisterLibraryServices(ApplicationContext& target);
  void StartProcessors(ApplicationContext& target);

  const ApplicationFlags flags;
  const IClock& clock;
  std::shared_ptr<ApplicationContext> context;
  std::atomic<ApplicationStatus> status = ApplicationStatus::Undefined;
  DateTime lastHourlyTime;
  std::unique_ptr<CancellationSource> cts;
  ReportSink previousReportSink;
  bool reportsTaken = false;
};

class ApplicationClient : public ApplicationMain {
 public:
  using ApplicationMain::ApplicationMain;

 protected:
  std::shared_ptr<ApplicationContext> OnCreate() override { return std::make_shared<ApplicationContext>(); }
  void OnPrepare(ApplicationContext&) override {}
  // The missing service, of those a client needs, is an ApplicationError.
  void OnPrepared() override;
};

}  // namespace Tavrin
