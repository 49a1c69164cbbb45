/*
 * Turns collected currencies into batches of pooled icons and flies each icon to its target.
 * ParticleManager resolves an entry into a batch, ParticleEmitterComponent decides how many
 * particles it gets and staggers them, and every particle is set up, played and at last cleared
 * and despawned with its whole batch. Setup has to finish before Play, which uses the delay and
 * target stored there.
 */
#include "widgets/visuals/currency_particles.h"

#include <cmath>

#include "base/report.h"
#include "engine/animation/tween.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

Task<> CurrencyParticlePoolable::Setup(std::string asset2DKey, std::string trigger, float delay,
                                       std::optional<glm::vec3> target) {
  if (asset2DKey.find_first_not_of(" \t\r\n") == std::string::npos) {
    ReportError("Could not find image with assetKey: " + asset2DKey);
    co_return;
  }
  // Invisible while the picture loads and the delay runs; Play raises the alpha again. The delay
  // starts counting only once Setup has ended, so a slow load pushes the particle's appearance
  // back.
  canvasGroup->SetAlpha(0);
  endPosition = target;
  showDelay = delay;
  co_await addressableImage->LoadIconStrokeImage(std::move(asset2DKey));
  if (auto* sound = sfxTrigger.Get()) {
    // An empty key removes a sound set earlier, so a reused particle does not keep the one from
    // its last flight.
    if (trigger.empty()) {
      sound->ClearDynamic();
    } else {
      co_await sound->SetSound(std::move(trigger));
    }
  }
}

void CurrencyParticlePoolable::OnSpawn() {
  Poolable::OnSpawn();
  // Undoes the hiding at the end of MoveCurrencyAnimation, without which a reused particle would
  // fly unseen.
  if (auto* shown = visual.Get()) {
    shown->SetActive(true);
  }
}

Task<> CurrencyParticlePoolable::Animate(float seconds, std::function<void(float share)> step) {
  auto& loop = Loop();
  // The first step comes at once with share 0, and the last gets exactly 1 because of the clamp.
  // With 0.35 seconds and frames of 0.1 the shares are 0, 0.29, 0.57, 0.86 and 1. A duration of
  // zero or less gives a single step at 1. The time is added after the wait, so it is the new
  // frame's.
  for (float elapsed = 0;; elapsed += loop.Time().DeltaTime) {
    const float share = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
    step(share);
    if (share >= 1) {
      co_return;
    }
    co_await loop.NextFrame();
  }
}

Task<> CurrencyParticlePoolable::Play(UniformChance chance) {
  if (showDelay > 0) {
    // Delays are cut to whole milliseconds: 0.0125 seconds waits 12.
    co_await Loop().Delay(TimeSpan::FromMilliseconds(std::trunc(showDelay * 1000)));
  }
  canvasGroup->SetAlpha(1);
  co_await ShuffleAnimation(std::move(chance));
  co_await Loop().Delay(TimeSpan::FromMilliseconds(std::trunc(particleData.DelayBetweenSegments * 1000)));
  co_await MoveCurrencyAnimation();
}

Task<> CurrencyParticlePoolable::ShuffleAnimation(UniformChance chance) {
  const auto& data = particleData;
  // Separate statements fix the order of the draws as x, y, then distance, which matters to a
  // chance that returns a set sequence.
  const auto dx = chance(data.MinShuffleRange.x, data.MaxShuffleRange.x);
  const auto dy = chance(data.MinShuffleRange.y, data.MaxShuffleRange.y);
  auto direction = glm::vec3(dx, dy, 0);
  // Normalising leaves the length to the distance draw alone: a draw of (0.3, 0.4) becomes (0.6,
  // 0.8), and a distance of 100 then moves the particle 60 across and 80 up. A draw next to zero
  // has no direction, so the particle only scales where it is.
  direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec3(0);
  const auto distance = chance(data.ShuffleAreaDistanceMin, data.ShuffleAreaDistanceMax);
  const auto from = Object().WorldPosition();
  const auto to = from + direction * distance;
  Object().SetLocalScale(data.MinScale);
  co_await Animate(data.ShuffleDuration, [&, from, to](float share) {
    Object().SetWorldPosition(glm::mix(from, to, ApplyEase(Ease::InOutQuad, share)));
    Object().SetLocalScale(glm::mix(data.MinScale, data.MaxScale, ApplyEase(Ease::OutBounce, share)));
  });
}

Task<> CurrencyParticlePoolable::MoveCurrencyAnimation() {
  if (!endPosition) {
    ReportError("Could not find the end position for currencies to fly into");
    co_return;
  }
  const auto from = Object().WorldPosition();
  const auto to = *endPosition;
  co_await Animate(particleData.FlightDuration, [&, from, to](float share) {
    // Different easings on the two axes bend the path. Halfway through the time x has covered
    // about 13% of its way and y about 29%, so the particle moves ahead vertically and catches up
    // sideways at the end. Its depth stays as it was.
    const auto x = from.x + (to.x - from.x) * ApplyEase(Ease::InCirc, share);
    const auto y = from.y + (to.y - from.y) * ApplyEase(Ease::InSine, share);
    Object().SetWorldPosition({x, y, from.z});
  });
  if (auto* shown = visual.Get()) {
    // The particle is held until its whole batch is done, so it is hidden here rather than left
    // lying on the target.
    shown->SetActive(false);
  }
}

void CurrencyParticlePoolable::Clear() {
  addressableImage->Clear();
  if (auto* sound = sfxTrigger.Get()) {
    sound->ClearDynamic();
  }
  endPosition.reset();
}

