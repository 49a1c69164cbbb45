/*
 * Decides which addresses may be opened, and applies that rule in an opener that only records
 * them.
 */
#include "platform/links.h"

#include <algorithm>

#include "base/strings.h"

namespace Tavrin {

bool IsOpenableLink(std::string_view url) {
  const auto separator = url.find("://");
  if (separator == std::string_view::npos) {
    return false;
  }
  const std::string scheme = ToLower(url.substr(0, separator));
  const std::string_view rest = url.substr(separator + 3);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // char may be signed: without the cast, bytes from 0x80 up would compare below a space and be
  // refused, and with them non-ASCII text in UTF-8.
  const bool plain = std::ranges::all_of(url, [](char letter) {
    const auto code = static_cast<unsigned char>(letter);
    return code > ' ' && code != 0x7F;
  });
  return (scheme == "http" || scheme == "https") && !host.empty() && plain;
}

bool RecordingLinkOpener::Open(std::string_view url) {
  if (!IsOpenableLink(url)) {
    return false;
  }
  Opened.emplace_back(url);
  return true;
}

}  // namespace Tavrin
