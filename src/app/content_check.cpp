/*
 * Checks a content folder before the game relies on it and gathers each fault as a line of text
 * that names the file and the record. Construction first indexes what the folder holds, such as
 * icons, models, sounds, English texts, prefabs and landscapes. The run then loads the definition
 * tables, walks their records field by field through reflection to test references and asset keys,
 * and last applies the rules that span several records or tables. The order matters, because a
 * record may name one from a table loaded later, and both later passes look things up in what
 * loading stored. Faults do not stop the run: they collect in one shared list, so that a single
 * run shows as many as it can.
 */
#include "app/content_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <typeindex>

#include <fmt/format.h>

#include "app/communication_hub_manager.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/json/repeated_members.h"
#include "base/strings.h"
#include "base/types/type_info.h"
#include "engine/assets/asset_catalog.h"
#include "framework/content/data_table.h"
#include "framework/content/game_configuration.h"
#include "framework/services/object_pool.h"
#include "model/achievements/achievement.h"
#include "model/battle_pass/battle_pass.h"
#include "model/branch_office/branch_office.h"
#include "model/chest/chest.h"
#include "model/common/content_faults.h"
#include "model/common/definition_kinds.h"
#include "model/construction/construction.h"
#include "model/currency/currency.h"
#include "model/daily_login/daily_login.h"
#include "model/depot/train_station.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/episode/graph_reward.h"
#include "model/episode/onboarding.h"
#include "model/episode/quest.h"
#include "model/factory/factory.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/level/player_level.h"
#include "model/live_ops/live_ops.h"
#include "model/localization/language.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/map/placed_kinds.h"
#include "model/map/spawn_info.h"
#include "model/map/world_pins_visibility.h"
#include "model/mega_box/mega_box.h"
#include "model/mine/mine.h"
#include "model/notifications/local_notification_definition.h"
#include "model/personal_quest/personal_quest.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"
#include "model/reward/gatcha_chest.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/store/cyclic_offer.h"
#include "model/store/offer.h"
#include "model/store/store.h"
#include "model/trade/trade_destination.h"
#include "model/train/train.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "screens/rewards/reward_items.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/onboarding_hooks.h"
#include "world/camera/camera_bounds.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {
namespace {

namespace fs = std::filesystem;

// The screen whose view carries each tutorial hook but the map's: where a step of that hook is resumed.
struct HookScreen {
  std::string_view Key;
  std::string_view Screen;
};
// CheckOnboardingStep compares the last screen of a step's link with the screen found here. A hook
// that is missing from the table gets an empty screen name, so a new hook with a screen of its own
// needs a row here, or its steps are reported for the links they rightly carry.
constexpr HookScreen HookScreens[] = {
    {OnboardingHooks::Mine, ScreenNames::Mine},
    {OnboardingHooks::Warehouse, ScreenNames::Warehouse},
    {OnboardingHooks::QuestStation, ScreenNames::QuestStation},
    {OnboardingHooks::Construction, ScreenNames::Construction},
    {OnboardingHooks::QuestLog, ScreenNames::QuestLog},
    {OnboardingHooks::Quests, ScreenNames::Quests},
};

// Gives an empty name for a key that has no row. The caller deals with the map's hook before it
// relies on the answer.
std::string_view ScreenOfHook(std::string_view key) {
  for (const HookScreen& hook : HookScreens) {
    if (hook.Key == key) {
      return hook.Screen;
    }
  }
  return {};
}

// What the shipped folders hold, by key.
struct Shipped {
  // Holds the aliases beside the file names, so a definition may name either.
  std::set<std::string> Icons;
  // These are the names declared inside the .model files, not the names of the files, since one
  // file may declare several models.
  std::set<std::string> Models;
  // File names without their extension, whatever the extension is.
  std::set<std::string> Sounds;
  // Only the English texts are read, so a key that exists in another language alone counts as
  // missing.
  std::set<std::string> Texts;
  // The interface's prefabs, each found by its file's name wherever it lies under ui/.
  std::set<std::string> Prefabs;
  // The depot's timelines, found by key as the depot finds them: through aliases and variants.
  AssetCatalog Timelines;
  // Anchor names by lower-case map name.
  std::map<std::string, std::set<std::string>> Anchors;
  // The rectangle round each zone's outline, in the landscape's order, by lower-case map name.
  std::map<std::string, std::vector<CameraBoundaryDefinition>> ZoneBounds;
  // How many rails the depot's yard lays, by lower-case map name.
  std::map<std::string, int> DepotRails;
  // The files that did not read, each with its reason.
  std::vector<std::string> Unread;
};

// The document of a file, or nothing when it does not read, which is noted.
std::optional<JsonValue> ReadDocument(const fs::path& file, const fs::path& content, Shipped& shipped) {
  // One broken file must not end the whole check, so the failure becomes a line in Unread, which
  // Run takes over as its first errors. The caller gets nothing back and skips what it would have
  // read.
  try {
    return ParseJson(ReadFile(file));
  } catch (const std::exception& error) {
    shipped.Unread.push_back(fmt::format("{}: {}", fs::relative(file, content).string(), error.what()));
    return std::nullopt;
  }
}

// Looks only at the folder itself, not below it. An empty extension takes every regular file, and
// a folder that does not exist gives an empty set, so each key that needed it is then reported
// where it is used.
std::set<std::string> StemsIn(const fs::path& folder, std::string_view extension = {}) {
  std::set<std::string> stems;
  if (!fs::is_directory(folder)) {
    return stems;
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
      stems.insert(entry.path().stem().string());
    }
  }
  return stems;
}

// Builds the index that the key checks look things up in. Folders are tested for existence first
// because the directory iterators throw on a missing one, and an absent folder simply leaves its
// part of the index empty.
Shipped ReadShipped(const fs::path& content) {
  Shipped shipped;
  shipped.Icons = StemsIn(content / "icons", ".svg");
  if (fs::exists(content / "icons" / "aliases.json")) {
    const auto aliases = ReadDocument(content / "icons" / "aliases.json", content, shipped);
    if (aliases && aliases->is_object()) {
      for (const auto& [alias, target] : aliases->as_object()) {
        // The alias goes in under its own name, so CheckKey needs a single lookup for files and
        // aliases alike.
        shipped.Icons.insert(std::string(alias));
      }
    }
  }
  // Takes the first word after "model" at the start of a line, indented or not: "  model wagon_a
  // 2" gives "wagon_a". A line that starts with "models" does not match, because white space must
  // follow the word.
  const std::regex modelLine(R"(^\s*model\s+(\S+))");
  if (fs::is_directory(content / "models")) {
    for (const auto& entry : fs::recursive_directory_iterator(content / "models")) {
      if (entry.path().extension() != ".model") {
        continue;
      }
      std::istringstream text(ReadFile(entry.path()));
      std::smatch match;
      for (std::string line; std::getline(text, line);) {
        if (std::regex_search(line, match, modelLine)) {
          shipped.Models.insert(match[1].str());
        }
      }
    }
  }
  shipped.Sounds = StemsIn(content / "sounds");
  if (fs::is_directory(content / "ui" / "screens" / "depot" / "timelines")) {
    shipped.Timelines.AddFolder(content / "ui" / "screens" / "depot" / "timelines");
  }
  if (fs::is_directory(content / "ui")) {
    for (const auto& entry : fs::recursive_directory_iterator(content / "ui")) {
      if (entry.is_regular_file() && entry.path().extension() == ".qml") {
        shipped.Prefabs.insert(entry.path().stem().string());
      }
    }
  }
  if (fs::is_directory(content / "texts" / "en")) {
    for (const auto& entry : fs::directory_iterator(content / "texts" / "en")) {
      if (entry.path().extension() == ".json") {
        const auto texts = ReadDocument(entry.path(), content, shipped);
        if (texts && !texts->is_object()) {
          // A file that parses but holds, say, a list has no keys to offer, so it is noted here
          // instead of letting as_object throw and end the check.
          shipped.Unread.push_back(
              fmt::format("{}: the texts are not an object of keys", fs::relative(entry.path(), content).string()));
        } else if (texts) {
          for (const auto& [key, text] : texts->as_object()) {
            if (!text.is_string()) {
              shipped.Unread.push_back(
                  fmt::format("{}, {}: a text is a string", fs::relative(entry.path(), content).string(), key.data()));
            }
            // The key is kept even when its value was just reported as no string, so definitions
            // that use it are not reported a second time as naming a missing text.
            shipped.Texts.insert(std::string(key));
          }
        }
      }
    }
  }
  if (fs::is_directory(content / "world")) {
    for (const auto& entry : fs::directory_iterator(content / "world")) {
      if (entry.path().extension() != ".json") {
        continue;
      }
      try {
        // The entry is made before the file is read, so a scene whose file does not parse still
        // counts as present when CheckKey looks for it, and the fault shows as the unreadable file
        // instead.
        auto& anchors = shipped.Anchors[entry.path().stem().string()];
        const auto read = ReadDocument(entry.path(), content, shipped);
        if (!read) {
          continue;
        }
        const JsonValue& world = *read;
        // Spawns, Track and Zones are each optional. What a scene leaves out stays out of the
        // index, and the checks that need it are skipped for that scene.
        if (const auto* spawns = world.as_object().if_contains("Spawns")) {
          for (const auto& spawn : spawns->as_array()) {
            anchors.insert(std::string(spawn.at("Name").as_string()));
          }
        }
        if (const auto* track = world.as_object().if_contains("Track")) {
          // Taking the reference creates the entry at 0, so a scene with a track but no depot
          // rails is known to have none, while a scene without a track has no entry and is not
          // compared at all.
          int& rails = shipped.DepotRails[entry.path().stem().string()];
          for (const auto& line : track->as_array()) {
            // Counts the lines whose name begins with "DepotSlot": lines called DepotSlot1,
            // DepotSlot2 and Main give 2 rails.
            rails += std::string_view(line.at("Name").as_string()).starts_with("DepotSlot") ? 1 : 0;
          }
        }
        if (const auto* zones = world.as_object().if_contains("Zones")) {
          auto& bounds = shipped.ZoneBounds[entry.path().stem().string()];
          for (const auto& zone : zones->as_array()) {
            // The box starts inside out, so that the first corner replaces both ends. Corners
            // (-10, 5) and (20, -3) give a minimum of (-10, -3) and a maximum of (20, 5). The
            // landscape's z is kept in Y, since a camera boundary has two axes.
            CameraBoundaryDefinition box{.MinBounds = {.X = 1e9F, .Y = 1e9F}, .MaxBounds = {.X = -1e9F, .Y = -1e9F}};
            for (const auto& corner : zone.at("Outline").as_array()) {
              // A corner may be written as 5 or as 5.0. The conversion to double accepts both,
              // where asking for a double outright would refuse the whole number.
              const auto x = static_cast<float>(corner.at(0).to_number<double>());
              const auto z = static_cast<float>(corner.at(1).to_number<double>());
              box.MinBounds = {.X = std::min(box.MinBounds.X, x), .Y = std::min(box.MinBounds.Y, z)};
              box.MaxBounds = {.X = std::max(box.MaxBounds.X, x), .Y = std::max(box.MaxBounds.Y, z)};
            }
            bounds.push_back(box);
          }
        }
      } catch (const std::exception& error) {
        // Catches what is thrown by a member of the wrong shape, such as a spawn without a Name.
        // What was read from this scene before the fault stays in the index, and the loop goes on
        // to the next file.
        shipped.Unread.push_back(fmt::format("{}: {}", fs::relative(entry.path(), content).string(), error.what()));
      }
    }
  }
  return shipped;
}

