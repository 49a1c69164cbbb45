/*
 * Follows a log call until it is a delivered record: the header comes from the calling file and
 * method, the trace from the options, the player data from a context, and then the subscribers are
 * called in turn. Most tests read the outcome through LogRecords, which has to subscribe before
 * anything is logged. The log options and the InstanceProvider are shared by the whole process, so
 * tests that change them put them back. The last test sends engine messages through
 * EngineLogCollector into the same records.
 */
#include "kernel/log/log.h"

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "kernel/log/engine_log_collector.h"
#include "kernel/registry/instance_provider.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

using ::testing::HasSubstr;

// Folders end at either kind of slash, and the extension starts at the dot. A slash or dot in
// first position is kept, so "/Loader" and ".hidden" stay whole. An empty suffix still adds its
// dot, while no suffix adds nothing.
TEST(Log, HeaderNamesTheFileWithoutFoldersAndExtensionAndTheMethod) {
  struct Case {
    std::string_view File;
    std::optional<std::string> Suffix;
    std::string Header;
  };
  const Case cases[] = {
      {"Assets/Scripts/Game/Loader.cs", std::nullopt, "Loader::Load"},
      {"Assets/Scripts/Game/Loader.cs", "retry", "Loader::Load.retry"},
      {"C:\\Game\\Loader.cs", "", "Loader::Load."},
      {"/Loader", std::nullopt, "/Loader::Load"},
      {".hidden", std::nullopt, ".hidden::Load"},
      {"", std::nullopt, "::Load"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Log::GetHeader("Load", entry.File, entry.Suffix), entry.Header) << entry.File;
  }
}

TEST(Log, CallerIsTheCallingFileAndMethod) {
  Testing::LogRecords records;
  Log::Error("failed", {.HeaderSuffix = "retry"});

  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 1u);
  // GoogleTest turns each TEST into a class whose method is TestBody, and log_test is this file's
  // own name, so renaming the file breaks this line.
  EXPECT_EQ(seen[0].Header, "log_test::TestBody.retry");
  EXPECT_EQ(seen[0].Message, "failed");
  EXPECT_EQ(seen[0].Type, LogMessageType::Error);
}

TEST(Log, FailureJoinsItsHeaderAndMessages) {
  Testing::LogRecords records;
  const auto failure = std::make_exception_ptr(InvalidOperationError("broken"));

  Log::Error(failure, "while loading");
  Log::Error(failure);
  // With no header given, one is still made, but it joins the method with a single dot, as in
  // ".TestBody [InvalidOperationError]".
  Log::Write(LogMessageType::Error, nullptr, {}, {}, {}, failure);

  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_THAT(seen[0].Header, testing::StartsWith("log_test::TestBody-"));
  EXPECT_THAT(seen[0].Header, testing::EndsWith("[InvalidOperationError]"));
  // The given message comes first and the failure's own text follows on a new line. Without a
  // message the failure's text stands alone, with no empty line before it.
  EXPECT_EQ(seen[0].Message, "while loading\nbroken");
  EXPECT_EQ(seen[1].Message, "broken");
  EXPECT_THAT(seen[2].Header, testing::EndsWith(".TestBody [InvalidOperationError]"));
  EXPECT_THAT(*seen[0].Trace, HasSubstr("InvalidOperationError"));
  EXPECT_NE(seen[0].TraceHash, 0);
}

TEST(Log, StackTraceOnlyForTheConfiguredTypesOrWhenForced) {
  Testing::LogRecords records;
  const auto before = Log::Options();
  // Only warnings get a trace of their own accord from here on, so the debug record below has one
  // only when it is forced.
  Log::Create(std::make_shared<AnalyticsMessagesOptions>(std::nullopt, std::vector{LogMessageType::Warning}));

  Log::Warning("configured");
  Log::Debug("plain");
  Log::Debug("forced", {.Options = LogWriteOptions::ForceIncludeStackTrace});
  // A trace handed in is kept as it is, even though warnings are set to have one collected.
  Log::Write(LogMessageType::Warning, "given", "message", "  at somewhere\n");
  Log::Create(before);

  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].Trace && !seen[0].Trace->empty());
  EXPECT_FALSE(seen[1].Trace);
  EXPECT_TRUE(seen[2].Trace && !seen[2].Trace->empty());
  EXPECT_EQ(seen[3].Trace, "  at somewhere\n");
}

TEST(Log, SkippedCallbackReachesNoHandler) {
  Testing::LogRecords records;
  // The record is an error and a subscriber is listening, so only the option can explain the empty
  // list.
  Log::Error("quiet", {.Options = LogWriteOptions::SkipMessageReceivedCallback});
  EXPECT_TRUE(records.Take().empty());
}

