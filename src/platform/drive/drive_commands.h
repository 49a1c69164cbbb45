// The commands of lumex-drive: one a line in, one line of JSON out with "ok", and "error" when that is false. The
// table knows every command of a full game and the words each takes; the game fills in what they do as it grows, and
// until then a command answers that it is not available in this build. No command, however it fails, stops the tool.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/types/ordered_map.h"

namespace Tavrin {

struct DriveCommand {
  std::string Name;
  // The words after the name, split at white space.
  std::vector<std::string> Words;
  // The line after the name, trimmed.
  std::string Line;

  // The line after the first `count` words, trimmed, for an argument that may hold spaces, such as JSON.
  std::string_view TextAfter(std::size_t count) const;
  // Nothing when the word is missing or no number.
  std::optional<double> Number(std::size_t index) const;
};

// Nothing for a blank line.
std::optional<DriveCommand> ParseDriveCommand(std::string_view line);

struct DriveResult {
  // Empty when the command succeeded.
  std::string Error;
  // What the answer says besides "ok" and "error".
  JsonObject Values;

  static DriveResult Success(JsonObject values = {}) { return {{}, std::move(values)}; }
  static DriveResult Failure(std::string error) { return {std::move(error), {}}; }
};

using DriveHandler = std::function<DriveResult(const DriveCommand& command)>;

// "ok" first, then "error" when it failed, then the values; all on one line.
std::string WriteDriveAnswer(const DriveResult& result);

class DriveCommandTable {
 public:
  // Holds the commands of the full game, none of them available yet.
  DriveCommandTable();

  // Gives a command its handler. A name the table does not know yet is added, taking any number of words.
  void Register(std::string_view name, DriveHandler handler);

  bool IsAvailable(std::string_view name) const;

  // Says why the commands without a handler cannot run, after "is not available": "in this build" unless told.
  void SetUnavailableReason(std::string reason) { unavailableReason = std::move(reason); }

  // Runs one line. A handler that throws answers the exception's text.
  DriveResult Run(std::string_view line);

  // Answers every line of `in` on `out`, flushing each answer, until `in` ends. A blank line is not answered, nor is
  // a note: a line whose first character other than a blank is '#'.
  void Serve(std::istream& in, std::ostream& out);

 private:
  struct Entry {
    std::string Usage;
    std::size_t MinimumWords = 0;
    std::size_t MaximumWords = 0;
    // Whether the words after this many are one JSON value, which must be well formed when given.
    std::optional<std::size_t> JsonAfter;
    DriveHandler Handler;
  };

  void Add(std::string_view name, std::string usage, std::size_t minimumWords, std::size_t maximumWords,
           std::optional<std::size_t> jsonAfter = std::nullopt);

  OrderedMap<std::string, Entry> entries;
  std::string unavailableReason = "in this build";
};

}  // namespace Tavrin
