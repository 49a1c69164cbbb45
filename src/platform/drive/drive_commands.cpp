/*
 * Turns lines of text into calls of handlers, and their results into lines of JSON. Serve reads a
 * line, Run parses it and checks it against its table entry, the handler does the work, and
 * WriteDriveAnswer puts the result in words. The constructor enters the usage and word limits of
 * the known commands without handlers, and Register supplies the handlers later. Failures along
 * the way come back as a result with an error text, so the loop goes on to the next line.
 */
#include "platform/drive/drive_commands.h"

#include <istream>
#include <limits>
#include <ostream>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/report.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

constexpr std::size_t AnyNumber = std::numeric_limits<std::size_t>::max();

bool IsSpace(char letter) {
  return letter == ' ' || letter == '\t' || letter == '\r' || letter == '\n';
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) {
      ++at;
    }
    // Blanks at the end of the text leave nothing between start and at, and must not add an empty
    // word.
    if (at > start) {
      words.emplace_back(text.substr(start, at - start));
    }
  }
  return words;
}

}  // namespace

// Works on the line rather than on Words, so the spacing inside the rest is kept: with a count of
// 2, `shop buy {"a":  1}` gives `{"a":  1}`. The view points into Line, so the command must
// outlive it. It is empty when there are no more words than count.
std::string_view DriveCommand::TextAfter(std::size_t count) const {
  std::string_view rest = Line;
  for (std::size_t skipped = 0; skipped < count && !rest.empty(); ++skipped) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) {
      ++end;
    }
    rest.remove_prefix(end);
  }
  return Trim(rest);
}

std::optional<double> DriveCommand::Number(std::size_t index) const {
  return index < Words.size() ? ParseNumber<double>(Words[index]) : std::nullopt;
}

std::optional<DriveCommand> ParseDriveCommand(std::string_view line) {
  line = Trim(line);
  if (line.empty()) {
    return std::nullopt;
  }
  std::vector<std::string> words = SplitWords(line);
  DriveCommand command;
  command.Name = std::move(words.front());
  command.Words.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  // The trimmed line starts with the name, so cutting off the name's length leaves the arguments.
  command.Line = std::string(Trim(line.substr(command.Name.size())));
  return command;
}

std::string WriteDriveAnswer(const DriveResult& result) {
  JsonObject answer;
  answer["ok"] = result.Error.empty();
  if (!result.Error.empty()) {
    answer["error"] = result.Error;
  }
  for (const auto& [key, value] : result.Values) {
    // These two keys belong to the answer itself; a handler's value of that name is dropped, so it
    // cannot turn a failure into a success.
    if (key != "ok" && key != "error") {
      answer[key] = value;
    }
  }
  return boost::json::serialize(answer);
}

// The two numbers are the fewest and the most words after the name. Where an argument may hold
// spaces, as a caption, typed text or JSON does, the most is AnyNumber. The last number of
// "request" says that its JSON starts after two words.
DriveCommandTable::DriveCommandTable() {
  Add("request", "request SERVICE ACTION [JSON]", 2, AnyNumber, 2);
  Add("wait", "wait SECONDS", 1, 1);
  Add("skip", "skip SECONDS", 1, 1);
  Add("until", "until SCREEN", 1, 1);
  Add("screen", "screen", 0, 0);
  Add("tap", "tap NAME, or tap X Y", 1, AnyNumber);
  Add("hover", "hover X Y", 2, 2);
  Add("drag", "drag X Y X Y", 4, 4);
  Add("wheel", "wheel N", 1, 1);
  Add("back", "back", 0, 0);
  Add("key", "key NAME", 1, 1);
  Add("type", "type TEXT", 1, AnyNumber);
  Add("link", "link URL", 1, 1);
  Add("shot", "shot FILE", 1, 1);
  Add("errors", "errors", 0, 0);
}

void DriveCommandTable::Add(std::string_view name, std::string usage, std::size_t minimumWords,
                            std::size_t maximumWords, std::optional<std::size_t> jsonAfter) {
  // Replaces a whole entry, its handler included, so a name must be added before its handler is
  // registered.
  entries.insert_or_assign(std::string(name), Entry{std::move(usage), minimumWords, maximumWords, jsonAfter, {}});
}

void DriveCommandTable::Register(std::string_view name, DriveHandler handler) {
  const std::string key(name);
  // A known command keeps its usage and word limits; only its handler is set, or replaced when
  // there was one.
  if (!entries.contains(key)) {
    Add(name, key + " ...", 0, AnyNumber);
  }
  entries.at(key).Handler = std::move(handler);
}

bool DriveCommandTable::IsAvailable(std::string_view name) const {
  const Entry* entry = entries.Find(std::string(name));
  return entry && entry->Handler;
}

// The checks go from the name to the word count, the JSON and at last the handler. A wrongly
// written line thus gets its usage even while the command is unavailable, which lets a script be
// checked early.
DriveResult DriveCommandTable::Run(std::string_view line) {
  const std::optional<DriveCommand> command = ParseDriveCommand(line);
  if (!command) {
    // Serve leaves blank lines out before this; the answer is for those who call Run directly.
    return DriveResult::Failure("An empty line is no command");
  }
  const Entry* entry = entries.Find(command->Name);
  if (!entry) {
    std::vector<std::string> names;
    for (const auto& [name, known] : entries) {
      names.push_back(name);
    }
    return DriveResult::Failure(
        fmt::format("Unknown command \"{}\"; the commands are {}", command->Name, Join(names, ", ")));
  }
  const std::size_t count = command->Words.size();
  // "drag 1 2 3" has three words where four are needed, and is answered with "Usage: drag X Y X
  // Y".
  if (count < entry->MinimumWords || count > entry->MaximumWords) {
    return DriveResult::Failure(fmt::format("Usage: {}", entry->Usage));
  }
  if (entry->JsonAfter) {
    if (const std::string_view json = command->TextAfter(*entry->JsonAfter); !json.empty()) {
      try {
        // Parsed only to find mistakes: the handler gets the text, not the parsed value. Leaving
        // the JSON out is allowed.
        static_cast<void>(ParseJson(json));
      } catch (const JsonError& error) {
        return DriveResult::Failure(fmt::format("The JSON of \"{}\" is malformed: {}", command->Name, error.what()));
      }
    }
  }
  if (!entry->Handler) {
    return DriveResult::Failure(fmt::format("\"{}\" is not available {}", command->Name, unavailableReason));
  }
  try {
    return entry->Handler(*command);
  } catch (...) {
    const std::string reason = DescribeException();
    // The report names the command, while the answer holds the reason alone, as its reader knows
    // what was asked.
    ReportError(fmt::format("lumex-drive: \"{}\" failed: {}", command->Name, reason));
    return DriveResult::Failure(reason);
  }
}

void DriveCommandTable::Serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    // A script's notes stand on lines of their own that begin with '#'.
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.starts_with('#')) {
      continue;
    }
    // Flushed at once, since whoever drives the tool may wait for this answer before sending the
    // next line.
    out << WriteDriveAnswer(Run(line)) << '\n' << std::flush;
  }
}

}  // namespace Tavrin
