/*
 * Log lines enter through the subscription made in `Setup`, pass `HandleLog` and land in the full
 * live list, in its filtered copy when a filter is on and lets them through, and in the recording
 * when one runs. An opened file fills a second pair of lists, and the live-feed and filter flags
 * together decide which of the four the rows read. Changes leave a refresh or scroll request
 * behind, which a caller takes once; row text and colour are worked out from a message on demand.
 * The lists have no lock, so the subscription passes on main-thread lines only.
 */
#include "sdk/tester/tester_console.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "sdk/core/files.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

// The letter is taken as `unsigned char` because `std::tolower` is undefined for the negative
// values that non-ASCII bytes have in a signed `char`.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return lowered;
}

// The number of characters, counting each UTF-8 sequence once.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; }));
}

// The byte at which the character of that index begins; the end when there are fewer.
std::size_t ByteOfCharacter(std::string_view text, std::size_t index) {
  // Each byte that is not a UTF-8 continuation byte begins a character. In "aéb", character 2 is
  // the "b" at byte 3, since "é" takes bytes 1 and 2.
  std::size_t seen = 0;
  for (std::size_t byte = 0; byte < text.size(); ++byte) {
    if ((text[byte] & 0xC0) != 0x80) {
      if (seen == index) {
        return byte;
      }
      ++seen;
    }
  }
  return text.size();
}

// Cuts at character borders, so a multi-byte character is never split; a range that runs past the
// end just stops there.
std::string Characters(std::string_view text, std::size_t start, std::size_t count) {
  const auto from = ByteOfCharacter(text, start);
  const auto to = ByteOfCharacter(text, start + count);
  return std::string(text.substr(from, to - from));
}

// The system's local time of the moment, as the names of log files give it.
Tavrin::DateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // `tm_year` counts from 1900 and `tm_mon` from 0, hence the two corrections.
  return Tavrin::DateTime::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                    local.tm_sec);
}

}  // namespace

ConsoleMessage::ConsoleMessage(std::string_view text, std::string_view trace, EngineLogType kind)
    : message(text), type(kind) {
  if (kind == EngineLogType::Exception && !trace.empty()) {
    message += '\n';
    message += trace;
  }
}

// Both limits stay 0 here, so a file's list is never trimmed, however long it is.
MessageList::MessageList(const std::vector<std::string>& lines) {
  std::int32_t number = 0;
  for (const auto& line : lines) {
    ConsoleMessage message(line, {}, EngineLogType::Log);
    message.sequenceNumber = ++number;
    list.push_back(std::move(message));
  }
}

void MessageList::Add(ConsoleMessage message) {
  list.push_back(std::move(message));
  // With a capacity of 1000 and an overlap of 200, the 1201st entry triggers the cut and 1001
  // remain. Trimming in chunks spares a removal on each added line.
  if (capacity >= 1 && list.size() > static_cast<std::size_t>(capacity) + static_cast<std::size_t>(removeOverlap)) {
    RemoveFront(static_cast<std::size_t>(removeOverlap));
  }
}

void MessageList::RemoveFront(std::size_t count) {
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size())));
}

bool ConsoleMessageFilter::ShouldDisplayMessage(const ConsoleMessage& message) const {
  // Only the message is lowered here, so with `ignoreCase` the filter strings must already be in
  // lower case, which `SetFilters` sees to.
  const std::string text = ignoreCase ? Lowered(message.message) : message.message;
  const bool holds = std::ranges::any_of(filterStrings, [&](const std::string& wanted) {
    return !wanted.empty() && text.find(wanted) != std::string::npos;
  });
  // Empty strings never count as held. With no usable string nothing passes, or everything passes
  // under `invert`.
  return holds != invert;
}

std::string ConsoleLineText(const ConsoleMessage& message, const ConsoleLineHandlerConfiguration& config) {
  std::string text = message.message;
  const auto length = CharacterCount(text);
  // Zoom takes the place of the length limit. With a start of 20 and a length of 200, a line of 50
  // characters shows its last 30; a start past the end shows an empty window.
  if (config.useMessageZoom) {
    const auto start = std::min(static_cast<std::size_t>(std::max(config.zoomStart, 0)), length);
    const auto count = std::min(length - start, static_cast<std::size_t>(std::max(config.zoomLength, 0)));
    // The limit counts characters of the message alone, before the marker and the number are
    // added; a negative limit turns the cut off.
    text = "\u3016  " + Characters(text, start, count) + " \u3017";
  } else if (config.maxMessageLen >= 0 && length > static_cast<std::size_t>(config.maxMessageLen)) {
    text = Characters(text, 0, static_cast<std::size_t>(config.maxMessageLen)) + " (log trimmed)";
  }
  if (config.lineNumbers) {
    text = std::to_string(message.sequenceNumber) + " " + text;
  }
  return text;
}

