// The system's clipboard, which testers' tools copy values and the console to.
#pragma once

#include <string>
#include <vector>

namespace Tavrin {

class IClipboard {
 public:
  virtual ~IClipboard() = default;

  virtual void SetText(const std::string& text) = 0;
};

// Keeps what was copied, for tests and where there is no system clipboard.
class RecordingClipboard final : public IClipboard {
 public:
  void SetText(const std::string& text) override { Copied.push_back(text); }

  std::vector<std::string> Copied;
};

}  // namespace Tavrin
