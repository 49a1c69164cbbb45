#pragma once

#include "base/types/ref.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

class CameraBrain;

// A voice on a scene object: a spatial one is heard from where its object stands, wherever that moves.
class SoundSource : public Behaviour {
 public:
  AudioSource Source;

 protected:
  void LateUpdate() override;
};

// The ears of the world on the current sound device: where the camera brain films from, or else where its own
// object stands.
class SoundListener : public Behaviour {
 public:
  Ref<CameraBrain> Brain;

 protected:
  void LateUpdate() override;
};

}  // namespace Tavrin
