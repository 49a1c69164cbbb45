/*
 * Keeps a user's tuning values as JSON in one record and answers them from the session. The
 * getters go through InForce, which parses the record once and leaves the result in the session's
 * CustomCache; the setters go through Set, which changes the parsed values, replaces the cache
 * entry and saves the JSON. Once the entry exists, the getters no longer look at the table, so a
 * setter that left the entry alone would have no effect until the session ended.
 */
#include "server/settings/debug_settings_service.h"

namespace Tavrin::Lumex {

DebugSettingsRepository::Pointer DebugSettingsRepository::GetByUserId(Id userId) const {
  return Table().FirstOrDefault([&](Id, const DebugSettings& record) { return record.UserId == userId; });
}

DebugSettingsService::DebugSettingsService(DebugSettingsRepository& settings, const IClock& clock)
    : settings(settings), clock(clock) {
  Register(DebugSettingsActions::LoadDebugSettings, &DebugSettingsService::Load);
  Register(DebugSettingsActions::SetSpeedMultiplier, &DebugSettingsService::SetTrainSpeedMultiplier);
  Register(DebugSettingsActions::SetWarehouseCapacityBonus, &DebugSettingsService::SetWarehouseCapacityBonus);
}

// Answers a reference into the session's cache, not a copy. It holds only while the entry stays in
// place, so callers read what they need from it at once.
const LumexDebugSettings& DebugSettingsService::InForce(Session& session) const {
  const std::string key(DebugSettingsSessionCacheKey);
  auto cached = session.CustomCache.find(key);
  // An entry of another type under this key counts as missing and is overwritten; without the type
  // check the any_cast below would throw.
  if (cached == session.CustomCache.end() || cached->second.type() != typeid(LumexDebugSettings)) {
    const auto record = settings.GetByUserId(session.UserId);
    // A user without a record gets the default values, which are cached as well, so the table is
    // not searched again for this session. Nothing is added to the table here.
    session.CustomCache[key] = record ? ReadDebugSettings(record->Json) : LumexDebugSettings();
    cached = session.CustomCache.find(key);
  }
  return std::any_cast<const LumexDebugSettings&>(cached->second);
}

float DebugSettingsService::GetTrainSpeedMultiplier(Session& session) const {
  return InForce(session).EffectiveSpeedMultiplier();
}

std::int32_t DebugSettingsService::GetWarehouseCapacityBonus(Session& session) const {
  return InForce(session).WarehouseCapacityBonus;
}

// Calling it again is harmless: an existing record is answered as it is, with nothing added or
// saved.
DebugSettingsRepository::Pointer DebugSettingsService::Create(const Session& session) {
  if (auto existing = settings.GetByUserId(session.UserId)) {
    return existing;
  }
  auto record = settings.Add(
      std::make_shared<DebugSettings>(DebugSettings{.UserId = session.UserId, .CreatedAt = clock.UtcNow()}));
  settings.Save();
  return record;
}

// Having no record is a success too.
Result DebugSettingsService::Delete(const Session& session) {
  if (const auto existing = settings.GetByUserId(session.UserId)) {
    settings.Remove(existing->Id);
    settings.Save();
  }
  return {};
}

DebugSettingsResult DebugSettingsService::Load(Session& session, const LoadDebugSettingsRequest& /*request*/) {
  DebugSettingsResult result;
  // Reads the table, not the session cache, and stays null for a user who has no record; loading
  // does not create one.
  result.DebugSettings = settings.GetByUserId(session.UserId);
  return result;
}

// The shared path of both setters: it reads all the values, lets `change` alter one of them and
// writes them all back, so setting the speed multiplier leaves the capacity bonus as it was.
template <typename Change>
DebugSettingsResult DebugSettingsService::Set(Session& session, Change change) {
  const auto record = Create(session);
  LumexDebugSettings values = ReadDebugSettings(record->Json);
  change(values);
  // Puts the new values in force for this session at once, since InForce would otherwise keep
  // answering the entry it cached earlier.
  session.CustomCache[std::string(DebugSettingsSessionCacheKey)] = values;
  record->Json = WriteDebugSettings(values);
  settings.Save();
  DebugSettingsResult result;
  result.DebugSettings = record;
  return result;
}

DebugSettingsResult DebugSettingsService::SetTrainSpeedMultiplier(Session& session,
                                                                  const SetTrainSpeedMultiplierRequest& request) {
  return Set(session, [&](LumexDebugSettings& values) { values.TrainSpeedMultiplier = request.TrainSpeedMultiplier; });
}

DebugSettingsResult DebugSettingsService::SetWarehouseCapacityBonus(Session& session,
                                                                    const SetWarehouseCapacityBonusRequest& request) {
  return Set(session,
             [&](LumexDebugSettings& values) { values.WarehouseCapacityBonus = request.WarehouseCapacityBonus; });
}

}  // namespace Tavrin::Lumex