// Holds the state of one check: the index of shipped files, the loaded tables and the growing list
// of errors. An object serves for one run, since Run gives its error list away at the end.
class ContentChecker {
 public:
  // The index is read here in full, so that every check in Run can look things up without touching
  // those folders again.
  explicit ContentChecker(const fs::path& content)
      : content(content), folder(content / "definitions"), shipped(ReadShipped(content)) {}

  std::vector<std::string> Run() {
    // Starts the list with the files that did not read while the index was built, so their faults
    // come before the errors that may follow from them.
    errors = shipped.Unread;
    CheckConnectionSettings();
    CheckPoolSettings();
    // The tables that the game server loads, by data key.
    ForEachDefinitionKind([this]<typename T>(const char* dataKey, DefinitionReaders /*readers*/) { Load<T>(dataKey); });
    // Must follow the loading, because it compares the files in the folder with the kinds that
    // Load has entered.
    ReportUncheckedTables();
    // Resolved by the record that holds them, whose `Type` says the kind.
    resolvedByHolder.insert(typeid(Selection<AnyDefinition>));
    resolvedByHolder.insert(typeid(Selection<SpawnDestination>));
    // A line names its slots with a selection of its own.
    selections.insert_or_assign(typeid(LongDistanceDestinationSlotDefinitionSelection),
                                typeid(LongDistanceDestinationSlotDefinition));

    // Walks only when every table is in. A record may name one from a table that is loaded after
    // its own, and an earlier walk would report that as missing.
    for (const auto& record : records) {
      Walk(*record.Type, record.Address, "", {}, record);
    }
    CheckAssumptions();
    // Moves the list out, which leaves the checker without its errors; a second call on the same
    // object would not give the same answer.
    return std::move(errors);
  }

 private:
  // One record to walk, with what is needed to say where a fault lies. Address points into a table
  // that is kept alive in `tables`, and Type tells the walk how to read what is there.
  struct Loaded {
    std::string File;
    Id RecordId = 0;
    const TypeInfo* Type = nullptr;
    const void* Address = nullptr;
  };

  // What is known of one definition type: the ids that exist and the names that messages use.
  // Keeping the ids apart from the table lets Expect test a reference when it knows the type only
  // as a type_index.
  struct Kind {
    std::string DataKey;
    std::string Name;
    std::set<Id> Ids;
    // A table that did not read is reported once, not again by everything that names it.
    bool Unread = false;
  };

  // Reads one table and files it under its type for the later passes. Each way to fail adds one
  // error, marks the kind as unread and returns before any record is queued, so the walk never
  // meets a half-read table.
  template <typename Definition>
  void Load(const std::string& dataKey) {
    const std::string file = dataKey + ".json";
    // The kind and its selection type are entered before the file is opened. References to a table
    // that then fails to load are still recognised as references, and Expect can stay silent about
    // them.
    auto& kind = kinds[typeid(Definition)];
    kind.DataKey = dataKey;
    kind.Name = ShortTypeName(typeid(Definition));
    selections.insert_or_assign(typeid(Selection<Definition>), typeid(Definition));
    if (!fs::exists(folder / file)) {
      errors.push_back(file + ": the file is missing");
      kind.Unread = true;
      return;
    }
    const std::string text = ReadFile(folder / file);
    // An empty file gets a plain message of its own here, in place of whatever the parser would
    // say about it.
    if (IsBlank(text)) {
      errors.push_back(file + ": the file is empty");
      kind.Unread = true;
      return;
    }
    auto table = std::make_shared<SerializableDataTable<Definition>>();
    try {
      // Unknown members are refused, so a misspelt member name is reported, where otherwise the
      // field would quietly keep its default.
      ReadJson(TypeOf<SerializableDataTable<Definition>>(), table.get(), ParseJson(text), UnknownMembers::Refuse);
    } catch (const std::exception& error) {
      errors.push_back(fmt::format("{}: {}", file, error.what()));
      kind.Unread = true;
      return;
    }
    // Works on the raw text, as the parsed table no longer shows that a key was written twice.
    ReportRepeatedKeys(file, text);
    for (const auto& [key, record] : table->Entries()) {
      // The id is written twice, as the key in the file and as the record's Id. A record under
      // "12" whose Id is 21 would be found by one number and describe itself with the other.
      if (record->Id != key) {
        errors.push_back(fmt::format("{}, record {}, Id: the record is filed under the id {}", file, record->Id, key));
      }
      for (const std::string& fault : ContentFaults(*record)) {
        errors.push_back(fmt::format("{}, record {}, {}", file, record->Id, fault));
      }
      kind.Ids.insert(record->Id);
      records.push_back({file, record->Id, &TypeOf<Definition>(), record.get()});
    }
    // The queued records hold bare addresses into this table, so it has to live until the walk is
    // over. It is stored without its type, and Table casts it back by the same type it is filed
    // under.
    tables[typeid(Definition)] = table;
  }

  // A table that no check reads would go unchecked, so every file of the folder must be one of the list above.
  void ReportUncheckedTables() {
    std::set<std::string> checked;
    for (const auto& [type, kind] : kinds) {
      checked.insert(kind.DataKey + ".json");
    }
    for (const auto& file : StemsIn(folder, ".json")) {
      if (!checked.contains(file + ".json")) {
        errors.push_back(file + ".json: no check reads this table; add its record type to the content check");
      }
    }
  }

  // A JSON object keeps one of two members of the same name, so a repeated id would vanish unseen.
  void ReportRepeatedKeys(const std::string& file, const std::string& text) {
    constexpr std::string_view Records = "Data.";
    for (const std::string& path : RepeatedMembers(text)) {
      // Tells a repeated record from a repeated member by what follows "Data.": the path "Data.12"
      // has no further dot or bracket and means that id 12 is used twice, while "Data.12.Name"
      // means that record 12 writes Name twice.
      if (path.starts_with(Records) && path.find_first_of(".[", Records.size()) == std::string::npos) {
        errors.push_back(fmt::format("{}, record {}: the id is used twice", file, path.substr(Records.size())));
      } else {
        errors.push_back(fmt::format("{}, {}: the member is written twice", file, path));
      }
    }
  }

  // The game reads the folder's connection settings in place of the shipped ones when it has them.
  void CheckConnectionSettings() {
    const fs::path file = content / "config" / "connection.json";
    if (!fs::exists(file)) {
      return;
    }
    try {
      // The settings themselves are dropped; only the exception matters, which Run's list takes as
      // an error. A folder without the file passes, since it is optional.
      ReadConnectionSettings(file);
    } catch (const std::exception& error) {
      errors.push_back(error.what());
    }
  }

  // The copies that the pool makes ahead of need are of prefabs that the interface ships.
  void CheckPoolSettings() {
    const fs::path file = content / "config" / (std::string(Pooling::DefaultSettingsName) + ".json");
    // The file is optional too, so its absence is no fault.
    if (!fs::exists(file)) {
      return;
    }
    const std::string name = fs::relative(file, content).string();
    try {
      const auto settings = FromJson<Pooling::PoolableSettingsAsset>(ReadFile(file), UnknownMembers::Refuse);
      for (const Pooling::PoolableSetting& setting : settings.PoolableSettings) {
        if (!shipped.Prefabs.contains(setting.AssetKey)) {
          errors.push_back(fmt::format("{}: no prefab is called \"{}\"", name, setting.AssetKey));
        }
      }
    } catch (const std::exception& error) {
      errors.push_back(fmt::format("{}: {}", name, error.what()));
    }
  }

