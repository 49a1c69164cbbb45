/*
 * Checks how the network handler sends posts and tracking links, when it tries again, and what it
 * keeps of links that did not get through. Requests go over real sockets while the waits between
 * attempts run on the frame loop, so that a minute of retries passes quickly and the send times
 * can be compared exactly. The offline flag is shared by all handlers, which is why tests read and
 * reset it on the class. The last tests cover building an address from a route and the one-shot
 * GET request that reads JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cross_promo_fixture.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/api_get_request.h"
#include "sdk/cross_promo/network_handler.h"

namespace Ombrel::CrossPromo {
namespace {

using Tavrin::Testing::LoopbackAnswer;
using testing::ElementsAre;
using testing::HasSubstr;

class CrossPromoNetwork : public Testing::CrossPromoTest {
 protected:
  // Keeps the log lines that carry [T], the tag these tests pass with their requests, so that
  // other output cannot satisfy a check.
  std::vector<std::string> Lines() {
    auto lines = logged.Take();
    std::erase_if(lines, [](const std::string& line) { return line.find("[T]") == std::string::npos; });
    return lines;
  }

  // An empty base stands for the loopback server, given with a path and a query that the route has
  // to replace.
  Tavrin::Task<std::optional<std::string>> Post(bool returnEarly = false, std::string base = {}) {
    return handler->SendJsonPostAsync(base.empty() ? server.Address("/ignored/path?x=1") : base, "/api/runtime/queue",
                                      R"({"queueName":"default"})", "[T]", returnEarly);
  }

  // Made after the base class constructor has run, so the handler is created with the test
  // platform in place.
  std::shared_ptr<NetworkHandler> handler = NetworkHandler::Create();
};

// One run of a post: the server's answers in turn, and what must come of them. A Result without a
// value means that the post brought nothing back, while an empty string is an answer with an empty
// body. SentAt counts seconds from the start of the case, and each of LogParts must occur in some
// tagged line.
struct PostCase {
  std::string Name;
  std::vector<LoopbackAnswer> Answers;
  std::optional<std::string> Result;
  std::vector<double> SentAt;
  std::vector<std::string> LogParts;
};

// 503 and 302 are tried again after half a second; 404 and 204 end the post at once without a
// value. The redirect is not followed: the second send is the retry, and the empty body of its 200
// is the result.
TEST_F(CrossPromoNetwork, APostFollowsTheRetryPolicyByStatus) {
  const std::vector<PostCase> cases = {
      {"503 then 200",
       {{.Status = 503, .Body = "busy"}, {.Status = 200, .Body = R"({"ok":1})"}},
       R"({"ok":1})",
       {0, 0.5},
       {"This failure is eligible for retry attempts. Request sent:{\"queueName\":\"default\"}. Response "
        "received:busy. "
        "Waiting 0.5 seconds to retry.",
        "on retry attempt 2.", "JSON RESPONSE {\"ok\":1}"}},
      {"404",
       {{.Status = 404, .Body = "gone"}},
       std::nullopt,
       {0},
       {"Request failed with status code 404. No retry attempts will be made. Request "
        "sent:{\"queueName\":\"default\"}. "
        "Response received:gone"}},
      {"204",
       {{.Status = 204}},
       std::nullopt,
       {0},
       {"Queue request was successful, but no content has been received."}},
      {"302",
       {{.Status = 302, .Headers = {{"Location", "/elsewhere"}}}, {.Status = 200, .Body = ""}},
       "",
       {0, 0.5},
       {"Could not fetch data from server on attempt 1. Http return code: 302. Waiting 0.5 seconds to retry."}},
  };
  for (const PostCase& test : cases) {
    SCOPED_TRACE(test.Name);
    server.Route("/api/runtime/queue", test.Answers);
    timed.SentAt.clear();
    handler = NetworkHandler::Create();
    const double start = loop.Time().RealTime;
    EXPECT_EQ(Await(Post()), test.Result);
    // The loop's clock runs on from case to case, so times are taken from the start of this one.
    // Frames of 0.25 s add up without rounding, which lets the check below compare for equality.
    for (double& at : timed.SentAt) {
      at -= start;
    }
    EXPECT_EQ(timed.SentAt, test.SentAt);
    const auto lines = Lines();
    for (const std::string& part : test.LogParts) {
      EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) { return line.find(part) != line.npos; }))
          << part;
    }
    // A refusal or a server error is still an answer, so it does not mark the module as offline.
    EXPECT_FALSE(NetworkHandler::Offline());
  }
  // The route replaced the server address's own path and query; the body went as JSON in UTF-8.
  const auto sent = server.Requests().back();
  EXPECT_EQ(sent.Method, "POST");
  EXPECT_EQ(sent.Target, "/api/runtime/queue");
  EXPECT_THAT(sent.Headers, testing::Contains(std::pair<std::string, std::string>("Content-Type",
                                                                                  "application/json; charset=utf-8")));
}

TEST_F(CrossPromoNetwork, WithoutAConnectionAPostRetriesInDoublingWaitsThenCoolsOff) {
  const auto task = Post(false, Tavrin::Testing::UnusedLoopbackAddress());
  // The waits are 0.5, 1, 2, 4, 8 and 16 seconds. The sixth attempt leaves at 15.5, its wait ends
  // at 31.5, and 30 more seconds lead to the seventh at 61.5, the last moment of this run.
  Run(61.5);
  EXPECT_FALSE(task.IsDone());
  // Six attempts in the first window, a 30-second pause after the last wait, and a new window.
  EXPECT_THAT(timed.SentAt, ElementsAre(0, 0.5, 1.5, 3.5, 7.5, 15.5, 61.5));
  EXPECT_TRUE(NetworkHandler::Offline());
  EXPECT_TRUE(logged.Contains(
      "[T] Could not retrieve data from the server after 6 attempts. Waiting 30 seconds to try again."));
  EXPECT_TRUE(logged.Contains("[T] No connection to the server."));
  // Without this the post would go on opening new windows; cancelling ends it with no value.
  handler->CancelRequests();
  Run(100);
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), std::nullopt);
  EXPECT_TRUE(logged.Contains("[T] The request has been cancelled."));
}

TEST_F(CrossPromoNetwork, ReturningEarlyEndsAtTheFirstLostConnectionOrTimeOut) {
  // The server takes the request and does not answer, so the second pass ends by the fixture's
  // time-out of 400 ms.
  server.Route("/api/runtime/queue", {{.Stall = true}});
  for (const std::string& base : {Tavrin::Testing::UnusedLoopbackAddress(), server.Address()}) {
    timed.SentAt.clear();
    // The first pass leaves the flag set; unless it is reset, the second would pass the last check
    // without having done anything.
    NetworkHandler::SetOffline(false);
    EXPECT_EQ(Await(Post(true, base)), std::nullopt) << base;
    EXPECT_EQ(timed.SentAt.size(), 1U);
    EXPECT_TRUE(NetworkHandler::Offline());
  }
  EXPECT_TRUE(logged.Contains("[T] The request has timed out."));
}

TEST_F(CrossPromoNetwork, ATrackingGetCountsAsDeliveredByStatusAndRetriesServerErrors) {
  server.Route("/ok", {{.Status = 204}});
  server.Route("/moved", {{.Status = 302, .Headers = {{"Location", "/ok"}}}});
  server.Route("/refused", {{.Status = 404}});
  // A 500 is retried rather than counted as delivered, so that the impression is not lost.
  server.Route("/flaky", {{.Status = 500}, {.Status = 500}, {.Status = 200}});
  EXPECT_TRUE(Await(handler->SendGetAsync(server.Address("/ok"), "[T]")));
  EXPECT_TRUE(Await(handler->SendGetAsync(server.Address("/refused?a=1"), "[T]")) == false);
  // Drops the times of the two sends above, so that index 0 is the first attempt at /flaky. Its
  // retries follow after 0.5 and then 1 second, which puts them at 0.5 and 1.5.
  timed.SentAt.clear();
  const double start = loop.Time().RealTime;
  EXPECT_TRUE(Await(handler->SendGetAsync(server.Address("/flaky"), "[T]")));
  EXPECT_EQ(server.RequestsTo("/flaky").size(), 3U);
  ASSERT_EQ(timed.SentAt.size(), 3U);
  EXPECT_EQ(timed.SentAt[1] - start, 0.5);
  EXPECT_EQ(timed.SentAt[2] - start, 1.5);
}

TEST_F(CrossPromoNetwork, UndeliveredLinksAreKeptFifteenAtMost) {
  const std::string unreachable = Tavrin::Testing::UnusedLoopbackAddress("/imp");
  std::vector<Tavrin::Task<bool>> sends;
  // The addresses differ by their number because the cache holds equal ones once; sixteen distinct
  // links are one more than it keeps.
  for (int index = 0; index < 16; ++index) {
    sends.push_back(handler->SendGetAsync(unreachable + "?n=" + std::to_string(index), "[T]"));
  }
  Run(1);
  EXPECT_EQ(handler->Cached().Count(), CachedRequests::Size);
  handler->CancelRequests();
  Run(70);
  // IsDone is asked first, so that Result is read from finished tasks only.
  EXPECT_TRUE(std::ranges::all_of(sends, [](const auto& send) { return send.IsDone() && !send.Result(); }));

  // Links come out in the order they went in, the repeated "a" is held once, and an empty cache
  // gives an empty string.
  CachedRequests cache;
  for (const std::string url : {"a", "b", "a"}) {
    cache.AddRequest(url);
  }
  EXPECT_EQ(cache.Count(), 2U);
  EXPECT_EQ(cache.ConsumeRequest(), "a");
  EXPECT_EQ(cache.ConsumeRequest(), "b");
  EXPECT_EQ(cache.ConsumeRequest(), "");
}

TEST_F(CrossPromoNetwork, ALinkThatTimedOutIsSentOnceMoreAfterTheNextAnswer) {
  server.Route("/slow", {{.Stall = true}});
  const auto send = handler->SendGetAsync(server.Address("/slow?id=1"), "[T]");
  // Returns once the request has timed out. The link is then in the cache while its own send is
  // still waiting to retry.
  Settle();
  EXPECT_EQ(handler->Cached().Count(), 1U);
  EXPECT_TRUE(NetworkHandler::Offline());
  server.Route("/slow", {{.Status = 200}});
  EXPECT_TRUE(Await(send));
  Run(2);
  // The three are the attempt that timed out, the retry that completed the send, and the cached
  // copy sent after that answer.
  EXPECT_EQ(server.RequestsTo("/slow?id=1").size(), 3U);
  EXPECT_EQ(handler->Cached().Count(), 0U);
  EXPECT_FALSE(NetworkHandler::Offline());
}

TEST(CrossPromoUrls, TheRouteTakesThePlaceOfTheAddressPath) {
  // Scheme, host and port stay, while path, query and fragment go. A route without a leading slash
  // is given one, as the second case shows.
  EXPECT_EQ(ReplaceUrlPath("https://cp.example:8443/a/b?c#d", "/api/runtime/queue"),
            "https://cp.example:8443/api/runtime/queue");
  EXPECT_EQ(ReplaceUrlPath("http://cp.example", "api/x"), "http://cp.example/api/x");
}

TEST(CrossPromoRoutes, PlaceholdersAreFilledByTheirWholeName) {
  // The key includes the braces; a placeholder left without a value throws when the route is
  // built.
  EXPECT_EQ(Route("api/Whitelists/{productId}", {{"{productId}", "x"}}).Build(), "api/Whitelists/x");
  EXPECT_THROW(Route("api/Whitelists/{productId}", {{"productId", "x"}}).Build(), std::out_of_range);
  EXPECT_EQ(Route("plain").Build(), "plain");
}

struct Whitelist {
  std::vector<std::string> apps;
};
// The JSON reader finds members through this description, so a new field has to be named here as
// well, spelled like its key.
BOOST_DESCRIBE_STRUCT(Whitelist, (), (apps))

TEST_F(CrossPromoNetwork, AGetRequestAsksForItsRouteAndReadsJsonOnlyWhenItSucceeded) {
  ThreadUtility::SetMainThreadId();
  server.Route("/api/Whitelists/lumex", {{.Status = 200, .Body = R"({"apps":["a","b"]})"}});
  JsonApiGetRequest<Whitelist> request(server.Address(),
                                       Route("api/Whitelists/{productId}", {{"{productId}", "lumex"}}),
                                       {{"accept", "text/json"}, {"X-Test", "1"}});
  EXPECT_EQ(request.Url(), server.Address("/api/Whitelists/lumex"));
  EXPECT_THAT(Await(request.SendAsync()).apps, ElementsAre("a", "b"));
  EXPECT_TRUE(request.HasSucceeded());
  const auto sent = server.RequestsTo("/api/Whitelists/lumex");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_THAT(sent[0].Headers, testing::Contains(std::pair<std::string, std::string>("accept", "text/json")));
  EXPECT_THAT(sent[0].Headers, testing::Contains(std::pair<std::string, std::string>("X-Test", "1")));

  // A request object sends once. A second call logs a line and still finishes, but nothing more
  // reaches the server.
  static_cast<void>(Await(request.SendAsync()));
  EXPECT_TRUE(logged.Contains("[ApiConnector] Request has already been sent."));
  EXPECT_EQ(server.RequestsTo("/api/Whitelists/lumex").size(), 1U);

  // A refused request answers the record's default without reading the body.
  server.Route("/api/Whitelists/none", {{.Status = 404, .Body = "{not json"}});
  JsonApiGetRequest<Whitelist> refused(server.Address(), Route("api/Whitelists/none"));
  EXPECT_TRUE(Await(refused.SendAsync()).apps.empty());
  EXPECT_FALSE(refused.HasSucceeded());
  EXPECT_TRUE(logged.Contains("received an error defined by connection protocol"));
  EXPECT_THROW(refused.SetTimeout(-1), std::out_of_range);

  ApiGetRequest blocking(server.Address(), Route("api/Whitelists/lumex"));
  blocking.BlockThread = true;
  // The refusal is held in the task and thrown by Result, not by SendAsync, and the request
  // remains unsent.
  const auto refusedToBlock = blocking.SendAsync();
  EXPECT_THROW(refusedToBlock.Result(), std::logic_error);
  EXPECT_FALSE(blocking.IsSent());
}

}  // namespace
}  // namespace Ombrel::CrossPromo
