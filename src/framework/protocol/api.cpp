/*
 * Alternates between a wait and a round of updates, with `next` holding the round's place from one
 * frame to the next.
 */
#include "framework/protocol/api.h"

#include <typeinfo>

#include "base/types/type_table.h"

namespace Tavrin {

void ApiUpdateLoop::OnFrame(TimeSpan elapsed) {
  if (apis.empty()) {
    return;
  }
  if (!updating) {
    waited += elapsed;
    if (waited < Pause) {
      return;
    }
    // Time beyond the pause is dropped, and this frame updates nothing: three APIs take the three
    // frames that follow.
    waited = {};
    updating = true;
    next = 0;
    return;
  }
  IApi& api = *apis[next];
  try {
    api.Update();
  } catch (const std::exception&) {
    logger.Error("The update of " + ShortTypeName(typeid(api)) + " failed", std::current_exception());
  }
  if (++next == apis.size()) {
    updating = false;
  }
}

void ApiUpdateLoop::OnPause(bool isPaused) {
  for (IApi* api : apis) {
    api->OnPause(isPaused);
  }
}

void ApiUpdateLoop::OnQuit() {
  for (IApi* api : apis) {
    api->OnQuit();
  }
}

}  // namespace Tavrin
