// The tester overlay's console: every line the program logs on its main thread, kept in one capped list that drops
// its oldest lines a chunk at a time; a text filter over it; the text and colour of each shown row (cut or zoomed,
// numbered, coloured by kind or by colour filter); and the recording of the lines into a log file of the save folder,
// which can be opened in the console in place of the live lines.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "kernel/log/engine_log_collector.h"
#include "sdk/tester/tester_gui.h"

namespace Ombrel {

using Tavrin::EngineLogType;

struct ConsoleMessage {
  // For an exception with a trace: the message, a line break, then the trace.
  std::string message;
  EngineLogType type = EngineLogType::Log;
  std::int32_t sequenceNumber = 0;

  ConsoleMessage() = default;
  ConsoleMessage(std::string_view text, std::string_view trace, EngineLogType kind);
};

// A list that keeps `capacity` entries and drops the `removeOverlap` oldest at once once it holds more than both
// together. A capacity below 1 keeps everything.
class MessageList {
 public:
  MessageList(std::int32_t capacity, std::int32_t removeOverlap) : capacity(capacity), removeOverlap(removeOverlap) {}
  // One line of log a text line, numbered from 1, kept whole.
  explicit MessageList(const std::vector<std::string>& lines);

  void Add(ConsoleMessage message);
  void Clear() { list.clear(); }
  // Drops the oldest entries.
  void RemoveFront(std::size_t count);
  std::size_t Count() const { return list.size(); }
  const ConsoleMessage& operator[](std::size_t index) const { return list[index]; }
  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }

 private:
  std::int32_t capacity = 0;
  std::int32_t removeOverlap = 0;
  std::deque<ConsoleMessage> list;
};

// Which lines the console's text filter lets through: any that holds one of the strings, or with `invert` any that
// holds none.
struct ConsoleMessageFilter {
  std::vector<std::string> filterStrings;
  bool ignoreCase = false;
  bool invert = false;

  bool ShouldDisplayMessage(const ConsoleMessage& message) const;
};

// The console's switches, shared by the panel and the console's section.
struct ConsoleLineHandlerConfiguration {
  ConsoleConfiguration settings;
  bool enableColorFiltering = false;
  bool lineNumbers = false;
  bool caseInsensitive = false;
  bool invertFilter = false;
  std::int32_t maxMessageLen = 300;
  bool useMessageZoom = false;
  std::int32_t zoomStart = 20;
  std::int32_t zoomLength = 200;
};

// The text of a row: zoomed or cut, then numbered.
std::string ConsoleLineText(const ConsoleMessage& message, const ConsoleLineHandlerConfiguration& config);
// The colour of a row: by colour filter while those are on, else by the line's kind.
TesterColor ConsoleLineColor(const ConsoleMessage& message, const ConsoleLineHandlerConfiguration& config);

// The console itself. It hears the log from `Setup` on, whether or not the overlay shows.
class OutputPanel {
 public:
  // The clipboard that "Copy to clipboard" fills.
  using Clipboard = std::function<void(const std::string&)>;

  explicit OutputPanel(std::shared_ptr<TesterGUIConfigNode> config);
  ~OutputPanel();

  void Setup();
  void Teardown();

  // Receives one logged line.
  void HandleLog(std::string_view message, std::string_view trace, EngineLogType type);

  void Clear();
  // Drops the older half when there are at least 30 lines; false otherwise.
  bool ClearHalf();
  void CopyToClipboard();
  void SetClipboard(Clipboard copied) { clipboard = std::move(copied); }
  void SetStatusDisplay(std::function<void(const std::string&)> display) { status = std::move(display); }

  void SetFilters(std::vector<std::string> filters, bool inverted);

  // Recording into "Log ..." (all held lines first) or "Partial ..." (from now on) in the save folder.
  void StartRecordingLog(bool previous);
  void StopRecordingLog();
  bool IsRecording() const { return writer.has_value(); }
  // At the program's quit: an open recording ends with "Log closed normally".
  void Finish();
  void OpenFile(const std::filesystem::path& path);
  void StartLiveFeed();
  std::optional<std::filesystem::path> RecordingPath() const { return recordingPath; }
  // The save folder that recordings go to and the file list reads.
  static std::filesystem::path LogFolder();
  // The local time of the file names; the system's clock unless set.
  void SetLocalTime(std::function<Tavrin::DateTime()> clock) { localTime = std::move(clock); }

  // What the rows show now.
  const MessageList& Shown() const;
  const MessageList& AllMessages() const { return allMessages; }
  ConsoleLineHandlerConfiguration& LineConfig() { return lineConfig; }
  bool FiltersEnabled() const { return filtersEnabled; }
  bool LiveFeed() const { return liveFeed; }

  bool IsVisible() const { return visible; }
  void SetVisible(bool value);
  bool AutoScroll() const { return autoScroll; }
  void SetAutoScroll(bool value) { autoScroll = value; }
  // The red frame that tells that a filter is on.
  bool FrameVisible() const { return frameVisible; }
  void SetFrameVisible(bool value) { frameVisible = value; }

  // Asks the rows to be drawn again on the next frame; `TakeRefresh` answers it once.
  void Refresh() { refreshRequested = true; }
  bool TakeRefresh();
  // A line arrived while auto scroll was on.
  bool TakeScroll();
  // Raised when the panel's visibility changes, for the overlay to follow.
  Tavrin::Event<bool> VisibilityChanged;
  // "More": the overlay opens the console's section.
  std::function<void()> OpenConsoleSection;

 private:
  void SetFilterEnabled(bool value);
  void DisplayStatus(const std::string& message) const;
  std::string LocalStamp() const;

  std::shared_ptr<TesterGUIConfigNode> config;
  ConsoleLineHandlerConfiguration lineConfig;
  ConsoleMessageFilter filter;
  MessageList allMessages;
  MessageList filteredMessages;
  MessageList fileMessages{0, 0};
  MessageList filteredFileMessages{0, 0};
  std::int32_t messageSequenceNumber = 0;
  bool filtersEnabled = false;
  bool liveFeed = true;
  bool visible = true;
  bool autoScroll = true;
  bool frameVisible = false;
  bool refreshRequested = false;
  bool scrollNeeded = false;
  std::optional<std::ofstream> writer;
  std::optional<std::filesystem::path> recordingPath;
  Clipboard clipboard;
  std::function<void(const std::string&)> status;
  std::function<Tavrin::DateTime()> localTime;
  std::optional<Tavrin::LogSubscription> logSubscription;
};

// "Console": shows, clears and copies the console, and sets its line numbers, case, inversion and text filter.
class ConsoleFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Console"; }
  void FillContent(IElementFactory& factory) override;

  // What the section's controls share, made anew at each build.
  struct Build;

 private:
  std::shared_ptr<Build> build;
};

// "Console Log Files": records the console into a file, marks moments in it, and opens recorded files.
class ConsoleLogReplayFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Console Log Files"; }
  void FillContent(IElementFactory& factory) override;

  struct Build;

 private:
  std::shared_ptr<Build> build;
};

}  // namespace Ombrel
