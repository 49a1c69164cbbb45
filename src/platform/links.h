// Opening web pages in the player's browser, such as the store's page of another game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

// Only complete http and https addresses are opened: a link may come from outside, and another scheme could make the
// desktop open a local file or run a program.
bool IsOpenableLink(std::string_view url);

class ILinkOpener {
 public:
  virtual ~ILinkOpener() = default;

  // False when the link is not openable, or nothing could open it.
  virtual bool Open(std::string_view url) = 0;
};

// Keeps the openable links it is given, for tests.
class RecordingLinkOpener final : public ILinkOpener {
 public:
  bool Open(std::string_view url) override;

  std::vector<std::string> Opened;
};

}  // namespace Tavrin
