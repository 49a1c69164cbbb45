// A play test's set-up: a save folder of its own, lumex-drive started over it, and the looks that a player takes at the
// screen, so that a play test says only what the player does and expects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {

// Copies one of the play tests' saves, kept under tests/play/saves/, to that folder.
void CopyPlaySave(std::string_view name, const std::filesystem::path& into);
// Leaves a copy of a save folder under that name where LUMEX_KEEP_PLAY_SAVES says, when it is set, without the game's
// hold on it: a test that another starts from makes the other's save again so.
void KeepPlaySave(const std::filesystem::path& save, std::string_view name);

class DrivePlay : public testing::Test {
 protected:
  // The time the play tests start at unless they name another: a Monday at noon.
  static constexpr std::string_view Noon = "2027-01-04T12:00:00Z";

  // Whether a look at the screen checks the targets' captions for text keys too, besides its texts.
  enum class Captions { Checked, Unchecked };

  explicit DrivePlay(Captions captions = Captions::Checked) : captions(captions) {}

  std::filesystem::path Save() const { return folder.Path() / "save"; }
  // The log of every session over the save.
  std::filesystem::path DriveLog() const { return folder.Path() / "save-drive.log"; }

  // Starts the game over the save folder at that time; `options` follow the clock's.
  void Start(std::string_view clock = Noon, std::vector<std::string> options = {});
  // Starts the game at that time over a copy of one of the play tests' saves, as a player who comes back.
  void StartFrom(std::string_view save, std::string_view clock);
  // Quits as a player closes the game, and fails the test when the tool did not leave cleanly.
  void Quit();

  // The answer to one command, which must succeed.
  JsonObject Send(std::string_view command);
  // What the screen shows, as a player would frown at it: no text key and nothing logged as an error.
  JsonObject Look();
  // Claims what comes before the map, such as a gift or a level's reward, and closes the day's login tab, until the
  // map shows by itself, and then the offers that pop up over it; then looks at the map.
  JsonObject ClaimUntilMap();
  // Lets pass the moment in which an offer pops up over the map, and closes what popped up, as a player may.
  void CloseOffers();
  // Taps the middle of a target of the screen.
  void TapAt(const JsonObject& target);

  // The targets of that name, or whose name ends in "/" and it, with that caption when one is given.
  static std::vector<const JsonObject*> Targets(const JsonObject& screen, std::string_view name,
                                                std::string_view text = {});
  static int CountTargets(const JsonObject& screen, std::string_view name);
  static bool Shows(const JsonObject& screen, std::string_view text);
  static std::vector<std::string> Texts(const JsonObject& screen);

  // The player's balance of a currency, as the save holds it.
  std::int64_t Saved(std::int64_t currency) const;

  TemporaryFolder folder;
  std::optional<DriveSession> drive;

 private:
  Captions captions;
};

}  // namespace Tavrin::Testing
