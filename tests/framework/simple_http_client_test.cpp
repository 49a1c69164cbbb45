/*
 * Sends requests through a recording HTTP client and checks addresses, bodies and log lines
 * without a network. The fixture collects the lines logged as errors, because SimpleHttpClient
 * turns each failure tested here into an unsuccessful answer plus a log line and does not throw.
 */
#include "framework/host/simple_http_client.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::HasSubstr;

struct Probe {
  std::string Name;
  int Count = 0;
};
// Describes the members so that the record can be written as JSON under their names.
BOOST_DESCRIBE_STRUCT(Probe, (), (Name, Count))

class SimpleHttp : public testing::Test {
 protected:
  SimpleHttp()
      : previous(LogManager::SetOutput([this](LogLevel level, std::string_view, std::string_view line) {
          if (level == LogLevel::Error) {
            errors.emplace_back(line);
          }
        })) {}
  ~SimpleHttp() override { LogManager::SetOutput(previous); }

  RecordingHttpClient http;
  SimpleHttpClient client{http, "https://example.test/api/v1/status"};
  std::vector<std::string> errors;
  // Declared after errors, so the list already exists when the output that writes to it is
  // installed. The destructor restores the old output before either member goes away.
  LogOutput previous;
};

// A relative address replaces the last segment of the base, so "ping" takes the place of "status",
// while a leading slash restarts from the host. An empty result means refused: another scheme than
// HTTP, or a relative address with no usable base.
TEST(SimpleHttpClient, ResolvesAddressesAgainstTheBase) {
  struct Case {
    std::string Base;
    std::string Url;
    std::string Resolved;
  };
  const Case cases[] = {
      {"https://example.test/api/v1/status", "ping", "https://example.test/api/v1/ping"},
      {"https://example.test/api/v1/status", "/root", "https://example.test/root"},
      {"https://example.test", "ping", "https://example.test/ping"},
      {"", "http://other.test/x", "http://other.test/x"},
      {"https://example.test/", "ftp://other.test/x", ""},
      {"", "ping", ""},
      {"example.test", "ping", ""},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(SimpleHttpClient::Resolve(each.Base, each.Url), each.Resolved) << each.Base << " + " << each.Url;
  }
}

TEST_F(SimpleHttp, SendsTheRecordAsJsonAndAnswersTheBody) {
  http.Answer = [](const HttpRequest&) { return HttpResponse{.StatusCode = 200, .Body = "fine"}; };
  const auto answer = client.SendRequest("PUT", "probe", Probe{"coal", 3}).Result();
  EXPECT_TRUE(answer.Success);
  EXPECT_EQ(answer.Body, "fine");
  ASSERT_EQ(http.Requests.size(), 1u);
  EXPECT_EQ(http.Requests[0].Method, "PUT");
  EXPECT_EQ(http.Requests[0].Url, "https://example.test/api/v1/probe");
  EXPECT_EQ(http.Requests[0].ContentType, "application/json");
  EXPECT_EQ(http.Requests[0].Body, R"({"Name":"coal","Count":3})");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SimpleHttp, FailuresAreLoggedAndAnsweredNeverThrown) {
  // An empty base cannot resolve "nowhere", so the client must fail before it sends anything.
  EXPECT_FALSE(SimpleHttpClient(http, "").SendRequest("GET", "nowhere").Result().Success);
  EXPECT_TRUE(http.Requests.empty()) << "a bad address sends nothing";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Invalid url: nowhere"));

  // No Answer is set yet, so this request fails in the transport and leaves an empty body.
  const auto unreachable = client.SendRequest("GET", "ping").Result();
  EXPECT_FALSE(unreachable.Success);
  EXPECT_EQ(unreachable.Body, "");
  EXPECT_THAT(errors.back(), HasSubstr("HTTP request failed horribly"));

  http.Answer = [](const HttpRequest&) {
    // The header appears twice, in different case. Both values must be found and joined into one
    // line.
    return HttpResponse{
        .StatusCode = 401, .Headers = {{"WWW-Authenticate", "Bearer"}, {"www-authenticate", "Basic"}}, .Body = "who?"};
  };
  errors.clear();
  const auto refused = client.SendRequest("POST", "ping").Result();
  EXPECT_FALSE(refused.Success);
  // A refusal by the server keeps its body, unlike a failure to reach it.
  EXPECT_EQ(refused.Body, "who?");
  EXPECT_THAT(errors,
              testing::ElementsAre(
                  HasSubstr("POST https://example.test/api/v1/ping request was unsuccessful: (401) Unauthorized"),
                  HasSubstr("Authentication error: Bearer, Basic")));

  // Cancelled before the request is made, and this too comes back as an unsuccessful answer.
  CancellationSource cancelled;
  cancelled.Cancel();
  EXPECT_FALSE(client.SendRequest("GET", "ping", cancelled.Token()).Result().Success);
}

}  // namespace
}  // namespace Tavrin
