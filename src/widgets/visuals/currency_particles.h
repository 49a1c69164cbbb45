// The fly-to effect of a collect: for every collected currency a handful of small icons appear around a start point,
// bounce apart, pause, and fly along a bent path into the top-bar widget of that currency. It is only a picture: it
// changes no balance.
//
// Positions are on the interface canvas, whose origin is the bottom left and whose y points up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "framework/content/version_content.h"
#include "framework/services/audio_manager.h"
#include "framework/services/object_pool.h"
#include "model/currency/currency.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

struct AnimationCurrencyCollectData {
  CurrencyTransactionDefinition TransactionDefinition;
  // Where this entry's particles start; the animation's start point of the moment when absent.
  std::optional<glm::vec2> StartPosition;
  glm::vec2 EndPosition{0};
};

struct ParticleEmitterData {
  std::int32_t Amount = 0;
  std::string Asset2DKey;
  std::string PoolableAssetKey;
  glm::vec3 StartPosition{0};
  glm::vec2 EndPosition{0};
  std::string SoundKey;
};

// The timing and shape of one particle's life, authored on the particle's prefab.
struct CurrencyParticlePoolableData {
  float DelayBetweenSegments = 0.1f;
  float ShuffleDuration = 0.35f;
  float ShuffleAreaDistanceMin = 40;
  float ShuffleAreaDistanceMax = 110;
  glm::vec2 MinShuffleRange{-1, -1};
  glm::vec2 MaxShuffleRange{1, 1};
  glm::vec3 MinScale{0.4f, 0.4f, 1};
  glm::vec3 MaxScale{1, 1, 1};
  float FlightDuration = 0.6f;
};
BOOST_DESCRIBE_STRUCT(CurrencyParticlePoolableData, (),
                      (DelayBetweenSegments, ShuffleDuration, ShuffleAreaDistanceMin, ShuffleAreaDistanceMax,
                       MinShuffleRange, MaxShuffleRange, MinScale, MaxScale, FlightDuration))

// Draws a number between two bounds, both included.
using UniformChance = std::function<float(float low, float high)>;

class CurrencyParticlePoolable : public Pooling::Poolable {
 public:
  Ref<Audio::SfxTrigger> sfxTrigger;
  Ref<UIIconStrokeGroup> addressableImage;
  // What vanishes on arrival; the pool shows it again with the next spawn.
  Ref<SceneObject> visual;
  Ref<Group> canvasGroup;
  CurrencyParticlePoolableData particleData;

  Task<> Setup(std::string asset2DKey, std::string trigger, float showDelay, std::optional<glm::vec3> endPosition);
  Task<> Play(UniformChance chance);
  void Clear();
  void OnSpawn() override;

 private:
  Task<> ShuffleAnimation(UniformChance chance);
  Task<> MoveCurrencyAnimation();
  // Runs `step` with the share of the time from 0 to 1, once a frame, for that many seconds of game time.
  Task<> Animate(float seconds, std::function<void(float share)> step);

  std::optional<glm::vec3> endPosition;
  float showDelay = 0;
};
BOOST_DESCRIBE_STRUCT(CurrencyParticlePoolable, (), (sfxTrigger, addressableImage, visual, canvasGroup, particleData))

class ParticleEmitterComponent {
 public:
  ParticleEmitterComponent(Pooling::PoolManager& pool, SceneObject& particleContainer, UniformChance chance);

  std::int32_t amountIncreasePerPowerOfTen = 2;
  std::int32_t baseAmount = 5;
  float fullSpawnDelay = 0.4f;
  // Canvas units a screen pixel covers, for start points given in pixels.
  glm::vec2 canvasPerPixel{1};

  glm::vec3 SetupParticleStartingPosition(glm::vec2 startingPosition, bool useCanvasSize) const;
  // Ends when every particle of the batch has landed and gone back to the pool.
  Task<> EmitParticles(ParticleEmitterData emitterData);
  std::int32_t CountParticleAmount(std::int32_t amount) const;

 private:
  Task<CurrencyParticlePoolable*> SpawnAndPerform(ParticleEmitterData emitterData, float showDelay);

  Pooling::PoolManager& pool;
  Ref<SceneObject> particleContainer;
  UniformChance chance;
};

// How a fly-out of currencies leaves its start point.
struct CollectFlight {
  // The start point is in screen pixels, to be scaled to the canvas.
  bool StartInPixels = false;
  // Every currency flies at once rather than one after the other.
  bool AllAtOnce = false;
};

class ParticleManager {
 public:
  ParticleManager(ParticleEmitterComponent& emitter, const VersionContent& definitions)
      : emitter(emitter), definitions(definitions) {}

  std::string particlePoolableAssetKey = "CurrencyParticle";
  std::string audioKeyCurrency = "Sfx_Coins";
  std::string audioKeyResource = "Sfx_Collect";

  // Starts the animation and returns; a failure is reported.
  void AnimateCurrencyCollect(std::vector<AnimationCurrencyCollectData> entries, glm::vec2 defaultStartPosition,
                              CollectFlight flight = {}, std::function<void()> onComplete = {});
  // `onComplete` runs once per entry that flies: after its batch, or as soon as it starts when all fly at once.
  Task<> AnimateCurrencyCollectAwait(std::vector<AnimationCurrencyCollectData> entries, glm::vec2 defaultStartPosition,
                                     CollectFlight flight = {}, std::function<void()> onComplete = {});
  std::string GetSoundKey(const CurrencyDefinition& definition) const;

 private:
  ParticleEmitterComponent& emitter;
  const VersionContent& definitions;
};

}  // namespace Tavrin::Lumex
