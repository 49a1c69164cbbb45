#include "kernel/app/application_engine.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "kernel/app/request_processor.h"
#include "kernel/async/dispatcher.h"
#include "kernel/async/runtime_dispatcher.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log_console.h"

namespace Tavrin {

ApplicationEngine::ApplicationEngine(ApplicationFlags applicationFlags, std::vector<std::string> sections,
                                     FrameLoop* frameLoop, const IClock& timeSource)
    : ApplicationClient(applicationFlags, timeSource), traceSections(std::move(sections)), loop(frameLoop) {}

void ApplicationEngine::OnPrepare(ApplicationContext& target) {
  ApplicationClient::OnPrepare(target);
  target.RegisterSingleton<AnalyticsMessagesOptions>([sections = traceSections] {
    return std::make_shared<AnalyticsMessagesOptions>(sections,
                                                      std::vector{LogMessageType::Error, LogMessageType::Warning});
  });
  target.RegisterSingleton<RequestProcessor, ClientRequestProcessor>();
  // Made on the main thread, which the client's prepared step asks for it on.
  target.RegisterSingleton<IDispatcher, Dispatcher>([this] {
    auto made = std::make_shared<Dispatcher>();
    if (loop) {
      if (auto* driver = RuntimeDispatcher::Instance(*loop)) {
        driver->Add(made);
      }
    }
    dispatcher = made;
    return made;
  });
  // One writer for the whole process, however many applications come and go.
  static const auto* console = new LogSubscription(Log::Subscribe(&LogConsole::Write));
  static_cast<void>(console);
}

void ApplicationEngine::OnClose() {
  // Callers that still wait for the main thread are let go.
  if (const auto made = dispatcher.lock()) {
    made->Shutdown();
  }
}

void ApplicationEngine::OnUnhandledException(const std::string& source, const std::exception_ptr& failure) {
  Log::Error(fmt::format("Unhandled exception! Source: {}\n{}\n{}", source, ExceptionMessage(failure),
                         ExceptionTrace(failure)));
}

}  // namespace Tavrin
