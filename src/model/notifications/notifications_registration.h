// Registers the local notifications with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/notifications/local_notification_definition.h"

namespace Tavrin::Lumex {

void RegisterLocalNotificationModel(auto& model) {
  model.Add(DefinitionKind<LocalNotificationDefinition>{.DataKey = "LocalNotificationDefinitions", .Place = 44});
}

}  // namespace Tavrin::Lumex
