// What the game's navigation and dialog manager show, for lumex-drive's survey and its links. Both are found in the
// common locator, where the game registers them as it starts; until then nothing is shown.
#pragma once

#include "engine/scene/frame_loop.h"
#include "platform/drive/drive_host.h"

namespace Tavrin {

class GameNavigation final : public IDriveNavigation {
 public:
  explicit GameNavigation(const FrameLoop& loop) : loop(loop) {}

  DriveScreen Shown() const override;
  bool IsIdleOn(const std::string& name) const override;
  std::string OpenLink(const std::string& url) override;

 private:
  // A waiting dialog is open: the game waits on an answer and the dialog takes the input meant for the screen under it,
  // so that screen is not at rest yet, even when its own steps have ended.
  bool IsWaiting() const;

  const FrameLoop& loop;
};

}  // namespace Tavrin
