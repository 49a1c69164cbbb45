/*
 * Takes TestApplication hosts through whole start-ups and shutdowns and checks the statuses they
 * pass, the failures reported, and the services that live and end with an application, such as the
 * registry, pools, timers and caches. Load waits for LoadAsync to finish, so a test looks at a
 * settled state afterwards. The manager, the instance provider and the cache factory are reached
 * through static calls and are shared by the tests, which is why a load can find an application
 * already running. Tests about time give the host a ManualClock and move it by hand.
 */
#include "kernel/app/application_manager.h"

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "kernel/app/request_processor.h"
#include "kernel/async/scheduler.h"
#include "kernel/async/worker.h"
#include "kernel/collections/cache.h"
#include "kernel/collections/custom_collections.h"
#include "kernel/log/exception_text.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/serial/binary_stream.h"
#include "kernel/serial/compression_coders.h"
#include "kernel/serial/serializer.h"
#include "kernel/serial/string_buffer.h"
#include "kernel/text/text_builder.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

using ::testing::HasSubstr;
using Testing::TestApplication;
using FailAt = TestApplication::FailAt;

// Collects reports in two parallel lists, one entry in each per report; a report without an
// exception leaves an empty message.
struct Reported {
  std::vector<std::string> Sources;
  std::vector<std::string> Messages;

  UnhandledExceptionCallback Callback() {
    // Captures this, so the object must stay where it is while a callback is held. Assigning a
    // fresh value to it clears the lists without invalidating callbacks already given out.
    return [this](const std::string& source, const std::exception_ptr& failure) {
      Sources.push_back(source);
      Messages.push_back(failure ? ExceptionMessage(failure) : "");
    };
  }
};

class ApplicationManagerTest : public testing::Test {
 protected:
  std::shared_ptr<IApplication> Load(std::shared_ptr<IApplication> host, std::optional<std::string> name = "game",
                                     ApplicationCreatorMode mode = ApplicationCreatorMode::Default) {
    // Googletest allows one stdout capture at a time, so a test must not hold its own while it
    // calls Load. The text of the latest load replaces the earlier one in output.
    testing::internal::CaptureStdout();
    auto loaded = ApplicationManager::LoadAsync(reported.Callback(), std::move(host), std::move(name), {}, mode).Wait();
    output = testing::internal::GetCapturedStdout();
    return loaded;
  }

  // Outlives the application that reads it.
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10, 20)};
  Testing::UnloadsApplication unloads;
  Reported reported;
  std::string output;
};

TEST_F(ApplicationManagerTest, LoadRunsEveryStepUpToReady) {
  const auto host = std::make_shared<TestApplication>();
  EXPECT_EQ(Load(host, "  game  "), host);

  EXPECT_EQ(ApplicationManager::Status(), ApplicationStatus::Ready);
  EXPECT_EQ(ApplicationManager::Current(), host);
  // The blanks around the given name have been trimmed.
  EXPECT_EQ(ApplicationManager::Name(), "game");
  // Without features each status is passed exactly once, in this order.
  EXPECT_EQ(host->Statuses,
            (std::vector{ApplicationStatus::Create, ApplicationStatus::Prepare, ApplicationStatus::Prepared,
                         ApplicationStatus::Initialize, ApplicationStatus::Ready}));
  EXPECT_TRUE(InstanceProvider::IsReady());
  EXPECT_NE(InstanceProvider::TryGet<IApplication>(), nullptr);
  EXPECT_TRUE(reported.Sources.empty());
}

TEST_F(ApplicationManagerTest, WithoutANameTheMachineAndProgramNameIt) {
  Load(std::make_shared<TestApplication>(), std::nullopt);
  // Depends on the test program being called kernel_tests; renaming the binary breaks this check.
  EXPECT_THAT(ApplicationManager::Name(), HasSubstr("-kernel_tests"));
}

TEST_F(ApplicationManagerTest, MissingHostFailsTheTask) {
  // The failure comes out of Wait, and no application becomes current.
  EXPECT_THROW(ApplicationManager::LoadAsync({}, nullptr, "game").Wait(), ArgumentNullError);
  EXPECT_EQ(ApplicationManager::Current(), nullptr);
}

