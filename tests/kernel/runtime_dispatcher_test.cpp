#include "kernel/async/runtime_dispatcher.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "kernel/app/application_engine.h"
#include "kernel/registry/instance_provider.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

class Lonely final : public SceneSingleton<Lonely> {
 protected:
  void SceneSingletonInit() override { ++Inits; }

 public:
  int Inits = 0;
};

TEST(SceneSingleton, IsMadeOnceInThePersistentSceneAndNotAgainAfterQuit) {
  Testing::LogRecords records;
  FrameLoop loop;
  auto* first = Lonely::Instance(loop);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Lonely::Instance(loop), first);
  EXPECT_EQ(first->Object().Name(), "(singleton) Tavrin::(anonymous namespace)::Lonely");
  EXPECT_EQ(&first->Object().OwnerScene(), &loop.PersistentScene());
  EXPECT_TRUE(Lonely::IsInstanced());

  first->Object().Destroy();
  loop.RunFrame(TimeSpan::FromMilliseconds(16));
  EXPECT_EQ(Lonely::Instance(loop), nullptr);
  EXPECT_EQ(Lonely::Instance(loop), nullptr);
  auto warnings = records.Take();
  std::erase_if(warnings, [](const LogMessage& record) { return record.Type != LogMessageType::Warning; });
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0].Message, testing::HasSubstr("already destroyed on application quit. Won't create again."));
}

TEST(SceneSingleton, OneAlreadyInTheSceneIsUsedAndTwoAreAnError) {
  Testing::LogRecords records;
  FrameLoop loop;
  auto& placed = loop.ActiveScene().CreateObject("placed").AddBehaviour<Lonely>();
  auto& extra = loop.ActiveScene().CreateObject("extra").AddBehaviour<Lonely>();

  EXPECT_EQ(Lonely::Instance(loop), &placed);
  EXPECT_EQ(Lonely::Instance(loop), &placed);
  EXPECT_EQ(records.Errors().size(), 1u);
  EXPECT_FALSE(extra.RemoveSingleComponent<RuntimeDispatcher>());
}

class EngineApplication final : public ApplicationEngine {
 public:
  explicit EngineApplication(FrameLoop& loop) : ApplicationEngine(ApplicationFlags::Android, {"*"}, &loop) {}

 protected:
  void OnPrepare(ApplicationContext& context) override {
    ApplicationEngine::OnPrepare(context);
    context.RegisterSingleton<IDeviceInfo, Testing::TestDeviceInfo>();
    context.RegisterSingleton<IGameContext, Testing::TestGameContext>();
    context.RegisterSingleton<IBuildConfig, Testing::TestBuildConfig>();
  }
};

TEST(ApplicationEngine, FrameLoopDrainsTheRegisteredDispatcher) {
  FrameLoop loop;
  Testing::UnloadsApplication unloads;
  testing::internal::CaptureStderr();
  ASSERT_NE(ApplicationManager::LoadAsync({}, std::make_shared<EngineApplication>(loop), "game").Wait(), nullptr);
  EXPECT_TRUE(Log::IsTraceEnabled("engine"));

  bool ran = false;
  InstanceProvider::Get<IDispatcher>()->MainThreadEnqueue([&] { ran = true; });
  loop.RunFrame(TimeSpan::FromMilliseconds(16));
  EXPECT_TRUE(ran);

  Log::Warning("shown");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("] runtime_dispatcher_test::TestBody: shown"));
}

}  // namespace
}  // namespace Tavrin
