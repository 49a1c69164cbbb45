/*
 * Runs the Java-facing wrappers against a fake bridge that answers from the method name and counts
 * thread attachments. The fixture publishes a locator with a dispatcher and resolves it on the
 * test's thread, so calls from there need no attachment while calls from worker threads do.
 * Failures are provoked by naming a method in Failing and are then looked for as exceptions, log
 * records or missing facts.
 */
#include "kernel/app/android_bridge.h"

#include <thread>

#include <gmock/gmock.h>

#include "kernel/registry/instance_provider.h"
#include "kernel_fixtures.h"

namespace Tavrin::Android {
namespace {

// Answers from a table, and counts how threads come and go.
class RecordingBridge final : public IJavaBridge {
 public:
  // The comma expression counts the attempt first, so refused attachments are counted too.
  int AttachCurrentThread() override { return ++attaches, AttachStatus; }
  int DetachCurrentThread() override { return ++detaches, 0; }

  JavaValue CallStatic(std::string_view className, std::string_view method, std::span<const JavaValue> args) override {
    EXPECT_EQ(className, "com.tavrin.Util");
    // Recorded before the failure check, so a call that throws still appears in the list.
    calls.emplace_back(method);
    if (method == Failing) {
      throw std::runtime_error("java failed");
    }
    if (method == "getInstallReferrer") {
      Referrer = std::get<std::shared_ptr<JavaProxy>>(args[0]);
      return {};
    }
    if (method == "getPlayServicesEnabled") {
      return std::int32_t(1);
    }
    // Answers with the method name less its "get" prefix: getCountry gives "Country".
    return std::string(method.substr(3));
  }

  int AttachStatus = 0;
  std::string Failing;
  std::shared_ptr<JavaProxy> Referrer;
  std::vector<std::string> calls;
  // Atomic because worker threads raise the counters.
  std::atomic<int> attaches = 0;
  std::atomic<int> detaches = 0;
};

class AndroidBridgeTest : public testing::Test {
 protected:
  AndroidBridgeTest() {
    locator->Register<IDispatcher, Dispatcher>(CreationMode::Singleton, [] { return std::make_shared<Dispatcher>(); });
    InstanceProvider::SetLocator(locator);
    // Resolved here, before a worker starts, so that the dispatcher is first met on the test's
    // thread.
    InstanceProvider::Get<IDispatcher>();
  }
  ~AndroidBridgeTest() override { InstanceProvider::Reset(); }

  std::shared_ptr<InstanceLocator> locator = std::make_shared<InstanceLocator>();
  RecordingBridge bridge;
};

TEST_F(AndroidBridgeTest, WorkerThreadIsAttachedAndDetachedOnceAlsoWhenTheCallFails) {
  bridge.Failing = "getLanguage";
  std::thread worker([&] {
    EXPECT_EQ(UtilWrapper::GetCountry(bridge), "Country");
    EXPECT_THROW(UtilWrapper::GetLanguage(bridge), std::runtime_error);
  });
  worker.join();
  // Each of the worker's two calls attaches and detaches for itself, and the one that throws still
  // detaches.
  EXPECT_EQ(bridge.attaches, 2);
  EXPECT_EQ(bridge.detaches, 2);

  // The same call from the test's thread leaves the count at 2.
  UtilWrapper::GetCountry(bridge);
  EXPECT_EQ(bridge.attaches, 2);

  // A nonzero status means the attachment was refused, and the call ends in an ApplicationError.
  bridge.AttachStatus = 1;
  std::thread refused([&] { EXPECT_THROW(UtilWrapper::GetCountry(bridge), ApplicationError); });
  refused.join();
}

TEST_F(AndroidBridgeTest, WithoutADispatcherTheCallWarnsAndDoesNotAttach) {
  Testing::LogRecords records;
  // Takes the locator away again, so the worker finds no dispatcher to ask which thread it is on.
  InstanceProvider::Reset();
  std::thread worker([&] { UtilWrapper::GetCountry(bridge); });
  worker.join();
  EXPECT_EQ(bridge.attaches, 0);
  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_THAT(seen[0].Message, testing::StartsWith("Called before IDispatcher is awailable"));
}

TEST_F(AndroidBridgeTest, FailedFactLeavesTheEarlierOnes) {
  Testing::LogRecords records;
  bridge.Failing = "getLanguage";
  DeviceInfo device(bridge);
  device.Initialize();
  EXPECT_EQ(device.Country(), "Country");
  // Initialize stops at the first fact that fails: the country read before it stays, and nothing
  // after getLanguage is asked for.
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"getCountry", "getLanguage"}));
  EXPECT_EQ(records.Errors().size(), 1u);

  AndroidPluginWrapper plugin(bridge);
  bridge.Failing.clear();
  EXPECT_TRUE(plugin.Initialize());
  EXPECT_EQ(plugin.InstallerPackageName(), "InstallerPackageName");
  EXPECT_EQ(plugin.PaymentsSupported(), 1);
}

TEST_F(AndroidBridgeTest, ReferrerReachesTheCallbackOnlyOnSuccess) {
  Testing::LogRecords records;
  std::vector<ReferrerResult> heard;
  UtilWrapper::GetInstallReferrer(bridge, [&](const ReferrerResult& result) { heard.push_back(result); });
  ASSERT_NE(bridge.Referrer, nullptr);
  EXPECT_EQ(bridge.Referrer->Interface(), "com.tavrin.InstallReferrerCallback");

  const JavaValue failed[] = {std::string("no store")};
  bridge.Referrer->Invoke("OnInstallReferrerFailed", failed);
  // A failed referrer goes to the error log and not to the callback.
  EXPECT_TRUE(heard.empty());
  // The third value, 6, is the one that arrives as InstallTime.
  const JavaValue success[] = {std::string("utm=x"), std::int64_t(5), std::int64_t(6)};
  bridge.Referrer->Invoke("OnInstallRefererSuccess", success);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].Url, "utm=x");
  EXPECT_EQ(heard[0].InstallTime, 6);

  const auto errors = records.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Message, "InstallReferrerCallback OnFailed. Message:no store");

  bridge.Failing = "getInstallReferrer";
  UtilWrapper::GetInstallReferrer(bridge, [&](const ReferrerResult&) { ADD_FAILURE(); });
  // Index 0 is this new failure, so the check relies on the earlier Errors() call having taken the
  // previous record out.
  EXPECT_THAT(records.Errors().at(0).Message, testing::StartsWith("InstallReferrer exception: java failed"));
}

}  // namespace
}  // namespace Tavrin::Android