  template <typename Definition>
  const SerializableDataTable<Definition>* Table() const {
    // A table is filed under the type it was loaded as, which is what makes the cast back from an
    // untyped pointer valid. Null means that the table did not load.
    const auto found = tables.find(typeid(Definition));
    return found == tables.end() ? nullptr
                                 : std::static_pointer_cast<SerializableDataTable<Definition>>(found->second).get();
  }

  template <typename Definition>
  std::vector<std::shared_ptr<Definition>> All() const {
    // A table that did not load gives no records, so the loops over it simply do nothing and need
    // no test of their own.
    const auto* table = Table<Definition>();
    return table ? table->GetAll() : std::vector<std::shared_ptr<Definition>>();
  }

  template <typename Definition>
  const Definition* Find(Id id) const {
    // Null stands both for an unknown id and for a table that did not load, so callers test the
    // result before they read from it.
    const auto* table = Table<Definition>();
    return table ? table->Get(id).get() : nullptr;
  }

  // For faults found on the walk, where the record and the path to the field are at hand. Fail is
  // its counterpart for the rules that build their own description of the place.
  void Report(const Loaded& record, const std::string& path, const std::string& message) {
    errors.push_back(fmt::format("{}, record {}, {}: {}", record.File, record.RecordId, path, message));
  }

  // Tests one reference by the ids gathered in loading. It does not treat 0 as "none": a caller
  // for which an empty reference is allowed must leave 0 out before it calls.
  void Expect(const Loaded& record, const std::string& path, std::type_index kind, Id id) {
    const auto found = kinds.find(kind);
    if (found == kinds.end()) {
      Report(record, path, fmt::format("names {} {}, a kind of definition that is not shipped", kind.name(), id));
    } else if (!found->second.Unread && !found->second.Ids.contains(id)) {
      Report(record, path, fmt::format("there is no {} {} in {}.json", found->second.Name, id, found->second.DataKey));
    }
  }

  // Descends through a value by its reflected type and hands the texts and integers it reaches to
  // the checks of keys and bare ids. `path` grows into the place that the message shows, such as
  // "Levels[2].Price[0].Amount". `member` is the name of the nearest field, and it decides what a
  // text or a number is taken to mean.
  void Walk(const TypeInfo& type, const void* value, const std::string& path, std::string_view member,
            const Loaded& record) {
    switch (type.Kind) {
      case TypeKind::Record:
        WalkRecord(type, value, path, record);
        break;
      case TypeKind::List: {
        int index = 0;
        type.Collection.ForEach(value, [&](const void* /*key*/, const void* element) {
          // Elements keep the name of the field that holds the list. The third number in
          // TrainDefinitionIds therefore has the path "TrainDefinitionIds[2]", while its member is
          // still "TrainDefinitionIds", which is what CheckBareId looks up.
          Walk(type.Element(), element, fmt::format("{}[{}]", path, index++), member, record);
        });
        break;
      }
      case TypeKind::Map:
        type.Collection.ForEach(value, [&](const void* key, const void* element) {
          const TypeInfo& keyType = type.Key();
          // The key only serves the path here. It is shown as it is written, so entry 3 of a map
          // reads "Levels[3]" whatever its position.
          const std::string keyText = keyType.Kind == TypeKind::Text ? *static_cast<const std::string*>(key)
                                                                     : std::to_string(keyType.Integer.Get(key));
          Walk(type.Element(), element, fmt::format("{}[{}]", path, keyText), member, record);
        });
        break;
      case TypeKind::Nullable:
        // An optional value that is absent names nothing, so there is nothing to check.
        if (const void* element = type.Nullable.Get(value)) {
          Walk(type.Element(), element, path, member, record);
        }
        break;
      case TypeKind::Text:
        CheckKey(member, *static_cast<const std::string*>(value), path, record);
        break;
      case TypeKind::Integer:
        CheckBareId(member, type.Integer.Get(value), path, record);
        break;
      // The other kinds of value carry neither a key nor an id.
      default:
        break;
    }
  }

  // Decides whether a record is itself a reference, needs a check of its own, or is only a holder
  // of fields. The order of the tests matters: known selections come first, then those that their
  // holder resolves, and only then the rule that reports an unknown kind by its shape.
  void WalkRecord(const TypeInfo& type, const void* value, const std::string& path, const Loaded& record) {
    const std::type_index identity = *type.Identity;
    if (const auto selected = selections.find(identity); selected != selections.end()) {
      // Relies on the id being the first field, and an integer, in every type that is entered in
      // `selections`. An id of 0 is an empty selection and passes.
      const Id id = type.Fields[0].Type().Integer.Get(type.Fields[0].In(value));
      if (id != 0) {
        Expect(record, path, selected->second, id);
      }
      return;
    }
    if (resolvedByHolder.contains(identity)) {
      return;
    }
    // Recognises a selection by its shape, a single field called DefinitionId, when its type is
    // not registered. Nothing could test such an id, so any id but 0 is reported, which draws
    // attention to a kind that the check does not load. WarehouseDefinitionSelection has that
    // shape but is let through and walked as a plain record.
    if (type.Fields.size() == 1 && type.Fields[0].Name == "DefinitionId" &&
        identity != typeid(WarehouseDefinitionSelection)) {
      const Id id = type.Fields[0].Type().Integer.Get(type.Fields[0].In(value));
      if (id != 0) {
        Report(record, path, fmt::format("names definition {} of a kind that is not shipped", id));
      }
      return;
    }
    // The reward and spawn checks go on to the loop over the fields, because the record may hold
    // more to check. The dispatcher references return instead, since their checks cover them.
    if (identity == typeid(RewardTypeReference)) {
      CheckRewardReference(*static_cast<const RewardTypeReference*>(value), path, record);
    } else if (identity == typeid(SpawnDefinition)) {
      CheckSpawnTarget(*static_cast<const SpawnDefinition*>(value), record);
    } else if (identity == typeid(TrainDispatcherReference)) {
      const auto& reference = *static_cast<const TrainDispatcherReference*>(value);
      // Tests the centre and the dispatcher. The purchase option is tested separately below, and
      // only when both of them were found, so one wrong index does not give two errors.
      CheckDispatcher(reference.DefinitionId, reference.DispatcherDefinitionIndex, path, record);
      return;
    } else if (identity == typeid(TrainDispatcherPurchaseOptionReference)) {
      const auto& reference = *static_cast<const TrainDispatcherPurchaseOptionReference*>(value);
      CheckDispatcher(reference.DefinitionId, reference.DispatcherDefinitionIndex, path, record);
      const auto* center = Find<TrainDispatchingCenterDefinition>(reference.DefinitionId);
      const auto* dispatcher = center ? center->DispatcherDefinition(reference.DispatcherDefinitionIndex) : nullptr;
      // With 2 options the indexes 0 and 1 are valid, and 2 is reported. The negative test stands
      // before the cast, which would turn -1 into a huge unsigned number.
      if (dispatcher != nullptr && (reference.PurchaseIndex < 0 || static_cast<std::size_t>(reference.PurchaseIndex) >=
                                                                       dispatcher->PurchaseOptions.size())) {
        Report(record, path + ".PurchaseIndex", "the dispatcher has no such purchase option");
      }
      return;
    }
    for (const FieldInfo& field : type.Fields) {
      // The record's own fields start the path without a dot: "Price" at the top, then
      // "Price.Amount" below it.
      const std::string fieldPath = path.empty() ? std::string(field.Name) : path + "." + std::string(field.Name);
      Walk(field.Type(), field.In(value), fieldPath, field.Name, record);
    }
  }

  // A missing centre is left to Expect, which words the error and says nothing when the centres'
  // table did not read. The index is looked at only in a centre that exists.
  void CheckDispatcher(Id center, std::int32_t index, const std::string& path, const Loaded& record) {
    const auto* definition = Find<TrainDispatchingCenterDefinition>(center);
    if (definition == nullptr) {
      Expect(record, path + ".DefinitionId", typeid(TrainDispatchingCenterDefinition), center);
    } else if (definition->DispatcherDefinition(index) == nullptr) {
      Report(record, path + ".DispatcherDefinitionIndex", fmt::format("centre {} has no dispatcher {}", center, index));
    }
  }

  // The selection itself does not say which table it points into; the Type beside it does. A new
  // kind of reward needs a branch here, or each reward of that type is reported as not shipped.
  void CheckRewardReference(const RewardTypeReference& reference, const std::string& path, const Loaded& record) {
    const Id id = reference.SelectionDefinition.DefinitionId;
    const std::string where = path + ".SelectionDefinition";
    if (reference.Type == CurrencyRewardType) {
      Expect(record, where, typeid(CurrencyDefinition), id);
    } else if (reference.Type == TrainRewardType) {
      Expect(record, where, typeid(TrainDefinition), id);
    } else if (reference.Type == TrainRarityRewardType || reference.Type == GlobalTrainRarityRewardType ||
               reference.Type == PrerolledGlobalTrainRarityRewardType) {
      Expect(record, where, typeid(TrainRarityDefinition), id);
    } else if (reference.Type == DispatcherRewardType) {
      Expect(record, where, typeid(TrainDispatchingCenterDefinition), id);
    } else if (reference.Type == GatchaChestRewardType) {
      // Experience is the one type without a table to look in, so for it only the comparison of
      // the two ids below remains.
      Expect(record, where, typeid(GatchaChestDefinition), id);
    } else if (reference.Type != ExperienceRewardType) {
      Report(record, path + ".Type", fmt::format("\"{}\" is no kind of reward that is shipped", reference.Type));
    }
    // The id is stored in the reference and again in its selection. Code that reads one and code
    // that reads the other must reach the same definition, so the two have to agree.
    if (reference.DefinitionId != id) {
      Report(record, path + ".DefinitionId", "differs from the selection's id");
    }
  }