TesterColor ConsoleLineColor(const ConsoleMessage& message, const ConsoleLineHandlerConfiguration& config) {
  if (config.enableColorFiltering) {
    const std::string text = config.caseInsensitive ? Lowered(message.message) : message.message;
    // The first enabled filter that matches wins, so the order of the configured filters matters.
    // A line that matches none turns grey whatever its kind, errors included.
    for (const auto& colour : config.settings.colorFilters) {
      const std::string wanted = config.caseInsensitive ? Lowered(colour.filterString) : colour.filterString;
      if (colour.enabled && text.find(wanted) != std::string::npos) {
        return colour.color;
      }
    }
    return {0.7F, 0.7F, 0.7F, 0.7F};
  }
  switch (message.type) {
    case EngineLogType::Warning:
      return {1, 1, 0, 1};
    case EngineLogType::Error:
    case EngineLogType::Exception:
      return {1, 0.2F, 0.4F, 1};
    default:
      return {1, 1, 1, 1};
  }
}

// The initialisers read `this->config`, as the parameter has been moved from by then. This relies
// on `config` being declared before the lists.
OutputPanel::OutputPanel(std::shared_ptr<TesterGUIConfigNode> config)
    : config(std::move(config)),
      allMessages(this->config->console.bufferLength, this->config->console.bufferRemoveChunk),
      filteredMessages(this->config->console.bufferLength, this->config->console.bufferRemoveChunk),
      localTime(LocalNow) {
  lineConfig.settings = this->config->console;
  lineConfig.maxMessageLen = this->config->console.maxMessageLen;
}

OutputPanel::~OutputPanel() {
  Teardown();
}

void OutputPanel::Setup() {
  // A second call while subscribed does nothing, so no line is heard twice.
  if (config->generalConfiguration.disableTesterGUI || logSubscription) {
    return;
  }
  logSubscription.emplace(Tavrin::EngineLogCollector::Subscribe(
      [this](std::string_view message, std::string_view trace, EngineLogType type) {
        // The console hears the main thread only; other threads' lines reach the log files of the program.
        if (ThreadUtility::IsMainThread()) {
          HandleLog(message, trace, type);
        }
      }));
}

// The subscription's callback holds a bare `this`, so it has to end before the panel does; the
// destructor calls this too.
void OutputPanel::Teardown() {
  logSubscription.reset();
}

void OutputPanel::HandleLog(std::string_view text, std::string_view trace, EngineLogType type) {
  ConsoleMessage message(text, trace, type);
  message.sequenceNumber = ++messageSequenceNumber;
  // The filtered list takes its copy first, because the full list then moves the message away.
  if (filtersEnabled && filter.ShouldDisplayMessage(message)) {
    filteredMessages.Add(message);
  }
  allMessages.Add(std::move(message));
  if (liveFeed) {
    refreshRequested = true;
  }
  if (autoScroll) {
    scrollNeeded = true;
  }
  // The stream is tested as well as the optional: while a failed open is being reported, `writer`
  // holds a stream that cannot be written.
  if (writer && *writer) {
    *writer << text << '\n' << std::flush;
  }
}

void OutputPanel::SetVisible(bool value) {
  if (visible == value) {
    return;
  }
  // The value is set before the event is raised, so a listener that calls back with the same value
  // returns at once instead of looping.
  visible = value;
  VisibilityChanged.Raise(value);
}

// Several requests between two calls collapse into one redraw.
bool OutputPanel::TakeRefresh() {
  return std::exchange(refreshRequested, false);
}

bool OutputPanel::TakeScroll() {
  return std::exchange(scrollNeeded, false);
}

const MessageList& OutputPanel::Shown() const {
  if (liveFeed) {
    return filtersEnabled ? filteredMessages : allMessages;
  }
  return filtersEnabled ? filteredFileMessages : fileMessages;
}

// Numbering carries on after a clear, as `messageSequenceNumber` is left alone, and an opened
// file's lines stay.
void OutputPanel::Clear() {
  allMessages.Clear();
  filteredMessages.Clear();
  refreshRequested = true;
}

bool OutputPanel::ClearHalf() {
  if (allMessages.Count() < 30) {
    return false;
  }
  // An odd count rounds down: of 31 lines the oldest 15 go and 16 stay.
  allMessages.RemoveFront(allMessages.Count() / 2);
  refreshRequested = true;
  return true;
}

void OutputPanel::CopyToClipboard() {
  std::string text;
  for (const auto& message : allMessages) {
    text += message.message;
    text += "\n\n";
  }
  // Logged after the text is complete, so a line this adds to the console cannot end up in the
  // copy or disturb the loop.
  Log::Info("copied " + std::to_string(allMessages.Count()));
  if (clipboard) {
    clipboard(text);
  }
}

