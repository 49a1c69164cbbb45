/*
 * Starts the application through ApplicationManager and checks what a start leaves behind: the
 * game context, the registered services and the user id in the preferences. The tests start it
 * with Load, which builds it on the fixture's own frame loop and preferences. Services are then
 * looked up through static calls on InstanceProvider, so one start is ended by Unload before the
 * next Load. The preferences belong to the fixture and outlast an Unload, which is how a test
 * plays a restart.
 */
#include "app/trains_application.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "kernel/app/application_manager.h"
#include "kernel/app/request_processor.h"
#include "kernel/collections/cache.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/serial/compression_coders.h"
#include "kernel/serial/serializer.h"
#include "kernel/serial/string_buffer.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {
namespace {

class TrainsApplicationTest : public testing::Test {
 protected:
  // Runs before the members below are destroyed, so the application is unloaded while the loop it
  // points to still exists. A test may have unloaded already, so a second Unload in a row has to
  // be harmless.
  ~TrainsApplicationTest() override { ApplicationManager::Unload(); }

  std::shared_ptr<TrainsApplication> Load(std::string country) {
    DeviceInfo device{.UniqueIdentifier = "device-7", .Country = std::move(country)};
    auto made = std::make_shared<TrainsApplication>(ApplicationFlags::Android, std::vector<std::string>{"*"}, &loop,
                                                    preferences, device);
    // What the start writes to stderr is dropped. GoogleTest allows one capture at a time, so this
    // one is closed before returning and a test can open its own.
    testing::internal::CaptureStderr();
    const auto loaded = ApplicationManager::LoadAsync(ApplicationEngine::OnUnhandledException, made, "android").Wait();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, made);
    return made;
  }

  FrameLoop loop;
  Preferences preferences;
};

TEST_F(TrainsApplicationTest, FirstStartKnowsTheDeviceAndNoUserUntilTheLoadingScreenHasOne) {
  const auto application = Load("de");
  const auto context = application->Game();
  // The provider hands out the very context the application holds, so what is read from it below
  // is what users of the provider see.
  ASSERT_EQ(std::dynamic_pointer_cast<GameContext>(InstanceProvider::Get<IGameContext>()), context);
  EXPECT_NE(InstanceProvider::TryGet<IBuildConfig>(), nullptr);
  EXPECT_EQ(context->UserID(), 0);
  EXPECT_EQ(context->VendorID(), "device-7");
  EXPECT_EQ(context->Country(), "DE");
  EXPECT_EQ(context->ClientVersion(), std::string(ApplicationVersion));
  EXPECT_EQ(GameContext::Platform(), PlatformType::Android);
  // The start alone stores no id; OnGetUser then changes both the running context and the
  // preferences.
  EXPECT_FALSE(preferences.HasKey(UserIdPreference));

  application->OnGetUser(42);
  EXPECT_EQ(context->UserID(), 42);
  EXPECT_EQ(preferences.GetInt(UserIdPreference), 42);
}

TEST_F(TrainsApplicationTest, TheGameRegistersTheLibrarysServicesAndTheClientsRequestProcessor) {
  Load("de");
  EXPECT_NE(std::dynamic_pointer_cast<ClientRequestProcessor>(InstanceProvider::Get<RequestProcessor>()), nullptr);
  EXPECT_EQ(InstanceProvider::Get<RequestProcessor>(), InstanceProvider::Get<RequestProcessor>());
  const auto& locator = *InstanceProvider::Locator();
  for (const auto* pooled : {&typeid(StringBuffer), &typeid(GZipEncoder), &typeid(GZipDecoder), &typeid(DeflateEncoder),
                             &typeid(DeflateDecoder)}) {
    EXPECT_EQ(locator.RecordFor(*pooled)->Mode(), CreationMode::Pool) << pooled->name();
  }
  EXPECT_EQ(locator.RecordFor(typeid(JsonSerializer))->Mode(), CreationMode::Create);
  EXPECT_EQ(locator.RecordFor(typeid(SocketClientDefault))->Mode(), CreationMode::Create);
  EXPECT_EQ(JsonSerializer().Serialize(std::vector<int>{3}), "[3]");
  // Read after the Serialize above: the buffer taken for "[3]" is back in the pool, where a kept
  // one would leave the count at 0.
  EXPECT_EQ(locator.RecordFor(typeid(StringBuffer))->PoolCount(), 1u) << "the writer's buffer came back";
  EXPECT_NE(CacheHelper::Cache()->Queue(), nullptr);
}

TEST_F(TrainsApplicationTest, AStoredUserIsRestoredWholeAtEveryStart) {
  preferences.SetInt(UserIdPreference, 77);
  const auto application = Load("");
  EXPECT_EQ(application->Game()->UserID(), 77) << "an id stored as a 32-bit number is read as before";
  EXPECT_EQ(application->Game()->Country(), std::nullopt);
  ApplicationManager::Unload();

  // 0x8000'0000 is one more than a signed 32-bit number holds, and 0x1'8000'0005 loses its top
  // part if cut to 32 bits. The small 9 comes last, to show that nothing of the larger id stored
  // before it remains.
  for (const std::int64_t id : {std::int64_t{0x8000'0000}, std::int64_t{0x1'8000'0005}, std::int64_t{9}}) {
    Load("")->OnGetUser(id);
    ApplicationManager::Unload();
    EXPECT_EQ(Load("")->Game()->UserID(), id) << "after a restart";
    ApplicationManager::Unload();
  }
}

TEST_F(TrainsApplicationTest, TheServerRegistryKnowsNoServerAndSaysSo) {
  Load("fr");
  const auto resolver = InstanceProvider::TryGet<IServerResolver>();
  ASSERT_NE(resolver, nullptr);
  std::vector<std::string> errors;
  // The handler writes to errors, which is declared first and so outlives the subscription.
  const LogSubscription logged = Log::Subscribe([&](const LogMessage& record) {
    if (record.Type == LogMessageType::Error) {
      errors.push_back(record.Message);
    }
  });
  // Neither a registration nor the flag changes the answer.
  struct Named final : IServer {
    std::string Key() const override { return "eu"; }
    std::string Uri() const override { return "wss://eu.example"; }
  };
  resolver->Register(std::make_shared<Named>());
  testing::internal::CaptureStderr();
  EXPECT_EQ(resolver->Find("eu", true), nullptr);
  EXPECT_EQ(resolver->Find("us", false), nullptr);
  testing::internal::GetCapturedStderr();
  // The whole list is compared: one error for each Find, in order, and none from Register.
  EXPECT_EQ(errors, (std::vector<std::string>{"Server eu not registered!", "Server us not registered!"}));
  EXPECT_THROW(static_cast<void>(resolver->GetAll()), std::logic_error);
}

}  // namespace
}  // namespace Tavrin::Lumex
