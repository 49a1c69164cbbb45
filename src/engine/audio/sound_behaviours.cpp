/*
 * Once a frame, in the late step, spatial sources take their object's position and the current
 * device takes the listener's pose, from the brain if set.
 */
#include "engine/audio/sound_behaviours.h"

#include "engine/audio/audio_device.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

void SoundSource::LateUpdate() {
  if (Source.IsSpatial()) {
    Source.SetPosition(Object().WorldPosition());
  }
}

void SoundListener::LateUpdate() {
  AudioDevice* device = AudioDevice::Current();
  if (!device) {
    return;
  }
  device->SetListener(Brain ? Brain->Output().Placement : Pose{Object().WorldPosition(), Object().WorldRotation()});
}

}  // namespace Tavrin