  // The spawn's Type decides which table its selection points into. A type that is unknown or
  // selects nothing is reported alone, because without a table the id cannot be tested.
  void CheckSpawnTarget(const SpawnDefinition& spawn, const Loaded& record) {
    const PlacedKind* kind = PlacedKinds().Find(spawn.Type);
    if (kind == nullptr || !kind->SpawnSelects) {
      Report(record, "Type", fmt::format("no definitions of the kind \"{}\" are shipped", spawn.Type));
      return;
    }
    Expect(record, "Selection", *kind->SpawnSelects, spawn.Selection.DefinitionId);
  }

  void CheckBareId(std::string_view member, std::int64_t id, const std::string& path, const Loaded& record) {
    // Plain numbers carry no type, so the field's name has to tell which table they belong to. An
    // integer under a name that is not listed passes unseen: a new field of bare ids must be added
    // here to be checked.
    static const std::map<std::string_view, std::type_index> namedIds = {
        {"ClassDefinitionId", typeid(TrainClassDefinition)},
        {"ContentEditionDefinitionId", typeid(ContentEditionDefinition)},
        {"EraDefinitionId", typeid(TrainEraDefinition)},
        {"MapDefinitionId", typeid(MapDefinition)},
        {"StatisticDefinitionIds", typeid(StatisticDefinition)},
        {"TrainDefinitionIds", typeid(TrainDefinition)},
        {"StartingTrainDefinitionIds", typeid(TrainDefinition)},
    };
    const auto found = namedIds.find(member);
    // A map id may also be the value that marks something as belonging to no single map, for which
    // no record is looked up.
    if (found == namedIds.end() || (member == "MapDefinitionId" && id == IndependentMapId)) {
      return;
    }
    Expect(record, path, found->second, id);
  }

  // Chooses where to look a key up by the name of its field, and for Asset3DKey by the record and
  // the path as well. The first branch that fits wins, so the narrower cases of Asset3DKey must
  // stay above the general test for models, which lists that name too. An empty key passes here;
  // fields that must not be empty are tested in CheckAssumptions.
  void CheckKey(std::string_view member, const std::string& key, const std::string& path, const Loaded& record) {
    if (key.empty()) {
      return;
    }
    static const std::set<std::string_view> pictures = {"Asset2DKey", "Small2DAssetKey", "Large2DAssetKey",
                                                        "AddressableIconKey"};
    static const std::set<std::string_view> models = {"Asset3DKey", "Model3DAssetKey", "HighPolyModel3DAssetKey",
                                                      "TenderAssetKey", "WagonAssetKey"};
    // An environment's 3D asset is a whole landscape, which is looked for among the files of
    // world/ and not among the models.
    if (member == "Asset3DKey" && record.Type == &TypeOf<EnvironmentDefinition>()) {
      if (!shipped.Anchors.contains(EnvironmentSceneKey(key))) {
        Report(record, path, fmt::format("there is no scene world/{}.json", EnvironmentSceneKey(key)));
      }
    } else if (pictures.contains(member)) {
      // A snapshot is taken of a model; every other picture is drawn from an icon, and a model of the same name
      // shows nothing on a card.
      const bool snapshot = path.find("Snapshot") != std::string::npos;
      if (!shipped.Icons.contains(key) && !(snapshot && shipped.Models.contains(key))) {
        Report(record, path, fmt::format("no {} is called \"{}\"", snapshot ? "icon or model" : "icon", key));
      }
    } else if (member == "Asset3DKey" &&
               (path.find("Asset3DAnimationAddressableKey") != std::string::npos ||
                path.find("ContinentViewKey") != std::string::npos || path.starts_with("PrefabKey."))) {
      // A quest giver is drawn in the interface, from a prefab over its portrait, and so are the continent's picture
      // and a shop item's own card.
      if (!shipped.Prefabs.contains(key)) {
        Report(record, path, fmt::format("no prefab is called \"{}\"", key));
      }
    } else if (models.contains(member)) {
      if (!shipped.Models.contains(key)) {
        Report(record, path, fmt::format("no model is called \"{}\"", key));
      }
    } else if (member == "DepotAssetKey") {
      if (!shipped.Prefabs.contains(key)) {
        Report(record, path, fmt::format("no prefab is called \"{}\"", key));
      }
    } else if (member == "GatchaRevealTimelineKey") {
      if (!shipped.Timelines.Find(key, AssetKind::Data)) {
        Report(record, path, fmt::format("the depot has no timeline \"{}\"", key));
      }
    } else if (member == "AudioKey") {
      if (!shipped.Sounds.contains(key)) {
        Report(record, path, fmt::format("no sound is called \"{}\"", key));
      }
    } else if (member.ends_with("DescriptionKey") || member == "NpcNameKey" || member == "DestinationNameKey" ||
               member == "EventNameKey" || member == "PhraseKey" || member == "ItemNameKey" || member == "NameKey") {
      if (!shipped.Texts.contains(key)) {
        Report(record, path, fmt::format("English has no text \"{}\"", key));
      }
    } else if (member == "Key" || member == "PinKey") {
      CheckPinKey(key, path, record);
    } else if (member.ends_with("Key") && member != "AddressableLabel") {
      // Catches keys in fields that no branch above knows, so that a new kind of key is reported
      // until somebody adds a check for it.
      Report(record, path, fmt::format("\"{}\" is a kind of key that nothing checks", key));
    }
  }

  // An event's quests show at the pins of its options: a quest chance for a pin key no option has never shows.
  void CheckPinKey(const std::string& key, const std::string& path, const Loaded& record) {
    // The record's type is compared before the cast, since an untyped address gives no other hint
    // of what it points to. Only an event has pin options to compare with, and in other records
    // the field falls under the rule for unknown keys.
    const auto* event = record.Type == &TypeOf<LiveOpsEventDefinition>()
                            ? static_cast<const LiveOpsEventDefinition*>(record.Address)
                            : nullptr;
    if (event == nullptr) {
      Report(record, path, fmt::format("\"{}\" is a kind of key that nothing checks", key));
      return;
    }
    const bool named = std::any_of(event->PinOptions.begin(), event->PinOptions.end(),
                                   [&](const LiveOpsEventPinOptionDefinition& option) { return option.Key == key; });
    if (!named) {
      Report(record, path, fmt::format("no pin option has the key \"{}\"", key));
    }
  }

  void Fail(const std::string& file, const std::string& message) { errors.push_back(file + ": " + message); }

  // Tests the ids that the program's code names as constants. Such an id cannot be found by
  // walking the records, because no record need mention it.
  template <typename Definition>
  void ExpectIds(const std::string& file, std::initializer_list<Id> ids) {
    for (const Id id : ids) {
      if (Find<Definition>(id) == nullptr) {
        Fail(file, fmt::format("the game's code needs the record {}", id));
      }
    }
  }

  // Each collection is a tab of the quest screen, known by its name key: no two share one, none takes the key of the
  // daily login's or the achievements' tab, and each says how long it has left.
  void CheckPersonalQuestCollections() {
    std::set<std::string> names;
    for (const auto& collection : All<PersonalQuestCollectionDefinition>()) {
      const std::string where =
          fmt::format("PersonalQuestCollectionDefinitions.json, record {}, NameKey", collection->Id);
      const std::string& key = collection->NameKey;
      if (key == "DailyLoginTab" || key == "Quest/Achievement/Tab") {
        Fail(where, fmt::format("\"{}\" is the key of another tab of the quest screen", key));
      } else if (!names.insert(key).second) {
        // The set gives false when the name is already in it, so the first collection with a key
        // passes and each later one is reported.
        Fail(where, fmt::format("another collection's tab is called \"{}\" too", key));
      }
      // The time left is shown by a second text, named after the tab: the key "Spring" also needs
      // "Spring_timer". An empty key is left out, as it has no such text to look for.
      if (!key.empty() && !shipped.Texts.contains(key + "_timer")) {
        Fail(where, fmt::format("English has no text \"{}_timer\" for the time the tab has left", key));
      }
    }
  }

