// The start-up's report of a failed step made from the failure itself: its message, and its trace as the kernel tells
// it. The game's own failures carry the stack they were raised on; those of the standard library keep none, so they
// give their kind alone.
#pragma once

#include <exception>
#include <string>

#include "widgets/events/start_events.h"

namespace Tavrin::Lumex {

AppStartIssueEvent StartIssue(std::string state, std::string subState, const std::exception_ptr& failure);

}  // namespace Tavrin::Lumex
