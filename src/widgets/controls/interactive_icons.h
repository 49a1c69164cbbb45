// The widgets that put interactive icons, the small ads for the publisher's other games, into the game's screens.
// The overlay fills every item named "icon" of its layout with an icon's still picture at once, and a tap on a slot
// clicks its icon. A single display shows one animated icon, and the next after every tap; displays that load at start
// take their turns by priority once icons are there. A container hides while none of its displays shows, and a safe
// area keeps its content clear of the screen's notches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/vec4.hpp>

#include "base/async/event.h"
#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/assets/texture.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "sdk/cross_promo/priority_queue.h"

namespace Ombrel::CrossPromo {
class CrossPromoService;
class IconDisplay;
class InteractiveIcon;
}  // namespace Ombrel::CrossPromo

namespace Tavrin::Lumex {

// Shows a texture in an image of the interface, publishing its pixels only when it is another texture.
class TexturePicture {
 public:
  void Show(Image& image, const std::shared_ptr<Texture>& texture);

 private:
  std::weak_ptr<Texture> shown;
  std::string key = "icon-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
};

class InteractiveIconsUiOverlay : public Behaviour {
 public:
  static constexpr float MmInInch = 25.4F;
  static constexpr std::string_view IconClassname = "icon";

  static InteractiveIconsUiOverlay* Instance;
  static Event<>& Init();

  std::int32_t iconCount = 4;
  bool showIconsOnStart = false;
  bool overrideIconSizeInLayout = false;
  float iconSizeInMm = 15;
  // The layout's resolution in dots an inch, which sizes in millimetres are measured against.
  float referenceDpi = 96;
  // The layout that holds the icons; the overlay's own item when not set.
  Ref<SceneObject> iconLayoutDocument;

  void ShowAll();
  void HideAll();
  void UnloadAll();

  const std::vector<SceneObject*>& Icons() const { return icons; }
  bool IsShown() const { return shown; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Slot {
    std::shared_ptr<Ombrel::CrossPromo::InteractiveIcon> Ad;
    TexturePicture Picture;
    Subscription Tap;
  };

  SceneObject& Document() const;
  void SetShown(bool visible);
  Task<> PrepareIcons();
  Task<> ShowWhenReady(bool whateverTheBackgrounds);
  void RegisterClick(std::size_t slot);

  std::vector<SceneObject*> icons;
  std::vector<Slot> slots;
  bool prepared = false;
  bool shown = false;
  std::vector<Task<>> running;
};
BOOST_DESCRIBE_STRUCT(InteractiveIconsUiOverlay, (),
                      (iconCount, showIconsOnStart, overrideIconSizeInLayout, iconSizeInMm, referenceDpi,
                       iconLayoutDocument))

class InteractiveIconsUiSingleDisplay : public Behaviour {
 public:
  bool loadAdAtStart = true;
  std::int32_t priority = 1;
  Ref<Image> image;
  Ref<Group> canvasGroup;
  // What takes the taps; none where the display takes none.
  Ref<Button> button;

  Event<InteractiveIconsUiSingleDisplay&> Shown;
  Event<InteractiveIconsUiSingleDisplay&> Hidden;

  void Show();
  void Hide();
  void NextAd();
  void Unload();

  bool IsVisible() const { return isVisible; }
  const std::shared_ptr<Ombrel::CrossPromo::InteractiveIcon>& Ad() const { return ad; }
  // The displays in the order their loads started, for tests.
  static std::vector<InteractiveIconsUiSingleDisplay*>& LoadOrder();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static Ombrel::CrossPromo::SimplePriorityQueue<InteractiveIconsUiSingleDisplay*, std::int32_t>& InitQueue();
  static bool& AlreadyStartedInit();

  Task<> StartRoutine();
  Task<> InitialDequeue();
  Task<> OwnLoad();
  Task<> NextAdRoutine();
  Task<> ShowWhenReady(std::shared_ptr<Ombrel::CrossPromo::InteractiveIcon> icon);
  void SetVisible(bool visible);
  void OnTap();

  std::shared_ptr<Ombrel::CrossPromo::InteractiveIcon> ad;
  bool forceHide = false;
  bool isVisible = false;
  TexturePicture picture;
  Subscription tap;
  std::vector<Task<>> routines;
};
BOOST_DESCRIBE_STRUCT(InteractiveIconsUiSingleDisplay, (), (loadAdAtStart, priority, image, canvasGroup, button))

class IconContainer : public Behaviour {
 public:
  Ref<Group> canvasGroup;

  const std::vector<InteractiveIconsUiSingleDisplay*>& Icons() const { return displays; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnShown();
  void OnHidden();

  std::vector<InteractiveIconsUiSingleDisplay*> displays;
  std::vector<Subscription> subscriptions;
};
BOOST_DESCRIBE_STRUCT(IconContainer, (), (canvasGroup))

// The screen's safe area in pixels, origin at the bottom left, and the screen's size.
struct ScreenSafeArea {
  float X = 0;
  float Y = 0;
  float Width = 1920;
  float Height = 1080;
  float ScreenWidth = 1920;
  float ScreenHeight = 1080;
};

// Keeps what it holds clear of the parts of the screen that the device covers, by margins in canvas units that its
// item reads as "leftMargin", "topMargin", "rightMargin" and "bottomMargin". It takes no input of its own, as an item
// without a touch area does; what it holds still does.
class SafeArea : public Widget {
 public:
  // The device's safe area; the whole screen when nothing tells otherwise.
  static std::function<ScreenSafeArea()>& Source();

  // Left, top, right and bottom.
  glm::vec4 Margins() const { return margins; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  glm::vec4 margins{0};
  glm::vec2 lastSize{-1};
};
BOOST_DESCRIBE_STRUCT(SafeArea, (), ())

void AddInteractiveIconBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
