// Gives the game its input event system: the window's pointer input, held by the "Event System" object that lives for
// the whole run, through which touches and clicks reach the interface.
#pragma once

#include "engine/input/pointer_input.h"
#include "engine/scene/frame_loop.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

struct InputConfig final : ConfigNodeOf<InputConfig> {
  static constexpr std::string_view ConfigKey = "inputConfig";
  static constexpr std::string_view DefaultNodeFileName = "Input Config Node";

  bool createEventSystem = true;
};
BOOST_DESCRIBE_STRUCT(InputConfig, (), (createEventSystem))

class IInputService : public virtual ICoreService {
 public:
  // None until the event system exists, and where the program has no window.
  virtual Tavrin::PointerInput* EventSystem() const = 0;
};

class InputService final : public CoreService, public IInputService {
 public:
  InputService(Tavrin::FrameLoop& loop, Tavrin::PointerInput* pointer) : loop(loop), pointer(pointer) {}

  Tavrin::PointerInput* EventSystem() const override { return holder ? pointer : nullptr; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  Tavrin::FrameLoop& loop;
  Tavrin::PointerInput* pointer;
  Tavrin::SceneObject* holder = nullptr;
};

}  // namespace Ombrel