TEST_F(ApplicationManagerTest, FailedStepStopsTheStartUpReportsItAndUnloads) {
  struct Case {
    FailAt Step;
    std::string Source;
    std::string Message;
  };
  // The source names the last status reached, not the step that failed: a failure in Prepare is
  // reported as Load-Create. The message numbers the nested exceptions from the innermost
  // outwards, and the Ready failure arrives without an outer one.
  const Case cases[] = {
      {FailAt::Prepare, "ApplicationManager.Load-Create", "#1 step failed\n#2 Prepare"},
      {FailAt::Prepared, "ApplicationManager.Load-Prepare", "#1 step failed\n#2 Prepared"},
      {FailAt::Initialize, "ApplicationManager.Load-Prepared", "#1 step failed\n#2 InitializeAsync"},
      {FailAt::Ready, "ApplicationManager.Load-Initialize", "step failed"},
  };
  for (const auto& entry : cases) {
    // Starts each case with empty lists, so that exactly one report can be expected from it.
    reported = {};
    const auto host = std::make_shared<TestApplication>(entry.Step);

    // A failed step gives a null application instead of an exception from the task.
    EXPECT_EQ(Load(host), nullptr);

    EXPECT_EQ(reported.Sources, std::vector{entry.Source});
    EXPECT_EQ(reported.Messages, std::vector{entry.Message});
    // The failure also goes to stdout, in addition to the callback.
    EXPECT_THAT(output, HasSubstr("[FATAL_ERROR] sender: " + entry.Source));
    EXPECT_EQ(ApplicationManager::Current(), nullptr);
    // Stopped and closed, and never made ready after the failure.
    EXPECT_EQ(host->Statuses.back(), ApplicationStatus::Close);
    EXPECT_EQ(std::count(host->Statuses.begin(), host->Statuses.end(), ApplicationStatus::Ready), 0);
  }
}

TEST_F(ApplicationManagerTest, MissingClientServiceFailsPreparedOnAClient) {
  const auto host = std::make_shared<TestApplication>();
  // Replaces the host's usual registrations with the device info alone, which leaves IGameContext
  // unregistered. The lack is noticed in the Prepared step, not while registering.
  host->Registrations = [](ApplicationContext& context) {
    context.RegisterSingleton<IDeviceInfo, Testing::TestDeviceInfo>();
  };
  EXPECT_EQ(Load(host), nullptr);
  EXPECT_EQ(reported.Messages, std::vector<std::string>{"#1 Register instance of IGameContext!\n#2 Prepared"});
}

TEST_F(ApplicationManagerTest, OnAServerAFailedStepIsLoggedAndStartUpGoesOn) {
  Testing::LogRecords records;
  // The same failure at Prepared that ends a client's start-up above; only the Server flag
  // differs.
  const auto host = std::make_shared<TestApplication>(FailAt::Prepared, ApplicationFlags::Server);
  EXPECT_EQ(Load(host), host);
  EXPECT_EQ(ApplicationManager::Status(), ApplicationStatus::Ready);
  const auto errors = records.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Header, testing::StartsWith("application_manager::ProcessException.Prepared-"));
  EXPECT_THAT(errors[0].Message, HasSubstr("user 42"));
  EXPECT_TRUE(ApplicationManager::IsServer());
  // Unloaded inside the test so that the server flag can be seen to fall back.
  ApplicationManager::Unload();
  EXPECT_FALSE(ApplicationManager::IsServer()) << "the next load in the process says its own kind";
}

