/*
 * Runs download requests against an HTTP client that normally holds a transfer open until the test
 * ends it, with time passing only as frames are run. Start creates a request, listens to its
 * events and starts it; the test then answers, breaks or stalls the transfer through
 * http.Held.back(). A request ends with Failed or Succeded and then Executed, and its StatusCode
 * is 0 on success or tells the kind of failure.
 */
#include "sdk/assets/file_download.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/core/frame_host.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

// Downloads on the virtual clock: each frame moves real time by 100 ms.
class FileDownloadTest : public Testing::SdkTest {
 protected:
  FileDownloadTest() {
    ThreadUtility::SetMainThreadId();
    Core::Setup({.Services = {{.ClassName = "Ombrel.Engine.FrameHostService",
                               .Create = [this] { return std::make_shared<FrameHostService>(loop); },
                               .RequiredServices = std::vector<std::string>{}}}});
    Core::Initialize();
    http.HoldDownloads = true;
  }

  // Ten frames make a second. Adding 0.5 before the cast rounds to the nearest frame, so 2.4 gives
  // 24 frames even if the product falls a hair below 24.
  void Seconds(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame) {
      loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(100));
    }
  }

  // Overwriting and the listeners are set before StartDownload, because a request can end inside
  // that call, as with an existing target. The subscriptions are kept in events for the life of
  // the test.
  std::shared_ptr<FileDownloadRequest> Start(std::string url, bool overwrite = true, int timeout = 2000) {
    auto request =
        FileDownloadRequest::Create(http, std::move(url), "files/a.png", TargetDirectory::PersistentDataPath, timeout);
    request->OverwriteIfExists = overwrite;
    events.push_back(request->Failed.Subscribe([this] { ended.push_back("Failed"); }));
    events.push_back(request->Succeded.Subscribe([this] { ended.push_back("Succeded"); }));
    events.push_back(request->Executed.Subscribe([this] { ended.push_back("Executed"); }));
    request->StartDownload();
    return request;
  }

  static Tavrin::HttpResponse Answer(int status, std::string body = {}) {
    Tavrin::HttpResponse response;
    response.StatusCode = status;
    response.Reason = status == 200 ? "OK" : "Trouble";
    response.Body = std::move(body);
    return response;
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingHttpClient http;
  std::vector<Tavrin::Subscription> events;
  std::vector<std::string> ended;
};

TEST_F(FileDownloadTest, AnErrorOfTheTransferFailsTheRequestWithItsCause) {
  const auto request = Start("https://cdn.example/a.png");
  try {
    try {
      throw std::runtime_error("socket closed");
    } catch (...) {
      // Throwing from inside the handler nests the first error in the second, and
      // current_exception is likewise taken while the outer one is being handled. Error then lists
      // both messages, outer first.
      std::throw_with_nested(std::runtime_error("transfer broke"));
    }
  } catch (...) {
    http.Held.back().Source.SetException(std::current_exception());
  }
  EXPECT_EQ(request->StatusCode, 100);
  EXPECT_EQ(request->Error, "Unhandled exception during file download.\ntransfer broke InnerException: socket closed ");
  EXPECT_THAT(ended, ElementsAre("Failed", "Executed"));
}

TEST_F(FileDownloadTest, AnAnswersStatusGivesTheRequestsCode) {
  struct Case {
    int Http;
    int Status;
  };
  // A redirect handed back as the answer counts as 400, like a missing page; only 200 of these
  // four leaves a file.
  for (const Case& c : {Case{200, 0}, Case{404, 400}, Case{503, 500}, Case{302, 400}}) {
    SCOPED_TRACE(c.Http);
    ended.clear();
    const auto request = Start("https://cdn.example/a.png");
    http.Held.back().Finish(Answer(c.Http, "picture"));
    EXPECT_EQ(request->StatusCode, c.Status);
    EXPECT_TRUE(request->Completed);
    EXPECT_THAT(ended, ElementsAre(c.Status == 0 ? "Succeded" : "Failed", "Executed"));
    EXPECT_EQ(std::filesystem::exists(DataFile("files/a.png")), c.Status == 0);
    // Removed so that the file of the 200 case cannot be taken for a result of the next one.
    std::filesystem::remove(DataFile("files/a.png"));
  }
  // No status is set here: the client's Failure text becomes Error, and the code is 400.
  Tavrin::HttpResponse unreachable;
  unreachable.Failure = "Host not found";
  const auto request = Start("https://cdn.example/a.png");
  http.Held.back().Finish(unreachable);
  EXPECT_EQ(request->StatusCode, 400);
  EXPECT_EQ(request->Error, "Host not found");
}