  // A new player starts on season 4; every season earns the points that trips grant, has stages to earn, and ends
  // before the schedule starts the next one.
  void CheckBattlePass() {
    ExpectIds<BattlePassDefinition>("BattlePassDefinitions.json", {FirstBattlePassDefinitionId});
    if (All<BattlePassScheduleDefinition>().empty() || All<BattlePassSpeedupDefinition>().empty()) {
      Fail("BattlePassScheduleDefinitions.json", "the battle pass needs a schedule and a speed-up offer");
    }
    for (const auto& schedule : All<BattlePassScheduleDefinition>()) {
      if (schedule->Interval <= TimeSpan()) {
        Fail(fmt::format("BattlePassScheduleDefinitions.json, record {}, Interval", schedule->Id),
             "seasons must repeat after a positive interval");
      }
      for (const auto& season : All<BattlePassDefinition>()) {
        // The sum may equal the interval but not pass it: 28 days and 2 days of down time fit an
        // interval of 30 days, and 3 days of down time do not. Every season is held against every
        // schedule.
        if (season->Duration + season->DownTime > schedule->Interval) {
          Fail(fmt::format("BattlePassDefinitions.json, record {}, Duration", season->Id),
               fmt::format("the season and its down time outlast schedule {}'s interval", schedule->Id));
        }
      }
    }
    for (const auto& season : All<BattlePassDefinition>()) {
      const std::string where = fmt::format("BattlePassDefinitions.json, record {}", season->Id);
      if (season->PointsCurrencyDefinition.DefinitionId != BattlePassPointsCurrencyId) {
        Fail(where + ", PointsCurrencyDefinition",
             fmt::format("trips grant pass points as currency {}", BattlePassPointsCurrencyId));
      }
      if (season->NextBattlePassDefinition.IsEmpty()) {
        Fail(where + ", NextBattlePassDefinition", "every season leads to another, or the pass stops");
      }
      if (season->StageDefinitions.empty()) {
        Fail(where + ", StageDefinitions", "a season needs stages");
      }
      for (const auto& stage : season->StageDefinitions) {
        if (stage.RequiredBattlePassPoints < 1) {
          Fail(where + ", StageDefinitions", "every stage takes at least one point");
        }
      }
    }
  }

  // Rows numbered by `level` must run 1, 2, 3 ... in order.
  template <typename Rows, typename LevelOf>
  void ExpectUnbroken(const std::string& where, const Rows& rows, LevelOf levelOf) {
    std::int64_t expected = 1;
    for (const auto& row : rows) {
      // Stops at the first break, because all the rows after a gap would be off as well: levels 1,
      // 2, 4, 5 give one error, that level 4 comes where level 3 belongs. A list without rows
      // passes.
      if (levelOf(row) != expected) {
        Fail(where, fmt::format("level {} comes where level {} belongs", levelOf(row), expected));
        return;
      }
      ++expected;
    }
  }

  // Holds the rules that a field alone cannot show: records that the code names by id, limits that
  // the screens rely on, and agreements between tables. It runs after the walk, so missing
  // references are mostly reported already, and the checks here skip what they cannot find.
  void CheckAssumptions() {
    // These lists stand for constants used elsewhere in the program. When the code starts or stops
    // needing a record, the list has to follow.
    ExpectIds<CurrencyDefinition>("CurrencyDefinitions.json", {9, 10, 43, 44, 45, 46, 83, 60, 61, 62, 63, 66, 72});
    ExpectIds<StatisticDefinition>("StatisticDefinitions.json", {1, 4, 5, AdWatchStatisticId});
    ExpectIds<TrainDefinition>("TrainDefinitions.json", {58});
    ExpectIds<StoreItemDefinition>("StoreItemDefinitions.json", {102, 110, 111, 151, 152});
    // The screens open stores by these names.
    for (const std::string_view name : std::initializer_list<std::string_view>{
             "BattlePass", "FortuneWheel", "Gold", "Gems", "Offers", CyclicOffersStoreName, "UpsellOffers"}) {
      // Stores are looked up by name and not by id, so renaming a store's record breaks the screen
      // that opens it even though every reference still holds.
      if (std::ranges::none_of(All<StoreDefinition>(), [&](const auto& store) { return store->Name == name; })) {
        Fail("StoreDefinitions.json", fmt::format("the game's screens open a store named \"{}\"", name));
      }
    }
    // A reward shows a gacha chest by a picture of the screen's own, which no definition names.
    if (!shipped.Icons.contains(RewardPoolableConstants::GATCHA_PICTURE)) {
      Fail("icons",
           fmt::format("the reward screens show a chest as the icon \"{}\"", RewardPoolableConstants::GATCHA_PICTURE));
    }
    for (const auto& recipe : All<FactoryRecipeDefinition>()) {
      // The size is tested first, so the two prices are compared only when there are exactly two.
      // A recipe that takes the same currency twice is refused as well.
      if (recipe->Price.size() != 2 || recipe->Price[0].CurrencyDefinitionId == recipe->Price[1].CurrencyDefinitionId) {
        Fail(fmt::format("FactoryRecipeDefinitions.json, record {}, Price", recipe->Id),
             "the factory screen shows a recipe's two different inputs");
      }
    }
    for (const auto& station : All<QuestStationDefinition>()) {
      for (std::size_t index = 0; index < station->TaskDefinitions.size(); ++index) {
        if (station->TaskDefinitions[index].RvSpeedUpTime != 600) {
          Fail(fmt::format("QuestStationDefinitions.json, record {}, TaskDefinitions[{}].RvSpeedUpTime", station->Id,
                           index),
               "a video takes the 600 seconds off a trip that the speed-up button shows");
        }
      }
    }
    for (const auto& depot : All<TrainStationDefinition>()) {
      // One level row with a price is enough; rows without one are allowed, as for the level a
      // depot starts at.
      if (std::ranges::none_of(depot->LevelDefinitions,
                               [](const auto& row) { return !row.CurrencyTransactionDefinitions.empty(); })) {
        Fail(fmt::format("TrainStationDefinitions.json, record {}, LevelDefinitions", depot->Id),
             "a depot needs a price for its next level");
      }
    }
    for (const auto& [id, name] :
         {std::pair{PremiumWheelDefinitionId, PremiumWheelName}, std::pair{FreeWheelDefinitionId, FreeWheelName}}) {
      const auto* wheel = Find<FortuneWheelDefinition>(id);
      // Both the id and the name must fit, so swapping the names of the two wheels is reported for
      // both.
      if (wheel == nullptr || wheel->Name != name) {
        Fail("FortuneWheelDefinitions.json", fmt::format("the game's code knows wheel {} as \"{}\"", id, name));
      }
    }
    ExpectIds<GeneralConfigDefinition>("GeneralConfigDefinitions.json", {});
    // Collects the days that have a box; two boxes on the same day count once, which is how a day
    // without one is noticed further down.
    std::set<std::int64_t> weekdays;
    for (const auto& box : All<MegaBoxDefinition>()) {
      const std::string where = fmt::format("MegaBoxDefinitions.json, record {}", box->Id);
      if (box->Order < 1 || box->Order > 7) {
        Fail(where + ", Order", "a box is given on a day of the week, 1 (Sunday) to 7 (Saturday)");
      }
      // A day outside 1 to 7 is counted too, but it has just been reported by itself, so the count
      // of 7 below cannot hide it.
      weekdays.insert(box->Order);
      if (box->ExpirationInHours < 24) {
        Fail(where + ", ExpirationInHours", "a box lasts the whole of its day, 24 hours at least");
      }
      for (const BoxStageDefinition& stage : box->Stages) {
        if (stage.RewardDefinition.MinAmount > stage.RewardDefinition.MaxAmount) {
          Fail(where + ", Stages", "a stage's least amount is above its most");
        }
      }
      // No video plays here, so a box that counts videos could never be opened.
      if (box->StatisticDefinition.DefinitionId == AdWatchStatisticId) {
        Fail(where + ", StatisticDefinition", "a box's target cannot count videos, which no provider shows here");
      }
    }
    // The free wheel's tokens come without a video: from the daily login.
    if (const auto* free = Find<FortuneWheelDefinition>(FreeWheelDefinitionId)) {
      const Id token = free->SpinCurrencyDefinition.DefinitionId;
      // Looks for the token by type and id together, because a reward of another type may carry
      // the same number as its id.
      const auto pays = [token](const RewardRowDefinition& row) {
        return row.Reference.Type == CurrencyRewardType && row.Reference.DefinitionId == token;
      };
      if (std::ranges::none_of(All<DailyLoginDefinition>(),
                               [&](const auto& login) { return std::ranges::any_of(login->Rewards, pays); })) {
        Fail("DailyLoginDefinitions.json",
             fmt::format("no day pays the free wheel's token {}, which no video gives here", token));
      }
    }

    // Leaves out a table that did not load, which has its own error already; otherwise it would
    // also be said to have 0 days.
    if (Table<MegaBoxDefinition>() != nullptr && weekdays.size() != 7) {
      Fail("MegaBoxDefinitions.json",
           fmt::format("every day of the week has its box; {} days have one", weekdays.size()));
    }

    CheckBattlePass();
    CheckPersonalQuestCollections();
    for (const auto& currency : All<CurrencyDefinition>()) {
      // The price's currency may be missing, so it is tested for null before it is asked whether
      // it is a resource. Currencies that are no resource need no price, and what theirs says is
      // not looked at.
      const auto* sell = Find<CurrencyDefinition>(currency->SellPrice.DefinitionId());
      if (currency->IsResource() && (sell == nullptr || sell->IsResource() || currency->SellPrice.Amount <= 0)) {
        Fail(fmt::format("CurrencyDefinitions.json, record {}, SellPrice", currency->Id),
             "a resource sells for a positive amount of a currency that is not a resource");
      }
      if (currency->Asset2DKey.IsEmpty()) {
        Fail(fmt::format("CurrencyDefinitions.json, record {}, Asset2DKey", currency->Id), "a currency needs an icon");
      }
    }
    CheckResourceSources();
    for (const auto& chart : All<PlayerLevelDefinition>()) {
      const std::string where = fmt::format("PlayerLevelDefinitions.json, record {}, Levels", chart->Id);
      ExpectUnbroken(where, chart->Levels, [](const auto& entry) { return entry.first; });
      // Starts below 0 so that the first level may ask for 0 experience. After that each threshold
      // must be strictly higher: 0, 100, 100 is reported at the third level.
      std::int32_t previous = -1;
      for (const auto& [level, descriptor] : chart->Levels) {
        if (descriptor.Experience <= previous) {
          Fail(fmt::format("{}[{}].Experience", where, level), "thresholds must rise from level to level");
        }
        previous = descriptor.Experience;
      }
    }
    for (const auto& rarity : All<TrainRarityDefinition>()) {
      // Searches the rows by their Level member and not by position, so the row of level 0 may
      // stand anywhere in the list.
      if (std::ranges::find(rarity->EvolutionLevels, 0, &TrainEvolutionLevelDefinition::Level) ==
          rarity->EvolutionLevels.end()) {
        Fail(fmt::format("TrainRarityDefinitions.json, record {}, EvolutionLevels", rarity->Id),
             "every rarity needs an evolution row of level 0");
      }
    }
    for (const auto& chart : All<StarLevelChartDefinition>()) {
      ExpectUnbroken(fmt::format("StarLevelChartDefinitions.json, record {}, StarLevels", chart->Id), chart->StarLevels,
                     [](const auto& row) { return row.Level; });
    }
    for (const auto& mine : All<MineDefinition>()) {
      const std::string where = fmt::format("MineDefinitions.json, record {}, Levels", mine->Id);
      ExpectUnbroken(where, mine->Levels, [](const auto& row) { return row.Level; });
      // Together with the unbroken numbering this makes MaxLevel the number of the last row:
      // levels 1 to 5 need a MaxLevel of 5. A negative MaxLevel turns into a huge number in the
      // cast and is reported too.
      if (static_cast<std::size_t>(mine->MaxLevel) != mine->Levels.size()) {
        Fail(where, "MaxLevel differs from the number of levels");
      }
      for (const auto& level : mine->Levels) {
        if (level.ResourceReplenishTime <= 0) {
          Fail(fmt::format("{}[{}].ResourceReplenishTime", where, level.Level), "must be positive");
        }
      }
    }
    for (const auto& refinery : All<RefineryDefinition>()) {
      ExpectUnbroken(fmt::format("RefineryDefinitions.json, record {}, LevelDefinitions", refinery->Id),
                     refinery->LevelDefinitions, [](const auto& row) { return row.Level; });
    }
    // A trade names its destination with a text key, and every step takes something and pays something.
    for (const auto& trade : All<TradeDestinationDefinition>()) {
      const std::string where = fmt::format("TradeDestinationDefinitions.json, record {}", trade->Id);
      if (!shipped.Texts.contains(trade->Name)) {
        Fail(where + ", Name", fmt::format("English has no text \"{}\"", trade->Name));
      }
      if (trade->Trade.TradeReward.Amount <= 0) {
        Fail(where + ", Trade.TradeReward.Amount", "must be positive");
      }
      // An empty price is tested on its own, since any_of finds nothing wrong in an empty list.
      if (trade->Trade.TradePrice.empty() ||
          std::ranges::any_of(trade->Trade.TradePrice, [](const auto& line) { return line.Amount <= 0; })) {
        Fail(where + ", Trade.TradePrice", "needs lines of positive amounts");
      }
    }
    CheckLongDistance();
    for (const auto& warehouse : All<WarehouseDefinition>()) {
      ExpectUnbroken(fmt::format("WarehouseDefinitions.json, record {}, WarehouseLevelDefinitions", warehouse->Id),
                     warehouse->WarehouseLevelDefinitions, [](const auto& row) { return row.Level; });
    }
    CheckContinents();
    CheckSpawns();
    CheckDeliveryTasks();
    CheckEpisodes();
  }

