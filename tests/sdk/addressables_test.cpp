/*
 * Drives the download service and its proxy over a fake download source whose progress, end and
 * sizes are set by hand. The service is created through the core and moves on as frames run, so a
 * change to a fake download is followed by a frame before its effect is checked. Size answers need
 * no frame, as their callbacks run when the result is set.
 */
#include "sdk/assets/addressables.h"

#include <gmock/gmock.h>

#include "sdk/core/core.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// Downloads that run until the test ends them, and sizes that it answers.
class HeldAddressables final : public Tavrin::IAddressables {
 public:
  class Download final : public Tavrin::IAddressableDownload {
   public:
    Tavrin::AddressableStatus Status() const override { return status; }
    float PercentComplete() const override { return percent; }
    bool IsValid() const override { return valid; }
    // Release only clears a flag. The object stays alive in the map, so a test can still read from
    // it whether the service let go.
    void Release() override { valid = false; }

    Tavrin::AddressableStatus status = Tavrin::AddressableStatus::None;
    float percent = 0;
    bool valid = true;
  };

  std::shared_ptr<Tavrin::IAddressableDownload> DownloadDependencies(const std::string& key) override {
    // The map and the service share one object, which is how a test changes a download in
    // progress. Asking for the same key again would replace the entry.
    return downloads[key] = std::make_shared<Download>();
  }
  // The source is created on first use of the key, so the request may come before the answer, as
  // it does in the size test.
  Tavrin::Task<std::int64_t> GetDownloadSize(const std::string& key) override { return sizes[key].GetTask(); }

  std::map<std::string, std::shared_ptr<Download>> downloads;
  std::map<std::string, Tavrin::TaskSource<std::int64_t>> sizes;
};

class AddressablesTest : public Testing::SdkTest {
 protected:
  AddressablesTest() {
    ThreadUtility::SetMainThreadId();
    Core::Setup({.Services = {Testing::FrameHostOver(loop),
                              {.ClassName = "Fendle.Addressables.AddressablesService",
                               .Create = [this] { return std::make_shared<AddressablesService>(addressables); },
                               .RequiredServices = std::vector<std::string>{"Ombrel.Engine.IFrameHostService"}}}});
    Core::Initialize();
    service = Core::GetService<AddressablesService>();
  }

  void Frame() { loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16)); }

  Tavrin::FrameLoop loop;
  HeldAddressables addressables;
  std::shared_ptr<AddressablesService> service;
};

TEST_F(AddressablesTest, AProxyReportsTheMeanProgressAndEndsWhenEveryKeyHasEndedFailedOrNot) {
  AddressablesDownloadProxy proxy;
  proxy.Initialize({"coal", "iron", "wood"});
  EXPECT_TRUE(proxy.IsDownloadingAssetsRequired());
  std::vector<float> progress;
  int finished = 0;
  proxy.StartDownloading([&](float share) { progress.push_back(share); }, [&] { ++finished; });
  EXPECT_TRUE(proxy.IsAssetsDownloadingInProgress());
  Frame();
  ASSERT_EQ(addressables.downloads.size(), 3U);

  addressables.downloads["coal"]->status = Tavrin::AddressableStatus::Succeeded;
  addressables.downloads["iron"]->percent = 0.5F;
  Frame();
  // Coal's percent is still 0, so its whole share comes from the status alone: (1 + 0.5 + 0) / 3 =
  // 0.5.
  EXPECT_FLOAT_EQ(progress.back(), (1 + 0.5F + 0) / 3) << "the finished key counts whole";
  EXPECT_EQ(finished, 0);

  addressables.downloads["iron"]->status = Tavrin::AddressableStatus::Failed;
  addressables.downloads["wood"]->status = Tavrin::AddressableStatus::Succeeded;
  Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(service->IsAssetDownloaded("coal"));
  EXPECT_FALSE(service->IsAssetDownloaded("iron")) << "a failed key is not on the device";
  EXPECT_FALSE(service->IsAssetDownloaded("never asked"));
  EXPECT_FALSE(proxy.IsAssetsDownloadingInProgress());
  // The run is over, yet iron has failed and is still not on the device, so the proxy goes on
  // saying that a download is required.
  EXPECT_TRUE(proxy.IsDownloadingAssetsRequired());
  for (const auto& [key, download] : addressables.downloads) {
    EXPECT_FALSE(download->valid) << key << " is released";
  }
}

TEST_F(AddressablesTest, ASizeOfNothingMarksTheKeyDownloadedWithoutADownload) {
  std::vector<bool> answers;
  service->CheckAssetDownloaded("coal", [&](bool downloaded) { answers.push_back(downloaded); });
  service->CheckAssetDownloaded("iron", [&](bool downloaded) { answers.push_back(downloaded); });
  addressables.sizes["coal"].SetResult(0);
  addressables.sizes["iron"].SetResult(2048);
  // Both checks are still open until the sizes arrive, and the order of the answers is that of the
  // SetResult calls: 0 bytes gives true, 2048 gives false.
  EXPECT_THAT(answers, testing::ElementsAre(true, false));
  EXPECT_TRUE(service->IsAssetDownloaded("coal"));
  EXPECT_FALSE(service->IsAssetDownloaded("iron"));
  EXPECT_TRUE(addressables.downloads.empty());
}

TEST_F(AddressablesTest, AStopOfTheServiceStopsEveryPendingDownloadAndHearsNoMoreOfThem) {
  const auto handler = service->DownloadAsset("coal");
  Frame();
  ASSERT_TRUE(service->IsAssetDownloadInProgress("coal"));
  EXPECT_EQ(service->GetPendingDownloadHandler("coal"), handler);
  int ended = 0;
  // The subscription is kept in a variable through to the last check, so that a late event would
  // still be counted.
  const auto counting = handler->DownloadCompleted.Subscribe([&](auto&) { ++ended; });

  service->Deinitialize();
  // A stopped handler reads as finished and at full percentage without having succeeded. Neither
  // field tells that the key is on the device; IsAssetDownloaded does.
  EXPECT_TRUE(handler->IsFinished);
  EXPECT_FLOAT_EQ(handler->PercentageComplete, 1);
  EXPECT_FALSE(addressables.downloads["coal"]->valid);
  // The source reports success after the stop. One more frame shows that the service no longer
  // polls it: no event comes and the key is not marked.
  addressables.downloads["coal"]->status = Tavrin::AddressableStatus::Succeeded;
  Frame();
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(service->IsAssetDownloaded("coal"));
}

TEST(ShippedAddressables, EveryKeyIsOnTheMachine) {
  Tavrin::ShippedAddressables shipped;
  EXPECT_EQ(shipped.GetDownloadSize("any").Result(), 0);
  EXPECT_EQ(shipped.DownloadDependencies("any")->Status(), Tavrin::AddressableStatus::Succeeded);
}

}  // namespace
}  // namespace Ombrel