ParticleEmitterComponent::ParticleEmitterComponent(Pooling::PoolManager& objectPool, SceneObject& container,
                                                   UniformChance uniform)
    : pool(objectPool), particleContainer(container), chance(std::move(uniform)) {}

glm::vec3 ParticleEmitterComponent::SetupParticleStartingPosition(glm::vec2 startingPosition,
                                                                  bool useCanvasSize) const {
  // The flag says that the point is in pixels: at 0.5 canvas units per pixel, (200, 100) becomes
  // (100, 50). Otherwise the point is taken as it is.
  const auto point = useCanvasSize ? startingPosition * canvasPerPixel : startingPosition;
  return {point.x, point.y, 0};
}

std::int32_t ParticleEmitterComponent::CountParticleAmount(std::int32_t amount) const {
  // With the default settings, amounts below 5 get one particle each and zero or less gets none.
  // From there the number of digits counts: 5 gives 5 + 1 * 2 = 7, 12 gives 9 and 1500 gives 13,
  // so large sums stay a handful.
  if (amount < baseAmount) {
    return std::max(amount, 0);
  }
  return baseAmount + static_cast<std::int32_t>(std::to_string(amount).size()) * amountIncreasePerPowerOfTen;
}

Task<> ParticleEmitterComponent::EmitParticles(ParticleEmitterData emitterData) {
  const auto count = CountParticleAmount(emitterData.Amount);
  std::vector<Task<CurrencyParticlePoolable*>> flying;
  // The delays split fullSpawnDelay evenly: 7 particles over 0.4 seconds start about 0.057 apart,
  // the last at 0.34. A count of zero skips the loop, and with it the division.
  for (std::int32_t index = 0; index < count; ++index) {
    flying.push_back(
        SpawnAndPerform(emitterData, fullSpawnDelay / static_cast<float>(count) * static_cast<float>(index)));
  }
  std::vector<CurrencyParticlePoolable*> landed;
  // Waiting in spawn order is enough, whichever lands first, because the particles go back to the
  // pool only after the last one.
  for (auto& particle : flying) {
    landed.push_back(co_await particle);
  }
  for (auto* particle : landed) {
    particle->Clear();
    pool.Despawn(*particle);
  }
}

Task<CurrencyParticlePoolable*> ParticleEmitterComponent::SpawnAndPerform(ParticleEmitterData emitterData,
                                                                          float showDelay) {
  auto* particle = co_await pool.SpawnUnderParentAsync<CurrencyParticlePoolable>(emitterData.PoolableAssetKey,
                                                                                 particleContainer.Get());
  // Placed before Play, since the shuffle takes the particle's current position as its starting
  // point.
  particle->Object().SetWorldPosition(emitterData.StartPosition);
  co_await particle->Setup(emitterData.Asset2DKey, emitterData.SoundKey, showDelay,
                           glm::vec3(emitterData.EndPosition, 0));
  co_await particle->Play(chance);
  co_return particle;
}

std::string ParticleManager::GetSoundKey(const CurrencyDefinition& definition) const {
  switch (static_cast<CurrencyType>(definition.Type)) {
    case CurrencyType::Currency:
      return audioKeyCurrency;
    case CurrencyType::Resource:
      return audioKeyResource;
  }
  // A type value outside the two cases gives an empty key, which Setup treats as no sound.
  return {};
}

void ParticleManager::AnimateCurrencyCollect(std::vector<AnimationCurrencyCollectData> entries,
                                             glm::vec2 defaultStartPosition, CollectFlight flight,
                                             std::function<void()> onComplete) {
  Detach(AnimateCurrencyCollectAwait(std::move(entries), defaultStartPosition, flight, std::move(onComplete)));
}

Task<> ParticleManager::AnimateCurrencyCollectAwait(std::vector<AnimationCurrencyCollectData> entries,
                                                    glm::vec2 defaultStartPosition, CollectFlight flight,
                                                    std::function<void()> onComplete) {
  auto start = emitter.SetupParticleStartingPosition(defaultStartPosition, flight.StartInPixels);
  std::vector<Task<>> running;
  for (const auto& entry : entries) {
    const auto definition = definitions.TryGet<CurrencyDefinition>(entry.TransactionDefinition.CurrencyDefinitionId);
    // A skipped entry neither changes the start point nor runs onComplete.
    if (!definition) {
      ReportError("Could not find currency definition with id: " +
                  std::to_string(entry.TransactionDefinition.DefinitionId()));
      continue;
    }
    // The start carries over: if the second of three entries brings its own point, the third flies
    // from there too unless it has one itself.
    if (entry.StartPosition) {
      start = emitter.SetupParticleStartingPosition(*entry.StartPosition, flight.StartInPixels);
    }
    ParticleEmitterData batch{.Amount = entry.TransactionDefinition.Amount,
                              .Asset2DKey = definition->Asset2DKey.Asset2DKey,
                              .PoolableAssetKey = particlePoolableAssetKey,
                              .StartPosition = start,
                              .EndPosition = entry.EndPosition,
                              .SoundKey = GetSoundKey(*definition)};
    if (flight.AllAtOnce) {
      running.push_back(emitter.EmitParticles(std::move(batch)));
    } else {
      co_await emitter.EmitParticles(std::move(batch));
    }
    if (onComplete) {
      onComplete();
    }
  }
  // The batches that fly together are awaited here, so the task ends only after the last of them
  // although onComplete has already run for each.
  for (auto& batch : running) {
    co_await batch;
  }
}

}  // namespace Tavrin::Lumex
