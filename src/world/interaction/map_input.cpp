/*
 * Builds the pins' layer and the map's interaction, then joins them to the camera, the pointer and
 * the environment. A tap on the map goes through the TapWorld callback, which looks for a click
 * handler under the pointer through the brain's current view. What the environment reads later,
 * such as the drag and zoom state, is handed over as callbacks in the context, so it is asked for
 * afresh at each use.
 */
#include "world/interaction/map_input.h"

#include <stdexcept>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "world/interaction/tappable_object.h"

namespace Tavrin::Lumex {

MapInput SetUpMapInput(const MapInputSettings& settings, EnvironmentContext& context) {
  // Checked before anything is made, so a failed call leaves no layer or interaction behind. The
  // environment, framerate manager, screen size and zoom callback may be left out.
  if (settings.Canvas == nullptr || settings.Host == nullptr || settings.Pool == nullptr ||
      settings.Pointer == nullptr || settings.Camera == nullptr || settings.Brain == nullptr) {
    throw std::invalid_argument("The map's input needs its canvas, host, pool, pointer and cameras");
  }
  FrameLoop& loop = settings.Host->Loop();
  // The tutorial finds the pins' targets and marks here; they outlive the map, as the tutorial does.
  CommonLocator& locator = CommonLocator::Global();
  locator.TryRegister<OnboardingTargets>([] { return std::make_shared<OnboardingTargets>(); });
  locator.TryRegister<OnboardingActionRegister>([] { return std::make_shared<OnboardingActionRegister>(); });
  auto& pins = loop.Instantiate(MapInput::PinsLayerPrefab, settings.Canvas).Require<WorldPinsManager>();
  pins.Object().SetAsFirstSibling();
  pins.mainCamera = *settings.Brain;

  auto& interaction = settings.Host->AddBehaviour<MapInteractionComponent>();
  // Without a size callback, taps and drags are both measured against 1920 by 1080.
  const auto screenSize = settings.ScreenSize ? settings.ScreenSize : [] { return glm::vec2(1920, 1080); };
  Ref<CameraBrain> brain = *settings.Brain;
  interaction.Setup({.Camera = settings.Camera,
                     .Brain = brain,
                     .ScreenSize = screenSize,
                     .Framerate = settings.Framerate,
                     .SendZoomEvent = settings.SendZoomEvent,
                     .TapWorld = [&loop, brain, screenSize](glm::vec2 at) {
                       // The brain is held by reference and looked up at each tap; once it is
                       // gone, a tap finds nothing and the answer is false.
                       const CameraBrain* filming = brain.Get();
                       auto* tapped =
                           filming != nullptr ? FindClickHandler(loop, filming->Output(), screenSize(), at) : nullptr;
                       if (tapped != nullptr) {
                         tapped->OnPointerClick();
                       }
                       return tapped != nullptr;
                     }});
  // Comes after Setup, since moves and zooms are dropped until the services are in place.
  interaction.BindInput(*settings.Pointer);

  if (settings.Environment != nullptr) {
    settings.Environment->SetMapInteraction(interaction);
  }
  // The callbacks below may be called after the interaction is gone; they then answer false.
  Ref<MapInteractionComponent> held = interaction;
  context.Pins = {.Pool = settings.Pool, .Pins = pins};
  context.IsDragging = [held] { return held && held->IsDragging(); };
  context.IsZooming = [held] { return held && held->IsZooming(); };
  // Where the pin stands on the canvas, which collect animations start from.
  context.PinScreenPosition = [](const SpawnPointComponent& point) {
    const DestinationPinController* pin = point.PinController();
    const PinView* view = pin != nullptr ? pin->View() : nullptr;
    return view != nullptr ? glm::vec2(view->Object().WorldPosition()) : glm::vec2(0);
  };
  return {.Pins = pins, .Interaction = interaction};
}

}  // namespace Tavrin::Lumex
