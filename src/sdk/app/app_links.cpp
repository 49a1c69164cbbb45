/*
 * Turns a link's text into an AppLink and tells listeners when an Android view intent brings one.
 * AppLink::Parse cuts the text apart and fills ParsedQuery from the pairs that HttpValueCollection
 * splits and decodes. The service reads the intent once while initializing and again when the
 * platform calls back; both ways go through GetAppLinkFromIntent, which stores the result in link
 * before AppOpenedWithAppLink is raised. The running flag bounds this: after OnDeinitialize a new
 * intent is only logged.
 */
#include "sdk/app/app_links.h"

#include <stdexcept>

#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

// Both cases count, so 'b' and 'B' give 11. The -1 for other characters is what PercentDecode
// tests before it combines two digits.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') {
    return digit - '0';
  }
  if (digit >= 'a' && digit <= 'f') {
    return digit - 'a' + 10;
  }
  if (digit >= 'A' && digit <= 'F') {
    return digit - 'A' + 10;
  }
  return -1;
}

// "%41" becomes "A"; a "+" stays a "+", and a "%" without two digits stays as it is.
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == '%' && index + 2 < text.size() && HexValue(text[index + 1]) >= 0 &&
        HexValue(text[index + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[index + 1]) * 16 + HexValue(text[index + 2]));
      index += 2;
    } else {
      decoded += text[index];
    }
  }
  return decoded;
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const char character : text) {
    // A plain char may be negative above 0x7F, which isalnum does not accept; as an unsigned byte
    // it also formats as exactly two hex digits.
    const auto byte = static_cast<unsigned char>(character);
    if (std::isalnum(byte) != 0 || character == '-' || character == '_' || character == '.' || character == '~') {
      encoded += character;
    } else {
      encoded += fmt::format("%{:02X}", byte);
    }
  }
  return encoded;
}

}  // namespace

HttpValueCollection::HttpValueCollection(std::string_view query, bool decode) {
  if (!query.empty()) {
    FillFromString(query, decode);
  }
}

void HttpValueCollection::FillFromString(std::string_view query, bool decode) {
  std::size_t position = 0;
  while (position < query.size()) {
    // With no "&" left, find gives npos; the minimum makes the last segment end with the text.
    const std::size_t end = std::min(query.find('&', position), query.size());
    const std::string_view segment = query.substr(position, end - position);
    const std::size_t equals = segment.find('=');
    std::optional<std::string> key;
    std::string value(segment);
    // Only the first "=" splits: "a=b=c" gives the key "a" and the value "b=c". Without one, the
    // whole segment stays in value and key stays empty.
    if (equals != std::string_view::npos) {
      key = std::string(segment.substr(0, equals));
      value = std::string(segment.substr(equals + 1));
    }
    // Raw filling keeps a segment that has no "="; decoding adds only segments with a key.
    if (!decode) {
      Add(std::move(key), std::move(value));
    } else if (key) {
      Add(PercentDecode(*key), PercentDecode(value));
    }
    // A "&" that ends the text leaves one more, empty pair.
    if (end + 1 == query.size()) {
      Add(std::nullopt, {});
    }
    position = end + 1;
  }
}

void HttpValueCollection::Add(std::optional<std::string> key, std::string value) {
  pairs.push_back({.Key = std::move(key), .Value = std::move(value)});
}

const HttpValue* HttpValueCollection::Find(std::string_view key) const {
  for (const auto& pair : pairs) {
    if (pair.Key && Tavrin::EqualsIgnoringCase(*pair.Key, key)) {
      return &pair;
    }
  }
  return nullptr;
}

const std::string& HttpValueCollection::operator[](std::string_view key) const {
  const HttpValue* found = Find(key);
  if (found == nullptr) {
    throw std::invalid_argument(fmt::format("The query has no key \"{}\".", key));
  }
  return found->Value;
}

// Changes the first match only and never adds a pair; later pairs with the same key keep their
// values.
void HttpValueCollection::Set(std::string_view key, std::string value) {
  auto* found = const_cast<HttpValue*>(Find(key));
  if (found == nullptr) {
    throw std::invalid_argument(fmt::format("The query has no key \"{}\".", key));
  }
  found->Value = std::move(value);
}

bool HttpValueCollection::ContainsKey(std::string_view key) const {
  return Find(key) != nullptr;
}

std::vector<std::string> HttpValueCollection::GetValues(std::string_view key) const {
  std::vector<std::string> values;
  for (const auto& pair : pairs) {
    if (pair.Key && Tavrin::EqualsIgnoringCase(*pair.Key, key)) {
      values.push_back(pair.Value);
    }
  }
  return values;
}

void HttpValueCollection::Remove(std::string_view key) {
  std::erase_if(pairs, [&](const HttpValue& pair) { return pair.Key && Tavrin::EqualsIgnoringCase(*pair.Key, key); });
}

