/*
 * Checks the text side of the drive tool without a game: reading the options, splitting and
 * running command lines, and collecting errors. A line is parsed into a command, checked by the
 * table and passed to its registered handler, and the result is written as one line of JSON. Bad
 * input and handlers that throw become answers with an error, so Serve can go on with the next
 * line.
 */
#include <sstream>
#include <stdexcept>

#include <gmock/gmock.h>

#include "base/report.h"
#include "platform/drive/drive_commands.h"
#include "platform/drive/drive_error_log.h"
#include "platform/drive/drive_options.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gives the parser a named list to read, so the tests can write the arguments in braces.
ParsedDriveOptions Parse(std::vector<std::string_view> arguments) {
  return ParseDriveOptions(arguments);
}

TEST(DriveOptions, ReadEveryOption) {
  // The seed is the largest unsigned 64-bit number, which a signed type or a double could not hold
  // exactly.
  const ParsedDriveOptions parsed =
      Parse({"--data", "/tmp/save", "--content", "mods", "--seed", "18446744073709551615", "--clock",
             "2027-01-04T12:00:00Z", "--window", "--size", "1680x720", "--untaught"});

  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Options.Data, std::filesystem::path("/tmp/save"));
  EXPECT_EQ(parsed.Options.Content, std::filesystem::path("mods"));
  EXPECT_EQ(parsed.Options.Seed, 18446744073709551615ULL);
  EXPECT_EQ(parsed.Options.Clock, DateTime::FromDate(2027, 1, 4, 12));
  EXPECT_TRUE(parsed.Options.Window);
  EXPECT_EQ(parsed.Options.Size, std::pair(1680, 720));
  EXPECT_FALSE(parsed.Options.ServerOnly);
  EXPECT_TRUE(parsed.Options.Untaught);
  EXPECT_FALSE(Parse({}).Options.Untaught);
  EXPECT_FALSE(parsed.HelpAsked);
  EXPECT_EQ(Parse({}).Options.Seed, std::nullopt);
  EXPECT_TRUE(Parse({"--help"}).HelpAsked);
}

TEST(DriveOptions, RefuseWhatTheyCannotRead) {
  // "12x" must fail as a whole instead of being read as 12. "10x10" has the right form but is
  // refused for its values, with the same message as "1280", which lacks a height.
  const std::pair<std::vector<std::string_view>, std::string_view> cases[] = {
      {{"--fast"}, "Unknown option \"--fast\""},
      {{"--data"}, "--data needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "12x"}, "--seed takes a whole number"},
      {{"--clock", "tomorrow"}, "--clock takes a date and time"},
      {{"--window", "--server-only"}, "cannot go together"},
      {{"--size", "1280"}, "--size takes a width and height"},
      {{"--size", "10x10"}, "--size takes a width and height"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_THAT(Parse(arguments).Error, HasSubstr(error)) << arguments.front();
  }
}

TEST(DriveCommands, AreSplitIntoNameWordsAndTheRestOfTheLine) {
  const auto command = ParseDriveCommand("  request 20  3 {\"MineId\": 7, \"Note\": \"a b\"}  ");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->Name, "request");
  // Words leaves out the name and splits at spaces even inside quotes: 20, 3 and five pieces of
  // the JSON.
  EXPECT_EQ(command->Words.size(), 7U);
  EXPECT_EQ(command->Number(0), 20);
  EXPECT_EQ(command->Number(2), std::nullopt);
  EXPECT_EQ(command->Number(9), std::nullopt);
  // The text comes from the line itself and not from joined words, so spaces inside the JSON
  // survive; only those at the ends are trimmed. An index past the last word gives an empty
  // string.
  EXPECT_EQ(command->TextAfter(2), "{\"MineId\": 7, \"Note\": \"a b\"}");
  EXPECT_EQ(command->TextAfter(9), "");
  EXPECT_EQ(ParseDriveCommand(" \t "), std::nullopt);
}

TEST(DriveCommands, AnswerAnErrorForWhatTheyCannotRun) {
  DriveCommandTable table;
  // The cases fix the order of the checks. No handler is registered, yet "wait" without its number
  // gets the usage and broken JSON its own message; only a well-formed line is told that the
  // command is not available.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"fly 3", "Unknown command \"fly\"; the commands are request, wait, skip, until, screen, tap"},
      {"screen", "\"screen\" is not available in this build"},
      {"wait", "Usage: wait SECONDS"},
      {"drag 1 2 3", "Usage: drag X Y X Y"},
      {"tap", "Usage: tap NAME, or tap X Y"},
      {"request 20 3 {\"MineId\":", "The JSON of \"request\" is malformed"},
      {"request 20 3 {\"MineId\":7}", "\"request\" is not available in this build"},
  };
  for (const auto& [line, error] : cases) {
    const DriveResult result = table.Run(line);
    EXPECT_THAT(result.Error, HasSubstr(error)) << line;
    EXPECT_THAT(WriteDriveAnswer(result), testing::StartsWith("{\"ok\":false,\"error\":")) << line;
  }
  table.SetUnavailableReason("with --server-only, which runs no client");
  EXPECT_EQ(table.Run("screen").Error, "\"screen\" is not available with --server-only, which runs no client");
}

TEST(DriveCommands, RunTheirHandlersSkipNotesAndSurviveOneThatThrows) {
  DriveCommandTable table;
  std::vector<std::string> waited;
  table.Register("wait", [&](const DriveCommand& command) {
    waited.push_back(command.Words[0]);
    return DriveResult::Success({{"seconds", *command.Number(0)}});
  });
  table.Register("screen", [](const DriveCommand&) -> DriveResult { throw std::runtime_error("no screen yet"); });
  table.Register("hello", [](const DriveCommand& command) {
    // The handler's own "ok" must not replace the real one; the expected answer below has "ok"
    // once, as true, and keeps only "said".
    return DriveResult::Success({{"said", command.Line}, {"ok", false}});
  });
  EXPECT_TRUE(table.IsAvailable("wait"));
  EXPECT_FALSE(table.IsAvailable("skip"));

  // Empty lines and lines whose first visible character is # get no answer, but a # later in a
  // line belongs to its text.
  std::istringstream in(
      "# a script's note\nwait 1.5\n\nscreen\n   \n  # wait 9\nhello to you # and more\nwait x y\nwait 2\n");
  std::ostringstream out;
  table.Serve(in, out);

  EXPECT_EQ(out.str(),
            "{\"ok\":true,\"seconds\":1.5E0}\n"
            "{\"ok\":false,\"error\":\"no screen yet\"}\n"
            "{\"ok\":true,\"said\":\"to you # and more\"}\n"
            "{\"ok\":false,\"error\":\"Usage: wait SECONDS\"}\n"
            "{\"ok\":true,\"seconds\":2E0}\n");
  // "wait x y" was refused before it reached the handler, so only the two valid waits are here.
  EXPECT_THAT(waited, ElementsAre("1.5", "2"));
}

TEST(DriveErrorLog, KeepsTheErrorsSinceItWasLastAsked) {
  // The log has to exist before the reports are made, as it gathers them while it is alive. Of the
  // three, only the error is kept, and Take empties the list.
  DriveErrorLog errors;
  ReportInfo("starting");
  ReportError("the mine is missing");
  ReportWarning("slow frame");

  EXPECT_THAT(errors.Take(), ElementsAre("the mine is missing"));
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin
