// Short messages over the current screen that go by themselves: a failed request's text, a warning that the player
// lacks currency, a success. One toast is shown at a time; a newer one sends the older its "Hide" trigger, and each
// goes back to the pool when its own animation ends. A toast belongs to the screen or window it was raised on: when
// that one is no longer shown, the toast hides with its own animation. Look, place and timing live in the toast
// prefabs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/view_vortex_manager.h"
#include "framework/services/object_pool.h"

namespace Tavrin::Lumex {

enum class ToastType : std::int32_t { Default = 0, Success = 1, Warning = 2, Error = 3 };

// "toast_message_" and the kind in lower case, and "_simple" for the simple style.
std::string ToastAssetKey(ToastType type, bool isSimple);

class ToastMessage : public Pooling::Poolable {
 public:
  // The animator raises this event at the end of the toast's show and hide animations.
  static constexpr const char* CompletedEvent = "AnimationCompleted";

  Ref<Label> text;
  Ref<Animator> animator;

  void SetMessage(std::string message, std::function<void(ToastMessage&)> onCompleted);
  // Hides the toast once the answer turns false, as its screen goes; none keeps it for its full time.
  void SetShownWhile(std::function<bool()> condition) { shownWhile = std::move(condition); }
  void Hide();
  const std::string& Message() const { return text->Text(); }

  void OnSpawn() override;
  void OnDespawn() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::function<void(ToastMessage&)> completed;
  std::function<bool()> shownWhile;
};
BOOST_DESCRIBE_STRUCT(ToastMessage, (), (text, animator))

class ToastManager final : public Lifetime {
 public:
  ToastManager(Pooling::PoolManager& pool, SceneObject& parent) : pool(pool), parent(parent) {}
  ~ToastManager() override { EndLifetime(); }

  // Ties each toast to the screen or window on top as it is raised, or as the navigation settles when it is raised
  // between two; without it a toast stays for its full time wherever the player goes.
  void FollowScreens(const ViewVortexManager& screens) { navigation = &screens; }

  // Returns at once; the toast shows when it has been spawned. A toast that cannot be made is reported.
  void ShowToast(std::string message, ToastType toastType = ToastType::Default, bool isSimple = false);

  ToastMessage* ActiveToast() const { return activeToast.Get(); }

 private:
  Task<> Spawn(std::string key, std::string message);
  // Whether the screen or window the toast belongs to is still shown; it is picked at the first call made while the
  // navigation is idle.
  std::function<bool()> OwnerShown() const;

  Pooling::PoolManager& pool;
  const ViewVortexManager* navigation = nullptr;
  Ref<SceneObject> parent;
  Ref<ToastMessage> activeToast;
};

}  // namespace Tavrin::Lumex