  // A resource that no mine, generator, refinery, recipe or trade makes could only clutter the warehouse's list.
  void CheckResourceSources() {
    // Gathers the product of every source first and compares afterwards, so it does not matter
    // which table makes the resource. A new kind of source must be added to these loops, or what
    // only it makes is reported as having none.
    std::set<Id> made;
    for (const auto& mine : All<MineDefinition>()) {
      made.insert(mine->CurrencyDefinitionId.DefinitionId);
    }
    for (const auto& generator : All<ResourceGeneratorDefinition>()) {
      made.insert(generator->CurrencyDefinitionId.DefinitionId);
    }
    for (const auto& refinery : All<RefineryDefinition>()) {
      made.insert(refinery->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId);
    }
    for (const auto& recipe : All<FactoryRecipeDefinition>()) {
      made.insert(recipe->Reward.DefinitionId());
    }
    for (const auto& trade : All<TradeDestinationDefinition>()) {
      made.insert(trade->Trade.TradeReward.DefinitionId());
    }
    for (const auto& currency : All<CurrencyDefinition>()) {
      if (currency->IsResource() && !made.contains(currency->Id)) {
        Fail(fmt::format("CurrencyDefinitions.json, record {}", currency->Id),
             "no mine, generator, refinery, recipe or trade makes this resource");
      }
    }
  }

  // A line's levels run from 1 without gaps with a slot definition for each slot they open, and every slot's trip stops
  // at the far end and keeps a queue of rewards that expire in turn.
  void CheckLongDistance() {
    for (const auto& line : All<LongDistanceDestinationDefinition>()) {
      const std::string where = fmt::format("LongDistanceDestinationDefinitions.json, record {}", line->Id);
      if (!shipped.Texts.contains(line->Name)) {
        Fail(where + ", Name", fmt::format("English has no text \"{}\"", line->Name));
      }
      ExpectUnbroken(where + ", LevelDefinitions", line->LevelDefinitions, [](const auto& row) { return row.Level; });
      for (const auto& row : line->LevelDefinitions) {
        const std::string level = fmt::format("{}, LevelDefinitions[{}]", where, row.Level);
        // A level that opens 3 slots needs at least 3 entries in SlotDefinitionIds. The test for
        // less than 1 stands first, as a negative number would become huge in the cast.
        if (row.TrainSlots < 1 || static_cast<std::size_t>(row.TrainSlots) > line->SlotDefinitionIds.size()) {
          Fail(level + ".TrainSlots", "needs a slot definition for each of its slots");
        }
        if (row.RewardSlots < 1 || row.TaskTimeMultiplier <= 0) {
          Fail(level, "a trip pays at least one table and takes time");
        }
      }
    }
    for (const auto& slot : All<LongDistanceDestinationSlotDefinition>()) {
      const std::string where = fmt::format("LongDistanceDestinationSlotDefinitions.json, record {}", slot->Id);
      if (!shipped.Texts.contains(slot->Name)) {
        Fail(where + ", Name", fmt::format("English has no text \"{}\"", slot->Name));
      }
      // The way out and the way back each take OnRailsTime, and the rest is the stop. With 100 on
      // rails, a SumTime of 200 leaves no stop and is reported, while 201 passes.
      if (slot->SumTime <= 2 * slot->OnRailsTime || slot->OnRailsTime <= 0) {
        Fail(where, "a trip runs out and back and stops at the far end");
      }
      if (slot->PregeneratedRewardsAmount < 1 || slot->RewardDefinition.ExpirationInMinutes <= 0 ||
          slot->RewardDefinition.CommonRewardTableIds.empty()) {
        Fail(where + ", RewardDefinition", "a free slot shows rewards that expire one after another");
      }
    }
  }

  // Every task asks for units of a currency that exists, and a finished site becomes a destination that exists.
  void CheckDeliveryTasks() {
    // Shared by quest stations and construction sites, whose tasks differ in type but have the
    // same three members. An error names the task by its index from 0.
    const auto checkTasks = [&](const std::string& where, const auto& tasks) {
      if (tasks.empty()) {
        Fail(where, "a quest needs at least one task");
      }
      for (std::size_t index = 0; index < tasks.size(); ++index) {
        if (tasks[index].Amount <= 0 || tasks[index].SumTime <= 2 * tasks[index].OnRailsTime) {
          Fail(fmt::format("{}[{}]", where, index), "a task asks for units and the trip stops at the destination");
        }
      }
    };
    for (const auto& station : All<QuestStationDefinition>()) {
      checkTasks(fmt::format("QuestStationDefinitions.json, record {}, TaskDefinitions", station->Id),
                 station->TaskDefinitions);
    }
    for (const auto& site : All<ConstructionDefinition>()) {
      checkTasks(fmt::format("ConstructionDefinitions.json, record {}, TaskDefinitions", site->Id),
                 site->TaskDefinitions);
      const ConstructionCompletedDefinition& completed = site->CompletedDefinition;
      const std::string where = fmt::format("ConstructionDefinitions.json, record {}, CompletedDefinition", site->Id);
      const Id id = completed.DefinitionId;
      // An id of 0 is accepted only when the type is none of those below, for a site that turns
      // into nothing with a table here. For a known type the result is replaced by a real lookup,
      // so 0 is then reported as missing. An unknown type with any other id fails.
      bool found = id == 0;
      if (completed.Type == Mine::DestinationType) {
        found = Find<MineDefinition>(id) != nullptr;
      } else if (completed.Type == Refinery::DestinationType) {
        found = Find<RefineryDefinition>(id) != nullptr;
      } else if (completed.Type == QuestStation::DestinationType) {
        found = Find<QuestStationDefinition>(id) != nullptr;
      } else if (completed.Type == ResourceGenerator::DestinationType) {
        found = Find<ResourceGeneratorDefinition>(id) != nullptr;
      } else if (completed.Type == Factory::DestinationType) {
        found = Find<FactoryDefinition>(id) != nullptr;
      }
      if (!found) {
        Fail(where + ".DefinitionId", fmt::format("there is no {} {}", completed.Type, completed.DefinitionId));
      }
    }
  }