TEST_F(ApplicationManagerTest, RefusedSecondLoadLeavesTheRunningApplicationAlone) {
  const auto running = std::make_shared<TestApplication>();
  Load(running);
  const auto second = std::make_shared<TestApplication>();

  // Both loads were given callbacks that write into the same Reported, so a refusal heard by both
  // shows up as two entries.
  EXPECT_EQ(Load(second, "other"), nullptr);
  EXPECT_EQ(ApplicationManager::Name(), "game");

  // The running load's callback and the refused one's.
  EXPECT_EQ(reported.Sources, std::vector<std::string>(2, "ApplicationManager.Load-Ready"));
  EXPECT_THAT(reported.Messages[0], HasSubstr("Application 'Tavrin::Testing::TestApplication' already exists!"));
  EXPECT_EQ(ApplicationManager::Current(), running);
  EXPECT_EQ(running->Status(), ApplicationStatus::Ready);
  // The refused host was turned away before its first status.
  EXPECT_TRUE(second->Statuses.empty());

  // The refused load's callback went with its refusal: a later failure reaches the running load's alone.
  reported = {};
  testing::internal::CaptureStdout();
  ApplicationManager::WriteUnhandledException("later", std::make_exception_ptr(std::runtime_error("boom")));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(reported.Sources, std::vector<std::string>{"later"});
}

TEST_F(ApplicationManagerTest, SecondLoadMayUseTheExistingOrForceANewOne) {
  const auto running = std::make_shared<TestApplication>();
  Load(running);

  // The new host is dropped and the caller gets the running one, whose status does not change.
  EXPECT_EQ(Load(std::make_shared<TestApplication>(), "game", ApplicationCreatorMode::CanUseExisting), running);
  EXPECT_EQ(running->Status(), ApplicationStatus::Ready);

  const auto forced = std::make_shared<TestApplication>();
  // Force closes the running application and then makes the new one current.
  EXPECT_EQ(Load(forced, "game", ApplicationCreatorMode::Force), forced);
  EXPECT_EQ(running->Status(), ApplicationStatus::Close);
  EXPECT_EQ(ApplicationManager::Current(), forced);
}

TEST_F(ApplicationManagerTest, UnloadWithoutApplicationDoesNothingAndCloseForgetsIt) {
  // With nothing loaded, each way of stopping returns null and does not throw.
  EXPECT_EQ(ApplicationManager::StopListening(), nullptr);
  EXPECT_EQ(ApplicationManager::Close(), nullptr);
  EXPECT_EQ(ApplicationManager::Unload(), nullptr);

  const auto host = std::make_shared<TestApplication>();
  Load(host);
  // Close returns the application it closed; after that the manager has no status and the registry
  // is gone.
  EXPECT_EQ(ApplicationManager::Close(), host);
  EXPECT_EQ(ApplicationManager::Status(), ApplicationStatus::Undefined);
  EXPECT_FALSE(InstanceProvider::IsReady());
}

TEST_F(ApplicationManagerTest, FeaturesPrepareWithTheApplicationAndAreDisposedWhenItStops) {
  struct Feature : IFeature {
    // Keeps a reference to the caller's list, so the list must outlive each call the application
    // makes to the feature, Dispose included.
    explicit Feature(std::vector<std::string>& calls, std::string name) : log(calls), key(std::move(name)) {}
    std::string Key() const override { return key; }
    void OnPrepare(ApplicationContext&) override { log.push_back(key + " prepare"); }
    void OnPrepared() override { log.push_back(key + " prepared"); }
    void Dispose() override { log.push_back(key + " dispose"); }
    std::vector<std::string>& log;
    std::string key;
  };
  std::vector<std::string> calls;
  const auto host = std::make_shared<TestApplication>();
  // Copied so that the replacement below can still run it. Without the usual registrations the
  // load would fail at Prepared for want of a client service.
  const auto registrations = host->Registrations;
  host->Registrations = [&, registrations](ApplicationContext& context) {
    registrations(context);
    context.Features().push_back(std::make_shared<Feature>(calls, "a"));
    context.Features().push_back(std::make_shared<Feature>(calls, "b"));
  };
  Load(host);
  ApplicationManager::Unload();

  // Each step runs through all features before the next step begins, and disposal follows the
  // order in which they were added, not the reverse.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a prepare", "b prepare", "a prepared", "b prepared", "a dispose", "b dispose"}));
  // One for the application itself and one for each of the two features; Stop below is counted in
  // the same way.
  EXPECT_EQ(std::count(host->Statuses.begin(), host->Statuses.end(), ApplicationStatus::Prepare), 3);
  EXPECT_EQ(std::count(host->Statuses.begin(), host->Statuses.end(), ApplicationStatus::Stop), 3);
  EXPECT_TRUE(host->Context()->Features().empty());
}

