// The base of the game's application when it runs with the engine: it installs trace options for its sections, with
// stack traces for errors and warnings, registers the dispatcher and lets the frame loop drain it once a frame, and
// writes the library's log records as lines on standard error.
#pragma once

#include <string>
#include <vector>

#include "kernel/app/application_main.h"

namespace Tavrin {

class Dispatcher;
class FrameLoop;

class ApplicationEngine : public ApplicationClient {
 public:
  // Without a frame loop nothing drains the dispatcher; its owner calls Dispatch itself.
  ApplicationEngine(ApplicationFlags flags, std::vector<std::string> traceSections, FrameLoop* loop = nullptr,
                    const IClock& clock = DefaultClock());

  // The callback that the game gives LoadAsync: the failure goes to the error log.
  static void OnUnhandledException(const std::string& source, const std::exception_ptr& failure);

 protected:
  void OnPrepare(ApplicationContext& context) override;
  void OnClose() override;

 private:
  std::vector<std::string> traceSections;
  FrameLoop* loop;
  std::weak_ptr<Dispatcher> dispatcher;
};

}  // namespace Tavrin
