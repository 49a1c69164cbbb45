// Short messages over the current screen that go by themselves: a failed request's text, a warning that the player
// lacks currency, a success. One toast is shown at a time; a newer one sends the older its "Hide" trigger, and each
// goes back to the pool when its own animation ends. Look, place and timing live in the toast prefabs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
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
  void Hide();
  const std::string& Message() const { return text->Text(); }

  void OnSpawn() override;

 protected:
  void Start() override;

 private:
  std::function<void(ToastMessage&)> completed;
};
BOOST_DESCRIBE_STRUCT(ToastMessage, (), (text, animator))

class ToastManager final : public Lifetime {
 public:
  ToastManager(Pooling::PoolManager& pool, SceneObject& parent) : pool(pool), parent(parent) {}
  ~ToastManager() override { EndLifetime(); }

  // Returns at once; the toast shows when it has been spawned. A toast that cannot be made is reported.
  void ShowToast(std::string message, ToastType toastType = ToastType::Default, bool isSimple = false);

  ToastMessage* ActiveToast() const { return activeToast.Get(); }

 private:
  Task<> Spawn(std::string key, std::string message);

  Pooling::PoolManager& pool;
  Ref<SceneObject> parent;
  Ref<ToastMessage> activeToast;
};

}  // namespace Tavrin::Lumex