TEST_F(ApplicationManagerTest, RuntimeTimerRunsTheHourlyStepAfterEachHourBoundary) {
  const auto host = std::make_shared<TestApplication>(FailAt::Nowhere, ApplicationFlags::Android, clock);
  // Set before the load, because the runtime worker is set up during it.
  host->TimerInterval = TimeSpan::FromSeconds(10);
  Load(host);
  EXPECT_NE(WorkerFactory::Find("Runtime"), nullptr);

  const auto& pool = *InstanceProvider::Locator()->RecordFor(typeid(TextBuilder));
  // Five builders are held at the same time. Taken and returned one by one, they would be a single
  // pooled object used five times.
  std::vector<std::shared_ptr<TextBuilder>> builders(5);
  for (auto& builder : builders) {
    builder = InstanceProvider::Get<TextBuilder>();
  }
  for (auto& builder : builders) {
    builder->Dispose();
  }
  EXPECT_EQ(pool.PoolCount(), 5u);

  // Streams are pooled too, and come back empty.
  const auto stream = InstanceProvider::Get<BinaryStream>();
  stream->Write("bytes");
  InstanceProvider::Release(stream);
  const auto reused = InstanceProvider::Get<BinaryStream>();
  // The same object comes back, so the length of 0 below shows that it was reset and not newly
  // made.
  EXPECT_EQ(reused, stream);
  EXPECT_EQ(reused->Length(), 0);

  // Run by hand at 10:20, before an hour boundary has been crossed, so the pool keeps its five.
  host->OnTimerElapsedAsync().Wait();
  EXPECT_EQ(pool.PoolCount(), 5u);
  // Just past 11:00. The hourly step trims the pool from 5 to 3 here and from 3 to 2 at noon,
  // which fits dropping half, rounded down.
  clock.Set(DateTime::FromDate(2027, 1, 4, 11, 0, 5));
  host->OnTimerElapsedAsync().Wait();
  EXPECT_EQ(pool.PoolCount(), 3u);
  // The hour's start, kept in the default cache, which its first use set up and named in the factory.
  const auto cache = CacheHelper::Cache();
  EXPECT_EQ(cache, InstanceProvider::Get<CustomCache>());
  EXPECT_EQ(cache->Count(), 1u);
  ASSERT_NE(cache->Queue(), nullptr) << "the helper built the expiry queue";
  EXPECT_TRUE(cache->Queue()->IsEmpty()) << "an entry without expiry is never queued";
  // The upper-case name finds the cache as well, since names are looked up without regard to
  // letter case.
  const auto named = CacheFactory::Caches().TryGet("DEFAULT");
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(*named, cache);
  // The last second of the same hour, which must not trigger a second trim.
  clock.Set(DateTime::FromDate(2027, 1, 4, 11, 59, 59));
  host->OnTimerElapsedAsync().Wait();
  EXPECT_EQ(pool.PoolCount(), 3u);
  clock.Set(DateTime::FromDate(2027, 1, 4, 12, 0, 1));
  host->OnTimerElapsedAsync().Wait();
  EXPECT_EQ(pool.PoolCount(), 2u);
  // This test calls the timer step four times; the runtime worker may add runs of its own, hence
  // no exact count.
  EXPECT_GE(host->Timers, 4);
}

