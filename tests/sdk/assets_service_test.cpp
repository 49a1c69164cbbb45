/*
 * Runs the assets service against a recording web client, a hand-set clock and a temporary data
 * folder, and checks downloads, the cache on disk, texture and bundle loading and the cleanup at
 * start. Files that must be there at start are written first; then Start ships the configuration
 * and brings the service up, and the test sets what the client answers. Results are read from the
 * request object, the recorded web requests, the log and the files on disk. Cancelling and
 * unpacking a bundle need a turn of the frame loop. Two tests at the level of the bundle and path
 * helpers need no service.
 */
#include "sdk/assets/assets_service.h"

#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/codecs.h"
#include "base/json/json.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// The entries differ on purpose. "posters" needs version 2 and has one default variant; "maps" has
// two variants and no default, so a variant must be chosen; "../escape" has an identifier that
// climbs out of the cache folder; "badge" ships version 3 while 2 is required; "scenery" names a
// bundle. Tests depend on these numbers and on "sd" standing before "hd".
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
      {"identifier": "../escape", "defaultVariant": {"serverRelativePath": "escape.png"}},
      {"identifier": "badge", "defaultVariant": {"serverRelativePath": "badge.png", "requiredVersion": 2,
        "streamingAssetsPath": "shipped/badge.png", "versionInStreamingAssets": 3}},
      {"identifier": "scenery", "defaultVariant": {"serverRelativePath": "scenery.tar.gz",
        "resourceName": "scenery"}}
    ]
  }
})";

// Holds the fakes the service is built over, so they live as long as the test. The service does
// not exist until Start has run, which lets a test prepare files and paths beforehand.
class AssetsServiceTest : public Testing::SdkTest {
 protected:
  AssetsServiceTest() {
    ThreadUtility::SetMainThreadId();
    // Noon on 4 January 2027. Ages of temporary files are counted back from this moment, so the
    // retention test does not depend on the real date.
    clock.Set(Tavrin::DateTime::FromDate(2027, 1, 4, 12));
    http.Answer = [this](const Tavrin::HttpRequest& request) {
      Tavrin::HttpResponse response;
      response.StatusCode = 200;
      response.Headers = {{"Content-Type", contentType}};
      response.Body = body.empty() ? "bytes of " + request.Url : body;
      return response;
    };
  }

  // The configuration is shipped before the core is set up, and the service is fetched after
  // Initialize. The assets service declares the frame host as required, so that one is registered
  // too, driven by this fixture's loop. A failed assertion here returns from Start, not from the
  // calling test.
  void Start(std::string_view configuration = Configuration) {
    Ship(configuration);
    Core::Setup({.Services = {Testing::FrameHostOver(loop),
                              {.ClassName = "Ombrel.Assets.AssetsService",
                               .Identity = "Ombrel.Assets.IAssetsService",
                               .Create = [this] { return std::make_shared<AssetsService>(http, clock); },
                               .RequiredServices = std::vector<std::string>{"Ombrel.Engine.IFrameHostService"}}}});
    Core::Initialize();
    service = Core::Assets();
    ASSERT_NE(service, nullptr);
  }

  void Put(const std::string& relative, std::string_view text) {
    // An output stream does not create missing folders, so nested keys such as
    // "AssetBundles/maps/hd" need their parents made first.
    std::filesystem::create_directories(DataFile(relative).parent_path());
    std::ofstream(DataFile(relative)) << text;
  }

  // Lays down a cached resource as the service stores it: the content under the key plus its
  // extension, and a record under the key plus ".meta". For "AssetBundles/posters" and ".png" that
  // gives posters.png and posters.meta; the record's name leaves the extension out and carries it
  // inside.
  void PutCached(const std::string& key, std::uint32_t version, std::string extension = {}) {
    Put(key + extension, "cached");
    Put(key + ".meta", Tavrin::ToJson(AssetMetadata{.fileVersion = version, .fileExtension = extension}));
  }

  // The files under the data folder, relative to it.
  std::vector<std::string> Files() const {
    // Folders are listed too, marked with a trailing slash, so a test also notices an empty folder
    // left behind. The order of the walk is unspecified, so callers with several entries compare
    // without order. A data folder that was never created gives an empty list, where the iterator
    // would throw.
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
    // Both callbacks store the request here, so the caller gets it whether the download succeeded
    // or failed, and null if neither ran. They refer to this local variable, so the download must
    // end before DownloadResource returns; do not use this helper while the client holds
    // downloads.
    std::shared_ptr<AssetFileDownloadRequest> ended;
    service->DownloadResource(
        resource, std::move(variant), nullptr, [&](const auto& request) { ended = request; },
        [&](const auto& request) { ended = request; });
    return ended;
  }

