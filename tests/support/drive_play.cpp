/*
 * Plays the game through a driver that takes text commands and answers in JSON. A test starts it,
 * on an empty or a copied save, before it sends anything, and Quit lets go of it. Send checks that
 * a command was accepted, and Look builds on it to check the whole screen, while the helpers for
 * targets and texts only read a screen already fetched.
 */
#include "support/drive_play.h"

#include <algorithm>
#include <cstdlib>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file_system.h"

namespace Tavrin::Testing {

void DrivePlay::Start(std::string_view clock, std::vector<std::string> options) {
  options.insert(options.begin(), {"--clock", std::string(clock)});
  drive.emplace(Save(), std::move(options));
}

// Existing files are not overwritten but make the copy throw, so the target must not yet hold a
// save.
void CopyPlaySave(std::string_view name, const std::filesystem::path& into) {
  std::filesystem::copy(FixtureFolder() / "play" / "saves" / name, into, std::filesystem::copy_options::recursive);
}

void KeepPlaySave(const std::filesystem::path& save, std::string_view name) {
  const char* kept = std::getenv("LUMEX_KEEP_PLAY_SAVES");
  if (kept == nullptr) {
    return;
  }
  const std::filesystem::path into = std::filesystem::path(kept) / name;
  // An earlier copy has to go first, or the copy below would throw on its files. Only the last
  // folder is made by the copy itself, hence the parents are created beforehand.
  std::filesystem::remove_all(into);
  std::filesystem::create_directories(into.parent_path());
  std::filesystem::copy(save, into, std::filesystem::copy_options::recursive);
  // The game's hold on the folder while it runs.
  std::filesystem::remove(into / ".lock");
}

void DrivePlay::StartFrom(std::string_view save, std::string_view clock) {
  CopyPlaySave(save, Save());
  Start(clock);
}

void DrivePlay::Quit() {
  // A failed assertion returns from here, so the drive is then not reset.
  ASSERT_EQ(drive->Quit(), 0) << "lumex-drive did not leave cleanly; its log ends:\n" << drive->LogTail();
  drive.reset();
}

JsonObject DrivePlay::Send(std::string_view command) {
  JsonObject answer = drive->Send(command);
  // A refused command fails the test but does not stop it: the caller still gets the answer.
  EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
  return answer;
}

JsonObject DrivePlay::Look() {
  JsonObject screen = Send("screen");
  for (const JsonValue& text : screen.at("texts").as_array()) {
    EXPECT_FALSE(LooksLikeTextKey(text.as_string())) << "a text key on " << screen.at("screen") << ": " << text;
  }
  if (captions == Captions::Checked) {
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const auto& caption = target.at("text").as_string();
      EXPECT_FALSE(LooksLikeTextKey(caption)) << "a text key on " << screen.at("screen") << ": " << caption;
    }
  }
  EXPECT_THAT(drive->Errors(), testing::IsEmpty()) << "on " << screen.at("screen");
  return screen;
}

JsonObject DrivePlay::ClaimUntilMap() {
  // Commands go straight to the drive here, so a refused tap does not fail the test. After ten
  // rounds the loop gives up silently, and the caller gets whatever screen is then shown.
  for (int tries = 0; tries < 10; ++tries) {
    const JsonObject screen = drive->Send("screen");
    if (screen.at("screen") == "MainState" && CountTargets(screen, "claim") == 0) {
      break;
    }
    if (CountTargets(screen, "claim") > 0) {
      drive->Send("tap claim");
    } else if (CountTargets(screen, "skip") > 0) {
      // A won train's reveal, skipped to its card.
      drive->Send("tap skip");
    } else if (screen.at("screen") == "QuestState") {
      // The day's login tab, which comes among the first screens: closed, as the player may.
      drive->Send("back");
    }
    drive->Send("wait 1.5");
  }
  // The offers that pop up over the map at the start of play, one after another.
  Send("wait 0.5");
  CloseOffers();
  return Look();
}

void DrivePlay::CloseOffers() {
  // The wait comes before each look, so that an offer following the one just closed has time to
  // appear. At most five are closed.
  for (int tries = 0; tries < 5; ++tries) {
    drive->Send("wait 0.5");
    if (!ShowsOfferDialog(drive->Send("screen"))) {
      return;
    }
    drive->Send("back");
  }
}

void DrivePlay::TapAt(const JsonObject& target) {
  // Whole numbers in the JSON are converted too, where as_double would throw on them.
  Send(fmt::format("tap {} {}", target.at("x").to_number<double>(), target.at("y").to_number<double>()));
}

// A name matches whole or as the last part of a path: "claim" finds "claim" and "Dialog/claim" but
// not "reclaim". An empty text accepts any caption. The pointers lead into the given screen, which
// must outlive them.
std::vector<const JsonObject*> DrivePlay::Targets(const JsonObject& screen, std::string_view name,
                                                  std::string_view text) {
  std::vector<const JsonObject*> found;
  for (const JsonValue& target : screen.at("targets").as_array()) {
    const std::string_view shown = target.at("name").as_string();
    if ((shown == name || shown.ends_with("/" + std::string(name))) &&
        (text.empty() || target.at("text").as_string() == text)) {
      found.push_back(&target.as_object());
    }
  }
  return found;
}

int DrivePlay::CountTargets(const JsonObject& screen, std::string_view name) {
  return static_cast<int>(Targets(screen, name).size());
}

bool DrivePlay::Shows(const JsonObject& screen, std::string_view text) {
  const JsonArray& texts = screen.at("texts").as_array();
  // The whole text must be equal; a part of a longer one does not count.
  return std::find(texts.begin(), texts.end(), JsonValue(text)) != texts.end();
}

std::vector<std::string> DrivePlay::Texts(const JsonObject& screen) {
  std::vector<std::string> texts;
  for (const JsonValue& text : screen.at("texts").as_array()) {
    texts.emplace_back(text.as_string());
  }
  return texts;
}

// Reads the table on disk, so it sees only what the game has already written. Records are keyed by
// their own id, hence the search by currency; a currency without a record counts as 0.
std::int64_t DrivePlay::Saved(std::int64_t currency) const {
  const auto json = boost::json::parse(ReadFile(Save() / "CurrenciesTable.json")).as_object();
  for (const auto& [id, record] : json.at("Data").as_object()) {
    if (record.at("CurrencyDefinitionId").as_int64() == currency) {
      return record.at("Amount").as_int64();
    }
  }
  return 0;
}

}  // namespace Tavrin::Testing
