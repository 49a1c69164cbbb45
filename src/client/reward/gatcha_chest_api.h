// The client end of the gacha chests: the stack of unopened chests the main screen counts, and the claim that opens
// one. The reward a claim answers goes back to the caller, which applies and shows it.
#pragma once

#include <optional>
#include <vector>

#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/reward/gatcha_chest_messages.h"

namespace Tavrin::Lumex {

class GatchaChestServiceFacade final : public FeatureFacade<GatchaChestActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class GatchaChestApi final : public AApi<GatchaChestServiceFacade> {
 public:
  explicit GatchaChestApi(ClientServices services) : AApi(services) {}

  // A refusal is logged and keeps the stack.
  Task<> Load();
  bool AreAnyChestsAvailable() const { return !chests.empty(); }
  // The chest to open next.
  const GatchaChest* GetNextGatchaChest() const { return chests.empty() ? nullptr : &chests.front(); }
  std::int32_t GetAmountOfChestsInStack() const { return static_cast<std::int32_t>(chests.size()); }
  void Add(const GatchaChest& chest) { chests.push_back(chest); }
  const std::vector<GatchaChest>& Chests() const { return chests; }

  // Opens the chest and answers its reward, or nothing after a logged refusal. The reward is not applied here.
  Task<std::optional<Reward>> ClaimGatchaChest(Id chestId);

 private:
  std::vector<GatchaChest> chests;
  Logger logger = LogManager::GetLogger("GatchaChestApi");
};

}  // namespace Tavrin::Lumex
