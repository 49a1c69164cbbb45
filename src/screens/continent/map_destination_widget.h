// The panel under the continent's map list: the picked map's name and number and a row of small live widgets, one per
// mine and one per refinery of that map. A mine's widget shows its stock against its capacity, a refinery's its
// product, whether it is producing, how full each recipe input is and whether finished goods wait; both mark a train
// whose trip there has ended and trains on their way, and open their destination's screen when tapped. They read the
// client's cached records and follow them every frame while shown.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "client/mine/mine_api.h"
#include "client/refinery/refinery_api.h"
#include "engine/animation/tween.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "widgets/controls/ui_button.h"
#include "widgets/visuals/images.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {

namespace ContinentPoolKeys {
inline constexpr const char* MineWidget = "ContinentView_MineWidget";
inline constexpr const char* RefineryWidget = "ContinentView_RefineryWidget";
}  // namespace ContinentPoolKeys

// What the panel's widgets read.
struct ContinentWidgetServices {
  MineApi* Mines = nullptr;
  RefineryApi* Refineries = nullptr;
  const DefinitionSet* Definitions = nullptr;
  const IClock* Clock = nullptr;
  Pooling::PoolManager* Pool = nullptr;
};

class MineContinentWidget : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> icon;
  Ref<Label> valueText;
  Ref<Image> progressFill;
  Ref<SceneObject> deliveryIndicator;
  Ref<SceneObject> checkmarkIndicator;
  Ref<UIButton> btn;

  Task<> Load(Id mineId, EventBuilder* events, ContinentWidgetServices services);
  // Brings the mine's stock up to now and shows it; a mine or level row that is gone leaves the last look.
  void OnMineUpdated();
  void SetIndicatorsState(const Mine& mine, DateTime now);
  Id MineId() const { return mineId; }

  void Update() override;
  void OnDespawn() override;

 private:
  std::optional<ContinentWidgetServices> services;
  Id mineId = 0;
};
BOOST_DESCRIBE_STRUCT(MineContinentWidget, (),
                      (icon, valueText, progressFill, deliveryIndicator, checkmarkIndicator, btn))

class RefineryContinentWidget : public Pooling::Poolable {
 public:
  static constexpr float CogwheelSeconds = 2;
  static constexpr float CogwheelDegrees = -90;

  Ref<UIAddressableImage> icon;
  Ref<Label> valueText;
  Ref<Image> progressFill;
  Ref<SceneObject> cogwheelIndicator;
  Ref<SceneObject> deliveryIndicator;
  Ref<SceneObject> checkmarkIndicator;
  Ref<UIButton> btn;
  Ref<PinRecipeGroup> pinRecipeGroup;

  Task<> Load(Id refineryId, EventBuilder* events, ContinentWidgetServices services);
  // A refinery that is gone, or a definition it lost, leaves the last look.
  void OnMineUpdated(const Refinery& refinery);
  void SetIndicatorsState(const Refinery& refinery, DateTime now);
  void SetCogwheelState(const Refinery& refinery, DateTime now);
  void SetRecipeSlots(const Refinery& refinery, const RefineryDefinition& definition, DateTime now);

  Id RefineryId() const { return refineryId; }
  bool CogwheelTurning() const { return tweenerCore.IsActive(); }
  float CogwheelRotation() const;

  void Update() override;
  void OnDisable() override { StopCogwheel(); }
  void OnDespawn() override;

 private:
  void StopCogwheel();
  void SetCogwheelRotation(float degrees);

  std::optional<ContinentWidgetServices> services;
  Id refineryId = 0;
  std::unique_ptr<Tweens> tweens;
  Tween tweenerCore;
};
BOOST_DESCRIBE_STRUCT(RefineryContinentWidget, (),
                      (icon, valueText, progressFill, cogwheelIndicator, deliveryIndicator, checkmarkIndicator, btn,
                       pinRecipeGroup))

class MapDestinationWidget : public Behaviour {
 public:
  Ref<SceneObject> destinationWidgetContainer;
  Ref<ScrollView> rect;
  Ref<Label> mapName;
  Ref<Label> mapLevel;

  // Shows the mines and refineries of the map, in the APIs' order, the row scrolled to its start.
  Task<> Load(Map map, EventBuilder* events, ContinentWidgetServices services);
  void Clear();

  const std::vector<Ref<MineContinentWidget>>& MineWidgets() const { return mineWidgets; }
  const std::vector<Ref<RefineryContinentWidget>>& RefineryWidgets() const { return refineryWidgets; }

 private:
  // Spawns one widget, in the order asked, and loads it with its destination.
  template <typename Widget>
  Task<> LoadWidget(const char* key, Id id, EventBuilder* events, std::vector<Ref<Widget>>* into);

  std::vector<Ref<MineContinentWidget>> mineWidgets;
  std::vector<Ref<RefineryContinentWidget>> refineryWidgets;
  std::optional<ContinentWidgetServices> services;
  // Each load counts up, so that widgets a superseded load spawns late go straight back.
  std::uint64_t loads = 0;
};
BOOST_DESCRIBE_STRUCT(MapDestinationWidget, (), (destinationWidgetContainer, rect, mapName, mapLevel))

}  // namespace Tavrin::Lumex
