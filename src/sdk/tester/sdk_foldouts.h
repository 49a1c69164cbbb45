// The library's own tester sections: manual checks of remote configuration, analytics and crash reports, the
// application's identifiers, and the store's review flow.
#pragma once

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// Fetches the remote configuration and logs it.
void FillFirebaseRemoteConfig(IElementFactory& factory);

// Sends a test analytics event.
void FillFirebaseSdk(IElementFactory& factory);

// Crashes the app, so that its crash report can be checked.
void FillFirebaseCrashlytics(IElementFactory& factory);

void FillApplicationMetadata(IElementFactory& factory);

void FillRateMe(IElementFactory& factory);

}  // namespace Ombrel
