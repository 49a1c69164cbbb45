// The studio's collector, pointed at a loopback server through --content, gets the retention events of a run.
#include <gmock/gmock.h>

#include "app/root.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "support/drive_session.h"
#include "support/loopback_http_server.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

TEST(AnalyticsCollectorPlay, FiveMinutesIntoARunTheCollectorGetsARetentionEvent) {
  LoopbackHttpServer collector;
  collector.RouteOthers({{.Status = 200}});
  TemporaryFolder folder;
  const auto content = folder.Path() / "content";
  auto profiles =
      FromJson<AnalyticsProfiles>(*RealFileSystem().Read(ContentFolder() / "config" / "analytics_profiles.json"));
  profiles.offlineProfile.AnalyticsProfile->ServerUrl = collector.Address("/");
  std::filesystem::create_directories(content / "config");
  RealFileSystem().Write(content / "config" / "analytics_profiles.json", ToJson(profiles));

  DriveSession drive(folder.Path() / "save", {"--clock", "2027-01-04T12:00:00Z", "--content", content.string()});
  UntilMap(drive);
  EXPECT_THAT(collector.Requests(), testing::IsEmpty());
  // The thresholds count the time that the game ran from its start, which a suspension does not add to.
  drive.Send("wait 300");

  const auto requests = collector.Requests();
  ASSERT_EQ(requests.size(), 1U) << drive.LogTail();
  EXPECT_TRUE(requests[0].Raw.starts_with("POST /fire-event/ HTTP/1.1\r\n")) << requests[0].Raw;
  const JsonObject event = ParseJson(requests[0].Body).as_object();
  std::vector<std::string> members;
  for (const auto& member : event) {
    members.emplace_back(member.key());
  }
  EXPECT_THAT(members, testing::ElementsAre("SchemaVersion", "DataSet", "EventName", "TypeHint", "ValueStore"));
  EXPECT_EQ(event.at("DataSet").as_string(), profiles.offlineProfile.AnalyticsProfile->Dataset);
  EXPECT_EQ(event.at("EventName").as_string(), "RetentionTreshold");
  EXPECT_EQ(event.at("ValueStore").as_object().at("ThresholdMinutes").as_double(), 5.0);
  EXPECT_THAT(drive.Errors(), testing::IsEmpty());
  EXPECT_EQ(drive.Quit(), 0) << drive.LogTail();
}

}  // namespace
}  // namespace Tavrin::Testing
