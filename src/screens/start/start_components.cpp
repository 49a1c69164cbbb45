/*
 * Independent scene helpers, with the behaviours among them registered by the last function. The
 * dialog helper packs its arguments into shared data and awaits the dialog manager.
 * RenderTextureCamera swaps its camera's stage when enabled and must put it back before the
 * texture that owns the new stage is destroyed. CameraMovement turns the change in mouse and wheel
 * readings between frames into angles and moves, using YawPitchOf to read its starting angles and
 * RotationOf to apply them.
 */
#include "screens/start/start_components.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "base/report.h"
#include "client/map/continent_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "widgets/controls/button_progress_widget.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

Task<ConfirmationDialog*> ConfirmationDialogHelper::ShowConfirmationDialog(
    DialogManager* dialogManager, std::string headerText, std::string messageText, std::string positiveButtonText,
    std::function<void()> positiveAction, std::string neutralButtonText, std::function<void()> neutralAction,
    std::string negativeButtonText, std::function<void()> negativeAction, bool hideCloseButton) {
  if (dialogManager == nullptr) {
    throw std::invalid_argument("IDialogManager cannot be null.");
  }
  // Wraps a text and its action for one button. AlreadyLocalized is set because callers pass
  // finished texts, not text keys.
  const auto button = [](std::string text, std::function<void()> action) {
    return ConfirmationDialogActionData{
        .AlreadyLocalized = true, .ButtonText = std::move(text), .Action = std::move(action)};
  };
  auto data = std::make_shared<ConfirmationDialogData>();
  data->HeaderText = std::move(headerText);
  data->MessageText = std::move(messageText);
  data->HideCloseButton = hideCloseButton;
  data->PositiveAction = button(std::move(positiveButtonText), std::move(positiveAction));
  // The text decides whether the button exists: an action given with an empty text is dropped.
  if (!neutralButtonText.empty()) {
    data->NeutralAction = button(std::move(neutralButtonText), std::move(neutralAction));
  }
  if (!negativeButtonText.empty()) {
    data->NegativeAction = button(std::move(negativeButtonText), std::move(negativeAction));
  }
  co_return co_await dialogManager->Show<ConfirmationDialog>(std::move(data));
}

const char* HotfixImageLoader::ImageFor(const ContinentApi& continent, const DefinitionSet& definitions) {
  const Map* map = continent.ActiveMap();
  if (map == nullptr) {
    throw std::runtime_error("There is no active map yet");
  }
  const MapDefinition* definition = definitions.Find(map->Definition);
  if (definition == nullptr) {
    throw std::runtime_error("The active map's definition is missing");
  }
  // Both results are static constants, so the returned pointer stays valid after the definitions
  // change.
  return definition->Name == CaliforniaMap ? CaliforniaImage : OtherImage;
}

void HotfixImageLoader::OnEnable() {
  try {
    const auto continent = CommonLocator::Global().TryGet<ContinentApi>();
    const auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
    if (!continent || !definitions) {
      throw std::runtime_error("The continent is not loaded yet");
    }
    // The load is detached, so enabling the object does not wait for the picture.
    Detach(image->SetImage(ImageFor(*continent, *definitions)));
  } catch (const std::exception&) {
    ReportException("The onboarding widget's picture");
  }
}

// Depth and format are only stored and reported back. The size and filter also shape the surface,
// and the stage is made last, inside the finished surface.
RenderTexture::RenderTexture(FrameLoop& loop, glm::ivec2 pixels, int depth, RenderTextureFormat chosenFormat,
                             TextureFilter chosenFilter)
    : size(pixels), depthBits(depth), format(chosenFormat), filter(chosenFilter) {
  SceneObject& made = loop.Instantiate("RenderTexture");
  surface = Ref<SceneObject>(made);
  if (auto* item = dynamic_cast<InterfaceNode*>(&made.Node())) {
    item->SetSize(glm::vec2(size));
    // Point filtering turns smoothing off; Bilinear and Trilinear both turn it on and look the
    // same here.
    item->SetProperty("smooth", filter != TextureFilter::Point);
  }
  stage = MakeStageInside(made);
}

RenderTexture::~RenderTexture() {
  // The stage draws inside the surface's item, so it goes first.
  stage.reset();
  if (auto* object = surface.Get()) {
    object->Destroy();
  }
}

