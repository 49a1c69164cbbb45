// The overlay's own sections: the versions of the library's modules, basic facts about the app, and clean-up actions
// that each ask for a confirmation first.
#pragma once

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

void FillModuleInfo(IElementFactory& factory);
void FillBasicAppInfo(IElementFactory& factory);
void FillCleanup(IElementFactory& factory);

}  // namespace Ombrel
