/*
 * Keeps a short, self-trimming list of log lines inside a foldout. Log passes each message to
 * AddLine, which adds the line, drops the oldest ones beyond the capacity, updates the title and
 * starts the brightening. The fade runs on the frame host's Update event through one subscription,
 * which ends itself once the resting opacity is reached.
 */
#include "sdk/tester/tester_log_foldout.h"

#include <exception>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"

namespace Ombrel {

namespace {

// How fast a brightened log sinks back, a second of scaled time.
constexpr float DimSpeed = 0.6F;

std::shared_ptr<FrameHostService> Host() {
  return Core::GetService<FrameHostService>();
}

}  // namespace

LogFoldout::LogFoldout(IElementFactory& parent, const std::string& name, bool startOpen)
    : headerFormat(name.empty() ? std::string("Logs ({})") : name + " ({})"),
      factory(parent.GetSubFactory(fmt::format(fmt::runtime(headerFormat), 0))),
      root(factory->Content()) {
  root->SetExpanded(startOpen);
  root->SetOpacity(DimOpacity);
  Clear();
}

void LogFoldout::Clear() {
  root->Clear();
  lines.clear();
  statusLabel.reset();
  logCount = 0;
  removedCount = 0;
  root->SetText(fmt::format(fmt::runtime(headerFormat), 0));
  // The constructor's own call makes the button; later calls find the flag set and do not add a
  // second one.
  if (!std::exchange(clearButtonMade, true)) {
    root->AddToHeader(factory->GetButton("Clear", [this] { Clear(); }));
  }
}

void LogFoldout::Log(const std::string& message) {
  try {
    AddLine(message);
  } catch (const std::exception&) {
    // A section's log is a tester's aid; it never breaks the section that writes to it.
  }
}

void LogFoldout::AddLine(const std::string& message) {
  ++logCount;
  TesterElementPtr line;
  if (logTimes) {
    const auto host = Host();
    const double seconds = host ? host->Loop().Time().RealTime : 0.0;
    // The time is the row's caption, as wide as it needs.
    auto row = factory->GetRow(fmt::format("{:.2f}s", seconds));
    AddLabel(*row, message);
    line = row->Content();
  } else {
    line = factory->GetLabel(message);
  }
  factory->Add(line);
  lines.push_back(line);
  // A negative capacity counts as 0, which drops even the line just added. With a capacity of 10,
  // the 25th line leaves 10 shown, 15 removed and 25 in the title. A lowered capacity takes effect
  // at the next line.
  while (static_cast<std::int64_t>(lines.size()) > std::max<std::int32_t>(capacity, 0)) {
    lines.front()->Remove();
    lines.pop_front();
    ++removedCount;
  }
  if (removedCount > 0) {
    if (!statusLabel) {
      statusLabel = factory->GetLabel({});
      factory->Add(statusLabel);
      // The note stands first, above the oldest line kept.
      statusLabel->MoveFirst();
    }
    statusLabel->SetText(fmt::format("<color=#888888>{} lines removed</color>", removedCount));
  }
  root->SetText(fmt::format(fmt::runtime(headerFormat), logCount));
  Brighten();
}

void LogFoldout::Brighten() {
  // Ends a fade still running, so that two never dim the same element.
  brightening.Reset();
  const auto host = Host();
  IElementFactory* holder = factory->Parent();
  if (!host || (holder != nullptr && !holder->IsBranchExpanded())) {
    return;
  }
  brightness = 1;
  root->SetOpacity(brightness);
  std::weak_ptr<TesterElement> shown = root;
  brightening = host->Update.Subscribe([this, shown, host = std::weak_ptr<FrameHostService>(host)] {
    const auto element = shown.lock();
    const auto running = host.lock();
    if (!element || !running) {
      brightening.Reset();
      return;
    }
    // From 1 down to 0.7 at 0.6 a second takes half a second.
    brightness -= running->Loop().Time().DeltaTime * DimSpeed;
    if (brightness <= DimOpacity) {
      brightness = DimOpacity;
      element->SetOpacity(brightness);
      // This drops the subscription from inside its own callback, so nothing but the return
      // follows it.
      brightening.Reset();
      return;
    }
    element->SetOpacity(brightness);
  });
}

}  // namespace Ombrel
