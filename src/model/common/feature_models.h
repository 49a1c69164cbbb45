// Every feature of the model, one registration each. The registrations run in this order, which is the order in which
// the maps set the placed kinds down; the kinds of definition keep the places they declare.
#pragma once

#include "model/achievements/achievements_registration.h"
#include "model/battle_pass/battle_pass_registration.h"
#include "model/branch_office/branch_office_registration.h"
#include "model/chest/chest_registration.h"
#include "model/common/game_configuration_registration.h"
#include "model/construction/construction_registration.h"
#include "model/currency/currency_registration.h"
#include "model/daily_login/daily_login_registration.h"
#include "model/depot/depot_registration.h"
#include "model/dispatcher/dispatcher_registration.h"
#include "model/episode/episode_registration.h"
#include "model/factory/factory_registration.h"
#include "model/fortune_wheel/fortune_wheel_registration.h"
#include "model/level/level_registration.h"
#include "model/live_ops/live_ops_registration.h"
#include "model/localization/localization_registration.h"
#include "model/long_distance/long_distance_registration.h"
#include "model/map/map_registration.h"
#include "model/mega_box/mega_box_registration.h"
#include "model/mine/mine_registration.h"
#include "model/notifications/notifications_registration.h"
#include "model/personal_quest/personal_quest_registration.h"
#include "model/quest_station/quest_station_registration.h"
#include "model/refinery/refinery_registration.h"
#include "model/resource_generator/resource_generator_registration.h"
#include "model/reward/reward_registration.h"
#include "model/statistics/statistics_registration.h"
#include "model/store/store_registration.h"
#include "model/trade/trade_registration.h"
#include "model/train/train_registration.h"
#include "model/user/user_registration.h"
#include "model/warehouse/warehouse_registration.h"

namespace Tavrin::Lumex {

// Hands every feature's kinds to `model`, which takes each `DefinitionKind<Record>` and each `PlacedKind` by `Add`.
void RegisterFeatureModels(auto& model) {
  // The parameter is `auto&`, so the list is a template, and the calls below are instantiated for
  // the type of `model`: one list serves whatever type has an `Add` for both sorts of kind.
  // Including a feature's header registers nothing by itself. Without its call here the code still
  // compiles, but `model` is never handed that feature's kinds.
  RegisterMineModel(model);
  RegisterWarehouseModel(model);
  RegisterTradeDestinationModel(model);
  RegisterQuestStationModel(model);
  RegisterRefineryModel(model);
  RegisterResourceGeneratorModel(model);
  // A building site goes by the text in `Construction::DestinationType`, "Construction".
  // `DispatchedKind` takes that constant from the place type and the `typeid` of the definition
  // type, so a place type without a `DestinationType` does not compile there.
  RegisterConstructionModel(model);
  RegisterFactoryModel(model);
  RegisterLiveOpsModel(model);
  RegisterBranchOfficeModel(model);
  RegisterLongDistanceModel(model);
  RegisterDepotModel(model);
  RegisterCurrencyModel(model);
  RegisterTrainModel(model);
  RegisterMapModel(model);
  RegisterEpisodeModel(model);
  RegisterRewardModel(model);
  RegisterStoreModel(model);
  RegisterLocalizationModel(model);
  RegisterPlayerLevelModel(model);
  RegisterChestModel(model);
  RegisterDispatcherModel(model);
  RegisterAchievementModel(model);
  RegisterStatisticModel(model);
  RegisterMegaBoxModel(model);
  RegisterDailyLoginModel(model);
  RegisterPersonalQuestModel(model);
  RegisterLocalNotificationModel(model);
  RegisterBattlePassModel(model);
  RegisterFortuneWheelModel(model);
  RegisterUserModel(model);
  // Running last does not put these tables last: `UiConfigDefinition` declares place 52 and
  // `GeneralConfigDefinition` place 56, and the server reads by place. The call adds two kinds of
  // definition and no placed kind, so its position here has no effect on the maps.
  RegisterGameConfigurationModel(model);
}

}  // namespace Tavrin::Lumex
