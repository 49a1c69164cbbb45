#include "app/root.h"

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "kernel/application_manager.h"
#include "platform/preferences.h"
#include "sdk/core.h"
#include "sdk/texts.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

TEST(Root, StartsEveryPhaseInOrderAndStopsBeforeTheLoadingScreen) {
  Testing::TemporaryFolder folder;
  FrameLoop loop;
  Preferences preferences;
  ManualClock clock;
  UndrawnStage world;
  DispatcherThreading mainThread;
  CommonLocator locator;
  testing::internal::CaptureStderr();
  {
    Root root(locator,
              RootSettings{.Loop = loop,
                           .Preferences = preferences,
                           .Device = DeviceInfo{.UniqueIdentifier = "device-1", .Name = "test", .Country = "fr"},
                           .DataFolder = folder.Path(),
                           .Clock = clock,
                           .World = world},
              mainThread);
    auto start = root.Start();
    for (int frame = 0; frame < 600 && !start.IsDone(); ++frame) {
      mainThread.MainThreadUpdate();
      loop.RunFrame(TimeSpan::FromMilliseconds(16));
    }
    ASSERT_TRUE(start.IsDone());
    EXPECT_TRUE(root.ReachedLoadingScreen());

    ASSERT_NE(root.Application(), nullptr);
    EXPECT_EQ(ApplicationManager::Current(), root.Application());
    EXPECT_EQ(root.Application()->Game()->Country(), "FR");
    EXPECT_TRUE(Ombrel::Core::IsInitialized());
    EXPECT_NE(locator.TryGet<ICommunicationHub>(), nullptr);
    EXPECT_NE(locator.TryGet<ITextsApi>(), nullptr);
    EXPECT_EQ(locator.TryGet<DynamicQualitySettings>().get(), &root.Quality());
    ASSERT_NE(root.Analytics(), nullptr);
    EXPECT_EQ(locator.TryGet<Kestro::IAnalyticsService>(), root.Analytics());
    // No language has been chosen yet.
    EXPECT_TRUE(root.Analytics()->IsFirstSession());
    // Start-up and loading run at the lowest level.
    EXPECT_EQ(world.Quality, QualityLevel::Low);

    // Every step that the root times has both its marks.
    for (const char* step :
         {"InitializeManagers", "RegisterApis", "InitializeFsm", "SetupEnvironment", "Root_SwitchTo_LoadingState"}) {
      EXPECT_NO_THROW(root.Performance().GetTimeInMilliseconds(step)) << step;
    }
    EXPECT_THROW(root.Performance().GetTimeInMilliseconds("LoadingTime"), std::out_of_range);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("The loading screen is not built yet"), std::string::npos);
  EXPECT_EQ(log.find(" failed"), std::string::npos) << log;
  EXPECT_EQ(ApplicationManager::Current(), nullptr);
  Ombrel::Core::Reset();
}

}  // namespace
}  // namespace Tavrin::Lumex