void RenderTextureCamera::OnEnable() {
  auto* found = Object().Get<CameraBrain>();
  if (found == nullptr) {
    ReportError(Object().Name() + ": RenderTextureCamera needs a camera on its scene object");
    return;
  }
  camera = Ref<CameraBrain>(*found);
  renderTexture = std::make_unique<RenderTexture>(Loop(), glm::ivec2(renderTextureWidth, renderTextureHeight),
                                                  renderTextureDepth, renderTextureFormat, filterMode);
  // The old stage is saved before the swap, since OnDisable has no other record of it.
  previousStage = found->Stage;
  found->Stage = &renderTexture->Stage();
}

void RenderTextureCamera::OnDisable() {
  // There is no texture when OnEnable found no camera, and then no stage was swapped either.
  if (!renderTexture) {
    return;
  }
  // The stage is put back only if the camera still draws into this picture, so a stage that other
  // code chose meanwhile is kept.
  if (auto* brain = camera.Get(); brain && brain->Stage == &renderTexture->Stage()) {
    brain->Stage = previousStage;
  }
  previousStage = nullptr;
  // Destroyed only after the camera has let go of the stage, which would otherwise be left as a
  // dangling pointer.
  renderTexture.reset();
}

// Works from the forward direction alone, so any roll is lost. Forward (1, 0, 0) gives yaw 90 and
// pitch 0; forward (0, -0.5, 0.866) gives pitch 30, so a positive pitch looks down.
glm::vec2 YawPitchOf(glm::quat rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const float yaw = std::atan2(forward.x, forward.z);
  const float pitch = -std::atan2(forward.y, std::hypot(forward.x, forward.z));
  return glm::degrees(glm::vec2(yaw, pitch));
}

// The pitch is applied first, about the object's own x axis, then the yaw about the vertical. This
// order keeps the horizon level; the reverse would add roll.
glm::quat RotationOf(float pitchDegrees, float yawDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

// Takes the current rotation as the starting angles, so the first drag continues from it, and the
// current mouse and wheel readings, so the first frame does not count all earlier movement.
void CameraMovement::Start() {
  const glm::vec2 angles = YawPitchOf(Object().WorldRotation());
  yaw = angles.x;
  pitch = angles.y;
  if (Input == nullptr) {
    Input = CommonLocator::Global().TryGet<DeviceInput>().get();
  }
  if (Input != nullptr) {
    lastMouse = Input->MousePosition();
    lastWheel = Input->WheelTurned();
  }
}

void CameraMovement::Update() {
  if (Input == nullptr) {
    return;
  }
  // The axes are what moved since the last frame, whether or not the key was held meanwhile.
  const glm::vec2 mouse = (Input->MousePosition() - lastMouse) * DeviceInput::AxisPerUnit;
  const float scroll = (Input->WheelTurned() - lastWheel) * DeviceInput::AxisPerUnit;
  lastMouse = Input->MousePosition();
  lastWheel = Input->WheelTurned();
  if (!Input->IsHeld(HeldKey::LeftAlt)) {
    return;
  }
  SceneObject& object = Object();
  // Turns an offset along the object's own axes into world space: at yaw 90, {0, 0, 2} moves it 2
  // along world x. The rotation is read at each call, so a turn made earlier in the same frame
  // counts.
  const auto moveInOwnSpace = [&object](glm::vec3 by) {
    object.SetWorldPosition(object.WorldPosition() + object.WorldRotation() * by);
  };
  if (Input->IsHeld(MouseButton::Left)) {
    // The angles are accumulated and the rotation rebuilt from them, which replaces a rotation set
    // by other code. With lookSpeedH at 2, a mouse.x of 3 adds 6 degrees.
    yaw += lookSpeedH * mouse.x;
    pitch -= lookSpeedV * mouse.y;
    object.SetWorldRotation(RotationOf(pitch, yaw));
  }
  const float seconds = Time().DeltaTime;
  if (Input->IsHeld(MouseButton::Middle)) {
    moveInOwnSpace({-mouse.x * seconds * dragSpeed, -mouse.y * seconds * dragSpeed, 0});
  }
  if (Input->IsHeld(MouseButton::Right)) {
    moveInOwnSpace({0, 0, mouse.x * zoomSpeed * 0.07f});
  }
  // The wheel needs no mouse button, only the Alt key checked above; without a turn the offset is
  // zero.
  moveInOwnSpace({0, 0, scroll * zoomSpeed});
}

void AddStartSceneBehaviours(BehaviourTypes& types) {
  types.Add<ButtonProgressWidget>("ButtonProgressWidget", {"maskTransform", "rectMask2D"});
  AddByTypeName<HotfixImageLoader, RenderTextureCamera, CameraMovement>(types);
}

}  // namespace Tavrin::Lumex
