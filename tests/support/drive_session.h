// A running lumex-drive for a play test: commands go in one a line and each answer comes back parsed, with the tool's
// log kept in the save folder for when a test fails.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "base/json/json.h"

namespace Tavrin::Testing {

// Play tests tap their own way through a new game, which the tutorial would hold still; only the tutorial's own
// tests start it.
enum class Tutorial { LeftOut, Taught };

// How a session answers the privacy question that a save without a decision asks before its first screen.
enum class PrivacyAnswer { DenyAll, AcceptAll };

class DriveSession {
 public:
  // How long an answer may take before the tool is taken for stuck.
  static constexpr std::chrono::seconds AnswerLimit{300};

  // Starts the game over that save folder; `options` come after --data, such as "--clock" and a time. A new game
  // starts without the tutorial unless it is asked for, and its privacy question is answered as `privacy` says
  // before the constructor returns.
  explicit DriveSession(const std::filesystem::path& saveFolder, std::vector<std::string> options = {},
                        Tutorial tutorial = Tutorial::LeftOut, PrivacyAnswer privacy = PrivacyAnswer::DenyAll);
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;
  // Ends the tool as Quit does, unless a test did.
  ~DriveSession();

  // The answer to one command. Throws when the tool gives no answer in time, or ended.
  JsonObject Send(std::string_view command);
  // What `errors` answers: the errors logged since it was last asked.
  std::vector<std::string> Errors();
  // Closes the tool's input, as a player closes the game, and waits for it to leave; its exit status, or -1 when it
  // was ended by a signal (such as a sanitizer's abort).
  int Quit();

  // The end of the tool's log, for a failure's message.
  std::string LogTail(std::size_t lines = 40) const;
  // Where the tool's standard error goes; the sessions of one save folder add to the same file.
  const std::filesystem::path& LogFile() const { return log; }

  // The tool's process, whose main thread runs the game, for measures taken from outside it.
  pid_t Process() const { return process; }

  // Whether this session met the privacy question, and answered it.
  bool AnsweredPrivacy() const { return answeredPrivacy; }

 private:
  // Runs the start-up frame by frame, as "until" would, until its first screen shows or the privacy question does,
  // which it then answers.
  void AnswerPrivacyQuestion(PrivacyAnswer answer);

  std::filesystem::path log;
  pid_t process = -1;
  std::FILE* commands = nullptr;
  int answers = -1;
  std::string pending;
  bool answeredPrivacy = false;
};

// Keeps in a save folder's preferences the privacy decision of a player who answered before, for a game that is
// started without anyone to answer its question, such as the program itself in a window.
void KeepPrivacyDecision(const std::filesystem::path& saveFolder, PrivacyAnswer answer = PrivacyAnswer::DenyAll);

// Whether a text shown to the player is still a key of the texts, such as "UI/Mine/Send".
bool LooksLikeTextKey(std::string_view text);

// The groups of each line of a log that the pattern finds, joined by blanks.
std::set<std::string> MatchesInLog(const std::filesystem::path& log, const std::regex& pattern);

// The kinds of answer, each "service.action", that the game read in the sessions logged to that file.
std::set<std::string> AnswersRead(const std::filesystem::path& log);

// The kinds of answer that the first hour on the first map reads, as the play tests that walk it recorded them, each
// with the stage of the hour that first asks for it; the thin-answer play tests take each of them apart.
std::map<std::string, std::string> FirstHourAnswers();

// Fails the test for each answer read in the sessions of that log that the first hour's record lacks.
void ExpectFirstHourAnswersRecorded(const std::filesystem::path& log);

// Whether an offer has popped up over the screen.
bool ShowsOfferDialog(const JsonObject& screen);

// Runs the game until that screen stands idle, as "until" does, closing on the way the day's login tab that a session
// opens with, before or after its other start screens, while the day's reward waits, and the offers that pop up over
// the map; the tab is kept in `loginTab` as it showed. The seconds it waits on the way, besides those of the "until"s,
// are added to `waited`. The answer is the last "until"'s.
JsonObject UntilShown(DriveSession& drive, std::string_view screen, JsonObject* loginTab = nullptr,
                      double* waited = nullptr);
inline JsonObject UntilMap(DriveSession& drive, JsonObject* loginTab = nullptr, double* waited = nullptr) {
  return UntilShown(drive, "MainState", loginTab, waited);
}

}  // namespace Tavrin::Testing