void OutputPanel::SetFilters(std::vector<std::string> filters, bool inverted) {
  if (lineConfig.caseInsensitive) {
    std::erase(filters, std::string());
    for (auto& wanted : filters) {
      wanted = Lowered(wanted);
    }
  }
  // With no strings left the filter goes off altogether, even when `inverted` is set, so all lines
  // show.
  const bool any = !filters.empty();
  filter.filterStrings = std::move(filters);
  filter.invert = inverted;
  SetFilterEnabled(any);
}

// Turning the filter on rebuilds the filtered lists from their sources, since lines that arrived
// while it was off were not added to them. It is also called again with the filter already on, to
// apply new strings or a new file.
void OutputPanel::SetFilterEnabled(bool value) {
  filtersEnabled = value;
  filter.ignoreCase = lineConfig.caseInsensitive;
  refreshRequested = true;
  if (!value) {
    DisplayStatus("Filters disabled. ");
    return;
  }
  MessageList& target = liveFeed ? filteredMessages : filteredFileMessages;
  const MessageList& source = liveFeed ? allMessages : fileMessages;
  target.Clear();
  for (const auto& message : source) {
    if (filter.ShouldDisplayMessage(message)) {
      target.Add(message);
    }
  }
  if (!liveFeed) {
    // The live copy follows the filter too, for when the live lines show again.
    filteredMessages.Clear();
    for (const auto& message : allMessages) {
      if (filter.ShouldDisplayMessage(message)) {
        filteredMessages.Add(message);
      }
    }
  }
  DisplayStatus(fmt::format("Filtered {} vs {} ({})", filteredMessages.Count(), allMessages.Count(),
                            fmt::join(filter.filterStrings, ", ")));
}

void OutputPanel::DisplayStatus(const std::string& message) const {
  if (status) {
    status(message);
  }
}

std::filesystem::path OutputPanel::LogFolder() {
  return FileUtility::Paths().PersistentDataPath;
}

std::string OutputPanel::LocalStamp() const {
  // Dashes stand in for colons to suit file names, and the year keeps its last two digits, 2031
  // becoming 31.
  const auto now = localTime();
  return fmt::format("{:02}-{:02}-{:02} {:02}-{:02}-{:02}", now.Year() % 100, now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second());
}

void OutputPanel::StartRecordingLog(bool previous) {
  if (writer) {
    DisplayStatus("Already in record");
    return;
  }
  const auto name = std::string(previous ? "Log " : "Partial ") + LocalStamp() + ".log";
  const auto path = LogFolder() / name;
  // A failure to create the folder needs no handling of its own: the open below then fails and is
  // reported.
  std::error_code ignored;
  std::filesystem::create_directories(LogFolder(), ignored);
  writer.emplace(path, std::ios::binary | std::ios::trunc);
  if (!*writer) {
    Log::Error("Could not open the log file " + path.string());
    // Emptied again so that `IsRecording` stays false and a later start is not refused.
    writer.reset();
    return;
  }
  recordingPath = path;
  std::size_t written = 0;
  if (previous) {
    for (const auto& message : allMessages) {
      *writer << message.message << '\n';
      ++written;
    }
    *writer << std::flush;
  }
  DisplayStatus(fmt::format("Wrote {} messages to {}, will carry on writing", written, name));
}

void OutputPanel::StopRecordingLog() {
  if (!writer) {
    DisplayStatus("Was stopped already.");
    return;
  }
  writer.reset();
  DisplayStatus("Stopped recording log.");
}

void OutputPanel::Finish() {
  if (!writer) {
    return;
  }
  *writer << "Log closed normally\n" << std::flush;
  writer.reset();
}

void OutputPanel::OpenFile(const std::filesystem::path& path) {
  std::error_code error;
  // The overload with an error code returns false for a missing path instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    Log::Error("File not found: " + path.string());
    return;
  }
  Log::Info("Opening file: " + path.string());
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Could not read the log file " + path.string());
    return;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // `std::getline` strips only the line feed, so files with CRLF endings would keep a stray
    // carriage return on each row.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
  }
  // Reaching the end also stops the loop; `bad` singles out a real read error, and the lists shown
  // before then stay as they were.
  if (file.bad()) {
    Log::Error("Could not read the log file " + path.string());
    return;
  }
  fileMessages = MessageList(lines);
  liveFeed = false;
  // The filtered file list still belongs to the file opened before. `liveFeed` must already be
  // false here, as `SetFilterEnabled` picks its source and target by it.
  if (filtersEnabled) {
    SetFilterEnabled(true);
  }
  refreshRequested = true;
}

// No refiltering is needed: `HandleLog` and `SetFilterEnabled` keep the filtered live list current
// while a file shows.
void OutputPanel::StartLiveFeed() {
  liveFeed = true;
  refreshRequested = true;
  DisplayStatus("Live feed started");
}

}  // namespace Ombrel
