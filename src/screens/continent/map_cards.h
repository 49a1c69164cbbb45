// The continent screen shows each map of the continent twice: as a card in the map list and as a pin on the picture
// of the continent. A tap on either asks the screen to select the map, which previews it, switches to it, unlocks it
// or says what level it needs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/animation/tween.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/map/continent.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The state of one map's card and pin.
enum class ContinentMapPinState : std::int32_t { Active = 0, Unlocked = 1, Locked = 2 };
BOOST_DESCRIBE_ENUM(ContinentMapPinState, Active, Unlocked, Locked)

// Fired by a card or a pin with the map definition's id.
struct SelectMapEvent {
  explicit SelectMapEvent(Id mapDefinitionId) : MapDefinitionId(mapDefinitionId) {}
  Id MapDefinitionId = 0;
};

namespace MapCardSize {
inline constexpr float Open = 330;
inline constexpr float Closed = 230;
inline constexpr float Seconds = 0.5f;
}  // namespace MapCardSize

// A map's card in the list: its number, name and picture; the open card is taller and shows its open button.
class MapContinentWidget : public Pooling::Poolable {
 public:
  static constexpr const char* Key = "MapContinentWidget";

  Ref<Label> mapName;
  Ref<Label> mapNumber;
  Ref<UIButton> btn;
  Ref<UIButton> btnOpen;
  Ref<UIAddressableImage> mapImage;
  Ref<SceneObject> grayFilter;
  Ref<SceneObject> lockedIcon;
  Ref<Group> btnOpenCanvasGroup;

  // `opened` runs once an opening card has finished growing.
  Task<> Load(MapDefinition definition, EventBuilder* events, ContinentMapPinState state, const ITextsApi* texts,
              std::function<void()> opened);
  void Open(std::function<void()> opened);
  void Close();

  bool IsOpen() const { return isOpen; }
  UIButton& BtnOpen() const { return *btnOpen; }

  void OnDespawn() override;

 private:
  void Resize(float height, float openButtonAlpha, std::function<void()> done);

  bool isOpen = false;
  std::unique_ptr<Tweens> tweens;
};
BOOST_DESCRIBE_STRUCT(MapContinentWidget, (),
                      (mapName, mapNumber, btn, btnOpen, mapImage, grayFilter, lockedIcon, btnOpenCanvasGroup))

// Where a map's pin goes on the continent's picture, by the name of the map definition.
class ContinentMapPinPlacement : public Behaviour {
 public:
  std::string mapDefinitionName;

  const std::string& MapDefinitionName() const { return mapDefinitionName; }
};
BOOST_DESCRIBE_STRUCT(ContinentMapPinPlacement, (), (mapDefinitionName))

// A map's pin on the picture: lit for the map shown, shaded for another it may go to, locked for one it may not yet.
class MapPinComponent : public Pooling::Poolable {
 public:
  static constexpr const char* Key = "ContinentMapPin";

  Ref<Label> mapName;
  Ref<Label> mapIndexText;
  Ref<UIButton> btn;
  Ref<SceneObject> glow;
  Ref<SceneObject> shadow;
  Ref<SceneObject> lockedIcon;
  Ref<SceneObject> lockedElipse;

  void Load(const MapDefinition& definition, ContinentMapPinState state, EventBuilder& events);
  UIButton& Btn() const { return *btn; }
  ContinentMapPinState CurrentState() const { return currentState; }

  void OnDespawn() override;

 private:
  ContinentMapPinState currentState = ContinentMapPinState::Locked;
};
BOOST_DESCRIBE_STRUCT(MapPinComponent, (), (mapName, mapIndexText, btn, glow, shadow, lockedIcon, lockedElipse))

// The picture of the continent, which holds one pin a placement. The placements are gathered by the first load, so a
// load straight after the picture's spawn finds them.
class ContinentComponent : public Pooling::Poolable {
 public:
  Ref<SceneObject> mapSpawnPointContainer;

  void Initialize(Pooling::PoolManager& pool) { poolManager = &pool; }
  Task<> Load(MapDefinition definition, EventBuilder* events, ContinentMapPinState state);

  // The pin of a map, by its definition's name; null when it has none.
  MapPinComponent* PinOf(const std::string& mapDefinitionName) const;
  const std::map<std::string, Ref<MapPinComponent>, std::less<>>& Pins() const { return mapPins; }

  void OnDespawn() override;

 private:
  void IndexPlacements();
  // The pin's button and its tutorial target answer to "Map_{id}".
  static void AttachOnboardingComponent(MapPinComponent& pin, const MapDefinition& definition);

  Pooling::PoolManager* poolManager = nullptr;
  bool indexed = false;
  std::vector<Ref<ContinentMapPinPlacement>> pinPlacements;
  std::map<std::string, Ref<MapPinComponent>, std::less<>> mapPins;
  std::map<std::string, Ref<ContinentMapPinPlacement>, std::less<>> pinPlacementDictionary;
};
BOOST_DESCRIBE_STRUCT(ContinentComponent, (), (mapSpawnPointContainer))

}  // namespace Tavrin::Lumex
