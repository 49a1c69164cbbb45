// The server's side of the tester's cheats. Each one goes through the parts a normal action uses (the teller, the
// warehouse keeper, the experience distributor, the construction service and the train creator), so balances,
// statistics, analytics, warehouse room and the saved tables stay as consistent as after play.
#pragma once

#include "framework/services/log_manager.h"
#include "model/debug/debug_messages.h"
#include "server/construction/construction_service.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/train/train_creator.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

struct DebugServiceParts {
  CurrencyTeller& Teller;
  WarehouseKeeper& Keeper;
  ExperienceDistributor& Experience;
  PlayerLevelRepository& Levels;
  ConstructionRepository& Constructions;
  ConstructionService& Construction;
  TrainCreator& Trains;
  const DefinitionSet& Definitions;
};

class DebugService final : public AService<Session, DebugActions::ServiceId> {
 public:
  explicit DebugService(DebugServiceParts parts);

  // Grants or takes one currency; a resource books or frees its warehouse room with it.
  ProceedCurrencyTransactionResult ProceedCurrencyTransaction(Context& context,
                                                              const ProceedCurrencyTransactionRequest& request);
  // Grants the amount and takes it back: the balance stays, the statistics and analytics of both changes happen.
  ProceedCurrencyTransactionResult ProceedFakeCurrencyTransaction(Context& context,
                                                                  const ProceedCurrencyTransactionRequest& request);
  ProceedExperienceResult ProceedFakeExperience(Session& session, const ProceedExperienceRequest& request);
  // Moves every unfinished site of the active map to its last stage and completes it, paying that stage's reward only.
  UnlockAllResult UnlockAll(Context& context, const UnlockAllRequest& request);
  AddTrainResult AddTrain(Context& context, const AddTrainRequest& request);

 private:
  DebugServiceParts parts;
  Logger logger = LogManager::GetLogger("DebugService");
};

}  // namespace Tavrin::Lumex