  Tavrin::FrameLoop loop;
  Tavrin::ManualClock clock;
  Tavrin::RecordingHttpClient http;
  // Decides the extension of the stored file: the default gives ".png", and "image/jpeg" gives
  // ".jpg".
  std::string contentType = "image/png";
  // Empty means that the client answers with text built from the address.
  std::string body;
  std::shared_ptr<IAssetsService> service;
};

// Two pixels, opaque red and half-clear blue.
const std::string Picture = *Tavrin::FromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8AAQg0AD3oDfnfpf5cAAAAASUVORK5CYII=");

// A gzip-compressed tar archive of the files.
std::string Bundle(const std::vector<std::pair<std::string, std::string>>& files) {
  // Each file becomes a 512-byte header, then its bytes, then zeros up to the next multiple of
  // 512. Names go in at offset 0 unchecked, which lets a test write paths that leave the folder.
  // Keep them within the 100 bytes tar gives the name field.
  std::string archive;
  for (const auto& [name, bytes] : files) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    // Tar stores the size as octal text. Eleven digits leave the last byte of the twelve-byte
    // field at zero as its end; a file of 2 bytes gives 00000000002.
    const std::string size = fmt::format("{:011o}", bytes.size());
    header.replace(124, size.size(), size);
    // Type '0' marks a regular file.
    header[156] = '0';
    // The length is given because the literal holds a zero byte, at which a string built without
    // it would stop.
    header.replace(257, 6, std::string("ustar\0", 6));
    // The outer remainder keeps a file that already fills its block from getting another 512
    // zeros: 2 bytes get 510 of padding, 512 bytes get none.
    archive += header + bytes + std::string((512 - bytes.size() % 512) % 512, '\0');
  }
  // Two blocks of zeros mark the end of a tar archive.
  archive += std::string(1024, '\0');
  return Tavrin::GzipCompress(archive);
}

