#include "sdk/assets_service.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "sdk/frame_host.h"
#include "sdk/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr std::string_view Configuration = R"({
  "CoreAssets": {
    "timeout": 2000,
    "temporaryResourcesRetention": 7,
    "serverConfig": {"url": "https://cdn.example/"},
    "resources": [
      {"identifier": "posters", "defaultVariant": {"serverRelativePath": "/posters.png", "requiredVersion": 2}},
      {"identifier": "maps", "variants": [
        {"identifier": "sd", "serverRelativePath": "maps/sd.zip"},
        {"identifier": "hd", "serverRelativePath": "maps/hd.zip"}]},
      {"identifier": "../escape", "defaultVariant": {"serverRelativePath": "escape.png"}}
    ]
  }
})";

class AssetsServiceTest : public Testing::SdkTest {
 protected:
  AssetsServiceTest() {
    ThreadUtility::SetMainThreadId();
    clock.Set(Tavrin::DateTime::FromDate(2027, 1, 4, 12));
    http.Answer = [this](const Tavrin::HttpRequest& request) {
      Tavrin::HttpResponse response;
      response.StatusCode = 200;
      response.Headers = {{"Content-Type", contentType}};
      response.Body = "bytes of " + request.Url;
      return response;
    };
  }

  void Start(std::string_view configuration = Configuration) {
    Ship(configuration);
    Core::Setup({.Services = {{.ClassName = "Ombrel.Engine.FrameHostService",
                               .Identity = "Ombrel.Engine.IFrameHostService",
                               .Create = [this] { return std::make_shared<FrameHostService>(loop); },
                               .RequiredServices = std::vector<std::string>{}},
                              {.ClassName = "Ombrel.Assets.AssetsService",
                               .Identity = "Ombrel.Assets.IAssetsService",
                               .Create = [this] { return std::make_shared<AssetsService>(http, clock); },
                               .RequiredServices = std::vector<std::string>{"Ombrel.Engine.IFrameHostService"}}}});
    Core::Initialize();
    service = Core::Assets();
    ASSERT_NE(service, nullptr);
  }

  void Put(const std::string& relative, std::string_view text) {
    std::filesystem::create_directories(DataFile(relative).parent_path());
    std::ofstream(DataFile(relative)) << text;
  }

  void PutCached(const std::string& key, std::uint32_t version, std::string extension = {}) {
    Put(key + extension, "cached");
    Put(key + ".meta", Tavrin::ToJson(AssetMetadata{.fileVersion = version, .fileExtension = extension}));
  }

  // The files under the data folder, relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder.Path() / "data")) {
      return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "data")) {
      files.push_back(entry.path().lexically_relative(folder.Path() / "data").generic_string() +
                      (entry.is_directory() ? "/" : ""));
    }
    return files;
  }

  std::shared_ptr<AssetFileDownloadRequest> Download(const std::string& resource,
                                                     std::optional<std::string> variant = {}) {
    std::shared_ptr<AssetFileDownloadRequest> ended;
    service->DownloadResource(
        resource, std::move(variant), nullptr, [&](const auto& request) { ended = request; },
        [&](const auto& request) { ended = request; });
    return ended;
  }

  Tavrin::FrameLoop loop;
  Tavrin::ManualClock clock;
  Tavrin::RecordingHttpClient http;
  std::string contentType = "image/png";
  std::shared_ptr<IAssetsService> service;
};

TEST_F(AssetsServiceTest, ADownloadIsStoredWithTheExtensionOfItsTypeAndFoundAgainAfterARestart) {
  Start();
  const auto first = Download("posters");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSuccessful);
  EXPECT_EQ(first->DownloadedFileLocation, "AssetBundles/posters.png");
  EXPECT_EQ(http.Requests.at(0).Url, "https://cdn.example/posters.png");
  EXPECT_THAT(Files(), UnorderedElementsAre("AssetBundles/", "AssetBundles/posters.png", "AssetBundles/posters.meta"));
  EXPECT_EQ(service->GetCachedResourcePath("posters"), DataFile("AssetBundles/posters.png"));

  // The next start keeps it, and it counts as cached: nothing is fetched again.
  Core::Deinitialize();
  Core::Initialize();
  service = Core::Assets();
  EXPECT_TRUE(service->IsResourceUpToDate("posters"));
  EXPECT_TRUE(Download("posters")->IsSuccessful);
  EXPECT_EQ(http.Requests.size(), 1U);
  EXPECT_THAT(Files(), UnorderedElementsAre("AssetBundles/", "AssetBundles/posters.png", "AssetBundles/posters.meta"));
}

TEST_F(AssetsServiceTest, ANewDownloadReplacesTheFileAnOlderOneLeft) {
  PutCached("AssetBundles/posters", 1, ".png");
  Start();
  EXPECT_FALSE(service->IsResourceUpToDate("posters"));
  const auto request = Download("posters");
  EXPECT_TRUE(request->IsSuccessful);
  std::ifstream file(DataFile("AssetBundles/posters.png"));
  std::string text;
  std::getline(file, text);
  EXPECT_EQ(text, "bytes of https://cdn.example/posters.png");
  EXPECT_TRUE(service->IsResourceUpToDate("posters"));
}