TEST_F(FileDownloadTest, AStallPastTheTimeOutFailsWhileSteadyProgressNeverDoes) {
  const auto steady = Start("https://cdn.example/slow.png");
  // Ten seconds pass, five times the 2000 ms limit, but a report each second keeps the request
  // alive. The last one, 9 of 10, gives the 0.9 progress.
  for (int second = 0; second < 10; ++second) {
    Seconds(1);
    http.Held.back().Report(second, 10);
  }
  EXPECT_FALSE(steady->Completed);
  EXPECT_FLOAT_EQ(steady->DownloadProgress, 0.9F);
  http.Held.back().Finish(Answer(200, "slow"));
  EXPECT_EQ(steady->StatusCode, 0);

  ended.clear();
  const auto stalled = Start("https://cdn.example/stalled.png");
  http.Held.back().Report(1, 10);
  // 2000 ms allow four idle steps; the fifth, at 2.5 s, ends it.
  Seconds(2.4);
  EXPECT_FALSE(stalled->Completed);
  // Two more frames reach 2.6 s, beyond the fifth step of 0.5 s.
  Seconds(0.2);
  EXPECT_EQ(stalled->StatusCode, FileDownloaderStatusCode::Timeout);
  EXPECT_EQ(stalled->Error, "Request timed out.");
  EXPECT_THAT(ended, ElementsAre("Failed", "Executed"));
}

TEST_F(FileDownloadTest, ACancelEndsWith401ThenExecutedAndLaterReportsAreIgnored) {
  const auto request = Start("https://cdn.example/a.png");
  request->CancelDownload();
  EXPECT_EQ(request->StatusCode, FileDownloaderStatusCode::WebRequestCanceled);
  EXPECT_EQ(request->Error, "Request has been cancelled.");
  // The answer comes after the cancel, and the five seconds run past the time-out; neither adds an
  // event or a file.
  http.Held.back().Finish(Answer(200, "late"));
  Seconds(5);
  EXPECT_THAT(ended, ElementsAre("Failed", "Executed"));
  EXPECT_FALSE(std::filesystem::exists(DataFile("files/a.png")));
}

TEST_F(FileDownloadTest, AnExistingTargetFailsWith102WithoutARequest) {
  std::filesystem::create_directories(DataFile("files"));
  std::ofstream(DataFile("files/a.png")) << "old";
  const auto request = Start("https://cdn.example/a.png", false);
  EXPECT_EQ(request->StatusCode, FileDownloaderStatusCode::FileAlreadyExist);
  EXPECT_EQ(*request->Error, "Destination target file (" + DataFile("files/a.png").string() +
                                 ") exists. Set OverwriteIfExists to true, if you want to enable file overwrites.");
  EXPECT_TRUE(http.Requests.empty());
}

TEST_F(FileDownloadTest, AFailedWriteOfASuccessfulAnswerIsASaveFailure) {
  // With holding off, the client takes its answer from http.Answer, and the request has finished
  // by the time StartDownload returns.
  http.HoldDownloads = false;
  // The destination is a folder, so the body cannot be written.
  std::filesystem::create_directories(DataFile("files/a.png"));
  http.Answer = [](const Tavrin::HttpRequest&) { return Answer(200, "picture"); };
  auto request = FileDownloadRequest::Create(http, "https://cdn.example/a.png", "files/a.png",
                                             TargetDirectory::PersistentDataPath);
  request->OverwriteIfExists = true;
  request->StartDownload();
  EXPECT_EQ(request->StatusCode, FileDownloaderStatusCode::FileSaveFailed);
  ASSERT_TRUE(request->Error);
  EXPECT_THAT(*request->Error, testing::StartsWith("Unhandled IO exception during file download.\n"));
}

TEST_F(FileDownloadTest, ADestinationOutsideItsFolderIsRefusedWithoutARequest) {
  const std::vector<std::shared_ptr<FileDownloadRequest>> refused = {
      FileDownloadRequest::Create(http, "https://cdn.example/a", "../outside.png", TargetDirectory::PersistentDataPath),
      FileDownloadRequest::Create(http, "https://cdn.example/a", "AssetBundles/../../outside.png",
                                  TargetDirectory::PersistentDataPath),
      FileDownloadRequest::CreateInFolder(http, "https://cdn.example/..", TargetDirectory::PersistentDataPath),
      FileDownloadRequest::CreateInFolder(http, "https://cdn.example/", TargetDirectory::PersistentDataPath),
  };
  // Creation still returns a request; the refusal comes out as BadWebRequest once it is started.
  // The second path enters a subfolder and climbs two levels, which ends above the root, and the
  // last two addresses give .. and nothing as file names.
  for (const auto& request : refused) {
    request->StartDownload();
    EXPECT_EQ(request->StatusCode, FileDownloaderStatusCode::BadWebRequest);
  }
  EXPECT_TRUE(http.Requests.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "outside.png"));
  // The query is cut off before the name is taken, so b.png?v=2 becomes b.png.
  const auto inside =
      FileDownloadRequest::CreateInFolder(http, "https://cdn.example/b.png?v=2", TargetDirectory::PersistentDataPath);
  EXPECT_EQ(inside->DestinationPath(), DataFile("b.png"));
}

TEST(FileDownloaderStatusCode, MessagesAndHttpMapping) {
  EXPECT_EQ(FileDownloaderStatusCode::GetMessage(101), "Not enough space on disk to save file.");
  EXPECT_EQ(FileDownloaderStatusCode::GetMessage(3), std::nullopt);
  // 299 and 599 are the last codes of their ranges; 600 lies beyond both and falls to 400.
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(299), 0);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(599), 500);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(600), 400);
}

}  // namespace
}  // namespace Ombrel
