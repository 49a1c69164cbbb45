// The framework's log lines: their heading, and the holes of their templates filled in turn.
#include "framework/services/log_manager.h"

#include <cstdint>
#include <future>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::MatchesRegex;

struct WrittenLine {
  LogLevel Level;
  std::string Category;
  std::string Text;
};

class LogManagerTest : public testing::Test {
 protected:
  LogManagerTest()
      : previous(LogManager::SetOutput([this](LogLevel level, std::string_view category, std::string_view line) {
          written.push_back({level, std::string(category), std::string(line)});
        })) {}
  ~LogManagerTest() override {
    LogManager::SetOutput(previous);
    LogManager::SetMinimumLevel(LogLevel::Trace);
  }

  // The message of the one line written, without its heading.
  std::string OnlyMessage() const {
    EXPECT_EQ(written.size(), 1U);
    if (written.empty()) {
      return {};
    }
    const auto& text = written.front().Text;
    return text.substr(text.find('\n') + 1);
  }

  std::vector<WrittenLine> written;
  LogOutput previous;
};

TEST_F(LogManagerTest, ALineIsHeadedByItsLevelTimeAndCategory) {
  LogManager::GetLogger("MineServiceFacade").Warning("Retrying {RetryAttempts}", 2);
  ASSERT_EQ(written.size(), 1U);
  EXPECT_EQ(written[0].Level, LogLevel::Warning);
  EXPECT_EQ(written[0].Category, "MineServiceFacade");
  EXPECT_THAT(written[0].Text, MatchesRegex(R"(\[WRN\]\[[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\] MineServiceFacade)"
                                            "\nRetrying 2"));
}

TEST_F(LogManagerTest, HolesTakeTheArgumentsInTurn) {
  const Logger logger = LogManager::GetLogger("Test");
  logger.Information("{Label} {Request} {Size} {Flags}", "Request", std::string("7:60.1"), 1.5, std::string_view("J"));
  EXPECT_EQ(OnlyMessage(), "Request 7:60.1 1.5 J");

  written.clear();
  // A hole without an argument stays as it is written, and doubled braces stand for one.
  logger.Information("{{literal}} {First} {Second} }}", 1);
  EXPECT_EQ(OnlyMessage(), "{literal} 1 {Second} }");

  written.clear();
  // A byte is a number, not a letter.
  logger.Information("code {Code}", static_cast<unsigned char>(65));
  EXPECT_EQ(OnlyMessage(), "code 65");

  written.clear();
  // A failure is told by its description, on a line of its own.
  logger.Error("It broke", std::make_exception_ptr(std::runtime_error("disk on fire")));
  EXPECT_THAT(OnlyMessage(), testing::StartsWith("It broke\n"));
  EXPECT_THAT(OnlyMessage(), testing::HasSubstr("disk on fire"));
}

TEST_F(LogManagerTest, EachKindOfArgumentIsWrittenAsItsPlainFormatWritesIt) {
  const Logger logger = LogManager::GetLogger("Test");
  const auto expectWritten = [&](const auto& value) {
    written.clear();
    logger.Information("<{Value}>", value);
    EXPECT_EQ(OnlyMessage(), fmt::format("<{}>", value));
  };
  expectWritten(std::numeric_limits<std::int64_t>::min());
  expectWritten(std::numeric_limits<std::uint64_t>::max());
  expectWritten(std::numeric_limits<int>::min());
  expectWritten(0U);
  expectWritten(-7L);
  expectWritten('x');
  expectWritten(true);
  expectWritten(2.25);
  expectWritten(-0.1f);
  expectWritten("text");
  expectWritten(std::string("owned text"));
  expectWritten(std::string_view("viewed text"));
  expectWritten(std::string());
}

TEST_F(LogManagerTest, LinesBelowTheMinimumLevelAreNotWritten) {
  LogManager::SetMinimumLevel(LogLevel::Warning);
  const Logger logger = LogManager::GetLogger("Test");
  logger.Trace("not {Written}", 1);
  logger.Information("not {Written}", 2);
  logger.Warning("written {Count}", 3);
  ASSERT_EQ(written.size(), 1U);
  EXPECT_THAT(written[0].Text, testing::EndsWith("written 3"));
}

// A thread that has written keeps the output it took only as long as it is the one set.
TEST_F(LogManagerTest, AThreadWritesToTheOutputSetSinceItsLastLine) {
  std::vector<std::string> later;
  const Logger logger = LogManager::GetLogger("Worker");
  std::promise<void> wrote;
  std::promise<void> replaced;
  std::thread worker([&] {
    logger.Information("first");
    wrote.set_value();
    replaced.get_future().wait();
    logger.Information("second");
  });
  wrote.get_future().wait();
  const auto ours = LogManager::SetOutput([&later](LogLevel, std::string_view, std::string_view line) {
    later.emplace_back(line.substr(line.find('\n') + 1));
  });
  replaced.set_value();
  worker.join();
  LogManager::SetOutput(ours);

  EXPECT_EQ(OnlyMessage(), "first");
  EXPECT_THAT(later, testing::ElementsAre("second"));
}

}  // namespace
}  // namespace Tavrin
