/*
 * Opens OpenAL output, either to the machine's speakers or to memory through the loopback
 * extension, and makes clip buffers on it. A failed opening still gives a device, one with a null
 * context, and the methods that would reach OpenAL test for that first. The newest device becomes
 * the current one, and its serial number ties clips and sources to it.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "base/report.h"

namespace Tavrin {
namespace {

AudioDevice* current = nullptr;
// Counted up before use, so the first device has serial 1 and a clip's initial bufferDevice of 0
// matches none.
std::uint64_t devicesOpened = 0;

// OpenAL's axes have z towards the listener; the game's have it away.
void SetListenerPlacement(const Pose& listener) {
  // Turns the two axes by the listener's rotation, then negates each z. An unturned listener looks
  // along (0, 0, 1) here, which becomes (0, 0, -1) for OpenAL.
  const glm::vec3 forward = listener.Rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = listener.Rotation * glm::vec3(0, 1, 0);
  alListener3f(AL_POSITION, listener.Position.x, listener.Position.y, -listener.Position.z);
  const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace

// Takes over both handles, which the destructor releases. Silent devices get a serial and become
// current too.
AudioDevice::AudioDevice(void* openedDevice, void* madeContext, bool recorder)
    : device(openedDevice), context(madeContext), isRecorder(recorder), serial(++devicesOpened) {
  if (context) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context));
    SetListenerPlacement({});
  }
  current = this;
}

AudioDevice::~AudioDevice() {
  if (context) {
    // The context is released before it is destroyed, and destroyed before the device it was made
    // on is closed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
  }
  if (device) {
    alcCloseDevice(static_cast<ALCdevice*>(device));
  }
  // A device opened later may have taken this place already and must keep it.
  if (current == this) {
    current = nullptr;
  }
}

AudioDevice* AudioDevice::Current() {
  return current;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
  ALCdevice* opened = alcOpenDevice(nullptr);
  if (!opened) {
    ReportInfo("No sound device: the game plays silently");
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr, nullptr, false));
  }
  ALCcontext* made = alcCreateContext(opened, nullptr);
  if (!made) {
    ReportInfo("The sound device would not start: the game plays silently");
    alcCloseDevice(opened);
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr, nullptr, false));
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(opened, made, false));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenRecorder(int sampleRate) {
  // Loopback is an extension, so its functions are looked up at run time; a null pointer means
  // that this OpenAL lacks it.
  const auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* opened = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!opened) {
    ReportInfo("Sound cannot be recorded here: the recorder is silent");
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr, nullptr, true));
  }
  // Pairs of name and value, ended by 0. Render relies on this layout: two floats for each frame.
  const ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* made = alcCreateContext(opened, attributes);
  if (!made) {
    alcCloseDevice(opened);
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr, nullptr, true));
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(opened, made, true));
}

void AudioDevice::SetListener(const Pose& listener) {
  if (context) {
    SetListenerPlacement(listener);
  }
}

std::vector<float> AudioDevice::Render(int frames) {
  // Filled with zeros first, so each way out that mixes nothing gives silence of the right length:
  // 1024 frames are 2048 floats.
  std::vector<float> mixed(static_cast<std::size_t>(frames) * 2, 0.0f);
  if (!context || !isRecorder) {
    return mixed;
  }
  const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(static_cast<ALCdevice*>(device), "alcRenderSamplesSOFT"));
  if (render) {
    render(static_cast<ALCdevice*>(device), mixed.data(), frames);
  }
  return mixed;
}

unsigned AudioDevice::BufferOf(AudioClip& clip) {
  if (!context) {
    return 0;
  }
  // A buffer from another device fails the serial test, and the clip is then uploaded again here.
  if (clip.buffer != 0 && clip.bufferDevice == serial) {
    return clip.buffer;
  }
  const std::vector<std::int16_t>* samples = nullptr;
  try {
    samples = &clip.DecodedSamples();
  } catch (const AudioError& failure) {
    // The failure is reported and not thrown on, so the caller gets 0, which OpenAL takes as no
    // buffer. Nothing is remembered, so the next request tries the file again.
    ReportError(failure.what());
    return 0;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes over all channels: 100 stereo frames are 200 samples, or 400 bytes.
  alBufferData(buffer, format, samples->data(), static_cast<ALsizei>(samples->size() * sizeof(std::int16_t)),
               clip.sampleRate);
  // The device copies the samples into a buffer of its own.
  clip.ReleaseSamples();
  clip.buffer = buffer;
  clip.bufferDevice = serial;
  return buffer;
}

}  // namespace Tavrin
