// The map's unfinished building sites: each on its spawn point, with a pin that tells by its look what the site will
// become, marks a site the player has never opened, shows the stage's progress while no train is out, the first train
// to arrive and whether the trains on their way finish the stage, and the stage's reward once its units are in. A tap
// opens the site.
#pragma once

#include <functional>

#include "client/construction/construction_api.h"
#include "model/common/definition_set.h"
#include "model/construction/construction.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

struct RewardScreenResult;
// Opens the construction screen for the site of `Id`; the screen opens again with what the stage's reward screen
// hands back.
using ConstructionScreenOpenEvent = ScreenOpenEvent<"ConstructionState", std::shared_ptr<RewardScreenResult>>;
namespace ScreenNames {
inline constexpr auto Construction = ConstructionScreenOpenEvent::Screen;
}  // namespace ScreenNames

// The site's collect event; no pin state of a site collects, so it is never sent.
using ConstructionCollectEvent = PinCollectEvent<Construction>;

// A stage under way with no train out: delivered of wanted, and the good it asks for.
class InProgressConstructionPinState final : public InProgressQuestPinState {
 public:
  using InProgressQuestPinState::InProgressQuestPinState;
};

// Where the subsystem finds the player's sites: the construction API's copies.
struct ConstructionSites {
  std::function<std::vector<Construction>(Id mapId)> OnMap;
  // Null when the site is not known.
  std::function<Construction*(Id siteId)> Find;

  static ConstructionSites Of(ConstructionApi& api) {
    return {.OnMap = [&api](Id mapId) { return api.GetConstructionsByMapId(mapId); },
            .Find = [&api](Id siteId) { return api.GetConstruction(siteId); }};
  }
};

class ConstructionEnvironmentSubSystem final
    : public AEnvironmentSubSystem<ConstructionScreenOpenEvent, ConstructionCollectEvent> {
 public:
  static constexpr std::string_view ZonePinAssetKey = "Pin_Simple_Quest_Main";
  static constexpr std::string_view MinePinAssetKey = "Pin_Simple_Quest_Side";
  static constexpr std::string_view RefineryPinAssetKey = "Pin_Simple_Quest_Side";
  static constexpr std::string_view ResourceGeneratorPinAssetKey = "Pin_Simple_Quest_Side";
  static constexpr std::string_view QuestPinAssetKey = "Pin_Simple_Quest_Contract";
  static constexpr std::string_view FactoryPinAssetKey = "Pin_Simple_Quest_Main";

  // `wasVisited` reads the device's mark that the player has opened the site (its `GetVisitedKey`); without it every
  // site counts as opened. `initializeStage` sets the site's stage components, found by its spawn point's name, to
  // the stage in hand.
  ConstructionEnvironmentSubSystem(EnvironmentContext context, ConstructionSites constructions,
                                   const DefinitionSet& definitions,
                                   std::function<bool(const Construction&)> wasVisited = {},
                                   std::function<void(const std::string& stageKey, int stage)> initializeStage = {})
      : AEnvironmentSubSystem(std::move(context)),
        constructions(std::move(constructions)),
        definitions(definitions),
        wasVisited(std::move(wasVisited)),
        initializeStage(std::move(initializeStage)) {}

  // Every site of the map that is not finished. A finished site that became no destination of its own stays where
  // it was built, with every stage it was given and without a pin: the landmark it was built to be. The others make
  // way for what they became.
  void LoadAll(Id mapId) override;
  // Sites are placed only when a map loads.
  void Load(Id id) override;
  void Update() override;

  // Whether the finished site is taken over by a destination of the kind it becomes.
  static bool BecomesDestination(const ConstructionDefinition& definition);
  // What the site's pin looks like: a main site's, or by what it becomes.
  static std::string_view GetAssetKey(const ConstructionDefinition& definition);
  // Tested in order: hidden while out of reach, new while never opened, the reward once the stage's units are in,
  // the stage's progress while no train is out, and otherwise the first train to arrive. Books the arrived trains
  // into the stage first.
  std::unique_ptr<APinState> GetMapPinState(Construction& site, bool available);

 private:
  void LoadConstruction(const Construction& site);
  void StandLandmark(const Construction& site);
  // The stage in hand; a completed site's is its last.
  const ConstructionTaskDefinition* CurrentTask(const Construction& site) const;

  ConstructionSites constructions;
  const DefinitionSet& definitions;
  std::function<bool(const Construction&)> wasVisited;
  std::function<void(const std::string&, int)> initializeStage;
};

}  // namespace Tavrin::Lumex
