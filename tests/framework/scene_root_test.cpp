/*
 * Starts a root with two managers that write to one shared log, so the order of the log's lines is
 * the order of the phases. Each manager holds its Initialize open on a gate, which lets the test
 * look at the log while the start is still suspended. Opening both gates lets the start finish,
 * and later frames then reach the managers and the registered API.
 */
#include "framework/host/scene_root.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::ElementsAre;

class RecordingManager final : public ASceneObjectManager {
 public:
  RecordingManager(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

  Task<> Initialize() override {
    log.push_back(name + " initialise");
    // A gate that is already set is passed without suspending, so the test may open it before or
    // after the start reaches this manager.
    if (!gate.IsDone()) {
      co_await gate.GetTask();
    }
  }
  Task<> PostInitialize() override {
    log.push_back(name + " post-initialise");
    return ASceneObjectManager::PostInitialize();
  }

  TaskSource<> gate;

 private:
  void OnUpdate() override { log.push_back(name + " frame"); }

  std::vector<std::string>& log;
  std::string name;
};

struct IMineApi {
  virtual ~IMineApi() = default;
};

class MineApi final : public IApi, public IMineApi {
 public:
  explicit MineApi(std::vector<std::string>& log) : log(log) {}
  void Update() override { log.push_back("mine update"); }
  void OnQuit() override {}
  void OnPause(bool) override {}

 private:
  std::vector<std::string>& log;
};

class GameRoot final : public ARoot {
 public:
  GameRoot(CommonLocator& locator, std::vector<ASceneObjectManager*> managers, std::vector<std::string>& log)
      : ARoot(locator, std::move(managers)), log(log) {}

  bool apiOutsideItsWindowRefused = false;

 private:
  Task<> PreInitialize() override {
    log.push_back("pre-initialise");
    try {
      // Registration is open in RegisterApis, not yet here. The throw is caught so that the start
      // goes on, and the flag carries the result to the test.
      RegisterApi<IMineApi>(std::make_shared<MineApi>(log));
    } catch (const std::logic_error&) {
      apiOutsideItsWindowRefused = true;
    }
    co_return;
  }
  Task<> RegisterApis() override {
    RegisterApi<IMineApi>(std::make_shared<MineApi>(log));
    co_return;
  }
  Task<> InitializePlatformServices() override {
    log.push_back("platform services");
    RegisterDependency(std::make_shared<int>(7));
    co_return;
  }

  std::vector<std::string>& log;
};

TEST(SceneRoot, StartsInPhasesAndUpdatesOnlyWhatIsReady) {
  std::vector<std::string> log;
  RecordingManager assets(log, "assets");
  RecordingManager pool(log, "pool");
  CommonLocator locator;
  GameRoot root(locator, {&assets, &pool}, log);

  const auto started = root.Start();
  // A frame in the middle of the start must add neither a manager's frame nor an API update to the
  // log.
  root.OnFrame(TimeSpan::FromMilliseconds(16));
  EXPECT_THAT(log, ElementsAre("pre-initialise", "assets initialise")) << "the pool waits for the assets";
  EXPECT_TRUE(root.apiOutsideItsWindowRefused);

  assets.gate.SetResult();
  pool.gate.SetResult();
  ASSERT_TRUE(started.IsDone());
  started.Result();
  EXPECT_NE(locator.TryGet<IMineApi>(), nullptr);
  EXPECT_EQ(*locator.TryGet<int>(), 7);

  // Drops the lines of the start, so that what is found below comes from the eight frames.
  log.clear();
  for (int frame = 0; frame < 8; ++frame) {
    root.OnFrame(TimeSpan::FromMilliseconds(16));
  }
  EXPECT_THAT(log, testing::Contains("mine update"));
  EXPECT_THAT(log, testing::Contains("assets frame"));
}

}  // namespace
}  // namespace Tavrin