TEST_F(AssetsServiceTest, ATextureIsDownloadedDecodedAndNextTimeReadFromTheCache) {
  Start();
  // Must be real image bytes, as the default answer would download but not decode.
  body = Picture;
  int finished = 0;
  float lastProgress = 0;
  const auto request = service->LoadTexture(
      "posters", std::nullopt, [&](TextureRequest&) { ++finished; },
      [&](TextureRequest& updated) { lastProgress = updated.Progress(); });
  // No frame is run: the client answers within the call, so the whole load is over when
  // LoadTexture returns. The assertion stops the test before the results below are read from an
  // unfinished request.
  ASSERT_TRUE(request->IsDone);
  EXPECT_TRUE(request->IsSuccessful) << request->Error;
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::Success);
  EXPECT_EQ(request->State, AssetRequestState::Idle);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(lastProgress, 1);
  ASSERT_NE(request->LoadedTexture, nullptr);
  const Tavrin::PixelPicture& picture = request->LoadedTexture->Picture;
  // The size is asserted, not just expected, because the pixels are indexed right after.
  ASSERT_EQ(picture.Width, 2);
  ASSERT_EQ(picture.Height, 1);
  EXPECT_EQ(picture.Pixels[0], (Tavrin::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(picture.Pixels[1], (Tavrin::Pixel{0, 0, 255, 128}));
  EXPECT_FALSE(service->IsDownloadingResource("posters"));

  // The callbacks may be left out. The count of one web request below covers both loads, which
  // proves that the second one read the file the first had stored.
  const auto again = service->LoadTexture("posters");
  EXPECT_TRUE(again->IsSuccessful);
  EXPECT_EQ(http.Requests.size(), 1U);
  EXPECT_TRUE(logged.Contains("Loading resource \"posters\" from local cache..."));
}

// The client answers 200 with plain text under an image type, so the transfer succeeds and the
// failure comes from decoding. The texture must then stay null.
TEST_F(AssetsServiceTest, AFileThatIsNoPictureFailsTheLoadWith200) {
  Start();
  const auto request = service->LoadTexture("posters");
  EXPECT_FALSE(request->IsSuccessful);
  EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(request->Error, "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
  EXPECT_EQ(request->LoadedTexture, nullptr);
}

// Version 3 is shipped and 2 is required, so the shipped copy is good enough and no web request
// may be made. The paths are set and the picture written before Start.
TEST_F(AssetsServiceTest, AShippedCopyNewEnoughIsLoadedWithoutAsking) {
  FileUtility::SetPaths({.PersistentDataPath = folder.Path() / "data", .StreamingAssetsPath = folder.Path() / "ship"});
  std::filesystem::create_directories(folder.Path() / "ship" / "shipped");
  // Binary mode keeps the picture's bytes from newline translation on platforms that do it.
  std::ofstream(folder.Path() / "ship" / "shipped" / "badge.png", std::ios::binary) << Picture;
  Start();
  const auto request = service->LoadTexture("badge", std::nullopt, nullptr, nullptr);
  EXPECT_TRUE(request->IsSuccessful) << request->Error;
  EXPECT_TRUE(http.Requests.empty());
  EXPECT_TRUE(logged.Contains("Resource \"badge\" version in streaming assets is higher than required."));
}

TEST_F(AssetsServiceTest, ASecondLoadWhileTheFirstDownloadsFailsWith402AndACancelEndsTheFirstOnce) {
  Start();
  // Keeps the download open, so there is a time in which a second load and a cancel can meet it.
  http.HoldDownloads = true;
  int firstFinished = 0;
  const auto first = service->LoadTexture("posters", std::nullopt, [&](TextureRequest&) { ++firstFinished; });
  EXPECT_EQ(first->State, AssetRequestState::Downloading);
  EXPECT_TRUE(service->IsDownloadingResource("posters"));
  EXPECT_EQ(service->GetCurrentDownloadRequest("posters"), first);

  // Gets a request object of its own that ends at once with an error, while the first download
  // goes on and stays the current one for "posters".
  const auto second = service->LoadTexture("posters");
  EXPECT_TRUE(second->IsDone);
  EXPECT_EQ(second->StatusCode, AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_THAT(second->Error, testing::EndsWith("before starting the download. "));

  // Cancelling a request that only reads a file changes nothing.
  second->CancelDownload();
  EXPECT_TRUE(logged.Contains("Cannot cancel request which is currently not downloading file."));

  // Goes by resource, so it reaches the first request, the one registered as downloading. The
  // results are read after a frame has run, and the finish callback must have been called exactly
  // once.
  service->CancelDownload("posters");
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  EXPECT_TRUE(first->IsDone);
  EXPECT_FALSE(first->IsSuccessful);
  EXPECT_EQ(first->StatusCode, AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_EQ(first->Error, "Client closed the request.");
  EXPECT_EQ(firstFinished, 1);
  EXPECT_FALSE(service->IsDownloadingResource("posters"));
}

TEST_F(AssetsServiceTest, ABundleUnpacksIntoACatalogOnTheNextFrameAndIsThenTakenFromMemory) {
  Start();
  contentType = "application/gzip";
  // Two kinds of content: a data file, and a picture that the catalog must later find by its bare
  // name "Beacon", without folder or extension.
  body = Bundle({{"prefabs/Lighthouse.json", "{}"}, {"icons/Beacon.png", Picture}});
  const auto request = service->LoadBundle("scenery");
  // The archive has arrived by now, but unpacking waits for a frame, so the request is not
  // finished yet.
  EXPECT_EQ(request->State, AssetRequestState::Loading);
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  ASSERT_TRUE(request->IsSuccessful) << request->Error;
  ASSERT_NE(request->Bundle, nullptr);
  EXPECT_EQ(request->Bundle->Name(), "scenery");
  EXPECT_TRUE(request->Bundle->Catalog().Find("Beacon", Tavrin::AssetKind::Image));

  // The variant names the loaded bundle, so it is handed over at once.
  const auto again = service->LoadBundle("scenery");
  EXPECT_TRUE(again->IsSuccessful);
  EXPECT_EQ(again->Bundle, request->Bundle);
  EXPECT_TRUE(logged.Contains("Loading asset bundle \"scenery\" from memory..."));

  // The same archive under another resource is the same bundle, which is loaded already.
  const auto twice = service->LoadTemporaryBundle("https://cdn.example/scenery.tar.gz", 1);
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  EXPECT_EQ(twice->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(twice->Error, "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.");

  // Copied before unloading, because the path is needed after the bundle has given up its files.
  // From here on the name hides the fixture's own folder.
  const auto folder = request->Bundle->Folder();
  // Unloading deletes the unpacked files and takes the bundle off the list of loaded ones, even
  // though the request still points to it.
  request->Bundle->Unload();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(Tavrin::AssetBundle::Loaded("scenery"), nullptr);
}

TEST(AssetBundle, AnEntryThatWouldLeaveItsFolderRefusesTheWholeBundle) {
  const Tavrin::Testing::TemporaryFolder folder;
  // Three ways out: straight up, an absolute path, and one that goes down first, since
  // "inner/../../outside.json" comes to "../outside.json". A check of the first characters alone
  // would miss the last.
  for (const std::string name : {"../outside.json", "/etc/outside.json", "inner/../../outside.json"}) {
    // A harmless entry comes first, so the null below shows that one bad entry refuses the whole
    // archive. The temporary stream closes at the end of this statement, so the file is complete
    // before it is loaded, and each round overwrites the last.
    std::ofstream(folder.Path() / "evil.tar.gz", std::ios::binary) << Bundle({{"fine.json", "{}"}, {name, "{}"}});
    EXPECT_EQ(Tavrin::AssetBundle::LoadFromFile(folder.Path() / "evil.tar.gz"), nullptr) << name;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "outside.json"));
  }
  // Bytes that are not gzip at all must also give null, not an exception.
  std::ofstream(folder.Path() / "plain.tar.gz", std::ios::binary) << "not an archive";
  EXPECT_EQ(Tavrin::AssetBundle::LoadFromFile(folder.Path() / "plain.tar.gz"), nullptr);
}

TEST_F(AssetsServiceTest, ATemporaryTextureIsKeptByUrlAndReadBackWithoutAsking) {
  Start();
  body = Picture;
  const std::string url = "https://cdn.example/creatives/icon.png";
  // Format 25 is logged as unsupported, yet the load succeeds and the texture still reports the
  // format asked for.
  const auto first = service->LoadTemporaryTexture(url, 1, {.Format = 25});
  EXPECT_TRUE(first->IsSuccessful) << first->Error;
  EXPECT_EQ(first->LoadedTexture->Format, 25);
  EXPECT_TRUE(logged.Contains("Current platform does not support this format 25. The texture will be decompressed."));
  // Same address and version, so the file stored under "Temp/icon_" and a hash serves it, and the
  // count of web requests stays at one.
  const auto second = service->LoadTemporaryTexture(url, 1);
  EXPECT_TRUE(second->IsSuccessful);
  EXPECT_EQ(http.Requests.size(), 1U);
  EXPECT_TRUE(logged.Contains("Will load resource '" + url + "' from local cache under path 'Temp/icon_"));
}

TEST_F(AssetsServiceTest, ADownloadIsStoredWithTheExtensionOfItsTypeAndFoundAgainAfterARestart) {
  Start();
  const auto first = Download("posters");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSuccessful);
  EXPECT_EQ(first->DownloadedFileLocation, "AssetBundles/posters.png");
  // The server address ends in a slash and the relative path begins with one; they are joined with
  // a single slash.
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
  // The record says version 1 while the configuration requires 2, so the copy survives the start
  // but counts as outdated.
  PutCached("AssetBundles/posters", 1, ".png");
  Start();
  EXPECT_FALSE(service->IsResourceUpToDate("posters"));
  const auto request = Download("posters");
  EXPECT_TRUE(request->IsSuccessful);
  // Reads the content back, because the old and the new file share a name and a list of files
  // would not show which one is there. The old content was "cached".
  std::ifstream file(DataFile("AssetBundles/posters.png"));
  std::string text;
  std::getline(file, text);
  EXPECT_EQ(text, "bytes of https://cdn.example/posters.png");
  EXPECT_TRUE(service->IsResourceUpToDate("posters"));
}

// Covers both cleanup rules. Bundles go when the configuration does not name them, so
// "retired/winter" is removed and "maps/hd" stays. Temporary files go by last use against a
// retention of 7 days: 6 days ago is kept, 30 days ago is removed.
TEST_F(AssetsServiceTest, TheStartRemovesUnconfiguredAndUnusedFilesAndKeepsTheRest) {
  PutCached("AssetBundles/posters", 2, ".png");
  PutCached("AssetBundles/maps/hd", 1);
  PutCached("AssetBundles/retired/winter", 1, ".jpg");
  PutCached("Temp/fresh_1", 1, ".png");
  PutCached("Temp/stale_2", 1);
  // Last use is recorded under the stored file's name with its extension, not under the bare key.
  Cache::MarkUsed("Temp/fresh_1.png", clock.UtcNow() - Tavrin::TimeSpan::FromDays(6));
  Cache::MarkUsed("Temp/stale_2", clock.UtcNow() - Tavrin::TimeSpan::FromDays(30));
  Start();
  // The match is exact, so it also requires that the records of removed files and the emptied
  // "retired" folder are gone.
  EXPECT_THAT(Files(), UnorderedElementsAre("AssetBundles/", "AssetBundles/posters.png", "AssetBundles/posters.meta",
                                            "AssetBundles/maps/", "AssetBundles/maps/hd", "AssetBundles/maps/hd.meta",
                                            "Temp/", "Temp/fresh_1.png", "Temp/fresh_1.meta"));
  EXPECT_TRUE(logged.Contains("Removed undefined assets resource from the cache: AssetBundles/retired/winter.jpg"));
  EXPECT_TRUE(logged.Contains("Removed unused assets temporary file from the cache: Temp/stale_2"));
}

TEST_F(AssetsServiceTest, VariantsAreChosenInConfigurationOrderFromTheDefaults) {
  Start();
  // "maps" has no default variant and no default names have been added yet, so nothing can be
  // chosen.
  EXPECT_THROW(service->IsResourceUpToDate("maps"), std::invalid_argument);
  // Added in the reverse of the configuration's order. "sd" still wins below, because the
  // configuration lists it first.
  service->AddDefaultVariant("hd");
  service->AddDefaultVariant("sd");
  EXPECT_EQ(service->GetCachedResourcePath("maps"), DataFile("AssetBundles/maps/sd"));
  EXPECT_THROW(service->IsResourceUpToDate("maps", "uhd"), std::invalid_argument);
  EXPECT_THROW(service->IsResourceUpToDate("missing"), std::invalid_argument);
}

// The key would become "AssetBundles/../escape". It is refused before the client is asked, and not
// even the cache folder is created.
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
  // Made after Start, so the cleanup at start has already run. A folder at the record's path makes
  // writing the record fail although the download itself was answered.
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
  // One callback for success and failure; it keeps the latest request, so the second download
  // below replaces the first.
  const auto keep = [&](const auto& request) { done = request; };
  service->DownloadTemporaryResource(url, 2, nullptr, keep, keep);
  ASSERT_TRUE(done && done->IsSuccessful);
  const std::string key = AssetsUtility::GetTemporaryCachePathForUrl(url);
  EXPECT_THAT(key, testing::StartsWith("Temp/banner_"));
  EXPECT_EQ(done->DownloadedFileLocation, key + ".jpg");
  // The stored version 2 satisfies a need for 1 but not for 3: the version asked for is a minimum,
  // not an exact match.
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 1));
  EXPECT_TRUE(logged.Contains("is higher than required"));
  EXPECT_FALSE(service->IsTemporaryResourceUpToDate(url, 3));

  // An outdated copy is fetched again under the same key, and its new record replaces the old one.
  service->DownloadTemporaryResource(url, 3, nullptr, keep, keep);
  EXPECT_EQ(http.Requests.size(), 2U);
  EXPECT_TRUE(service->IsTemporaryResourceUpToDate(url, 3));
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), DataFile(key + ".jpg"));

  // Removes the content, its record and the emptied "Temp" folder, as the empty list below
  // requires.
  service->DeleteTemporaryResource(url);
  EXPECT_EQ(service->GetCachedTemporaryResourcePath(url), std::nullopt);
  EXPECT_THAT(Files(), ElementsAre());
}