TEST(Log, WithoutContextTheRecordHasNoPlayerButTheApplicationName) {
  Testing::LogRecords records;
  // Takes the registry away, so the log finds no game context and must write the record without
  // one: the user becomes 0 and the optional fields stay unset.
  InstanceProvider::Destroy();
  ApplicationManager::SetName("Android");

  Log::Trace("hello");

  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].UserID, 0);
  EXPECT_FALSE(seen[0].VendorID);
  EXPECT_FALSE(seen[0].Token);
  EXPECT_FALSE(seen[0].Component);
  // The origin is the application name in lower case: "Android" is set above and "android" is
  // recorded.
  EXPECT_EQ(seen[0].Origin, "android");
  InstanceProvider::Reset();
}

TEST(Log, ContextComesFromTheArgumentOrTheRegistry) {
  Testing::LogRecords records;
  const Testing::TestGameContext given;
  // The context is passed by pointer, so it has to live at least as long as the call.
  Log::Debug("given", {.Context = &given});

  const auto locator = std::make_shared<InstanceLocator>();
  locator->Register<IGameContext, Testing::TestGameContext>(
      CreationMode::Singleton, [] { return std::make_shared<Testing::TestGameContext>(); });
  // The second message names no context, so its values can only come from this locator.
  InstanceProvider::SetLocator(locator);
  Log::Debug("registered");
  InstanceProvider::Reset();

  // The registry is already reset here, yet the records still carry the player's values, because
  // these were filled in when each message was written.
  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& record : seen) {
    EXPECT_EQ(record.UserID, 42);
    EXPECT_EQ(record.VendorID, "vendor");
    EXPECT_EQ(record.Token, "session");
    EXPECT_EQ(record.Component, "1.2.3");
    EXPECT_EQ(record.Message, record.Message == "given" ? "given" : "registered");
  }
}

TEST(Log, TraceSectionsAreAllOnForAStarAndNoneWithoutAList) {
  const auto before = Log::Options();
  // The star counts wherever it stands in the list. Here it comes second and still turns on a
  // section that is not named.
  Log::Create(std::make_shared<AnalyticsMessagesOptions>(std::vector<std::string>{"net", "*"}));
  EXPECT_TRUE(Log::IsTraceEnabled("anything"));
  Log::Create(std::make_shared<AnalyticsMessagesOptions>());
  EXPECT_FALSE(Log::IsTraceEnabled("anything"));
  Log::Create(std::make_shared<AnalyticsMessagesOptions>(std::vector<std::string>{"net"}));
  EXPECT_TRUE(Log::IsTraceEnabled("net"));
  // Section names are compared with case: "net" is listed, so "Net" is off.
  EXPECT_FALSE(Log::IsTraceEnabled("Net"));
  // Null options are accepted and leave every section off, just like options without a list.
  Log::Create(nullptr);
  EXPECT_FALSE(Log::IsTraceEnabled("net"));
  Log::Create(before);
}

TEST(Log, ConditionalTraceNamesItsSection) {
  Testing::LogRecords records;
  Log::TraceConditional("engine", "found");
  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Header, "log_test::TestBody<engine>");
}

TEST(Log, FailingHandlerEndsThatRecordsDeliveryAndLoggingGoesOn) {
  std::vector<std::string> calls;
  // Subscribed first, so it is called first. Its exception ends the delivery of this record, and
  // the handler subscribed after it never hears "one".
  const auto failing = Log::Subscribe([&](const LogMessage&) {
    calls.push_back("failing");
    throw std::runtime_error("handler broke");
  });
  const auto after = Log::Subscribe([&](const LogMessage&) { calls.push_back("after"); });

  // The handler's error does not reach the caller of Log::Error. It is printed to standard output,
  // which is captured to find it.
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(Log::Error("one"));
  const auto output = testing::internal::GetCapturedStdout();

  EXPECT_EQ(calls, std::vector<std::string>{"failing"});
  EXPECT_THAT(output, HasSubstr("handler broke"));
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

TEST(EngineLogCollector, EngineMessagesBecomeRecordsAndReachTheListeners) {
  Testing::LogRecords records;
  std::vector<std::string> heard;
  const auto listening = EngineLogCollector::Subscribe(
      [&](std::string_view message, std::string_view, EngineLogType) { heard.emplace_back(message); });
  const auto before = Log::Options();
  // These options name no trace section. The plain message below then makes no record, though the
  // listeners still hear it.
  Log::Create(std::make_shared<AnalyticsMessagesOptions>());

  EngineLogCollector::OnEngineLog("boom", "  at frame\n", EngineLogType::Exception);
  EngineLogCollector::OnEngineLog("plain", {}, EngineLogType::Log);
  // A message that opens with this prefix is neither recorded nor passed to the listeners, even
  // though its type is Error.
  EngineLogCollector::OnEngineLog("[TV][12:00:00.0000] mine", {}, EngineLogType::Error);
  Log::Create(before);

  const auto seen = records.Take();
  ASSERT_EQ(seen.size(), 1u);
  // An engine exception is recorded under the LogError header, and its trace is the engine's own
  // text, unchanged.
  EXPECT_EQ(seen[0].Header, "[Engine]LogError");
  EXPECT_EQ(seen[0].Trace, "  at frame\n");
  EXPECT_EQ(heard, (std::vector<std::string>{"boom", "plain"}));
}

}  // namespace
}  // namespace Tavrin
