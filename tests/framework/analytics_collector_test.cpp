/*
 * Drives the analytics queue by hand, with a manual clock in place of real time and an HTTP client
 * that holds posts open in place of a server. An event given to a layer or service becomes a JSON
 * body in the client's list, and the next one follows only when the test answers the post before
 * it. Advancing the delay sets off timeouts and retention events. The later tests check which
 * service a manager puts in the locator and which profile supplies the configuration.
 */
#include "framework/services/analytics_collector.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "framework/services/analytics_manager.h"
#include "sdk/analytics/analytics_events.h"
#include "support/manual_delay.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Holds every post open until the test answers or cancels it, so that the order of posts can be seen.
class HeldHttpClient final : public IHttpClient {
 public:
  // One post as the client received it. The cancellation registration is kept beside the answer,
  // so it lasts as long as the record does.
  struct Held {
    HttpRequest Request;
    TaskSource<HttpResponse> Answer;
    CancellationRegistration OnCancel;
  };

  Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation) override {
    auto held = std::make_shared<Held>(Held{std::move(request), {}, nullptr});
    // The callback captures the answer alone and not the whole record, which would otherwise be
    // owned by a callback whose registration it owns. The IsDone check matters because
    // cancellation may come after the test has already answered.
    held->OnCancel = cancellation.OnCancel([answer = held->Answer] {
      if (!answer.IsDone()) {
        answer.Cancel();
      }
    });
    posts.push_back(held);
    return held->Answer.GetTask();
  }

  // The collector only posts.
  Task<HttpDownloadResult> Download(HttpDownload /*download*/, CancellationToken /*cancellation*/) override {
    ADD_FAILURE() << "the collector downloaded a file";
    TaskSource<HttpDownloadResult> none;
    none.SetResult({});
    return none.GetTask();
  }

  // Answers the oldest open post, so there must be one: Pending() gives null when all are done,
  // and the result is used unchecked. The layer may post its next event from inside SetResult,
  // which grows the list; the shared pointer keeps this record alive meanwhile.
  void AnswerNext(int status) {
    auto next = Pending();
    HttpResponse response;
    response.StatusCode = status;
    next->Answer.SetResult(response);
  }

  // Searches from the oldest post and skips those answered or cancelled. After a timeout it
  // therefore finds the repeated post, not the one given up.
  std::shared_ptr<Held> Pending() const {
    for (const auto& post : posts) {
      if (!post->Answer.IsDone()) {
        return post;
      }
    }
    return nullptr;
  }

  // Lists bodies in the order of posting, open or done, so a post made twice appears twice.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const auto& post : posts) {
      bodies.push_back(post->Request.Body);
    }
    return bodies;
  }

  std::vector<std::shared_ptr<Held>> posts;
};

struct TestEvent : Kestro::AnalyticsEventOf<TestEvent> {
  static constexpr std::string_view Name = "TestEvent";
  std::int32_t Number = 0;
};
// Describes Number to code that walks an event's members, which is how it can reach the ValueStore
// object that NumberIn reads.
BOOST_DESCRIBE_STRUCT(TestEvent, (Kestro::AAnalyticsEvent), (Number))

std::shared_ptr<TestEvent> Numbered(std::int32_t number) {
  auto event = std::make_shared<TestEvent>();
  event->Number = number;
  return event;
}

// Reads the number back from a posted body. A missing key makes at() throw, so a body of the wrong
// shape fails the test and does not pass as zero.
std::int64_t NumberIn(const std::string& body) {
  return ParseJson(body).as_object().at("ValueStore").as_object().at("Number").as_int64();
}

class AnalyticsCollectorTest : public testing::Test {
 protected:
  // Uses the fixture's held client unless a test brings its own. Run time is measured in seconds
  // from the fixture's start on the same clock the delay is built on. The lambda holds this, so
  // what is built from the environment must not outlive the fixture.
  AnalyticsCollectorEnvironment Environment(IHttpClient* client = nullptr) {
    return {.Http = client ? client : &http,
            .Wait = delay.AsDelay(),
            .RunTime = [this] { return (clock.UtcNow() - started).TotalSeconds(); },
            .Timeout = TimeSpan::FromSeconds(30)};
  }

  // Declared first because the start time is read from it and the delay is built on it, and
  // members are initialised in order of declaration.
  ManualClock clock;
  DateTime started = clock.UtcNow();
  Testing::ManualDelay delay{clock};
  HeldHttpClient http;
};

