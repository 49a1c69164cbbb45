// Refusals that several destination kinds give in the same words. Each kind's table of texts names the ones it gives,
// so that its service and client refuse from that table alone.
#pragma once

#include <string_view>

#include "base/types/id.h"
#include "model/common/text_with.h"

namespace Tavrin::Lumex::DestinationTexts {

// The mine's toasts, which the refinery shows too.
inline constexpr std::string_view CurrencyDefinitionNotFound = "UI/Toasts/Mine/CurrencyDefinitionNotFound";
inline constexpr std::string_view NotFound = "UI/Toasts/Mine/NotFound";
inline constexpr std::string_view DefinitionNotFound = "UI/Toasts/Mine/DefinitionNotFound";
inline constexpr std::string_view AlreadyUnlocked = "UI/Toasts/Mine/AlreadyUnlocked";

// A quest, at a station or of a live event, that its train has not yet brought to an end.
inline constexpr std::string_view QuestCompletedAfterRoute = "Quest will be completed after train end route";

inline constexpr TextWith<Id> FullWarehouse{"This map with id:{} have full warehouse capacity"};
inline constexpr TextWith<Id> NoAssigneeData{"Train with id {} could not find assignee data"};
inline constexpr TextWith<Id> NoBalance{"User does not have currency with id: {}"};

}  // namespace Tavrin::Lumex::DestinationTexts
