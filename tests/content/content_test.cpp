/*
 * Runs the content check over the shipped content, which must come out clean, and over damaged
 * copies of it, which must each yield a message naming the fault. For a damaged copy, CopyContent
 * fills a temporary folder, the test edits a definition or writes a file there, and ErrorsIn joins
 * what the check reports. Since the undamaged content has no faults, the messages in a copy stem
 * from the fault put in. The cases quote pieces of the shipped files, so a change to those files
 * can call for a change here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content_check.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex::Testing {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

// The other tests build on this one: a fault in the shipped files would show up in their copies as
// well.
TEST(ShippedContent, HasNoFaults) {
  EXPECT_THAT(CheckContent(ContentFolder()), IsEmpty());
}

// A copy of the shipped definitions beside the shipped art, texts and landscapes.
void CopyContent(const fs::path& folder) {
  // A real copy, since these files are edited. Without the recursive option it takes the files
  // directly in the folder and no subfolders.
  fs::copy(ContentFolder() / "definitions", folder / "definitions");
  for (const char* part : {"icons", "models", "sounds", "texts", "world"}) {
    // Links save copying the large folders, but a write through one would land in the shipped
    // content. The target is made absolute because a relative one would be resolved from the
    // folder of the link.
    fs::create_directory_symlink(fs::canonical(ContentFolder() / part), folder / part);
  }
}

// Puts a fault into a file by swapping one piece of text for another of any length.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  // Finds the first place only, so a case has to quote enough text to make its target the first
  // match.
  const auto at = text.find(from);
  // Fails the test when the shipped file no longer contains the piece, instead of checking a copy
  // without its fault. The assertion leaves this function alone, not the calling test, and needs
  // it to return void.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  RealFileSystem().ReplaceAtomically(file, text);
}

// Joins the messages, one to a line. A single fault may cause several, so the tests look for their
// own among them and do not compare the whole.
std::string ErrorsIn(const fs::path& folder) {
  std::string all;
  for (const auto& error : CheckContent(folder)) {
    all += error + "\n";
  }
  return all;
}

TEST(BrokenContent, NamesFileRecordAndFieldOfEachFault) {
  // From is replaced by To in File, and Expected is the part of the message that must appear.
  struct Case {
    std::string File, From, To, Expected;
  };
  // The record named in Expected is the one where From first occurs. Pieces that are too common by
  // themselves include the line break and indentation after them, and so depend on the layout of
  // the file. The message may name another table than the one edited: once the trade pays 102
  // instead of 103, it is CurrencyDefinitions that reports resource 103 as having no source. A
  // changed "Id" is reported under its new value: the record filed under 9 becomes record 11.
  const std::vector<Case> cases = {
      {"MineDefinitions.json", R"("MaxLevel": 10,)", R"("MaxLevel": 10, "MaxLevels": 3,)",
       "MineDefinitions.json: MineDefinition has no such member (at Data.501.MaxLevels)"},
      {"MineDefinitions.json", "\"DefinitionId\": 101", "\"DefinitionId\": 777",
       "MineDefinitions.json, record 501, CurrencyDefinitionId: there is no CurrencyDefinition 777"},
      {"MineDefinitions.json", R"("AudioKey": "Sfx_Mine")", R"("AudioKey": "Sfx_Nowhere")",
       "MineDefinitions.json, record 501, AudioKey: no sound is called \"Sfx_Nowhere\""},
      {"MineDefinitions.json", R"("ResourceReplenishTime": 5,)", R"("ResourceReplenishTime": 0,)",
       "MineDefinitions.json, record 501, Levels[1].ResourceReplenishTime: must be positive"},
      {"TrainDefinitions.json", R"("Model3DAssetKey": "Loco_Juniper")", R"("Model3DAssetKey": "Loco_Missing")",
       "TrainDefinitions.json, record 58, Model3DAssetKey: no model is called \"Loco_Missing\""},
      {"TrainDefinitions.json", R"("EraDefinitionId": 1,)", R"("EraDefinitionId": 9,)",
       "TrainDefinitions.json, record 51, EraDefinitionId: there is no TrainEraDefinition 9"},
      {"SpawnDefinitions.json", R"("Name": "Mine_Coal_1")", R"("Name": "Mine_Coal_9")",
       "SpawnDefinitions.json, record 1003, Name: world/colorado.json has no spawn point \"Mine_Coal_9\""},
      {"CurrencyDefinitions.json", R"("Id": 9,)", R"("Id": 11,)",
       "CurrencyDefinitions.json, record 11, Id: the record is filed under the id 9"},
      {"CurrencyDefinitions.json", "\"DefinitionId\": 10\n        },\n        \"Amount\": 4,",
       "\"DefinitionId\": 102\n        },\n        \"Amount\": 4,",
       "CurrencyDefinitions.json, record 101, SellPrice: a resource sells for"},
      {"StatisticDefinitions.json", R"("2": {)", R"("1": {)",
       "StatisticDefinitions.json, record 1: the id is used twice"},
      {"PlayerLevelDefinitions.json", R"("3": {)", R"("33": {)",
       "PlayerLevelDefinitions.json, record 1, Levels: level 33 comes where level 3 belongs"},
      {"TrainRarityDefinitions.json", R"("GatchaRevealTimelineKey": "TrainGatchaUnlock_Rare")",
       R"("GatchaRevealTimelineKey": "TrainGatchaUnveil_Rare")",
       "TrainRarityDefinitions.json, record 2, GatchaRevealTimelineKey: the depot has no timeline "
       "\"TrainGatchaUnveil_Rare\""},
      {"TrainRarityDefinitions.json", R"("Level": 0,)", R"("Level": 7,)",
       "TrainRarityDefinitions.json, record 1, EvolutionLevels: every rarity needs an evolution row of level 0"},
      {"MapDefinitions.json", "\"X\": -160,", "\"X\": -150,",
       "MapDefinitions.json, record 1, ZoneDefinitions[0].BoundaryDefinition: does not cover the rectangle round zone "
       "0"},
      {"MapDefinitions.json", "\"EnvironmentDefinitionSelection\": {\n        \"DefinitionId\": 2\n",
       "\"EnvironmentDefinitionSelection\": {\n        \"DefinitionId\": 0\n",
       "MapDefinitions.json, record 2, EnvironmentDefinitionSelection: every map needs an environment; there is no "
       "EnvironmentDefinition 0"},
      {"MapDefinitions.json", "\"EnvironmentDefinitionSelection\": {\n        \"DefinitionId\": 3\n",
       "\"EnvironmentDefinitionSelection\": {\n        \"DefinitionId\": 7\n",
       "MapDefinitions.json, record 3, EnvironmentDefinitionSelection: there is no EnvironmentDefinition 7 in "
       "EnvironmentDefinitions.json"},
      {"EnvironmentDefinitions.json", R"("Asset3DKey": "ohio")", R"("Asset3DKey": "iowa")",
       "EnvironmentDefinitions.json, record 3, Asset3DKey: there is no scene world/iowa.json"},
      {"FortuneWheelDefinitions.json", R"("Name": "free")", R"("Name": "Free")",
       "FortuneWheelDefinitions.json: the game's code knows wheel 2 as \"free\""},
      {"MegaBoxDefinitions.json", R"("ExpirationInHours": 24,)", R"("ExpirationInHours": 12,)",
       "MegaBoxDefinitions.json, record 1, ExpirationInHours: a box lasts the whole of its day"},
      {"MegaBoxDefinitions.json", "\"Order\": 7\n", "\"Order\": 6\n",
       "MegaBoxDefinitions.json: every day of the week has its box; 6 days have one"},
      {"MegaBoxDefinitions.json", "\"StatisticDefinition\": {\n        \"DefinitionId\": 5\n",
       "\"StatisticDefinition\": {\n        \"DefinitionId\": 17\n",
       "MegaBoxDefinitions.json, record 1, StatisticDefinition: a box's target cannot count videos"},
      {"DailyLoginDefinitions.json", "\"Type\": \"Currency\",\n            \"DefinitionId\": 20\n",
       "\"Type\": \"Currency\",\n            \"DefinitionId\": 10\n",
       "DailyLoginDefinitions.json: no day pays the free wheel's token 20"},
      {"QuestStationDefinitions.json", R"("NpcNameKey": "QuestStation/ColoradoForeman/Npc")",
       R"("NpcNameKey": "QuestStation/Nobody/Npc")",
       "QuestStationDefinitions.json, record 701, NpcNameKey: English has no text \"QuestStation/Nobody/Npc\""},
      {"QuestStationDefinitions.json", R"("Amount": 20,)", R"("Amount": 0,)",
       "QuestStationDefinitions.json, record 701, TaskDefinitions[0]: a task asks for units"},
      {"ConstructionDefinitions.json", R"("DefinitionId": 502,)", R"("DefinitionId": 599,)",
       "ConstructionDefinitions.json, record 801, CompletedDefinition.DefinitionId: there is no Mine 599"},
      {"SpawnDefinitions.json", R"("DefinitionId": 801)", R"("DefinitionId": 899)",
       "SpawnDefinitions.json, record 1007, Selection: there is no ConstructionDefinition 899"},
      {"LongDistanceDestinationDefinitions.json", R"("Level": 2,)", R"("Level": 4,)",
       "LongDistanceDestinationDefinitions.json, record 1, LevelDefinitions: level 4 comes where level 2 belongs"},
      {"LongDistanceDestinationDefinitions.json", "\"DefinitionId\": 1\n", "\"DefinitionId\": 9\n",
       "LongDistanceDestinationDefinitions.json, record 1, SlotDefinitionIds[0]: there is no "
       "LongDistanceDestinationSlotDefinition 9"},
      {"LongDistanceDestinationSlotDefinitions.json", R"("SumTime": 900.0,)", R"("SumTime": 100.0,)",
       "LongDistanceDestinationSlotDefinitions.json, record 1: a trip runs out and back"},
      {"QuestStationDefinitions.json", R"("RvSpeedUpTime": 600)", R"("RvSpeedUpTime": 300)",
       "QuestStationDefinitions.json, record 701, TaskDefinitions[0].RvSpeedUpTime: a video takes the 600 seconds off"},
      {"StoreDefinitions.json", R"("Name": "Gold",)", R"("Name": "Coins",)",
       "StoreDefinitions.json: the game's screens open a store named \"Gold\""},
      {"FactoryRecipeDefinitions.json", "\"DefinitionId\": 106\n", "\"DefinitionId\": 121\n",
       "FactoryRecipeDefinitions.json, record 871, Price: the factory screen shows a recipe's two different inputs"},
      {"TradeDestinationDefinitions.json", "\"DefinitionId\": 103\n", "\"DefinitionId\": 102\n",
       "CurrencyDefinitions.json, record 103: no mine, generator, refinery, recipe or trade makes this resource"},
      {"RewardTableDefinitions.json", R"("Type": "Currency")", R"("Type": "Coupon")",
       "RewardTableDefinitions.json, record 1, RewardRowDefinitions[0].Reference.Type: \"Coupon\" is no kind"},
      {"AchievementDefinitions.json", R"("AddressableIconKey": "Icon_Mine")", R"("AddressableIconKey": "Icon_Mole")",
       "AchievementDefinitions.json, record 2, AddressableIconKey: no icon is called \"Icon_Mole\""},
      {"MapDefinitions.json", R"("DefinitionId": 1003)", R"("DefinitionId": 1006)",
       "MapDefinitions.json, record 1, mini-zone Foothills_1: spawn 1006 is no Mine of this mini-zone"},
      {"MapDefinitions.json", R"("DefinitionId": 1010)", R"("DefinitionId": 1003)",
       "MapDefinitions.json, record 1, mini-zone Foothills_1: spawn 1003 is no TradeDestination of this mini-zone"},
      {"PersonalQuestCollectionDefinitions.json", R"("NameKey": "UI/PersonalQuests/Weekly")",
       R"("NameKey": "UI/PersonalQuests/Daily")",
       "PersonalQuestCollectionDefinitions.json, record 2, NameKey: another collection's tab is called "
       "\"UI/PersonalQuests/Daily\" too"},
      {"PersonalQuestCollectionDefinitions.json", R"("NameKey": "UI/PersonalQuests/Weekly")",
       R"("NameKey": "DailyLoginTab")",
       "PersonalQuestCollectionDefinitions.json, record 2, NameKey: \"DailyLoginTab\" is the key of another tab"},
      {"PersonalQuestCollectionDefinitions.json", R"("NameKey": "UI/PersonalQuests/Weekly")",
       R"("NameKey": "UI/States/MainScreen/Quests")",
       "PersonalQuestCollectionDefinitions.json, record 2, NameKey: English has no text "
       "\"UI/States/MainScreen/Quests_timer\""},
  };
  for (const auto& fault : cases) {
    // Adds the expected message to a failure, also to one raised inside Replace, so that it shows
    // which case it belongs to.
    SCOPED_TRACE(fault.Expected);
    // A new folder for each case, so that faults do not add up; it goes at the end of the round.
    Tavrin::Testing::TemporaryFolder folder;
    CopyContent(folder.Path());
    Replace(folder.Path() / "definitions" / fault.File, fault.From, fault.To);
    EXPECT_THAT(ErrorsIn(folder.Path()), HasSubstr(fault.Expected));
  }
}

// Faults that the game would turn into something for nothing, and files that do not read at all: each is named, and the
// check goes on to the end.
TEST(BrokenContent, NamesWhatWouldMintAndWhatDoesNotReadWithoutStopping) {
  // Here Text is the whole new content of the file. The list of negative amounts below uses the
  // same type, with Text as the piece to look for.
  struct Case {
    std::string File, Text, Expected;
  };
  // Built from path parts so that its separator is the platform's own, as in the message it is
  // compared with.
  const std::string config = (fs::path("config") / "connection.json").string();
  const std::vector<Case> cases = {
      {"definitions/MineDefinitions.json", "", "MineDefinitions.json: the file is empty"},
      {"definitions/StatisticDefinitions.json", R"({"lastId":2,"Data":{"2":{"Id":2},"2":{"Id":2}}})",
       "StatisticDefinitions.json, record 2: the id is used twice"},
      {"texts/en/loading.json", R"({"UI/Loading/Stopped/Header": )", "loading.json: Malformed JSON in line 1"},
      {"texts/en/loading.json", R"({"UI/Loading/Stopped/Header": 7})", "a text is a string"},
      {"config/connection.json", "{\n  \"serverType\": ", config + " do not read: Malformed JSON in line 2"},
      {"config/PoolableSettings.json", R"({"PoolableSettings": [{"AssetKey": "Pin_Nowhere", "PreloadCount": 1}]})",
       (fs::path("config") / "PoolableSettings.json").string() + ": no prefab is called \"Pin_Nowhere\""},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.Expected);
    Tavrin::Testing::TemporaryFolder folder;
    CopyContent(folder.Path());
    // Removes the link and not the shipped folder behind it. The texts then need a real copy, as
    // some cases overwrite a file in them; it is recursive because the languages are subfolders.
    fs::remove(folder.Path() / "texts");
    fs::copy(ContentFolder() / "texts", folder.Path() / "texts", fs::copy_options::recursive);
    // The copy has no config folder, so it is made here; for folders that exist this does nothing.
    fs::create_directories((folder.Path() / fault.File).parent_path());
    RealFileSystem().Write(folder.Path() / fault.File, fault.Text);
    EXPECT_THAT(ErrorsIn(folder.Path()), HasSubstr(fault.Expected));
  }

  // These are checked with a minus sign put before the number: a negative price would pay the
  // buyer, and a negative capacity makes no sense either.
  const std::vector<Case> minted = {
      {"MineDefinitions.json", R"("Amount": 242,)", "MineDefinitions.json, record 501, Levels[1].BuyPrice.Amount: "},
      {"MineDefinitions.json", R"("ResourceCapacity": 24,)",
       "MineDefinitions.json, record 501, Levels[0].ResourceCapacity: "},
  };
  for (const auto& fault : minted) {
    SCOPED_TRACE(fault.Expected);
    Tavrin::Testing::TemporaryFolder folder;
    CopyContent(folder.Path());
    std::string negative = fault.Text;
    // The sign goes right after the colon and space, so "Amount": 242 becomes "Amount": -242.
    negative.insert(negative.find(": ") + 2, "-");
    Replace(folder.Path() / "definitions" / fault.File, fault.Text, negative);
    // Expected ends where the value begins, so the added sign makes sure that the message quotes
    // the negative number.
    EXPECT_THAT(ErrorsIn(folder.Path()), HasSubstr(fault.Expected + "-"));
  }

  // A level chart and a warehouse without a level.
  Tavrin::Testing::TemporaryFolder folder;
  CopyContent(folder.Path());
  // Empties a record's list of levels, which is an array in one table and an object in the other.
  const auto empty = [&](const std::string& file, const std::string& id, const std::string& member) {
    JsonValue table = ParseJson(ReadFile(folder.Path() / "definitions" / file));
    // A reference into the parsed table, so clearing it changes what is written back below.
    auto& levels = table.as_object()["Data"].as_object()[id].as_object()[member];
    if (levels.is_array()) {
      levels.as_array().clear();
    } else {
      levels.as_object().clear();
    }
    RealFileSystem().ReplaceAtomically(folder.Path() / "definitions" / file, ToJson(table));
  };
  // Both tables are emptied before a single check, which shows that the first fault does not keep
  // the second from being found.
  empty("PlayerLevelDefinitions.json", "1", "Levels");
  empty("WarehouseDefinitions.json", "401", "WarehouseLevelDefinitions");
  const std::string errors = ErrorsIn(folder.Path());
  EXPECT_THAT(errors, HasSubstr("PlayerLevelDefinitions.json, record 1, Levels: there are no levels"));
  EXPECT_THAT(errors,
              HasSubstr("WarehouseDefinitions.json, record 401, WarehouseLevelDefinitions: there are no levels"));
}

TEST(BrokenContent, AMissingTableAndAnUncheckedOneAreNamed) {
  Tavrin::Testing::TemporaryFolder folder;
  CopyContent(folder.Path());
  // One rename makes two faults: the expected table is missing, and a file is there that no check
  // knows.
  fs::rename(folder.Path() / "definitions" / "MapDefinitions.json",
             folder.Path() / "definitions" / "MapDefinition.json");
  const std::string errors = ErrorsIn(folder.Path());
  EXPECT_THAT(errors, HasSubstr("MapDefinitions.json: the file is missing"));
  EXPECT_THAT(errors, HasSubstr("MapDefinition.json: no check reads this table"));
}

// Each node carries one fault of a tutorial step, filed in Colorado's episode under its own step id.
TEST(BrokenContent, ATutorialStepsHookUrlTextsMovesAndEndsAreChecked) {
  // Node is the JSON text of one step, and Expected a part of the message about it.
  struct Case {
    std::string Node, Expected;
  };
  // A valid end for the step, a timer, added to the nodes whose fault lies elsewhere; without it
  // they would also be reported as having no end.
  const std::string ends = R"("OnboardingTimerDefinitions": [{"TimerKey": "Timer", "Seconds": 1}])";
  // The nodes without the timer are those about the end itself: none at all, a button without a
  // key of its own, and an action that leads to a step 99 nobody wrote. The two Url cases go
  // opposite ways: a step of the map may not link into a mine, and a step of the mine's view must
  // link to one.
  const std::vector<Case> cases = {
      {R"({"OnboardingKey": "Nowhere", )" + ends + "}", "OnboardingKey: no screen shows steps of \"Nowhere\""},
      {R"({"OnboardingKey": "MainView", "Url": "MainState/MineState=501", )" + ends + "}",
       "Url: a step of the map is resumed on the map"},
      {R"({"OnboardingKey": "MineView", "Url": "MainState/WarehouseState", )" + ends + "}",
       "Url: a step of MineView is resumed by a link that ends at MineState"},
      {R"({"OnboardingKey": "MainView", "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Nothing"}], )" +
           ends + "}",
       "OnboardingTextWindowDefinitions: English has no text \"onboarding/Nothing\""},
      {R"({"OnboardingKey": "MainView", "OnboardingCameraMoveDefinitions": [{"TargetKey": "Mine_Coal_1",
           "Seconds": 0}], )" +
           ends + "}",
       "OnboardingCameraMoveDefinitions: a move takes longer than 0 seconds"},
      {R"({"OnboardingKey": "MainView", "OnboardingPointerDefinitions": [{"TargetKey": " "}], )" + ends + "}",
       "OnboardingPointerDefinitions: names no target"},
      {R"({"OnboardingKey": "MainView"})", "nothing ends the step"},
      {R"({"OnboardingKey": "MainView", "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "Skip"}]})",
       "an end of the step needs a key of its own"},
      {R"({"OnboardingKey": "MainView", "OnboardingHighlightDefinitions": [{"Target": "x"}], )" + ends + "}",
       "has no such member"},
      {R"({"OnboardingKey": "MainView", "OnboardingWaitForActionDefinitions": [{"OnboardingKey": "CoalMine_collect",
           "StepConnections": [{"StepId": 99, "PluginType": "Onboarding"}]}]})",
       "OnboardingWaitForActionDefinitions: leads to Onboarding step 99, which is not authored"},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.Expected);
    Tavrin::Testing::TemporaryFolder folder;
    CopyContent(folder.Path());
    const fs::path file = folder.Path() / "definitions" / "EpisodeDefinitions.json";
    JsonValue episodes = ParseJson(ReadFile(file));
    // References into the parsed episodes, so the step added here is part of what is written back.
    auto& colorado = episodes.as_object()["Data"].as_object()["1"].as_object()["Data"].as_object();
    // Puts a new object in place of the episode's own steps, which leaves 900 as the only one. The
    // node is stored as a string that holds JSON, not as a nested object.
    colorado["Onboarding"].emplace_object()["900"] = fault.Node;
    RealFileSystem().ReplaceAtomically(file, ToJson(episodes));
    const std::string errors = ErrorsIn(folder.Path());
    // The place and the fault are looked for separately, because the message may name a member
    // between them.
    EXPECT_THAT(errors, HasSubstr("EpisodeDefinitions.json, record 1, Data[Onboarding][900]"));
    EXPECT_THAT(errors, HasSubstr(fault.Expected));
  }
}

}  // namespace
}  // namespace Tavrin::Lumex::Testing