TEST_F(ApplicationManagerTest, DefaultCacheIsRefusedBeforeTheRegistryAndForgottenWhenTheApplicationCloses) {
  // As after an application closed: no registry is published.
  InstanceProvider::Destroy();
  try {
    // The default cache is created on first use and needs a published registry for that.
    CacheHelper::Cache();
    ADD_FAILURE() << "no registry, no cache";
  } catch (const ApplicationError& error) {
    EXPECT_STREQ(error.what(), "Cannot create 'CustomCache' instance before Application.OnPrepare() is not done!");
  }
  const auto first = std::make_shared<TestApplication>();
  Load(first);
  const auto held = CacheHelper::Cache();
  CacheHelper::Add("level", 1);
  // Differs from the key before only in case, so it replaces that entry and the count stays 1.
  CacheHelper::Add("Level", 2);
  EXPECT_EQ(held->Count(), 1u);
  ApplicationManager::Unload();

  // Closing let go of the old application's cache, which stays in the factory under its name.
  Load(std::make_shared<TestApplication>());
  const auto next = CacheHelper::Cache();
  // held keeps the old cache alive, so the new one cannot have been given the same address and the
  // comparison means something.
  EXPECT_NE(next, held);
  EXPECT_EQ(next->Count(), 0u);
  // The new cache has taken over the name in the factory; the old one is reachable only through
  // held.
  EXPECT_EQ(CacheFactory::Caches().TryGet("default"), std::optional<std::shared_ptr<ICache>>(next));
}

