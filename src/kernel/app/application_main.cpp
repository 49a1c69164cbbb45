#include "kernel/app/application_main.h"

#include <cstdio>

#include "base/scope_guard.h"
#include "kernel/app/application_error.h"
#include "kernel/app/config_helper.h"
#include "kernel/app/request_processor.h"
#include "kernel/app/version_info.h"
#include "kernel/async/job_manager.h"
#include "kernel/async/scheduler.h"
#include "kernel/async/task_awaiters.h"
#include "kernel/async/worker.h"
#include "kernel/collections/cache.h"
#include "kernel/collections/custom_collections.h"
#include "kernel/log/engine_log_collector.h"
#include "kernel/log/performance_monitor.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/registry/principal.h"
#include "kernel/serial/binary_stream.h"
#include "kernel/serial/compression_coders.h"
#include "kernel/serial/serializer.h"
#include "kernel/serial/string_buffer.h"
#include "kernel/text/text_builder.h"

namespace Tavrin {
namespace {

DateTime StartOfHour(DateTime moment) {
  return moment.Date() + TimeSpan::FromHours(moment.Hour());
}

}  // namespace

ApplicationMain::ApplicationMain(ApplicationFlags applicationFlags, const IClock& timeSource)
    : flags(applicationFlags), clock(timeSource), lastHourlyTime(StartOfHour(timeSource.UtcNow())) {}

const IClock& ApplicationMain::DefaultClock() {
  static const SystemClock system;
  return system;
}

void ApplicationMain::ChangeStatus(ApplicationStatus next) {
  const auto previous = status.exchange(next, std::memory_order_acq_rel);
  Worker::NotifyApplicationStatus();
  OnChangeStatus(previous, next);
}

std::shared_ptr<ApplicationContext> ApplicationMain::Create() {
  {
    const auto segment = PerformanceMonitor::Start("OnCreate");
    InstanceProvider::Destroy();
    context = OnCreate();
    if (!context) {
      context = std::make_shared<ApplicationContext>();
    }
    RegisterLibraryServices(*context);
    cts = std::make_unique<CancellationSource>();
  }
  ChangeStatus(ApplicationStatus::Create);
  return context;
}

void ApplicationMain::RegisterLibraryServices(ApplicationContext& target) {
  // The registry lives no longer than the application: Close destroys it. So it holds the application unowned.
  target.RegisterSingleton<IApplication, ApplicationMain>(
      [this] { return std::shared_ptr<ApplicationMain>(std::shared_ptr<ApplicationMain>(), this); });
  target.RegisterSingleton<IVersionInfo, VersionInfo>([] { return std::make_shared<VersionInfo>(1); });
  target.RegisterSingleton<JobManager>();
  // CacheHelper builds its expiry queue at its first use.
  target.RegisterSingleton<CustomCache>([&clock = clock] { return std::make_shared<CustomCache>("default", clock); });
  target.RegisterSingleton<Scheduler>([] { return Scheduler::Create("default", TimeSpan::FromMilliseconds(10)); });
  target.RegisterPoolable<TextBuilder>();
  target.RegisterPoolable<BinaryStream>();
  target.RegisterPoolable<GZipEncoder>();
  target.RegisterPoolable<GZipDecoder>();
  target.RegisterPoolable<DeflateDecoder>();
  target.RegisterPoolable<DeflateEncoder>();
  target.Register<IPerformanceMonitor, PerformanceTree>();
  target.RegisterPoolable<StringBuffer>();
  target.Register<JsonSerializer>();
  target.Register<Serializer>();
  target.Register<CustomList>();
  target.Register<CustomTable>();
  target.RegisterSingleton<IWaiter, Waiter>();
  target.Register<SocketClient, SocketClientDefault>([&clock = clock] {
    return std::make_shared<SocketClientDefault>(clock, Scheduler::Default().get(), CacheFactory::Caches());
  });
}

void ApplicationMain::Prepare(ApplicationContext& target) {
  {
    const auto segment = PerformanceMonitor::Start();
    {
      const auto hook = PerformanceMonitor::Start("OnPrepare");
      OnPrepare(target);
    }
    for (const auto& feature : target.Features()) {
      const auto featureSegment = PerformanceMonitor::Start("feature." + feature->Key());
      feature->OnPrepare(target);
      ChangeStatus(ApplicationStatus::Prepare);
    }
  }
  InstanceProvider::SetLocator(target.Locator());
  Build();
  {
    const auto segment = PerformanceMonitor::Start("InitializeProcessors");
    StartProcessors(target);
  }
  ChangeStatus(ApplicationStatus::Prepare);
}

void ApplicationMain::StartProcessors(ApplicationContext& target) {
  auto options = InstanceProvider::TryGet<AnalyticsMessagesOptions>();
  Log::Create(options ? std::move(options) : std::make_shared<AnalyticsMessagesOptions>());

  std::vector<std::shared_ptr<IAnalyticsProcessor>> processors;
  for (const auto& [name, processor] : target.AnalyticsProcessors()) {
    processors.push_back(processor);
  }
  AnalyticsLog::Create(std::move(processors));

  if (!reportsTaken) {
    previousReportSink = SetReportSink(&EngineLogCollector::OnReport);
    reportsTaken = true;
  }
}

void ApplicationMain::Build() {
  const auto interval = context ? context->AppTimerInterval() : TimeSpan::Zero();
  if (interval > TimeSpan::Zero()) {
    WorkerFactory::CreateTimer("Runtime", [this] { return OnTimerElapsedAsync(); }, interval);
  }
}

void ApplicationMain::Prepared() {
  {
    const auto segment = PerformanceMonitor::Start();
    {
      const auto hook = PerformanceMonitor::Start("OnPrepared");
      OnPrepared();
    }
    if (context) {
      for (const auto& feature : context->Features()) {
        const auto featureSegment = PerformanceMonitor::Start("feature." + feature->Key());
        feature->OnPrepared();
        ChangeStatus(ApplicationStatus::Prepared);
      }
    }
  }
  ChangeStatus(ApplicationStatus::Prepared);
}

Task<> ApplicationMain::InitializeAsync() {
  {
    const auto segment = PerformanceMonitor::Start();
    co_await Continue(OnInitializeAsync());
  }
  ChangeStatus(ApplicationStatus::Initialize);
}

Task<> ApplicationMain::ReadyAsync(std::vector<std::string> listenerUris) {
  co_await ConfigHelper::RegisterAsync([this](std::optional<std::string> key) { return OnConfigChanged(key); });
  {
    const auto segment = PerformanceMonitor::Start();
    co_await Continue(OnReadyAsync(std::move(listenerUris)));
  }
  ChangeStatus(ApplicationStatus::Ready);
}

void ApplicationMain::Stop() {
  try {
    if (cts) {
      cts->Cancel();
      cts.reset();
    }
  } catch (...) {
    Log::Error(std::current_exception());
  }
  if (context) {
    for (const auto& feature : context->Features()) {
      feature->Dispose();
      ChangeStatus(ApplicationStatus::Stop);
    }
    context->Features().clear();
  }
  OnStop();
  ChangeStatus(ApplicationStatus::Stop);
}

void ApplicationMain::Close() {
  try {
    OnClose();
    CacheHelper::Destroy();
    InstanceProvider::Destroy();
  } catch (...) {
    Log::Error(std::current_exception());
  }
  if (reportsTaken) {
    SetReportSink(std::move(previousReportSink));
    reportsTaken = false;
  }
  ChangeStatus(ApplicationStatus::Close);
}

Task<> ApplicationMain::OnTimerElapsedAsync() {
  const auto now = clock.UtcNow();
  if (now - lastHourlyTime >= TimeSpan::FromHours(1)) {
    InstanceProvider::Clear(30);
    lastHourlyTime = StartOfHour(now);
    CacheHelper::Add("app-hourly", lastHourlyTime);
  }
  OnTimer();
  return CompletedTask();
}

void ApplicationClient::OnPrepared() {
  if (!InstanceProvider::TryGet<IDeviceInfo>()) {
    throw ApplicationError("Register instance of IDeviceInfo!");
  }
  if (!InstanceProvider::TryGet<IGameContext>()) {
    throw ApplicationError("Register instance of IGameContext!");
  }
  if (!InstanceProvider::TryGet<IBuildConfig>()) {
    throw ApplicationError("Register instance of IBuildConfig!");
  }
  if (!InstanceProvider::TryGet<IDispatcher>()) {
    throw ApplicationError("Register instance of IDispatcher!");
  }
}

}  // namespace Tavrin
