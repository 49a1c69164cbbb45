#include "framework/services/log_manager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>

namespace Tavrin {
namespace {

std::atomic<LogLevel> minimumLevel = LogLevel::Trace;

struct OutputHolder {
  std::mutex Mutex;
  // Shared, so that a line takes the output without copying it.
  std::shared_ptr<const LogOutput> Output;
  // Counts the outputs set, so that a thread sees without a lock whether the one it took last is still the one.
  std::atomic<std::uint64_t> Generation = 0;
};

// Never destroyed, because destructors of other statics may still log.
OutputHolder& Holder() {
  static auto* holder = new OutputHolder;
  return *holder;
}

// The output as this thread took it last, taken again only once another has been set: a line costs no lock.
const std::shared_ptr<const LogOutput>& CurrentOutput() {
  struct Taken {
    std::uint64_t Generation = std::numeric_limits<std::uint64_t>::max();
    std::shared_ptr<const LogOutput> Output;
    // Kept for a line that is still in the one before, should its output write a line of its own.
    std::shared_ptr<const LogOutput> Before;
  };
  thread_local Taken taken;
  OutputHolder& holder = Holder();
  if (holder.Generation.load(std::memory_order_acquire) != taken.Generation) {
    const std::scoped_lock lock(holder.Mutex);
    taken.Before = std::exchange(taken.Output, holder.Output);
    taken.Generation = holder.Generation.load(std::memory_order_relaxed);
  }
  return taken.Output;
}

// The time of day to the millisecond, "14:03:12.457". The clock's reading of hours, minutes and seconds is kept for
// the second in which a thread logs again, as a busy thread does many times.
void AppendLocalTime(fmt::memory_buffer& line) {
  struct Second {
    std::time_t Seconds = -1;
    std::array<char, 8> Text{};
  };
  thread_local Second last;
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  if (seconds != last.Seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    fmt::format_to_n(last.Text.data(), last.Text.size(), "{:02}:{:02}:{:02}", local.tm_hour, local.tm_min,
                     local.tm_sec);
    last.Seconds = seconds;
  }
  line.append(last.Text.data(), last.Text.data() + last.Text.size());
  const std::array<char, 4> fraction{'.', static_cast<char>('0' + milliseconds / 100),
                                     static_cast<char>('0' + milliseconds / 10 % 10),
                                     static_cast<char>('0' + milliseconds % 10)};
  line.append(fraction.data(), fraction.data() + fraction.size());
}

// Writes one argument as "{}" would, the common kinds without parsing a format for each.
class ArgumentWriter {
 public:
  explicit ArgumentWriter(fmt::memory_buffer& into) : text(into) {}

  void operator()(fmt::string_view value) const { text.append(value.data(), value.data() + value.size()); }
  void operator()(const char* value) const { (*this)(fmt::string_view(value)); }
  template <typename Integer>
    requires(std::is_integral_v<Integer> && sizeof(Integer) <= sizeof(std::int64_t) && !std::is_same_v<Integer, bool> &&
             !std::is_same_v<Integer, char>)
  void operator()(Integer value) const {
    const fmt::format_int digits(value);
    text.append(digits.data(), digits.data() + digits.size());
  }
  template <typename Other>
  void operator()(Other) const {
    fmt::vformat_to(fmt::appender(text), "{}", fmt::format_args(&argument, 1));
  }

  fmt::format_args::format_arg argument;

 private:
  fmt::memory_buffer& text;
};

}  // namespace

std::string_view ToShortName(LogLevel level) {
  // In the order of the levels.
  constexpr std::array<std::string_view, 6> ShortNames = {"[TRC]", "[DBG]", "[INF]", "[WRN]", "[ERR]", "[CRT]"};
  const auto index = static_cast<std::size_t>(level);
  return index < ShortNames.size() ? ShortNames[index] : "[UNK]";
}

namespace {

// Fills the template's holes in turn: `Fill(text, index)` appends the argument of that index and says whether there was
// one.
template <typename Output, typename Filler>
void FillTemplate(Output& text, std::string_view message, const Filler& fill) {
  std::size_t next = 0;
  while (!message.empty()) {
    // What runs up to the next brace is copied whole. The first closing brace is also the one that ends a hole that
    // opens before it.
    const auto opening = message.find('{');
    const auto closing = message.find('}');
    const auto brace = std::min(std::min(opening, closing), message.size());
    text.append(message.data(), message.data() + brace);
    message.remove_prefix(brace);
    if (message.empty()) {
      break;
    }
    const char letter = message.front();
    if (message.size() > 1 && message[1] == letter) {
      text.push_back(letter);
      message.remove_prefix(2);
      continue;
    }
    const auto close = letter == '{' && closing != std::string_view::npos ? closing - brace : std::string_view::npos;
    if (close != std::string_view::npos && fill(text, next)) {
      ++next;
      message.remove_prefix(close + 1);
    } else {
      text.push_back(letter);
      message.remove_prefix(1);
    }
  }
}

}  // namespace

std::string FillLogTemplate(std::string_view message, const std::vector<std::string>& arguments) {
  std::string text;
  text.reserve(message.size());
  FillTemplate(text, message, [&arguments](std::string& into, std::size_t index) {
    if (index >= arguments.size()) {
      return false;
    }
    into += arguments[index];
    return true;
  });
  return text;
}

void FillLogTemplate(fmt::memory_buffer& text, std::string_view message, fmt::format_args arguments) {
  FillTemplate(text, message, [&arguments](fmt::memory_buffer& into, std::size_t index) {
    ArgumentWriter writer(into);
    writer.argument = arguments.get(static_cast<int>(index));
    if (!writer.argument) {
      return false;
    }
    fmt::visit_format_arg(writer, writer.argument);
    return true;
  });
}

void Logger::Error(std::string_view message, const std::exception_ptr& failure) const {
  Write(LogLevel::Error, "{Message}\n{Failure}", message, failure);
}

void Logger::Warning(std::string_view message, const std::exception_ptr& failure) const {
  Write(LogLevel::Warning, "{Message}\n{Failure}", message, failure);
}

std::string Logger::DescribeFailure(const std::exception_ptr& failure) {
  return DescribeException(failure);
}

bool Logger::IsWritten(LogLevel level) {
  return level >= minimumLevel.load(std::memory_order_relaxed);
}

void Logger::Emit(LogLevel level, std::string_view message, fmt::format_args arguments) const {
  fmt::memory_buffer line;
  const auto name = ToShortName(level);
  line.append(name.data(), name.data() + name.size());
  line.push_back('[');
  AppendLocalTime(line);
  constexpr std::string_view after = "] ";
  line.append(after.data(), after.data() + after.size());
  line.append(category.data(), category.data() + category.size());
  line.push_back('\n');
  FillLogTemplate(line, message, arguments);
  const auto& output = CurrentOutput();
  const std::string_view text(line.data(), line.size());
  if (output) {
    (*output)(level, category, text);
  } else {
    Report(level, text);
  }
}

const Logger& LogManager::Global() {
  static const auto* global = new Logger("Global");
  return *global;
}

void LogManager::SetMinimumLevel(LogLevel level) {
  minimumLevel = level;
}

LogOutput LogManager::SetOutput(LogOutput output) {
  auto replacement = output ? std::make_shared<const LogOutput>(std::move(output)) : nullptr;
  std::shared_ptr<const LogOutput> previous;
  {
    const std::scoped_lock lock(Holder().Mutex);
    previous = std::exchange(Holder().Output, std::move(replacement));
    Holder().Generation.fetch_add(1, std::memory_order_release);
  }
  return previous ? *previous : LogOutput();
}

}  // namespace Tavrin