TEST(AssetsUtility, NamesAndAddresses) {
  EXPECT_EQ(AssetsUtility::CombineUri("https://cdn.example//", "//maps/sd.zip"), "https://cdn.example/maps/sd.zip");
  EXPECT_THROW(AssetsUtility::CombineUri("", "a"), std::invalid_argument);
  // An empty variant name adds no trailing slash to the path.
  EXPECT_EQ(AssetsUtility::GetVariantCachePath("maps", ""), "AssetBundles/maps");
  EXPECT_EQ(AssetsUtility::GetFilePathInCache("//maps/sd.zip"), "AssetBundles/maps/sd.zip");
  // The hash of the two-lane string walk, as it names files that earlier runs cached.
  EXPECT_EQ(AssetsUtility::StableStringHash(""), 371857150);
  EXPECT_EQ(AssetsUtility::StableStringHash("a"), 372029373);
  // The key is the file name without extension or query, then an underscore and the hash. These
  // numbers must not change, or files cached by earlier runs would no longer be found.
  EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl("https://cdn.example/creatives/banner.jpg?size=2"),
            "Temp/banner_1312970660");
  // Types are matched as a whole: both spellings of jpeg give ".jpg", while a type with a
  // parameter after it, or an empty one, gives no extension.
  for (const auto& [type, extension] : std::vector<std::pair<std::string, std::string>>{
           {"video/mp4", ".mp4"}, {"image/jpg", ".jpg"}, {"image/jpeg", ".jpg"}, {"image/png; q=1", ""}, {"", ""}}) {
    EXPECT_EQ(AssetsUtility::ExtensionOfContentType(type), extension) << type;
  }
  // The first two codes are translated, while 401 passes through unchanged.
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(102), 100);
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(2), 1);
  EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(401), 401);
}

}  // namespace
}  // namespace Ombrel