TEST_F(AnalyticsCollectorTest, PostsToTheRootWithoutItsTrailingSlashes) {
  for (const std::string root : {"http://collector.test", "http://collector.test/", "http://collector.test///"}) {
    // Declared before the layer, which holds a pointer to it, so that the layer is destroyed
    // first.
    RecordingHttpClient recording;
    ClientSendingLayer layer({.Dataset = "trains", .ServerRootUrl = root}, Environment(&recording));
    layer.Send(Numbered(1));
    ASSERT_EQ(recording.Requests.size(), 1U) << root;
    EXPECT_EQ(recording.Requests[0].Url, "http://collector.test/fire-event/");
    EXPECT_EQ(recording.Requests[0].Method, "POST");
    EXPECT_EQ(recording.Requests[0].ContentType, "application/json");
    EXPECT_EQ(ParseJson(recording.Requests[0].Body).as_object().at("DataSet").as_string(), "trains");
  }
}

TEST_F(AnalyticsCollectorTest, PostsOneAtATimeInOrderAndGoesIdleWhenDone) {
  ClientSendingLayer layer({.Dataset = "trains", .ServerRootUrl = "http://collector.test"}, Environment());
  layer.Send(Numbered(1));
  layer.Send(Numbered(2));
  layer.Send(Numbered(3));
  // Three events are sent but one post is made: the other two wait until the first is answered.
  ASSERT_EQ(http.posts.size(), 1U);
  EXPECT_EQ(layer.CurrentState(), ClientSendingLayer::State::Working);

  // An error status ends the event as surely as a success: it is not posted again.
  http.AnswerNext(500);
  ASSERT_EQ(http.posts.size(), 2U);
  http.AnswerNext(200);
  http.AnswerNext(404);

  std::vector<std::int64_t> numbers;
  for (const auto& body : http.Bodies()) {
    numbers.push_back(NumberIn(body));
  }
  EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
  EXPECT_EQ(layer.CurrentState(), ClientSendingLayer::State::Idle);
}

TEST_F(AnalyticsCollectorTest, APostThatTimesOutIsMadeAgainBeforeTheNextEvent) {
  ClientSendingLayer layer({.Dataset = "trains", .ServerRootUrl = "http://collector.test"}, Environment());
  layer.Send(Numbered(1));
  layer.Send(Numbered(2));

  // One second past the environment's 30-second timeout. The first post is given up and the same
  // body posted again, while event 2 keeps waiting.
  delay.Advance(TimeSpan::FromSeconds(31));
  ASSERT_EQ(http.posts.size(), 2U);
  EXPECT_EQ(http.posts[1]->Request.Body, http.posts[0]->Request.Body);

  // Reaches the second post, since the timed-out one already counts as done. Only then does event
  // 2 go out, as the third post.
  http.AnswerNext(200);
  ASSERT_EQ(http.posts.size(), 3U);
  EXPECT_EQ(NumberIn(http.posts[2]->Request.Body), 2);
}

TEST_F(AnalyticsCollectorTest, ItsOwnEndDropsThePostAndPostsNothingMore) {
  {
    ClientSendingLayer layer({.Dataset = "trains", .ServerRootUrl = "http://collector.test"}, Environment());
    layer.Send(Numbered(1));
    layer.Send(Numbered(2));
  }
  ASSERT_EQ(http.posts.size(), 1U);
  // Nobody answered this post, so being done means that the layer's end cancelled it. The two
  // minutes that follow are well past the timeout and show that neither a repeat nor event 2 is
  // posted.
  EXPECT_TRUE(http.posts[0]->Answer.IsDone());
  delay.Advance(TimeSpan::FromMinutes(2));
  EXPECT_EQ(http.posts.size(), 1U);
}

TEST_F(AnalyticsCollectorTest, WithoutAnAddressNothingIsPosted) {
  ClientSendingLayer layer({.Dataset = "trains", .ServerRootUrl = ""}, Environment());
  layer.Send(Numbered(1));
  // Six minutes is past the five at which a service posts its first retention event, so the wait
  // covers timed events as well as the one sent.
  delay.Advance(TimeSpan::FromMinutes(6));
  EXPECT_THAT(http.posts, IsEmpty());
  EXPECT_EQ(layer.CurrentState(), ClientSendingLayer::State::Idle);
}

