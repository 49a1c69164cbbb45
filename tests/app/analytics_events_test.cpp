// Every game event that the core event log keeps, with each described field set to a value of its own: what the log
// receives in its slots and what the vendors receive as parameters, and what an event left empty logs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "client/ads/ads_analytics.h"
#include "model/battle_pass/battle_pass_analytics.h"
#include "model/branch_office/branch_office.h"
#include "model/chest/chest_messages.h"
#include "model/construction/construction_analytics.h"
#include "model/depot/train_station.h"
#include "model/factory/factory_messages.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/level/player_level.h"
#include "model/live_ops/live_ops.h"
#include "model/map/continent_analytics.h"
#include "model/mine/mine_analytics.h"
#include "model/quest_station/quest_station_analytics.h"
#include "model/refinery/refinery_analytics.h"
#include "model/resource_generator/resource_generator_analytics.h"
#include "model/reward/item_received_event.h"
#include "model/trade/trade_destination.h"
#include "model/train/train_analytics.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse_messages.h"
#include "screens/gacha/gacha_cards.h"
#include "screens/train_follow/train_follow_screen.h"

namespace Tavrin::Lumex {
namespace {

// Numbers count up from 1 in described order, a flag is set where its number is odd, a text holds its field's name.
template <typename T>
void FillField(T& field, std::int64_t number, std::string_view name) {
  // The flag test has to come before the integral one, because std::is_integral_v is true for bool
  // as well. Taken as an integer, each number from 1 up would turn into true, and the flags of an
  // event could no longer be told apart.
  if constexpr (std::is_same_v<T, bool>) {
    // The flags of ClaimBattlePassStageAnalyticsEvent come out mixed this way: IsFree is number 8
    // and so false, IsPaid is 9 and true, IsVideo is 10 and false. A field described ahead of a
    // flag moves it on by one and flips it, which changes the expected texts too.
    field = number % 2 == 1;
  } else if constexpr (std::is_integral_v<T>) {
    // The cast lets one counter serve integers of different widths and signedness. The numbers
    // stay as small as the count of an event's fields, so nothing is cut off on the way into a
    // narrow type.
    field = static_cast<T>(number);
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The conversion is spelled out because a string_view does not turn into a std::string by
    // itself. The text makes a swapped slot visible: where the log shows TrainName in the place of
    // DestinationName, the mix-up can be read straight from the failure.
    field = std::string(name);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    // A date takes one fixed instant whatever its number is, so the result does not depend on when
    // the test runs. The field still uses up its number, and the one described after it gets the
    // next.
    field = DateTime::FromDate(2026, 1, 2, 3, 4, 5);
  } else {
    // What is left must be a wrapper such as std::optional, whose emplace() makes a value in
    // place. The condition depends on T, so it is checked just for the types that come this far: a
    // floating-point number or an enum, for instance, stops the build here instead of passing
    // through the test with its default value.
    static_assert(requires { field.emplace(); }, "a field type that the table cannot fill");
    // emplace() hands back a reference to the value it has just made, and the same function fills
    // that value by its own type. Number and name are passed on unchanged, so an optional integer
    // that is seventh in order holds 7, just as a plain one would.
    FillField(field.emplace(), number, name);
  }
}

// Builds an event by walking its Boost.Describe members, so a field that is added to an event's
// description is filled without a change here. Event must be default constructible, and each of
// its described public fields must be of a type that FillField knows. Of calls this anew for each
// use, so no two checks share an event.
template <typename Event>
Event Filled() {
  // A member that the description does not list keeps the value its own initialiser or constructor
  // gives it, since the loop below reaches described members alone.
  Event event;
  // The counter lives outside the loop and is captured by reference, as the lambda is called once
  // for each member and has to carry the count from one call to the next.
  std::int64_t number = 0;
  // The inherited members come ahead of the event's own and take the numbers 1 to 5, which is why
  // the first own field in the expected texts is 6, as in MineId:2=6. A sixth inherited field
  // would push the own numbers up by one throughout the table. Each member descriptor is an empty
  // object that carries a pointer to the member and its name. The count is raised before the call,
  // so it begins at 1 and a filled number differs from a zero default.
  boost::mp11::mp_for_each<
      boost::describe::describe_members<Event, boost::describe::mod_public | boost::describe::mod_inherited>>(
      [&](auto member) { FillField(event.*member.pointer, ++number, member.name); });
  // By now each described public field has been written, the inherited ones among them, so
  // SessionId holds its own name and can turn up in the log's text slots.
  return event;
}

// Turns what the event gives the core log into one line of text, so that a whole record is
// compared at once and a failure prints both records side by side. The event is taken by its base
// class, which lets one function serve the events of all rows, filled or empty.
std::string Logged(const Kestro::AAnalyticsEvent& event) {
  // The result may hold nothing, so it is tested before a slot is read through it.
  const auto internal = event.ToInternalEvent();
  if (!internal) {
    // No row expects this word, and a real record cannot produce it, since its text has slashes
    // and brackets. An event that stops giving a record therefore fails as an ordinary mismatch
    // under its own name, and the remaining rows are still checked.
    return "none";
  }
  // The slots are written by position: three names joined by slashes, four numbers, four texts
  // between bars, the data as JSON and the version. Empty texts keep their bars, so
  // [||10|SessionId] says that the third and fourth slots are taken and the first two are not, and
  // [|||] stands for four empty ones. Data is null unless the event adds some, as
  // CreateTrainAnalyticsEvent does with its TrainRarity. The version is part of the comparison as
  // well: LevelUpWarehouseAnalyticsEvent expects v1 where the other rows expect v0.
  return internal->Category + "/" + internal->Subcategory + "/" + internal->Action + " " +
         std::to_string(internal->V1) + " " + std::to_string(internal->V2) + " " + std::to_string(internal->V3) + " " +
         std::to_string(internal->V4) + " [" + internal->S1 + "|" + internal->S2 + "|" + internal->S3 + "|" +
         internal->S4 + "] " + ToJson(internal->Data) + " v" + std::to_string(internal->Version);
}

// The event's own parameters, after the header, with their type hints.
std::string Sent(const Kestro::AAnalyticsEvent& event) {
  // The untyped form keeps names with their hints in one container and names with their values in
  // another, and the loop below joins the two by name.
  const Kestro::UntypedAnalyticsEvent untyped = Kestro::ToUntypedEvent(event, "set");
  // Stays empty if no parameter is left after the header names are passed over. The separator
  // below relies on that to know whether it is at the first one.
  std::string sent;
  // The parameters are taken in the order in which TypeHint yields them, and that order is part of
  // the expected text. CreateMineAnalyticsEvent, for one, must give MineId, MineDefinitionId,
  // MineLevel, MineName and MapId in this sequence, so describing the same fields in another order
  // fails the row even though the values would still belong to the right names.
  for (const auto& [name, hint] : untyped.TypeHint) {
    // EventName is not among the names passed over, so each expected text begins with it. That
    // matters because the name sent can differ from the action logged:
    // ClaimConstructionAssignmentAnalyticsEvent logs BuildingBuilt and sends building_built. Whole
    // names are compared, so UniqueUserId of UserCreatedAnalyticsEvent is kept although it ends in
    // UserId. An event's own field with exactly one of these four names would be left out as well.
    if (name == "UserId" || name == "SessionId" || name == "ClientVersion" || name == "UtcTime") {
      // Passing over SessionId here does not leave it unchecked: the rows whose events log it show
      // it in the fourth text slot.
      continue;
    }
    // The space goes in front of each parameter but the first, so the text neither begins nor ends
    // with one. The hint is printed as a number beside the value, because it cannot be told from
    // the value: ItemId:0=6 and TrainId:2=6 hold the same number under different hints. The value
    // is written as JSON, which puts texts in quotes and leaves numbers and flags bare. at()
    // throws when a name has a hint but no value, and the test then fails instead of printing a
    // gap.
    sent += (sent.empty() ? "" : " ") + name + ":" + std::to_string(hint) + "=" + ToJson(untyped.ValueStore.at(name));
  }
  // For LevelUpAnalyticsEvent, whose one own field is the sixth in order, the finished text is
  // EventName:0="LevelUp" Level:1=6.
  return sent;
}

// One event of the table: two functions that produce the actual texts and three texts to hold them
// against. The event's type is hidden inside the functions, and that is what lets rows for
// different events share one vector. Of names these fields in its initialiser, and C++ wants such
// names in the order of declaration, so moving a field here means moving it there too. Row must
// also stay copyable, because the vector copies its rows out of an initialiser list.
struct Row {
  // One function covers both logs: true asks for the record of the filled event, false for that of
  // a default one.
  std::function<std::string(bool filled)> Logged;
  // Takes no flag, since the parameters are compared for the filled event alone.
  std::function<std::string()> Sent;
  // Shows which field lands in which slot, as the number in a slot names the field.
  // BuyTrainSlotAnalyticsEvent has Level 6, TrainStationDefinitionId 7, TrainStationId 8,
  // SlotsOccupied 9 and FreeSlots 10, and its log reads 8 7 6 9 [||10|SessionId]: the station's id
  // goes first, the level third, and the free slots are logged as text.
  std::string FilledLog;
  // Holds the defaults, and these are not zero throughout: ItemReceivedAnalyticsEvent begins with
  // -1, and TrainFollowInfoHideEvent has -1 in its second slot. A number or flag that is logged as
  // text is there even in an empty event, as 0 or false. Spelling counts, since the texts must
  // match to the letter: UpgradeTrainStarLevelAnalyticsEvent logs False where
  // ClaimBattlePassStageAnalyticsEvent logs false.
  std::string EmptyLog;
  // Each parameter is written as name, hint and value. It can list fields that the log leaves out:
  // UpgradeTrainAnalyticsEvent sends Level:1=8, while its log 7 9 10 0 goes from the train's id
  // straight to the capacity and the amount spent.
  std::string Parameters;
};

// Binds an event type to its expected texts. The type cannot be deduced from three strings, so
// each row names it in angle brackets, and the label beside it in the table is not tied to it by
// the compiler. The texts come by value and are moved on into the row.
template <typename Event>
Row Of(std::string filledLog, std::string emptyLog, std::string parameters) {
  // The lambdas capture nothing and build their event when they are called, so making the table
  // neither fills nor logs an event. Inside them Logged and Sent are the functions above and not
  // the fields of Row, because Of is no member of that struct. Event{} does not pass through
  // FillField: its numbers, texts and flags are whatever the event's own defaults make them, and
  // its optional fields stay as they were declared.
  return Row{.Logged = [](bool filled) { return filled ? Logged(Filled<Event>()) : Logged(Event{}); },
             .Sent = [] { return Sent(Filled<Event>()); },
             .FilledLog = std::move(filledLog),
             .EmptyLog = std::move(emptyLog),
             .Parameters = std::move(parameters)};
}

// Checks each row in three ways: the filled log, the empty log and the filled parameters. The
// expected texts are written out in full instead of being worked out from the descriptions, so a
// renamed field, a changed order, another hint or a moved slot each shows up as a difference.
// Anyone who changes an event on purpose has to change its row along with it.
TEST(AnalyticsEvents, EachLogsItsSlotsAndSendsItsFieldsInTheirOrder) {
  // The rows stand in alphabetical order of their labels, which helps in finding one but has no
  // effect on the checks. A new field in the middle of an event raises the numbers of all the
  // fields after it, in the log and in the parameters alike. Texts use up numbers too: in
  // CreateChestAnalyticsEvent the ids are 6 and 7, ChestName is the eighth field and shows its
  // name, and MapId goes on with 9. The labels are views of string literals, which last for the
  // whole run.
  const std::vector<std::pair<std::string_view, Row>> rows = {
      {"AdSuccessAnalyticsEvent",
       Of<AdSuccessAnalyticsEvent>("Payments/Ads/Rewarded 0 0 0 7 [Placement|||SessionId] null v0",
                                   "Payments/Ads/Rewarded 0 0 0 0 [|||] null v0",
                                   "EventName:0=\"Rewarded\" Placement:0=\"Placement\" PlayerLevel:2=7")},
      {"BuyStageBattlePassAnalyticsEvent",
       Of<BuyStageBattlePassAnalyticsEvent>(
           "Lumex/BattlePassGroup/BuyBattlePassStage 6 7 8 9 [|||SessionId] null v0",
           "Lumex/BattlePassGroup/BuyBattlePassStage 0 0 0 0 [|||] null v0",
           "EventName:0=\"BuyBattlePassStage\" BattlePassId:2=6 BattlePassDefinitionId:2=7 StageIndex:1=8 Price:1=9")},
      {"BuyTrainSlotAnalyticsEvent",
       Of<BuyTrainSlotAnalyticsEvent>("Lumex/TrainsGroup/BuyTrainSlot 8 7 6 9 [||10|SessionId] null v0",
                                      "Lumex/TrainsGroup/BuyTrainSlot 0 0 0 0 [||0|] null v0",
                                      "EventName:0=\"BuyTrainSlot\" Level:1=6 TrainStationDefinitionId:2=7 "
                                      "TrainStationId:2=8 SlotsOccupied:1=9 FreeSlots:1=10")},
      {"CancelChestAnalyticsEvent",
       Of<CancelChestAnalyticsEvent>(
           "Lumex/ChestGroup/ChestCanceled 7 0 0 6 [ChestSource|||SessionId] null v0",
           "Lumex/ChestGroup/ChestCanceled 0 0 0 0 [|||] null v0",
           "EventName:0=\"ChestCanceled\" PlayerLevel:1=6 ChestId:2=7 ChestSource:0=\"ChestSource\"")},
      {"ClaimBattlePassStageAnalyticsEvent",
       Of<ClaimBattlePassStageAnalyticsEvent>(
           "Lumex/BattlePassGroup/ClaimBattlePassStage 6 7 0 0 [false|true|false|SessionId] null v0",
           "Lumex/BattlePassGroup/ClaimBattlePassStage 0 0 0 0 [false|false|false|] null v0",
           "EventName:0=\"ClaimBattlePassStage\" BattlePassDefinitionId:2=6 StageIndex:1=7 IsFree:4=false "
           "IsPaid:4=true IsVideo:4=false")},
      {"ClaimChestAnalyticsEvent",
       Of<ClaimChestAnalyticsEvent>(
           "Lumex/ChestGroup/ChestClaimed 7 0 0 6 [ChestSource|||SessionId] null v0",
           "Lumex/ChestGroup/ChestClaimed 0 0 0 0 [|||] null v0",
           "EventName:0=\"ChestClaimed\" PlayerLevel:1=6 ChestId:2=7 ChestSource:0=\"ChestSource\"")},
      {"ClaimConstructionAssignmentAnalyticsEvent",
       Of<ClaimConstructionAssignmentAnalyticsEvent>(
           "Lumex/ConstructionGroup/BuildingBuilt 6 7 0 9 [BuildingName|||SessionId] null v0",
           "Lumex/ConstructionGroup/BuildingBuilt 0 0 0 0 [|||] null v0",
           "EventName:0=\"building_built\" BuildingId:0=6 DefinitionId:0=7 BuildingName:0=\"BuildingName\" "
           "PlayerLevel:1=9 Rarity:0=\"Rarity\"")},
      {"ClaimFactorySlotAnalyticsEvent",
       Of<ClaimFactorySlotAnalyticsEvent>("Lumex/FactoryGroup/ClaimFactorySlot 6 7 0 0 [|||SessionId] null v0",
                                          "Lumex/FactoryGroup/ClaimFactorySlot 0 0 0 0 [|||] null v0",
                                          "EventName:0=\"ClaimFactorySlot\" FactoryId:2=6 FactoryDefinitionId:2=7")},
      {"ClaimMineAssignmentAnalyticsEvent",
       Of<ClaimMineAssignmentAnalyticsEvent>(
           "Lumex/MineGroup/ClaimMineAssignment 6 7 8 9 [|||SessionId] null v0",
           "Lumex/MineGroup/ClaimMineAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"ClaimMineAssignment\" MineId:2=6 MineDefinitionId:2=7 TrainId:2=8 TrainDefinitionId:2=9")},
      {"ClaimQuestStationAssignmentAnalyticsEvent",
       Of<ClaimQuestStationAssignmentAnalyticsEvent>(
           "Lumex/QuestStationGroup/ClaimQuestStationAssignment 6 7 8 9 [|||SessionId] null v0",
           "Lumex/QuestStationGroup/ClaimQuestStationAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"ClaimQuestStationAssignment\" QuestStationId:2=6 QuestStationDefinitionId:2=7 TrainId:2=8 "
           "TrainDefinitionId:2=9")},
      {"ClaimRefineryAssignmentAnalyticsEvent",
       Of<ClaimRefineryAssignmentAnalyticsEvent>(
           "Lumex/RefineryGroup/ClaimRefineryAssignment 6 7 8 9 [|||SessionId] null v0",
           "Lumex/RefineryGroup/ClaimRefineryAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"ClaimRefineryAssignment\" RefineryId:2=6 RefineryDefinitionId:2=7 TrainId:2=8 "
           "TrainDefinitionId:2=9")},
      {"ClaimTradeAssignmentAnalyticsEvent",
       Of<ClaimTradeAssignmentAnalyticsEvent>(
           "Lumex/TradeDestinationGroup/ClaimTradeDestinationAssignment 6 7 0 0 [|||SessionId] null v0",
           "Lumex/TradeDestinationGroup/ClaimTradeDestinationAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"ClaimTradeDestinationAssignment\" TradeDestinationId:2=6 TrainId:2=7")},
      {"ConstructionStageCompletedAnalyticsEvent",
       Of<ConstructionStageCompletedAnalyticsEvent>(
           "Lumex/ConstructionGroup/ConstructionStageCompleted 7 9 8 10 [ConstructionName|||SessionId] null v0",
           "Lumex/ConstructionGroup/ConstructionStageCompleted 0 0 0 0 [|||] null v0",
           "EventName:0=\"construction_stage_completed\" ConstructionName:0=\"ConstructionName\" ConstructionId:2=7 "
           "DefinitionId:2=8 StageIndex:2=9 PlayerLevel:1=10 Rarity:0=\"Rarity\"")},
      {"CreateChestAnalyticsEvent",
       Of<CreateChestAnalyticsEvent>("Lumex/ChestGroup/CreateChest 6 7 9 10 [ChestName|||SessionId] null v0",
                                     "Lumex/ChestGroup/CreateChest 0 0 0 0 [|||] null v0",
                                     "EventName:0=\"CreateChest\" ChestId:2=6 ChestDefinitionId:2=7 "
                                     "ChestName:0=\"ChestName\" MapId:2=9 PlayerLevel:1=10")},
      {"CreateConstructionAssignmentAnalyticsEvent",
       Of<CreateConstructionAssignmentAnalyticsEvent>(
           "Core/ConstructionGroup/CreateConstructionAssignment 6 7 8 9 [|||SessionId] null v0",
           "Core/ConstructionGroup/CreateConstructionAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateConstructionAssignment\" ConstructionId:2=6 TrainId:2=7 TrainDefinitionId:2=8 "
           "PlayerLevel:1=9")},
      {"CreateMineAnalyticsEvent",
       Of<CreateMineAnalyticsEvent>("Lumex/MineGroup/CreateMine 6 7 10 8 [MineName|||SessionId] null v0",
                                    "Lumex/MineGroup/CreateMine 0 0 0 0 [|||] null v0",
                                    "EventName:0=\"CreateMine\" MineId:2=6 MineDefinitionId:2=7 MineLevel:2=8 "
                                    "MineName:0=\"MineName\" MapId:2=10")},
      {"CreateMineAssignmentAnalyticsEvent",
       Of<CreateMineAssignmentAnalyticsEvent>(
           "Lumex/MineGroup/CreateMineAssignment 6 7 8 9 [|||SessionId] null v0",
           "Lumex/MineGroup/CreateMineAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateMineAssignment\" MineId:2=6 MineDefinitionId:2=7 TrainId:2=8 TrainDefinitionId:2=9")},
      {"CreateQuestStationAssignmentAnalyticsEvent",
       Of<CreateQuestStationAssignmentAnalyticsEvent>(
           "Lumex/QuestStationGroup/CreateQuestStationAssignment 6 0 7 8 [|||SessionId] null v0",
           "Lumex/QuestStationGroup/CreateQuestStationAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateQuestStationAssignment\" QuestStationId:2=6 TrainId:2=7 TrainDefinitionId:2=8")},
      {"CreateRefineryAnalyticsEvent",
       Of<CreateRefineryAnalyticsEvent>("Lumex/RefineryGroup/CreateRefinery 6 7 9 0 [RefineryName|||SessionId] null v0",
                                        "Lumex/RefineryGroup/CreateRefinery 0 0 0 0 [|||] null v0",
                                        "EventName:0=\"CreateRefinery\" RefineryId:2=6 RefineryDefinitionId:2=7 "
                                        "RefineryName:0=\"RefineryName\" MapId:2=9")},
      {"CreateRefineryAssignmentAnalyticsEvent",
       Of<CreateRefineryAssignmentAnalyticsEvent>(
           "Lumex/RefineryGroup/CreateRefineryAssignment 6 7 8 9 [|||SessionId] null v0",
           "Lumex/RefineryGroup/CreateRefineryAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateRefineryAssignment\" RefineryId:2=6 RefineryDefinitionId:2=7 TrainId:2=8 "
           "TrainDefinitionId:2=9")},
      {"CreateResourceGeneratorAnalyticsEvent",
       Of<CreateResourceGeneratorAnalyticsEvent>(
           "Lumex/ResourceGeneratorGroup/CreateResourceGenerator 6 7 9 0 [ResourceGeneratorName|||SessionId] null v0",
           "Lumex/ResourceGeneratorGroup/CreateResourceGenerator 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateResourceGenerator\" ResourceGeneratorId:2=6 ResourceGeneratorDefinitionId:2=7 "
           "ResourceGeneratorName:0=\"ResourceGeneratorName\" MapId:2=9")},
      {"CreateTradeAssignmentAnalyticsEvent",
       Of<CreateTradeAssignmentAnalyticsEvent>(
           "Lumex/TradeDestinationGroup/CreateTradeDestinationAssignment 6 7 0 0 [|||SessionId] null v0",
           "Lumex/TradeDestinationGroup/CreateTradeDestinationAssignment 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateTradeDestinationAssignment\" TradeDestinationId:2=6 TrainId:2=7")},
      {"CreateTradeDestinationAnalyticsEvent",
       Of<CreateTradeDestinationAnalyticsEvent>(
           "Lumex/TradeDestinationGroup/CreateTradeDestination 6 7 9 0 [TradeDestinationName|||SessionId] null v0",
           "Lumex/TradeDestinationGroup/CreateTradeDestination 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateTradeDestination\" TradeDestinationId:2=6 TradeDestinationDefinitionId:2=7 "
           "TradeDestinationName:0=\"TradeDestinationName\" MapId:2=9")},
      {"CreateTrainAnalyticsEvent",
       Of<CreateTrainAnalyticsEvent>(
           "Lumex/TrainsGroup/CreateTrain 6 7 11 0 [TrainName||TrainStatus|SessionId] "
           "{\"TrainRarity\":\"TrainRarity\"} v0",
           "Lumex/TrainsGroup/CreateTrain 0 0 0 0 [|||] {\"TrainRarity\":\"\"} v0",
           "EventName:0=\"CreateTrain\" TrainId:2=6 TrainDefinitionId:2=7 TrainName:0=\"TrainName\" "
           "TrainRarity:0=\"TrainRarity\" TrainStatus:0=\"TrainStatus\" StarLevel:1=11")},
      {"DeleteMineAnalyticsEvent",
       Of<DeleteMineAnalyticsEvent>("Lumex/MineGroup/DeleteMine 6 0 0 0 [|||SessionId] null v0",
                                    "Lumex/MineGroup/DeleteMine 0 0 0 0 [|||] null v0",
                                    "EventName:0=\"DeleteMine\" MineId:2=6")},
      {"DeleteRefineryAnalyticsEvent",
       Of<DeleteRefineryAnalyticsEvent>("Lumex/RefineryGroup/DeleteRefinery 6 0 0 0 [|||SessionId] null v0",
                                        "Lumex/RefineryGroup/DeleteRefinery 0 0 0 0 [|||] null v0",
                                        "EventName:0=\"DeleteRefinery\" RefineryId:2=6")},
      {"DeleteResourceGeneratorAnalyticsEvent",
       Of<DeleteResourceGeneratorAnalyticsEvent>(
           "Lumex/ResourceGeneratorGroup/DeleteResourceGenerator 6 0 0 0 [|||SessionId] null v0",
           "Lumex/ResourceGeneratorGroup/DeleteResourceGenerator 0 0 0 0 [|||] null v0",
           "EventName:0=\"DeleteResourceGenerator\" ResourceGeneratorId:2=6")},
      {"DeleteTradeDestinationAnalyticsEvent",
       Of<DeleteTradeDestinationAnalyticsEvent>(
           "Lumex/TradeDestinationGroup/DeleteTradeDestination 6 0 0 0 [|||SessionId] null v0",
           "Lumex/TradeDestinationGroup/DeleteTradeDestination 0 0 0 0 [|||] null v0",
           "EventName:0=\"DeleteTradeDestination\" TradeDestinationId:2=6")},
      {"EvolveTrainAnalyticsEvent",
       Of<EvolveTrainAnalyticsEvent>("Lumex/TrainsGroup/EvolveTrain 6 7 9 10 [TrainName|||SessionId] null v0",
                                     "Lumex/TrainsGroup/EvolveTrain 0 0 0 0 [|||] null v0",
                                     "EventName:0=\"EvolveTrain\" TrainId:2=6 TrainDefinitionId:2=7 "
                                     "TrainName:0=\"TrainName\" StarLevel:1=9 TrainRarity:2=10")},
      {"ExperienceGainedAnalyticsEvent",
       Of<ExperienceGainedAnalyticsEvent>(
           "Lumex/PlayerLevelGroup/XPGained 6 0 0 8 [Trigger|||SessionId] null v0",
           "Lumex/PlayerLevelGroup/XPGained 0 0 0 0 [|||] null v0",
           "EventName:0=\"XP_gained\" Amount:1=6 Trigger:0=\"Trigger\" PlayerLevel:1=8")},
      {"FinishTrainAnalyticsEvent",
       Of<FinishTrainAnalyticsEvent>(
           "Lumex/TrainsGroup/SendTrainFinished 6 8 1 0 [TrainName|DestinationName|Trigger|SessionId] null v0",
           "Lumex/TrainsGroup/SendTrainFinished 0 0 0 0 [|||] null v0",
           "EventName:0=\"send_train_finished\" TrainId:2=6 TrainName:0=\"TrainName\" DestinationId:2=8 "
           "DestinationName:0=\"DestinationName\" Trigger:0=\"Trigger\" SpeedUp:4=true SeenAd:4=false "
           "Rarity:0=\"Rarity\"")},
      {"FortuneWheelClaimBonusRewardAnalyticsEvent",
       Of<FortuneWheelClaimBonusRewardAnalyticsEvent>(
           "FortuneWheel/Bonus/FortuneWheelBonus 0 0 0 0 [BonusType|||] null v0",
           "FortuneWheel/Bonus/FortuneWheelBonus 0 0 0 0 [|||] null v0",
           "EventName:0=\"FortuneWheelBonus\" BonusType:0=\"BonusType\"")},
      {"FortuneWheelSpinAnalyticsEvent",
       Of<FortuneWheelSpinAnalyticsEvent>(
           "FortuneWheel/Spin/FortuneWheelSpin 8 0 0 0 [Source|Reward||Price] null v0",
           "FortuneWheel/Spin/FortuneWheelSpin 0 0 0 0 [|||] null v0",
           "EventName:0=\"FortuneWheelSpin\" Source:0=\"Source\" Reward:0=\"Reward\" Amount:2=8 Price:0=\"Price\"")},
      {"InterstitialCloseAnalyticsEvent",
       Of<InterstitialCloseAnalyticsEvent>(
           "Payments/Ads/InterstitialClose 0 0 0 0 [Placement|PlacementSource||SessionId] null v0",
           "Payments/Ads/InterstitialClose 0 0 0 0 [|||] null v0",
           "EventName:0=\"InterstitialClose\" Placement:0=\"Placement\" PlacementSource:0=\"PlacementSource\"")},
      {"InterstitialDisplayAnalyticsEvent",
       Of<InterstitialDisplayAnalyticsEvent>(
           "Payments/Ads/InterstitialStart 0 0 0 0 [Placement|PlacementSource||SessionId] null v0",
           "Payments/Ads/InterstitialStart 0 0 0 0 [|||] null v0",
           "EventName:0=\"InterstitialStart\" Placement:0=\"Placement\" PlacementSource:0=\"PlacementSource\"")},
      {"ItemReceivedAnalyticsEvent",
       Of<ItemReceivedAnalyticsEvent>(
           "Lumex/RewardGroup/ItemReceived 6 9 0 0 [ItemName|ItemType|Rarity|SessionId] {\"Source\":\"Source\"} v0",
           "Lumex/RewardGroup/ItemReceived -1 0 0 0 [|||] {\"Source\":\"\"} v0",
           "EventName:0=\"item_received\" ItemId:0=6 ItemName:0=\"ItemName\" ItemType:0=\"ItemType\" Amount:1=9 "
           "Rarity:0=\"Rarity\" Source:0=\"Source\"")},
      {"LevelUpAnalyticsEvent",
       Of<LevelUpAnalyticsEvent>("Lumex/PlayerLevelGroup/LevelUp 0 0 0 6 [|||SessionId] null v0",
                                 "Lumex/PlayerLevelGroup/LevelUp 0 0 0 0 [|||] null v0",
                                 "EventName:0=\"LevelUp\" Level:1=6")},
      {"LevelUpWarehouseAnalyticsEvent",
       Of<LevelUpWarehouseAnalyticsEvent>("Lumex/WarehouseGroup/LevelUpWarehouse 0 0 7 6 [|||SessionId] null v1",
                                          "Lumex/WarehouseGroup/LevelUpWarehouse 0 0 0 0 [|||] null v1",
                                          "EventName:0=\"LevelUpWarehouse\" Level:1=6 ReservedCapacity:1=7")},
      {"LiveOpsEventClaimStageAnalyticsEvent",
       Of<LiveOpsEventClaimStageAnalyticsEvent>(
           "Lumex/LiveOps/ClaimStage 6 7 8 0 [|DefinitionName|true|SessionId] null v0",
           "Lumex/LiveOps/ClaimStage 0 0 0 0 [||false|] null v0",
           "EventName:0=\"ClaimStage\" EventId:2=6 DefinitionId:2=7 StageIndex:1=8 IsVideo:4=true "
           "DefinitionName:0=\"DefinitionName\"")},
      {"LiveOpsEventCreateAnalyticsEvent",
       Of<LiveOpsEventCreateAnalyticsEvent>(
           "Lumex/LiveOps/CreateEvent 6 7 0 0 [|EventDefinitionName||SessionId] null v0",
           "Lumex/LiveOps/CreateEvent 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateEvent\" EventId:2=6 EventDefinitionId:2=7 "
           "EventDefinitionName:0=\"EventDefinitionName\"")},
      {"LiveOpsQuestClaimAnalyticsEvent",
       Of<LiveOpsQuestClaimAnalyticsEvent>("Lumex/LiveOps/ClaimQuest 6 8 0 0 [PinKey|||SessionId] null v0",
                                           "Lumex/LiveOps/ClaimQuest 0 0 0 0 [|||] null v0",
                                           "EventName:0=\"ClaimQuest\" QuestId:2=6 PinKey:0=\"PinKey\" Objective:1=8")},
      {"LiveOpsQuestCreateAnalyticsEvent",
       Of<LiveOpsQuestCreateAnalyticsEvent>(
           "Lumex/LiveOps/CreateQuest 6 9 8 0 [PinKey|QuestDefinitionName||SessionId] null v0",
           "Lumex/LiveOps/CreateQuest 0 0 0 0 [|||] null v0",
           "EventName:0=\"CreateQuest\" QuestId:2=6 PinKey:0=\"PinKey\" ResourceDefinitionId:2=8 GeneratedTarget:1=9 "
           "QuestDefinitionName:0=\"QuestDefinitionName\"")},
      {"LiveOpsQuestSendTrainAnalyticsEvent",
       Of<LiveOpsQuestSendTrainAnalyticsEvent>("Lumex/LiveOps/SendTrain 6 9 10 8 [PinKey|||SessionId] null v0",
                                               "Lumex/LiveOps/SendTrain 0 0 0 0 [|||] null v0",
                                               "EventName:0=\"SendTrain\" QuestId:2=6 PinKey:0=\"PinKey\" "
                                               "ResourcesSent:1=8 TrainDefinitionId:2=9 ResourceDefinitionId:2=10")},
      {"PreviewTrainAnalyticsEvent",
       Of<PreviewTrainAnalyticsEvent>(
           "Screens/TrainPreview/TrainPreviewed 6 0 0 8 [TrainName|||SessionId] null v0",
           "Screens/TrainPreview/TrainPreviewed 0 0 0 0 [|||] null v0",
           "EventName:0=\"train_previewed\" TrainId:2=6 TrainName:0=\"TrainName\" PlayerLevel:1=8")},
      {"QuestCompletedAnalyticsEvent",
       Of<QuestStationGroup::QuestCompletedAnalyticsEvent>(
           "Lumex/QuestStationGroup/QuestCompleted 7 8 0 9 [QuestStationName|||SessionId] null v0",
           "Lumex/QuestStationGroup/QuestCompleted 0 0 0 0 [|||] null v0",
           "EventName:0=\"quest_completed\" QuestStationName:0=\"QuestStationName\" QuestStationId:2=7 QuestIndex:1=8 "
           "PlayerLevel:1=9 Rarity:0=\"Rarity\"")},
      {"ReplenishMineAnalyticsEvent",
       Of<ReplenishMineAnalyticsEvent>("Lumex/MineGroup/ReplenishMine 6 7 8 0 [MineName|false||SessionId] null v0",
                                       "Lumex/MineGroup/ReplenishMine 0 0 0 0 [|false||] null v0",
                                       "EventName:0=\"ReplenishMine\" MineId:2=6 MineDefinitionId:2=7 MineLevel:2=8 "
                                       "MineName:0=\"MineName\" IsVideo:4=false")},
      {"ResourceDiscardedAnalyticsEvent",
       Of<ResourceDiscardedAnalyticsEvent>(
           "Lumex/WarehouseGroup/ResourceDiscarded 7 9 0 10 [SoldResourceName|CurrencyName||SessionId] null v0",
           "Lumex/WarehouseGroup/ResourceDiscarded 0 0 0 0 [|||] null v0",
           "EventName:0=\"resource_discarded\" SoldResourceName:0=\"SoldResourceName\" AmountSold:1=7 "
           "CurrencyName:0=\"CurrencyName\" CurrencyAmount:1=9 PlayerLevel:1=10")},
      {"ResourceSoldAnalyticsEvent",
       Of<ResourceSoldAnalyticsEvent>(
           "Lumex/WarehouseGroup/ResourceSold 7 8 10 11 [SoldResourceName|CurrencyName||SessionId] null v0",
           "Lumex/WarehouseGroup/ResourceSold 0 0 0 0 [|||] null v0",
           "EventName:0=\"resource_sold\" SoldResourceName:0=\"SoldResourceName\" AmountSold:1=7 CurrencyId:2=8 "
           "CurrencyName:0=\"CurrencyName\" CurrencyAmount:1=10 PlayerLevel:1=11")},
      {"SelectMapAnalyticsEvent",
       Of<SelectMapAnalyticsEvent>("Core/ConstructionGroup/SelectMap 6 0 0 7 [|||SessionId] null v0",
                                   "Core/ConstructionGroup/SelectMap 0 0 0 0 [|||] null v0",
                                   "EventName:0=\"SelectMap\" MapId:2=6 PlayerLevel:1=7 MapName:0=\"MapName\"")},
      {"SelectTrainSlotAnalyticsEvent",
       Of<SelectTrainSlotAnalyticsEvent>("Lumex/TrainStationGroup/SelectTrainSlot 6 7 0 0 [|||SessionId] null v0",
                                         "Lumex/TrainStationGroup/SelectTrainSlot 0 0 0 0 [|||] null v0",
                                         "EventName:0=\"SelectTrainSlot\" TrainId:2=6 TrainDefinitionId:2=7")},
      {"SellResourceAnalyticsEvent",
       Of<SellResourceAnalyticsEvent>("Lumex/WarehouseGroup/TrashResource 6 7 0 8 [|||SessionId] null v0",
                                      "Lumex/WarehouseGroup/TrashResource 0 0 0 0 [|||] null v0",
                                      "EventName:0=\"TrashResource\" Amount:1=6 CurrencyId:2=7 PlayerLevel:1=8")},
      {"SellTrainAnalyticsEvent",
       Of<SellTrainAnalyticsEvent>(
           "Lumex/TrainsGroup/SellTrain 6 7 0 0 [|||SessionId] null v0",
           "Lumex/TrainsGroup/SellTrain 0 0 0 0 [|||] null v0",
           "EventName:0=\"SellTrain\" TrainId:2=6 TrainDefinitionId:2=7 TrainName:0=\"TrainName\"")},
      {"SendTrainAnalyticsEvent",
       Of<SendTrainAnalyticsEvent>(
           "Lumex/TrainsGroup/SendTrainStarted 6 8 0 11 [TrainName|DestinationName|Trigger|SessionId] null v0",
           "Lumex/TrainsGroup/SendTrainStarted 0 0 0 0 [|||] null v0",
           "EventName:0=\"send_train_started\" TrainId:2=6 TrainName:0=\"TrainName\" DestinationId:2=8 "
           "DestinationName:0=\"DestinationName\" Trigger:0=\"Trigger\" PlayerLevel:1=11")},
      {"SpeedupFactoryProductionAnalyticsEvent",
       Of<SpeedupFactoryProductionAnalyticsEvent>(
           "Lumex/FactoryGroup/SpeedUpFactoryProductionSlot 6 7 0 0 [|||SessionId] null v0",
           "Lumex/FactoryGroup/SpeedUpFactoryProductionSlot 0 0 0 0 [|||] null v0",
           "EventName:0=\"SpeedUpFactoryProductionSlot\" FactoryId:2=6 FactoryDefinitionId:2=7")},
      {"StartProductionAnalyticsEvent",
       Of<StartProductionAnalyticsEvent>(
           "Lumex/FactoryGroup/StartProductionFactory 6 7 8 0 [|||SessionId] null v0",
           "Lumex/FactoryGroup/StartProductionFactory 0 0 0 0 [|||] null v0",
           "EventName:0=\"StartProductionFactory\" FactoryId:2=6 FactoryDefinitionId:2=7 RecipeDefinitionId:2=8")},
      {"TrainFollowInfoHideEvent",
       Of<TrainFollowInfoHideEvent>(
           "TrainFollowInfo/Hide/TrainFollowInfoHide 6 7 0 0 [TrainName|CameraChange||SessionId] null v0",
           "TrainFollowInfo/Hide/TrainFollowInfoHide 0 -1 0 0 [|||] null v0",
           "EventName:0=\"TrainFollowInfoHide\" TimeFollowed:2=6 TrainId:2=7 TrainName:0=\"TrainName\" "
           "CameraChange:0=\"CameraChange\"")},
      {"TrainFollowInfoShownEvent",
       Of<TrainFollowInfoShownEvent>("TrainFollowInfo/Show/TrainFollowInfoShow 0 0 0 0 [|||SessionId] null v0",
                                     "TrainFollowInfo/Show/TrainFollowInfoShow 0 0 0 0 [|||] null v0",
                                     "EventName:0=\"TrainFollowInfoShow\"")},
      {"TrainFollowInfoZoomEvent",
       Of<TrainFollowInfoZoomEvent>("TrainFollowInfo/Zoom/TrainFollowInfoZoom 0 0 0 0 [|||SessionId] null v0",
                                    "TrainFollowInfo/Zoom/TrainFollowInfoZoom 0 0 0 0 [|||] null v0",
                                    "EventName:0=\"TrainFollowInfoZoom\" Type:0=\"Type\"")},
      {"UnlockBattlePassAnalyticsEvent",
       Of<UnlockBattlePassAnalyticsEvent>(
           "Lumex/BattlePassGroup/UnlockBattlePass 6 7 0 0 [|||SessionId] null v0",
           "Lumex/BattlePassGroup/UnlockBattlePass 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockBattlePass\" BattlePassId:2=6 BattlePassDefinitionId:2=7")},
      {"UnlockBranchOfficeAnalyticsEvent",
       Of<UnlockBranchOfficeAnalyticsEvent>(
           "Core/StoreGroup/UnlockBranchOffice 6 8 9 0 [BranchOfficeName|||SessionId] null v0",
           "Core/StoreGroup/UnlockBranchOffice 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockBranchOffice\" BranchOfficeId:2=6 BranchOfficeName:0=\"BranchOfficeName\" NewMapId:2=8 "
           "OldMapId:2=9")},
      {"UnlockFactoryQueueSlotAnalyticsEvent",
       Of<UnlockFactoryQueueSlotAnalyticsEvent>(
           "Lumex/FactoryGroup/UnlockFactoryQueueSlot 6 7 8 0 [|||SessionId] null v0",
           "Lumex/FactoryGroup/UnlockFactoryQueueSlot 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockFactoryQueueSlot\" FactoryId:2=6 FactoryDefinitionId:2=7 FactoryQueueSlotCount:1=8")},
      {"UnlockFactoryStorageSlotAnalyticsEvent",
       Of<UnlockFactoryStorageSlotAnalyticsEvent>(
           "Lumex/FactoryGroup/UnlockFactoryStorageSlot 6 7 8 0 [|||SessionId] null v0",
           "Lumex/FactoryGroup/UnlockFactoryStorageSlot 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockFactoryStorageSlot\" FactoryId:2=6 FactoryDefinitionId:2=7 "
           "FactoryStorageSlotIndex:1=8")},
      {"UnlockMineAnalyticsEvent",
       Of<UnlockMineAnalyticsEvent>(
           "Lumex/MineGroup/UnlockMine 6 7 0 0 [|MineDefinitionName||] null v0",
           "Lumex/MineGroup/UnlockMine 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockMine\" MineId:2=6 MineDefinitionId:2=7 MineDefinitionName:0=\"MineDefinitionName\"")},
      {"UnlockMinizoneAnalyticsEvent",
       Of<UnlockMinizoneAnalyticsEvent>(
           "Core/ContinentGroup/UnlockMinizone 0 0 0 0 [ZoneName|MiniZoneName||SessionId] null v0",
           "Core/ContinentGroup/UnlockMinizone 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockMinizone\" ZoneName:0=\"ZoneName\" MiniZoneName:0=\"MiniZoneName\"")},
      {"UnlockRefineryAnalyticsEvent",
       Of<UnlockRefineryAnalyticsEvent>("Lumex/RefineryGroup/UnlockRefinery 6 7 0 0 [|||SessionId] null v0",
                                        "Lumex/RefineryGroup/UnlockRefinery 0 0 0 0 [|||] null v0",
                                        "EventName:0=\"UnlockRefinery\" RefineryId:2=6 RefineryDefinitionId:2=7")},
      {"UnlockTradeDestinationAnalyticsEvent",
       Of<UnlockTradeDestinationAnalyticsEvent>(
           "Lumex/TradeDestinationGroup/UnlockTradeDestination 6 0 0 0 [|||SessionId] null v0",
           "Lumex/TradeDestinationGroup/UnlockTradeDestination 0 0 0 0 [|||] null v0",
           "EventName:0=\"UnlockTradeDestination\" TradeDestinationId:2=6")},
      {"UpgradeMineAnalyticsEvent",
       Of<UpgradeMineAnalyticsEvent>(
           "Lumex/MineGroup/UpgradeMine 6 7 8 0 [MineName|||SessionId] null v0",
           "Lumex/MineGroup/UpgradeMine 0 0 0 0 [|||] null v0",
           "EventName:0=\"UpgradeMine\" MineId:2=6 MineDefinitionId:2=7 MineLevel:2=8 MineName:0=\"MineName\"")},
      {"UpgradeTrainAnalyticsEvent",
       Of<UpgradeTrainAnalyticsEvent>(
           "Lumex/TrainsGroup/TrainUpgraded 7 9 10 0 [TrainName|Currency||SessionId] null v0",
           "Lumex/TrainsGroup/TrainUpgraded 0 0 0 0 [|||] null v0",
           "EventName:0=\"train_upgraded\" TrainName:0=\"TrainName\" TrainId:2=7 Level:1=8 Capacity:1=9 "
           "AmountSpent:1=10 Currency:0=\"Currency\"")},
      {"UpgradeTrainStarLevelAnalyticsEvent",
       Of<UpgradeTrainStarLevelAnalyticsEvent>(
           "Lumex/TrainsGroup/UpgradeTrainStarLevel 6 7 9 11 [||False|SessionId] null v0",
           "Lumex/TrainsGroup/UpgradeTrainStarLevel 0 0 0 0 [||False|] null v0",
           "EventName:0=\"UpgradeTrainStarLevel\" TrainId:2=6 TrainDefinitionId:2=7 TrainName:0=\"TrainName\" "
           "StarLevel:1=9 TrainStatus:0=\"TrainStatus\" TrainRarity:2=11 SoftPriceUsed:4=false")},
      {"UserCreatedAnalyticsEvent",
       Of<UserCreatedAnalyticsEvent>("Core/User/UserCreated 0 0 0 0 [UniqueUserId|||SessionId] null v0",
                                     "Core/User/UserCreated 0 0 0 0 [|||] null v0",
                                     "EventName:0=\"UserCreated\" UniqueUserId:0=\"UniqueUserId\"")},
  };
  // The rows do not depend on one another, since each check builds an event of its own. The label
  // goes into the message of a failed check, because the check itself looks the same for each row
  // and would not say which event it was about.
  for (const auto& [name, row] : rows) {
    // EXPECT_EQ notes a mismatch and goes on, so one run reports all the rows that differ.
    // ASSERT_EQ would leave the test at the first of them.
    EXPECT_EQ(row.Logged(true), row.FilledLog) << name;
    // Run on its own because a filled event hides the defaults: the -1 that
    // ItemReceivedAnalyticsEvent logs for a missing item is overwritten with 6 once the event is
    // filled.
    EXPECT_EQ(row.Logged(false), row.EmptyLog) << name;
    // Compared apart from the log, as the two are laid out independently. SellTrainAnalyticsEvent
    // sends its TrainName but does not log it, so a change to that field would show here and not
    // in the checks above.
    EXPECT_EQ(row.Sent(), row.Parameters) << name;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
