// A small log that a section embeds to show its own recent events, apart from the console: a nested foldout titled
// with the number of lines logged, which keeps only its newest lines under a grey note of how many it dropped, stamps
// each line with the seconds since start, and brightens for a moment when a line arrives while it can be seen.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "base/async/event.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

class ILogFoldout {
 public:
  virtual ~ILogFoldout() = default;

  virtual bool LogTimes() const = 0;
  virtual void SetLogTimes(bool value) = 0;
  virtual std::int32_t Capacity() const = 0;
  virtual void SetCapacity(std::int32_t value) = 0;
  // Never throws to its caller.
  virtual void Log(const std::string& message) = 0;
  virtual void Clear() = 0;
  // "← " and the message.
  virtual void LogIncoming(const std::string& message) = 0;
  // "→ " and the message.
  virtual void LogSent(const std::string& message) = 0;
  virtual TesterElementPtr GetVisualElement() = 0;
};

class LogFoldout final : public ILogFoldout {
 public:
  // `parent` makes the log's foldout; an empty name titles it "Logs".
  LogFoldout(IElementFactory& parent, const std::string& name, bool startOpen);

  bool LogTimes() const override { return logTimes; }
  void SetLogTimes(bool value) override { logTimes = value; }
  std::int32_t Capacity() const override { return capacity; }
  void SetCapacity(std::int32_t value) override { capacity = value; }
  void Log(const std::string& message) override;
  void Clear() override;
  void LogIncoming(const std::string& message) override { Log("\u2190 " + message); }
  void LogSent(const std::string& message) override { Log("\u2192 " + message); }
  TesterElementPtr GetVisualElement() override { return root; }

  std::int32_t LogCount() const { return logCount; }
  std::int32_t RemovedCount() const { return removedCount; }

  static constexpr float DimOpacity = 0.7F;

 private:
  void AddLine(const std::string& message);
  void Brighten();

  std::string headerFormat;
  std::shared_ptr<IElementFactory> factory;
  TesterElementPtr root;
  std::deque<TesterElementPtr> lines;
  TesterElementPtr statusLabel;
  std::int32_t logCount = 0;
  std::int32_t removedCount = 0;
  bool logTimes = true;
  std::int32_t capacity = 10;
  bool clearButtonMade = false;
  Tavrin::Subscription brightening;
  float brightness = DimOpacity;
};

}  // namespace Ombrel