TEST_F(AnalyticsCollectorTest, TheServiceSendsOnlyOnceItHasAHeaderAndStampsIt) {
  const auto service = AnalyticsServiceFactory::Create("trains", "http://collector.test", Environment(), clock);
  service->Send(TestEvent{});
  EXPECT_THAT(http.posts, IsEmpty());
  EXPECT_FALSE(service->StandardDataExists());

  service->SetStandardData({.ClientVersion = "1.2.3", .UserId = "player", .SessionId = "session"});
  service->Send(TestEvent{});
  ASSERT_EQ(http.posts.size(), 1U);
  // Copied by value, because the parsed document is a temporary that is gone after this statement.
  // The header's fields land in ValueStore, beside the event's own.
  const auto values = ParseJson(http.posts[0]->Request.Body).as_object().at("ValueStore").as_object();
  EXPECT_EQ(values.at("ClientVersion").as_string(), "1.2.3");
  EXPECT_EQ(values.at("UserId").as_string(), "player");
  EXPECT_EQ(values.at("SessionId").as_string(), "session");
}

TEST_F(AnalyticsCollectorTest, RetentionEventsJoinTheQueueWithoutAHeader) {
  const auto service = AnalyticsServiceFactory::Create("trains", "http://collector.test", Environment(), clock);
  // At five minutes the service posts an event of its own accord. No header was set, so its UserId
  // is empty, yet it is still sent.
  delay.Advance(TimeSpan::FromMinutes(5));
  ASSERT_EQ(http.posts.size(), 1U);
  const auto event = ParseJson(http.posts[0]->Request.Body).as_object();
  EXPECT_EQ(event.at("EventName").as_string(), "RetentionTreshold");
  EXPECT_EQ(event.at("ValueStore").as_object().at("ThresholdMinutes").as_double(), 5.0);
  EXPECT_EQ(event.at("ValueStore").as_object().at("UserId").as_string(), "");
  // Without this answer the next event would stay in the queue behind the open post.
  http.AnswerNext(200);

  // Five and fifteen minutes make a run time of twenty, by which one more post has gone out.
  delay.Advance(TimeSpan::FromMinutes(15));
  EXPECT_EQ(http.posts.size(), 2U);
}

// Answers with whatever the test stores in it; left alone, it is an empty optional, meaning no
// configuration.
class FixedProfiles final : public IAnalyticsProfileFactory {
 public:
  std::optional<AnalyticsConfiguration> GetConfiguration() const override { return configuration; }
  std::optional<AnalyticsConfiguration> configuration;
};

TEST_F(AnalyticsCollectorTest, TheManagerRegistersOnlyWhereTheSlotIsFree) {
  FixedProfiles profiles;
  profiles.configuration = AnalyticsConfiguration{.Dataset = "trains", .ServerRootUrl = "http://collector.test"};
  CommonLocator locator;
  // Its address is empty, so it posts nothing itself. The one post counted after five minutes must
  // then come from the manager's own service, although the slot was taken.
  const auto first = AnalyticsServiceFactory::Create("other", "", Environment(), clock);
  locator.Register<Kestro::IAnalyticsService>(first);

  AnalyticsManager taken(locator, profiles, Environment(), clock);
  taken.Initialize().Result();
  EXPECT_EQ(locator.TryGet<Kestro::IAnalyticsService>(), first);
  // The layer runs all the same: its retention timer posts.
  delay.Advance(TimeSpan::FromMinutes(5));
  EXPECT_EQ(http.posts.size(), 1U);

  CommonLocator empty;
  AnalyticsManager free(empty, profiles, Environment(), clock);
  free.Initialize().Result();
  EXPECT_EQ(empty.TryGet<Kestro::IAnalyticsService>(), free.Service());
}

TEST_F(AnalyticsCollectorTest, TheProfileOfTheServerTypeGivesTheConfiguration) {
  AnalyticsProfiles profiles;
  profiles.stagingProfile = {.EnvironmentId = "stage",
                             .AnalyticsProfile = AnalyticsProfile{.ServerUrl = "http://stage.test", .Dataset = "st"}};
  const auto staged = AnalyticsProfileFactory(profiles, "stage").GetConfiguration();
  ASSERT_TRUE(staged);
  EXPECT_EQ(staged->ServerRootUrl, "http://stage.test");
  EXPECT_EQ(staged->Dataset, "st");
  // Only the staging profile is filled in, so production yields an empty optional and not an
  // exception.
  EXPECT_FALSE(AnalyticsProfileFactory(profiles, "production").GetConfiguration());
}

}  // namespace
}  // namespace Tavrin
