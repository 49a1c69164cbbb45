// The quests of the running live event on the map: each a pin without a building, at the spawn point that the event
// names for the quest's pin at the player's level, showing the delivery under way, the first train to arrive and the
// reward once the target is reached. A quest whose spawn point the loaded map lacks is not placed. Every tap opens the
// quest.
#pragma once

#include <optional>

#include "base/types/ordered_map.h"
#include "model/common/definition_set.h"
#include "model/live_ops/live_ops.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Opens the screen of the live event's quest of `Id`: from its pin (with where the tap began, which the screen does
// not read), from the quest log, or once the map of a quest's pin has loaded.
using LiveOpsEventQuestScreenOpenEvent = ScreenOpenEvent<"LiveOpsEventQuestState">;
namespace ScreenNames {
inline constexpr auto LiveOpsEventQuest = LiveOpsEventQuestScreenOpenEvent::Screen;
}  // namespace ScreenNames

// No pin state of a quest collects, so this is never sent; it completes the pair of tap events.
using LiveOpsEventQuestCollectEvent = PinCollectEvent<LiveOpsEventQuest>;

class LiveOpsEventQuestEnvironmentSubSystem final
    : public AEnvironmentSubSystem<LiveOpsEventQuestScreenOpenEvent, LiveOpsEventQuestCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Quest_LiveOps";

  // The event and its quests are the client's copies, which outlive the subsystem.
  LiveOpsEventQuestEnvironmentSubSystem(EnvironmentContext context, const std::optional<LiveOpsEvent>& event,
                                        const OrderedMap<Id, LiveOpsEventQuest>& quests,
                                        const DefinitionSet& definitions)
      : AEnvironmentSubSystem(std::move(context)), event(event), quests(quests), definitions(definitions) {}

  // The event's quests go on whatever map is loaded, where their spawn points are.
  void LoadAll(Id mapId) override;
  // The quest that took the place of a claimed one.
  void Load(Id id) override;
  void Update() override;

  // Hidden before the event runs, the reward once the target is reached, the first train to arrive while trains are
  // out, the delivery while the event runs, and hidden after it.
  std::unique_ptr<APinState> GetMapPinState(const LiveOpsEventQuest& quest) const;

 private:
  void LoadQuest(const LiveOpsEventQuest& quest);
  std::string RequiredIconOf(const LiveOpsEventQuest& quest) const;

  const std::optional<LiveOpsEvent>& event;
  const OrderedMap<Id, LiveOpsEventQuest>& quests;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
