/*
 * Fills the cards and pins that stand for a continent's maps and turns their taps into
 * SelectMapEvent. A card's load picks its look from the state, and both opening and closing run
 * through one resize step that animates height and button together. The picture indexes its
 * placements once, spawns a pin under the matching placement when a map has none yet, and refills
 * that pin on later loads until it despawns. Initialize has to hand the picture its pool before
 * Load, or the load ends without a pin.
 */
#include "screens/continent/map_cards.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "widgets/onboarding/onboarding_marks.h"

namespace Tavrin::Lumex {

// The card.

Task<> MapContinentWidget::Load(MapDefinition definition, EventBuilder* events, ContinentMapPinState state,
                                const ITextsApi* texts, std::function<void()> opened) {
  mapNumber->SetText(fmt::format("{}", definition.MapNumber));
  mapName->SetText(texts ? texts->GetText(definition.Name) : definition.Name);
  // Named after the map, so that one card's buttons can be told from another's.
  btn->Object().SetName("MapCard_" + definition.Name);
  btnOpen->Object().SetName("MapCardOpen_" + definition.Name);
  const Id id = definition.Id;
  EventBuilder* bus = events;
  for (UIButton* button : {btn.Get(), btnOpen.Get()}) {
    // A card may be loaded again for another map, so the trigger of the earlier load goes first;
    // left in place, it would still select the earlier map. The new one keeps a bare pointer to
    // the bus, which must outlive it.
    button->RemoveEventTrigger();
    button->AddEventTrigger([bus, id] { bus->FireEvent(SelectMapEvent(id)); });
  }
  // The card can be destroyed while its picture loads. Everything below the await touches members,
  // so it has to stay behind the check of this Ref.
  const Ref<MapContinentWidget> self(this);
  co_await mapImage->SetImage(definition.Asset2DKey);
  if (!self) {
    co_return;
  }
  const bool locked = state == ContinentMapPinState::Locked;
  // Set before the tween starts, so IsOpen tells where the card is heading, not whether it has
  // finished growing.
  isOpen = state == ContinentMapPinState::Active;
  grayFilter->SetActive(locked);
  lockedIcon->SetActive(locked);
  mapImage->Picture().SetGrey(locked);
  switch (state) {
    case ContinentMapPinState::Active:
      Open(std::move(opened));
      break;
    case ContinentMapPinState::Unlocked:
      Close();
      break;
    case ContinentMapPinState::Locked:
      // A locked card keeps its size; only the open one shows its open button.
      btnOpenCanvasGroup->SetAlpha(0);
      break;
  }
}

void MapContinentWidget::Open(std::function<void()> opened) {
  Resize(MapCardSize::Open, 1, std::move(opened));
}

void MapContinentWidget::Close() {
  Resize(MapCardSize::Closed, 0, nullptr);
}

void MapContinentWidget::Resize(float height, float openButtonAlpha, std::function<void()> done) {
  if (!tweens) {
    tweens = std::make_unique<Tweens>(Loop());
  }
  // Two resizes at once would both write the size and the alpha, so the running one is stopped and
  // the new one sets out from wherever it got to. A card caught at 280 while opening closes over
  // the remaining 50 units, not the full 100.
  tweens->KillAll();
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (item == nullptr) {
    return;
  }
  const glm::vec2 from = item->Size();
  const float fromAlpha = btnOpenCanvasGroup->Alpha();
  Group* fade = btnOpenCanvasGroup.Get();
  // OutBack runs past its target before settling, so share goes above 1 for a moment: from 230
  // towards 330, a share of 1.1 gives 340. The layout around the card has to bear that.
  tweens
      ->Make(MapCardSize::Seconds,
             [item, from, height](float share) { item->SetSize({from.x, from.y + (height - from.y) * share}); })
      .SetEase(Ease::OutBack)
      .OnComplete([done = std::move(done)] {
        if (done) {
          done();
        }
      });
  tweens->Make(MapCardSize::Seconds, [fade, fromAlpha, openButtonAlpha](float share) {
    fade->SetAlpha(fromAlpha + (openButtonAlpha - fromAlpha) * share);
  });
}

// The tween steps hold bare pointers to the node and the button's group, so they are stopped
// before the card is given up.
void MapContinentWidget::OnDespawn() {
  if (tweens) {
    tweens->KillAll();
  }
  isOpen = false;
  Poolable::OnDespawn();
}

// The pin.

void MapPinComponent::Load(const MapDefinition& definition, ContinentMapPinState state, EventBuilder& events) {
  currentState = state;
  mapIndexText->SetText(fmt::format("{}", definition.MapNumber));
  mapName->SetText(definition.Name);
  // Every object is set for every state, so a pin refilled with a new state keeps nothing of the
  // old look.
  glow->SetActive(state == ContinentMapPinState::Active);
  shadow->SetActive(state == ContinentMapPinState::Unlocked);
  lockedIcon->SetActive(state == ContinentMapPinState::Locked);
  lockedElipse->SetActive(state == ContinentMapPinState::Locked);
  btn->Object().SetName("MapPin_" + definition.Name);
  const Id id = definition.Id;
  EventBuilder* bus = &events;
  btn->RemoveEventTrigger();
  btn->AddEventTrigger([bus, id] { bus->FireEvent(SelectMapEvent(id)); });
}

void MapPinComponent::OnDespawn() {
  mapName->SetText({});
  mapIndexText->SetText({});
  Poolable::OnDespawn();
}

// The picture.

void ContinentComponent::IndexPlacements() {
  // Stays set through OnDespawn, which drops the pins but keeps the placements, so a respawned
  // picture does not search its children again.
  indexed = true;
  pinPlacements.clear();
  pinPlacementDictionary.clear();
  for (ContinentMapPinPlacement* placement : mapSpawnPointContainer->FindAllInChildren<ContinentMapPinPlacement>()) {
    pinPlacements.emplace_back(placement);
    // A later placement of the same map takes the place of an earlier one.
    pinPlacementDictionary[placement->MapDefinitionName()] = Ref<ContinentMapPinPlacement>(placement);
  }
}

Task<> ContinentComponent::Load(MapDefinition definition, EventBuilder* events, ContinentMapPinState state) {
  if (!indexed) {
    IndexPlacements();
  }
  const auto placement = pinPlacementDictionary.find(definition.Name);
  if (placement == pinPlacementDictionary.end() || !placement->second || poolManager == nullptr) {
    co_return;
  }
  const std::string name = placement->first;
  MapPinComponent* pin = PinOf(name);
  if (pin == nullptr) {
    const Ref<ContinentComponent> self(this);
    SceneObject* under = &placement->second->Object();
    pin = co_await poolManager->SpawnUnderParentAsync<MapPinComponent>(MapPinComponent::Key, under);
    if (!self || !pin) {
      if (pin) {
        poolManager->Despawn(*pin);
      }
      co_return;
    }
    // Kept under the map's name, so the next load of this map refills the pin rather than putting
    // a second one on the same spot.
    mapPins[name] = Ref<MapPinComponent>(pin);
  }
  AttachOnboardingComponent(*pin, definition);
  pin->Load(definition, state, *events);
}

// An entry whose pin has been destroyed gives null as well, and Load then spawns a new pin and
// overwrites the entry.
MapPinComponent* ContinentComponent::PinOf(const std::string& mapDefinitionName) const {
  const auto found = mapPins.find(mapDefinitionName);
  return found == mapPins.end() ? nullptr : found->second.Get();
}

void ContinentComponent::AttachOnboardingComponent(MapPinComponent& pin, const MapDefinition& definition) {
  const std::string key = fmt::format("Map_{}", definition.Id);
  pin.Btn().SetOnboardingKey(key);
  // A reused pin may still carry the target from an earlier map, so one is added only when missing
  // and the key is then replaced: for id 7 it becomes "Map_7".
  auto* target = pin.Object().Get<OnboardingTargetComponent>();
  if (target == nullptr) {
    target = &pin.Object().AddBehaviour<OnboardingTargetComponent>();
  }
  target->SetOnboardingTarget(key);
}

void ContinentComponent::OnDespawn() {
  if (poolManager != nullptr) {
    for (auto& [name, pin] : mapPins) {
      // A pin may have been destroyed or returned by another path already; only those still out go
      // back to the pool.
      if (pin && pin->IsSpawned()) {
        poolManager->Despawn(*pin);
      }
    }
  }
  mapPins.clear();
  Poolable::OnDespawn();
}

}  // namespace Tavrin::Lumex