// Excluded keys are compared exactly, unlike in Find: excluding "ID" still writes "id".
std::string HttpValueCollection::ToString(bool encode, const std::vector<std::string>& excludedKeys) const {
  std::string text;
  for (const auto& pair : pairs) {
    if (pair.Key && std::ranges::find(excludedKeys, *pair.Key) != excludedKeys.end()) {
      continue;
    }
    if (!text.empty()) {
      text += '&';
    }
    if (pair.Key) {
      text += (encode ? PercentEncode(*pair.Key) : *pair.Key) + "=";
    }
    if (!pair.Value.empty()) {
      text += encode ? PercentEncode(pair.Value) : pair.Value;
    }
  }
  return text;
}

HttpValueCollection HttpUtility::ParseQueryString(std::string_view query) {
  if (query.starts_with('?')) {
    query.remove_prefix(1);
  }
  return {query, true};
}

std::optional<AppLink> AppLink::Parse(std::string_view text) {
  // scheme ":" "//" authority, then path, query and fragment.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(text[0])) == 0 ||
      text.substr(colon + 1, 2) != "//") {
    return std::nullopt;
  }
  const std::string_view rest = text.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User data and port are not part of the domain: "me@Shop:8080" is cut to "Shop" and stored as
  // "shop".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  const std::string_view host = authority.substr(0, authority.find(':'));
  if (host.empty()) {
    return std::nullopt;
  }
  AppLink link;
  link.Domain = Tavrin::ToLower(host);
  link.FullPath = text;
  if (const auto question = text.find('?'); question != std::string_view::npos) {
    // Without a "#" the count is far too large, and substr cuts it to the end of the text.
    link.RawQuery = text.substr(question, text.find('#', question) - question);
  }
  // A failure here costs only query values: the link is still returned, with the pairs added
  // before the error.
  try {
    const HttpValueCollection values = HttpUtility::ParseQueryString(link.RawQuery);
    for (const auto& pair : values.Pairs()) {
      if (!pair.Key) {
        Exceptions::Throw(std::invalid_argument("A query value without a key cannot be kept."));
        continue;
      }
      link.ParsedQuery->AddProperty(*pair.Key, pair.Value);
    }
  } catch (const std::exception& error) {
    Log::InfoFormat("{0} :: Exception {1} while Parsing Query => {2}", "AppLink", error.what(), link.RawQuery);
  }
  return link;
}

bool AppLinksService::DecodeUniversalLink(std::string_view text) {
  // Parsed into a local first, so that a refused text cannot overwrite the link held.
  auto parsed = AppLink::Parse(text);
  if (!parsed) {
    Log::ErrorFormat("\"{0}\" is not an absolute link.", text);
    return false;
  }
  link = std::move(parsed);
  return true;
}

void AppLinksService::OnInitialize() {
  platform.setCallbackListener([this] { AppHasNewIntent(); });
  running = true;
  // The launch event is raised during initialization; whoever subscribes later has to read
  // CurrentAppLink instead.
  if (GetAppLinkFromIntent()) {
    AppOpenedWithAppLink.Raise(*link, AppOpenTrigger::Launch);
  }
}

void AppLinksService::OnDeinitialize() {
  running = false;
  platform.setCallbackListener(
      [] { Log::Error("Application has new Intent, but App Links Service is not initialized."); });
}

// True only when a new link was stored. No intent, another action or a text that Parse refuses
// gives false, and link keeps its earlier value.
bool AppLinksService::GetAppLinkFromIntent() {
  const auto intent = platform.getIntent();
  if (!intent) {
    return false;
  }
  Log::InfoFormat("AndroidAppleLinksService :: GetAppIntent :: appLinkAction={0}", intent->Action);
  if (intent->Action != IntentActionView) {
    return false;
  }
  Log::InfoFormat("AndroidAppleLinksService :: GetAppIntent :: appLinkData={0}", intent->DataString);
  return DecodeUniversalLink(intent->DataString);
}

void AppLinksService::AppHasNewIntent() {
  if (!running) {
    Log::Error("Application has new Intent, but App Links Service is not initialized.");
    return;
  }
  Log::Info("AndroidLinksService :: AppHasNewIntent");
  if (!GetAppLinkFromIntent()) {
    return;
  }
  if (const auto host = Core::FrameHost()) {
    host->InvokeAfterRealtime(
        [this] {
          // The call comes 0.01 seconds later, when the service may have been deinitialized, so
          // running is tested again. The link passed is the one held at that moment.
          if (running && link) {
            AppOpenedWithAppLink.Raise(*link, AppOpenTrigger::BackFromBackground);
          }
        },
        0.01);
  }
}

}  // namespace Ombrel
