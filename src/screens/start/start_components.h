// Small scene components that live beside the scene root and serve several screens: the general question asked in one
// call, the onboarding widget's picture, which follows the active map; a camera that draws into a picture of its own;
// and a free camera that the mouse steers while the left Alt key is held.
#pragma once

#include <memory>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/device_input.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_types.h"
#include "engine/world/world_stage.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

class ContinentApi;
class DefinitionSet;

struct ConfirmationDialogHelper {
  // Asks the general question with texts that are already in the player's language: the positive button always, the
  // neutral and negative ones only when their text is not empty. Answers the dialog, or null when it may not show now;
  // throws std::invalid_argument without a dialog manager.
  static Task<ConfirmationDialog*> ShowConfirmationDialog(
      DialogManager* dialogManager, std::string headerText, std::string messageText, std::string positiveButtonText,
      std::function<void()> positiveAction, std::string neutralButtonText = {},
      std::function<void()> neutralAction = {}, std::string negativeButtonText = {},
      std::function<void()> negativeAction = {}, bool hideCloseButton = false);
};

// The onboarding widget's character: the mayor on California, Thomas elsewhere. Chosen each time it is enabled.
class HotfixImageLoader : public Behaviour {
 public:
  static constexpr const char* CaliforniaMap = "California";
  static constexpr const char* CaliforniaImage = "Onboarding_Widget_Mayor_E02";
  static constexpr const char* OtherImage = "Onboarding_Widget_Thomas";

  Ref<UIAddressableImage> image;

  // The picture for the active map; throws without an active map or its definition.
  static const char* ImageFor(const ContinentApi& continent, const DefinitionSet& definitions);

 protected:
  // A failure, such as no active map yet, is logged and the picture stays as it was.
  void OnEnable() override;
};
BOOST_DESCRIBE_STRUCT(HotfixImageLoader, (), (image))

enum class RenderTextureFormat { Default };
BOOST_DESCRIBE_ENUM(RenderTextureFormat, Default)

enum class TextureFilter { Point, Bilinear, Trilinear };
BOOST_DESCRIBE_ENUM(TextureFilter, Point, Bilinear, Trilinear)

// A picture that a camera draws into: an interface object of its size, which whoever shows the picture places in its
// own interface, with the stage that draws inside it. The scene that the camera films makes its models on that stage.
class RenderTexture {
 public:
  // The interface object is made from the "RenderTexture" prefab.
  RenderTexture(FrameLoop& loop, glm::ivec2 size, int depthBits, RenderTextureFormat format, TextureFilter filter);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  glm::ivec2 Size() const { return size; }
  int DepthBits() const { return depthBits; }
  RenderTextureFormat Format() const { return format; }
  TextureFilter Filter() const { return filter; }
  SceneObject& Surface() const { return *surface; }
  IWorldStage& Stage() const { return *stage; }

 private:
  glm::ivec2 size;
  int depthBits;
  RenderTextureFormat format;
  TextureFilter filter;
  Ref<SceneObject> surface;
  std::unique_ptr<IWorldStage> stage;
};

// Gives the camera on its object a picture of its own while enabled; without a camera there it logs an error and does
// nothing.
class RenderTextureCamera : public Behaviour {
 public:
  int renderTextureWidth = 512;
  int renderTextureHeight = 512;
  // The depth buffer's bits.
  int renderTextureDepth = 24;
  RenderTextureFormat renderTextureFormat = RenderTextureFormat::Default;
  TextureFilter filterMode = TextureFilter::Bilinear;

  // Null while disabled.
  RenderTexture* GetRenderTexture() const { return renderTexture.get(); }
  // The camera found on the object when last enabled.
  CameraBrain* cam() const { return camera.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<RenderTexture> renderTexture;
  Ref<CameraBrain> camera;
  // Where the camera drew before it drew into the picture, and draws again after.
  IWorldStage* previousStage = nullptr;
};
BOOST_DESCRIBE_STRUCT(RenderTextureCamera, (),
                      (renderTextureWidth, renderTextureHeight, renderTextureDepth, renderTextureFormat, filterMode))

// A free camera for looking around a scene by hand. While the left Alt key is held: the left button turns it, the
// middle button slides it sideways and up, the right button and the wheel move it forward.
class CameraMovement : public Behaviour {
 public:
  float lookSpeedH = 2;
  float lookSpeedV = 2;
  float zoomSpeed = 2;
  float dragSpeed = 3;
  // Degrees about the vertical and the horizontal axis.
  float yaw = 0;
  float pitch = 0;

  // The mouse and keyboard; the registered ones when the object starts without.
  DeviceInput* Input = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec2 lastMouse{0};
  float lastWheel = 0;
};
BOOST_DESCRIBE_STRUCT(CameraMovement, (), (lookSpeedH, lookSpeedV, zoomSpeed, dragSpeed, yaw, pitch))

// Yaw and pitch in degrees of a rotation, as CameraMovement counts them, and back.
glm::vec2 YawPitchOf(glm::quat rotation);
glm::quat RotationOf(float pitchDegrees, float yawDegrees);

void AddStartSceneBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
