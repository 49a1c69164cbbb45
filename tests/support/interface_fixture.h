// The interface of a screen without a window: the host, the pool, the back key and the managers of dialogs and toasts,
// with everything the game reports kept for the test to read.
#pragma once

#include <string>
#include <vector>

#include "app/game_behaviours.h"
#include "base/paths.h"
#include "base/report.h"
#include "engine/qt/quick_host.h"
#include "support/reported_errors.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex::Testing {

// Keeps warnings and errors while it lives.
class ReportedProblems final : public Tavrin::Testing::ReportedErrors {
 public:
  ReportedProblems() : ReportedErrors(LogLevel::Warning) {}
};

// The behaviours as the game registers them, so that prefabs are made as the game makes them.
inline BehaviourTypes WidgetBehaviours() {
  return GameBehaviours();
}

inline AssetCatalog ContentCatalog() {
  AssetCatalog catalog;
  catalog.AddFolder(ContentFolder());
  return catalog;
}

struct Interface {
  explicit Interface(HostOptions options = {}) : host(loop, catalog, behaviours, std::move(options)) {
    dialogs.Initialize();
  }

  void Frames(int count = 2) {
    for (int index = 0; index < count; ++index) {
      host.Step(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  ReportedProblems problems;
  FrameLoop loop;
  AssetCatalog catalog = ContentCatalog();
  BehaviourTypes behaviours = WidgetBehaviours();
  QuickHost host;
  SceneObject& canvas = loop.ActiveScene().CreateObject("Interface");
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  BackButtonManager backButtons{host.Pointer().BackPressed};
  DialogManager dialogs{loop, pool, loop.Instantiate("DialogLayer", &canvas), &backButtons};
  ToastManager toasts{pool, loop.Instantiate("ToastLayer", &canvas)};
};

}  // namespace Tavrin::Lumex::Testing
