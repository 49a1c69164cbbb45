// The tester's tuning values on the server: the per-user record, the service that loads and sets them, and the two
// getters that the trip and warehouse rules read, which answer from the session once it has seen them.
#pragma once

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "model/settings/debug_settings.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class DebugSettingsRepository final : public ADataRepository<DebugSettings> {
 public:
  using ADataRepository::ADataRepository;

  Pointer GetByUserId(Id userId) const;
};

class DebugSettingsService final : public AService<Session, DebugSettingsActions::ServiceId> {
 public:
  DebugSettingsService(DebugSettingsRepository& settings, const IClock& clock);

  float GetTrainSpeedMultiplier(Session& session) const;
  std::int32_t GetWarehouseCapacityBonus(Session& session) const;

  // The user's record, made empty and saved when there is none.
  DebugSettingsRepository::Pointer Create(const Session& session);
  Result Delete(const Session& session);

 private:
  DebugSettingsResult Load(Session& session, const LoadDebugSettingsRequest& request);
  DebugSettingsResult SetTrainSpeedMultiplier(Session& session, const SetTrainSpeedMultiplierRequest& request);
  DebugSettingsResult SetWarehouseCapacityBonus(Session& session, const SetWarehouseCapacityBonusRequest& request);

  template <typename Change>
  DebugSettingsResult Set(Session& session, Change change);
  const LumexDebugSettings& InForce(Session& session) const;

  DebugSettingsRepository& settings;
  const IClock& clock;
};

}  // namespace Tavrin::Lumex