  // Every map has an episode whose node texts read as their plugin's nodes and whose connections lead to authored
  // nodes. No screen completes a quest, so nothing may wait behind one.
  void CheckEpisodes() {
    for (const auto& map : All<MapDefinition>()) {
      if (Find<EpisodeDefinition>(map->EpisodeSelection.DefinitionId) == nullptr) {
        Fail(fmt::format("MapDefinitions.json, record {}, EpisodeSelection", map->Id), "every map has an episode");
      }
    }
    for (const auto& episode : All<EpisodeDefinition>()) {
      const std::string file = fmt::format("EpisodeDefinitions.json, record {}", episode->Id);
      const auto checkConnections = [&](const std::string& where,
                                        const std::vector<GraphStepConnectionDefinition>& connections) {
        for (const GraphStepConnectionDefinition& connection : connections) {
          // The end of the graph has no node of its own to look for. Any other connection must
          // find its step in this same episode: a link to step 4 of a type needs a text under that
          // type and the number 4.
          if (connection.PluginType != EndPluginType &&
              FindNodeText(*episode, connection.PluginType, connection.StepId) == nullptr) {
            Fail(where,
                 fmt::format("leads to {} step {}, which is not authored", connection.PluginType, connection.StepId));
          }
        }
      };
      checkConnections(file + ", StartNodeDefinition", episode->StartNodeDefinition.StepConnections);
      for (const auto& [type, nodes] : episode->Data) {
        // Each node is stored as a text of JSON, so the walk saw it as one string and checked
        // nothing inside. It is parsed here into the shape that its plugin's type calls for.
        for (const auto& [stepId, text] : nodes) {
          const std::string where = fmt::format("{}, Data[{}][{}]", file, type, stepId);
          // The try lies inside the loop, so a node that does not parse costs only its own checks
          // and the remaining nodes are still read.
          try {
            if (type == QuestPluginType) {
              const auto node = FromJson<QuestNodeDefinition>(text, UnknownMembers::Refuse);
              if (Find<QuestDefinition>(node.QuestDefinitionId) == nullptr) {
                Fail(where,
                     fmt::format("there is no QuestDefinition {} in QuestDefinitions.json", node.QuestDefinitionId));
              }
              if (!node.StepConnections.empty()) {
                Fail(where, "no screen completes a quest, so nothing may follow one");
              }
              checkConnections(where, node.StepConnections);
            } else if (type == RewardPluginType) {
              const auto node = FromJson<RewardNodeDefinition>(text, UnknownMembers::Refuse);
              if (Find<RewardTableDefinition>(node.RewardTableDefinitionId) == nullptr) {
                Fail(where, fmt::format("there is no RewardTableDefinition {} in RewardTableDefinitions.json",
                                        node.RewardTableDefinitionId));
              }
              checkConnections(where, node.StepConnections);
            } else if (type == OnboardingPluginType) {
              const auto node = FromJson<OnboardingStepNodeDefinition>(text, UnknownMembers::Refuse);
              checkConnections(where, node.StepConnections);
              for (const auto& button : node.OnboardingButtonActionDefinitions) {
                // A step can go on from its own connections or from a button, a wait or a timer,
                // so the connections of all of them are followed.
                checkConnections(where + ", OnboardingButtonActionDefinitions", button.StepConnections);
              }
              for (const auto& wait : node.OnboardingWaitForActionDefinitions) {
                checkConnections(where + ", OnboardingWaitForActionDefinitions", wait.StepConnections);
              }
              for (const auto& timer : node.OnboardingTimerDefinitions) {
                checkConnections(where + ", OnboardingTimerDefinitions", timer.StepConnections);
              }
              CheckOnboardingStep(where, node);
            } else {
              Fail(where, fmt::format("no plugin serves nodes of the type \"{}\"", type));
            }
          } catch (const JsonError& error) {
            Fail(where, error.what());
          }
        }
      }
    }
  }

  // A step names a hook that shows it, its Url leads back to that hook's screen, its texts exist, what it aims at
  // is named, its moves and timers take time, and something ends it.
  void CheckOnboardingStep(const std::string& where, const OnboardingStepNodeDefinition& node) {
    const std::string_view key = node.OnboardingKey;
    // The three branches exclude each other, so a step gets one error for its place: an unknown
    // hook is not also blamed for its link. A step of the map with an empty Url passes all of
    // them.
    if (!OnboardingHooks::IsHook(key)) {
      Fail(where + ", OnboardingKey", fmt::format("no screen shows steps of \"{}\"", key));
    } else if (key == OnboardingHooks::Map && !node.Url.empty()) {
      Fail(where + ", Url", "a step of the map is resumed on the map, and names no screen");
    } else if (key != OnboardingHooks::Map && LastScreenOf(node.Url) != ScreenOfHook(key)) {
      // Only the last screen of the link counts; it may pass through others on the way there.
      Fail(where + ", Url", fmt::format("a step of {} is resumed by a link that ends at {}", key, ScreenOfHook(key)));
    }
    for (const auto& window : node.OnboardingTextWindowDefinitions) {
      if (!shipped.Texts.contains(window.TextKey)) {
        Fail(where + ", OnboardingTextWindowDefinitions", fmt::format("English has no text \"{}\"", window.TextKey));
      }
    }
    // A target is only tested for having a name. Whether the screen holds something of that name
    // is not looked up here.
    const auto named = [&](const std::string& list, const std::string& key) {
      if (IsBlank(key)) {
        Fail(where + ", " + list, "names no target");
      }
    };
    for (const auto& pointer : node.OnboardingPointerDefinitions) {
      named("OnboardingPointerDefinitions", pointer.TargetKey);
    }
    for (const auto& highlight : node.OnboardingHighlightDefinitions) {
      named("OnboardingHighlightDefinitions", highlight.TargetKey);
    }
    for (const auto& move : node.OnboardingCameraMoveDefinitions) {
      named("OnboardingCameraMoveDefinitions", move.TargetKey);
      if (!(move.Seconds > 0)) {
        Fail(where + ", OnboardingCameraMoveDefinitions", "a move takes longer than 0 seconds");
      }
    }
    for (const auto& timer : node.OnboardingTimerDefinitions) {
      if (!(timer.Seconds > 0) || IsBlank(timer.TimerKey)) {
        Fail(where + ", OnboardingTimerDefinitions", "a timer has a key and runs longer than 0 seconds");
      }
    }
    // The keys of everything that can end the step are gathered once and tested twice: there must
    // be one at all, and none may be blank or the key that is reserved for skipping.
    const auto ends = OnboardingEndKeys(node);
    if (ends.empty()) {
      Fail(where, "nothing ends the step: it needs a button, a wait or a timer");
    }
    if (std::ranges::any_of(ends, [](const std::string& key) { return IsBlank(key) || key == SkipOnboardingKey; })) {
      Fail(where,
           fmt::format("an end of the step needs a key of its own, neither blank nor \"{}\"", SkipOnboardingKey));
    }
  }