TEST_F(AssetsServiceTest, TheStartRemovesUnconfiguredAndUnusedFilesAndKeepsTheRest) {
  PutCached("AssetBundles/posters", 2, ".png");
  PutCached("AssetBundles/maps/hd", 1);
  PutCached("AssetBundles/retired/winter", 1, ".jpg");
  PutCached("Temp/fresh_1", 1, ".png");
  PutCached("Temp/stale_2", 1);
  Cache::MarkUsed("Temp/fresh_1.png", clock.UtcNow() - Tavrin::TimeSpan::FromDays(6));
  Cache::MarkUsed("Temp/stale_2", clock.UtcNow() - Tavrin::TimeSpan::FromDays(30));
  Start();
  EXPECT_THAT(Files(), UnorderedElementsAre("AssetBundles/", "AssetBundles/posters.png", "AssetBundles/posters.meta",
                                            "AssetBundles/maps/", "AssetBundles/maps/hd", "AssetBundles/maps/hd.meta",
                                            "Temp/", "Temp/fresh_1.png", "Temp/fresh_1.meta"));
  EXPECT_TRUE(logged.Contains("Removed undefined assets resource from the cache: AssetBundles/retired/winter.jpg"));
  EXPECT_TRUE(logged.Contains("Removed unused assets temporary file from the cache: Temp/stale_2"));
}

TEST_F(AssetsServiceTest, VariantsAreChosenInConfigurationOrderFromTheDefaults) {
  Start();
  EXPECT_THROW(service->IsResourceUpToDate("maps"), std::invalid_argument);
  service->AddDefaultVariant("hd");
  service->AddDefaultVariant("sd");
  EXPECT_EQ(service->GetCachedResourcePath("maps"), DataFile("AssetBundles/maps/sd"));
  EXPECT_THROW(service->IsResourceUpToDate("maps", "uhd"), std::invalid_argument);
  EXPECT_THROW(service->IsResourceUpToDate("missing"), std::invalid_argument);
}

TEST_F(AssetsServiceTest, ACachePathThatWouldLeaveItsFolderIsRefusedWith400WritingNothing) {
  Start();
  const auto request = Download("../escape");
  ASSERT_NE(request, nullptr);
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::BadWebRequest);
  EXPECT_TRUE(http.Requests.empty());
  EXPECT_THAT(Files(), ElementsAre());
}

TEST_F(AssetsServiceTest, AFailedMetaWriteFailsTheDownloadWithASaveStatus) {
  Start();
  // A folder where the record goes.
  std::filesystem::create_directories(DataFile("AssetBundles/posters.meta"));
  const auto request = Download("posters");
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceSaveFailed);
  EXPECT_TRUE(logged.Contains("Could not create meta file for asset 'AssetBundles/posters' in version '2'."));
}

TEST_F(AssetsServiceTest, TemporaryResourcesAreCachedByUrlAndVersion) {
  Start();
  contentType = "image/jpeg";
  const std::string url = "https://cdn.example/creatives/banner.jpg?size=2";
  std::shared_ptr<AssetFileDownloadRequest> done;
  const auto keep = [&](const auto& request) { done = request; };
  service->DownloadTemporaryResource(url, 2, nullptr, keep, keep);
  ASSERT_TRUE(done && done->IsSuccessful);
  const std::string key = AssetsUtility::GetTemporaryCachePathForUrl(url);
  EXPECT_THAT(key, testing::StartsWith("Temp/banner_"));
  EXPECT_EQ(done->DownloadedFileLocation, key + ".jpg");
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 1));
  EXPECT_TRUE(logged.Contains("is higher than required"));
  EXPECT_FALSE(service->IsTemporaryResourceUpToDate(url, 3));

  // An outdated copy is fetched again under the same key, and its new record replaces the old one.
  service->DownloadTemporaryResource(url, 3, nullptr, keep, keep);
  EXPECT_EQ(http.Requests.size(), 2U);
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 3));
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), DataFile(key + ".jpg"));

  service->DeleteTemporaryResource(url);
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), std::nullopt);
  EXPECT_THAT(Files(), ElementsAre());
}

TEST(AssetsUtility, NamesAndAddresses) {
  EXPECT_EQ(AssetsUtility::CombineUri("https://cdn.example//", "//maps/sd.zip"), "https://cdn.example/maps/sd.zip");
  EXPECT_THROW(AssetsUtility::CombineUri("", "a"), std::invalid_argument);
  EXPECT_EQ(AssetsUtility::GetVariantCachePath("maps", ""), "AssetBundles/maps");
  EXPECT_EQ(AssetsUtility::GetFilePathInCache("//maps/sd.zip"), "AssetBundles/maps/sd.zip");
  // The hash of the two-lane string walk, as it names files that earlier runs cached.
  EXPECT_EQ(AssetsUtility::StableStringHash(""), 371857150);
  EXPECT_EQ(AssetsUtility::StableStringHash("a"), 372029373);
  EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl("https://cdn.example/creatives/banner.jpg?size=2"),
            "Temp/banner_1312970660");
  for (const auto& [type, extension] : std::vector<std::pair<std::string, std::string>>{
           {"video/mp4", ".mp4"}, {"image/jpg", ".jpg"}, {"image/jpeg", ".jpg"}, {"image/png; q=1", ""}, {"", ""}}) {
    EXPECT_EQ(AssetsUtility::ExtensionOfContentType(type), extension) << type;
  }
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(102), 100);
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(2), 1);
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(401), 401);
}

}  // namespace
}  // namespace Ombrel