TEST_F(ApplicationManagerTest, CharacterBuffersArePooledUpToAMebibyteAndTheSerializerHandsItsBack) {
  Load(std::make_shared<TestApplication>());
  const auto& pool = *InstanceProvider::Locator()->RecordFor(typeid(StringBuffer));
  const auto buffer = InstanceProvider::Get<StringBuffer>();
  // This length makes the buffer grow to exactly the limit, the largest capacity that is still
  // pooled. The assertion after it stops the test if a changed growth rule no longer lands there.
  buffer->Append(std::string(953'251, 'a'));
  ASSERT_EQ(buffer->Capacity(), StringBuffer::MaxReusableCapacity);
  buffer->Dispose();
  EXPECT_EQ(pool.PoolCount(), 1u);
  const auto reused = InstanceProvider::Get<StringBuffer>();
  EXPECT_EQ(reused, buffer);
  EXPECT_EQ(reused->Length(), 0) << "reset on its way back";
  reused->Append(std::string(1, 'b'));
  // Asks for the limit's worth of room on top of the character already written, so the need is one
  // above the limit and the buffer has to grow.
  reused->EnsureSize(StringBuffer::MaxReusableCapacity);
  EXPECT_GT(reused->Capacity(), StringBuffer::MaxReusableCapacity);
  reused->Dispose();
  EXPECT_EQ(pool.PoolCount(), 0u) << "a larger buffer leaves the pool";
  EXPECT_EQ(reused->Capacity(), 0) << "and lets its array go";

  // The writer takes its buffer from the pool and hands it back, also when the run fails.
  EXPECT_EQ(JsonSerializer().Serialize(std::vector<int>{1, 2}), "[1,2]");
  EXPECT_EQ(pool.PoolCount(), 1u);
  // Taken out and handed straight back, only to know which buffer is in the pool before the
  // failing run.
  const auto pooled = InstanceProvider::Get<StringBuffer>();
  pooled->Dispose();
  // A local type the serializer knows nothing about, which makes the run fail after the buffer was
  // taken.
  struct Unknowable {};
  EXPECT_THROW(JsonSerializer().Serialize(Unknowable()), SerializationException);
  EXPECT_EQ(pool.PoolCount(), 1u);
  EXPECT_EQ(InstanceProvider::Get<StringBuffer>(), pooled) << "the failed run's buffer came back";
  CustomList list;
  list.Add(1);
  // An empty value is printed as null.
  list.Add(std::monostate());
  list.Add(std::string("a"));
  EXPECT_EQ(list.ToString(), R"([1,null,"a"])");
  EXPECT_EQ(pool.PoolCount(), 1u) << "a list prints itself through the pooled writer";
}

TEST_F(ApplicationManagerTest, CodersAndSocketClientsComeFromTheRegistry) {
  Load(std::make_shared<TestApplication>());
  const std::string message(5000, 'x');
  const auto gzip = InstanceProvider::Get<GZipEncoder>();
  const auto packed = gzip->Encode(message);
  EXPECT_EQ(GzipDecompress(packed), message) << "a GZip frame any peer reads";
  InstanceProvider::Release(gzip);
  const auto again = InstanceProvider::Get<GZipEncoder>();
  EXPECT_EQ(again, gzip);
  // Equal bytes show that nothing of the first message is left in the encoder's state.
  EXPECT_EQ(again->Encode(message), packed) << "reused after its reset";

  const auto unzip = InstanceProvider::Get<GZipDecoder>();
  EXPECT_EQ(unzip->Decode(packed), message);
  // The second argument bounds the decoded size: the message unpacks to 5,000 bytes, well over
  // 100.
  EXPECT_THROW(unzip->Decode(packed, 100), CodecError);
  EXPECT_EQ(unzip->Decode(packed), message) << "a failed message leaves the coder usable";
  EXPECT_THROW(unzip->Decode("no GZip frame"), CodecError);
  EXPECT_EQ(unzip->Decode(packed), message) << "nor does a corrupt one";
  const auto deflate = InstanceProvider::Get<DeflateEncoder>();
  const auto inflate = InstanceProvider::Get<DeflateDecoder>();
  EXPECT_EQ(inflate->Decode(deflate->Encode(message)), message);
  // An empty message still makes a stream that can be decoded.
  EXPECT_EQ(DeflateDecompress(deflate->Encode("")), "");

  const auto first = InstanceProvider::Get<SocketClient>();
  const auto second = InstanceProvider::Get<SocketClient>();
  EXPECT_NE(first, second) << "one for each request";
  EXPECT_NE(std::dynamic_pointer_cast<SocketClientDefault>(first), nullptr);
  // Each client brings a cache of its own, listed in the factory under its name.
  EXPECT_TRUE(CacheFactory::Caches().ContainsKey(first->Cache()->Name()));
  ASSERT_NE(first->Cache()->Queue(), nullptr);
}

TEST_F(ApplicationManagerTest, WithoutATimerIntervalThereIsNoRuntimeTimer) {
  Load(std::make_shared<TestApplication>());
  EXPECT_EQ(WorkerFactory::Find("Runtime"), nullptr);
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

TEST_F(ApplicationManagerTest, SchedulerDrivesTheDefaultCachesExpiry) {
  Load(std::make_shared<TestApplication>(FailAt::Nowhere, ApplicationFlags::Android, clock));
  const auto cache = CacheHelper::Cache();
  EXPECT_EQ(CacheHelper::Cache(), cache);
  EXPECT_EQ(Scheduler::Default(), InstanceProvider::Get<Scheduler>());

  std::mutex mutex;
  std::condition_variable changed;
  std::optional<CacheEntryReason> removed;
  // The handler runs on another thread and refers to locals of the test, so the test must not end
  // before it has run.
  cache->Add("key", std::any(1), TimeSpan::FromSeconds(5), CacheExpiration::Absolute,
             [&](const std::string&, const std::any&, CacheEntryReason reason) {
               // Under the lock: the test, once woken, ends and takes the condition with it.
               const std::scoped_lock lock(mutex);
               removed = reason;
               changed.notify_all();
             });
  // One second past the five the entry was given. Expiry follows the manual clock, while the wait
  // below is in real time.
  clock.Advance(TimeSpan::FromSeconds(6));

  std::unique_lock lock(mutex);
  // The predicate covers a handler that ran before the wait began; the notification alone would
  // then be lost.
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return removed.has_value(); }));
  EXPECT_EQ(removed, CacheEntryReason::Expired);
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

TEST_F(ApplicationManagerTest, ReportsOfTheEngineGoIntoTheLogWhileAnApplicationRuns) {
  Load(std::make_shared<TestApplication>());
  {
    Testing::LogRecords records;
    ReportError("frame failed");
    // An info report leaves no record, so one entry is expected from the two calls.
    ReportInfo("plain");
    const auto seen = records.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header, "[Engine]LogError");
    EXPECT_EQ(seen[0].Message, "frame failed");
  }
  // The application is still loaded, but the recorder's scope has ended; with no listener left the
  // error goes to stderr.
  testing::internal::CaptureStderr();
  ReportError("nobody listens");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("nobody listens"));
}

}  // namespace
}  // namespace Tavrin