  void CheckContinents() {
    for (const auto& continent : All<ContinentDefinition>()) {
      const std::string where = fmt::format("RegionMapDefinitions.json, record {}, MapDefinitions", continent->Id);
      Id previousId = 0;
      std::int64_t previousLevel = 0;
      for (const auto& selection : continent->MapDefinitions) {
        const auto* map = Find<MapDefinition>(selection.DefinitionId);
        // A map that is not found is passed over and leaves the last id and level as they were, so
        // the next map is compared with the one before the gap.
        if (map == nullptr) {
          continue;
        }
        // Ids must rise strictly, while the level may stay the same: maps 1, 2, 3 at levels 1, 10,
        // 10 pass, and level 8 for the last would be reported. The starting values of 0 let any
        // positive id come first.
        if (map->Id <= previousId || map->RequiredLevel < previousLevel) {
          Fail(where, fmt::format("map {} must come after the maps before it, in id and in level", map->Id));
        }
        previousId = map->Id;
        previousLevel = map->RequiredLevel;
      }
    }
    for (const auto& map : All<MapDefinition>()) {
      const std::string where = fmt::format("MapDefinitions.json, record {}, ZoneDefinitions", map->Id);
      // The test for an empty list must stand first, since front() of an empty vector is
      // undefined.
      if (map->ZoneDefinitions.empty() || !map->ZoneDefinitions.front().IsUnlocked) {
        Fail(where, "a map opens with its first zone unlocked");
      }
      const auto* depot = Find<TrainStationDefinition>(map->TrainStationDefinitionSelection.DefinitionId);
      const auto* depotSpawn = Find<SpawnDefinition>(map->TrainStationSelection.DefinitionId);
      // The map names its depot twice, directly and through the spawn point, and both must lead to
      // the same record. The null tests stand first because the later ones read from the pointers.
      if (depot == nullptr || depotSpawn == nullptr || depotSpawn->Selection.DefinitionId != depot->Id ||
          depot->StartingTrainDefinitionIds.empty()) {
        Fail(fmt::format("MapDefinitions.json, record {}, TrainStationSelection", map->Id),
             "every map has a depot, at a spawn point, with starting trains");
      }
      // Without a depot the loop runs over an empty list, so its body may use `depot` without a
      // test. A train that does not exist is skipped, as the walk has reported it through the
      // field StartingTrainDefinitionIds.
      for (const Id train : depot ? depot->StartingTrainDefinitionIds : std::vector<Id>()) {
        const auto* definition = Find<TrainDefinition>(train);
        if (definition != nullptr && definition->MapDefinitionId != map->Id &&
            definition->MapDefinitionId != IndependentMapId) {
          Fail(fmt::format("TrainStationDefinitions.json, record {}, StartingTrainDefinitionIds", depot->Id),
               fmt::format("train {} belongs to another map", train));
        }
      }
      const auto rails = shipped.DepotRails.find(SceneOf(*map));
      // Compared only when the scene has a track. There may be more rails than slots: 6 rails
      // serve a depot that starts with 4, while 3 rails would leave a slot without one.
      if (depot != nullptr && rails != shipped.DepotRails.end() && rails->second < depot->InitialSlotCount) {
        Fail(fmt::format("TrainStationDefinitions.json, record {}, InitialSlotCount", depot->Id),
             fmt::format("world/{}.json lays {} depot rails for the {} slots the depot starts with", rails->first,
                         rails->second, depot->InitialSlotCount));
      }
      CheckZoneBounds(*map);
      const auto* environment = Find<EnvironmentDefinition>(map->EnvironmentDefinitionSelection.DefinitionId);
      if (environment == nullptr) {
        Fail(fmt::format("MapDefinitions.json, record {}, EnvironmentDefinitionSelection", map->Id),
             fmt::format("every map needs an environment; there is no EnvironmentDefinition {} in "
                         "EnvironmentDefinitions.json",
                         map->EnvironmentDefinitionSelection.DefinitionId));
      }
    }
  }

  // The scene that the map's environment loads; empty when it has none.
  std::string SceneOf(const MapDefinition& map) const {
    // Gives the name under which the scene's file is indexed. The empty name is in none of the
    // indexes, so callers that look it up find nothing and skip the comparison.
    const auto* environment = Find<EnvironmentDefinition>(map.EnvironmentDefinitionSelection.DefinitionId);
    return environment ? EnvironmentSceneKey(environment->Asset3DKey) : std::string();
  }

  // The camera keeps to a zone's boundary, which covers the rectangle round the landscape's zone of the same place in
  // order, and may reach over a neighbour so that the player can pan from one open zone to another.
  void CheckZoneBounds(const MapDefinition& map) {
    const auto landscape = shipped.ZoneBounds.find(SceneOf(map));
    if (landscape == shipped.ZoneBounds.end()) {
      return;
    }
    // Zones are paired by position and not by name, so with different counts the pairs would be
    // meaningless. One error is given and the rest is skipped.
    if (landscape->second.size() != map.ZoneDefinitions.size()) {
      Fail(fmt::format("MapDefinitions.json, record {}, ZoneDefinitions", map.Id),
           fmt::format("world/{}.json draws {} zones", landscape->first, landscape->second.size()));
      return;
    }
    for (std::size_t index = 0; index < map.ZoneDefinitions.size(); ++index) {
      const std::string where =
          fmt::format("MapDefinitions.json, record {}, ZoneDefinitions[{}].BoundaryDefinition", map.Id, index);
      CameraBoundaryDefinition boundary;
      try {
        // The boundary is still JSON inside the zone's record, so it is read here, and a fault in
        // it concerns this zone alone: the loop goes on with the next.
        ReadJson(TypeOf<CameraBoundaryDefinition>(), &boundary, map.ZoneDefinitions[index].BoundaryDefinition,
                 UnknownMembers::Refuse);
      } catch (const std::exception& error) {
        Fail(where, error.what());
        continue;
      }
      const auto& drawn = landscape->second[index];
      // Each side may lie outside the drawn rectangle or on it, but not within it. For a zone
      // drawn from -10 to 20, a boundary from -12 to 25 passes and one from -8 to 25 is reported.
      if (boundary.MinBounds.X > drawn.MinBounds.X || boundary.MinBounds.Y > drawn.MinBounds.Y ||
          boundary.MaxBounds.X < drawn.MaxBounds.X || boundary.MaxBounds.Y < drawn.MaxBounds.Y) {
        Fail(where,
             fmt::format("does not cover the rectangle round zone {} of world/{}.json", index, landscape->first));
      }
    }
  }

  // A spawn's name is the name of its anchor in the landscape of the map whose mini-zone it belongs to.
  void CheckSpawns() {
    std::map<std::string, const MapDefinition*> mapOfMiniZone;
    for (const auto& map : All<MapDefinition>()) {
      for (const auto& zone : map->ZoneDefinitions) {
        for (const auto& miniZone : zone.MiniZoneDefinitions) {
          // The names must be unique over all the maps, because a spawn names its mini-zone
          // without saying which map it means. When a name comes twice the first map keeps it, and
          // the spawns are compared with that one.
          if (!mapOfMiniZone.emplace(miniZone.Name, map.get()).second) {
            Fail(fmt::format("MapDefinitions.json, record {}, ZoneDefinitions", map->Id),
                 fmt::format("the mini-zone name \"{}\" is used twice", miniZone.Name));
          }
          for (const PlacedKind& kind : PlacedKinds().Kinds()) {
            // A kind without such a list is not placed through mini-zones, so there is nothing to
            // compare.
            if (kind.MiniZoneSpawns == nullptr) {
              continue;
            }
            // The kind holds a pointer to the member of the mini-zone that lists its spawns, so
            // one loop covers the lists of all kinds, and a new placed kind with such a list is
            // covered without a change here.
            for (const auto& spawn : miniZone.*kind.MiniZoneSpawns) {
              const auto* found = Find<SpawnDefinition>(spawn.DefinitionId);
              // The link is written on both sides: the mini-zone lists the spawn, and the spawn
              // names its mini-zone and its type. Both sides must agree. A spawn that does not
              // exist is passed over here.
              if (found != nullptr && (found->Type != kind.Type || found->MiniZoneName != miniZone.Name)) {
                Fail(fmt::format("MapDefinitions.json, record {}, mini-zone {}", map->Id, miniZone.Name),
                     fmt::format("spawn {} is no {} of this mini-zone", spawn.DefinitionId, kind.Type));
              }
            }
          }
        }
      }
    }
    for (const auto& spawn : All<SpawnDefinition>()) {
      const std::string where = fmt::format("SpawnDefinitions.json, record {}", spawn->Id);
      const auto map = mapOfMiniZone.find(spawn->MiniZoneName);
      if (map == mapOfMiniZone.end()) {
        Fail(where + ", MiniZoneName", fmt::format("no map has the mini-zone \"{}\"", spawn->MiniZoneName));
        continue;
      }
      const auto anchors = shipped.Anchors.find(SceneOf(*map->second));
      // A scene that is not in the index is skipped, since no anchor could be found in it and each
      // of its spawns would repeat the same fault.
      if (anchors != shipped.Anchors.end() && !anchors->second.contains(spawn->Name)) {
        Fail(where + ", Name", fmt::format("world/{}.json has no spawn point \"{}\"", anchors->first, spawn->Name));
      }
    }
    // A live event's quest pin stands on an anchor of the map it names.
    for (const auto& event : All<LiveOpsEventDefinition>()) {
      for (std::size_t index = 0; index < event->PinOptions.size(); ++index) {
        const LiveOpsEventPinOptionDefinition& option = event->PinOptions[index];
        const std::string where =
            fmt::format("LiveOpsEventDefinitions.json, record {}, PinOptions {}", event->Id, index);
        // The event names the map by id, so unlike a spawn it needs no way round through the
        // mini-zones.
        const auto* map = Find<MapDefinition>(option.MapDefinitionId);
        if (map == nullptr) {
          Fail(where + ", MapDefinitionId", fmt::format("no map has the id {}", option.MapDefinitionId));
          continue;
        }
        const auto anchors = shipped.Anchors.find(SceneOf(*map));
        if (anchors != shipped.Anchors.end() && !anchors->second.contains(option.Spawn)) {
          Fail(where + ", Spawn", fmt::format("world/{}.json has no spawn point \"{}\"", anchors->first, option.Spawn));
        }
      }
    }
  }

  // The folder as it was given; paths in messages are shown relative to it.
  fs::path content;
  fs::path folder;
  Shipped shipped;
  std::vector<std::string> errors;
  // Filled by Load and read by the walk, in the order in which the tables were loaded, which is
  // also the order of the walk's errors.
  std::vector<Loaded> records;
  std::map<std::type_index, Kind> kinds;
  // From the type of a selection to the type of definition it picks. WalkRecord treats a record as
  // a reference exactly when its type is found here.
  std::map<std::type_index, std::type_index> selections;
  std::set<std::type_index> resolvedByHolder;
  // Owns the loaded tables, and with them the records whose addresses are queued for the walk.
  std::map<std::type_index, std::shared_ptr<void>> tables;
};

}  // namespace

// Gives one line for each fault, and an empty list when nothing was found.
std::vector<std::string> CheckContent(const fs::path& contentFolder) {
  return ContentChecker(contentFolder).Run();
}

}  // namespace Tavrin::Lumex
