// App links: a web link that opened the app, or brought it back, parsed into its domain, the text as received, its
// query and the query's values; the service keeps the latest and tells whether it launched the app.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "platform/app_links.h"
#include "sdk/core/core_service.h"
#include "sdk/data/property_tree.h"

namespace Ombrel {

struct HttpValue {
  std::optional<std::string> Key;
  std::string Value;
};

// The pairs of a query in order; several may share a key, and keys are matched regardless of case.
class HttpValueCollection {
 public:
  HttpValueCollection() = default;
  HttpValueCollection(std::string_view query, bool decode);

  void Add(std::optional<std::string> key, std::string value);
  // The first pair with the key; none is an argument error.
  const std::string& operator[](std::string_view key) const;
  void Set(std::string_view key, std::string value);
  bool ContainsKey(std::string_view key) const;
  std::vector<std::string> GetValues(std::string_view key) const;
  void Remove(std::string_view key);
  std::string ToString(bool encode = true, const std::vector<std::string>& excludedKeys = {}) const;

  const std::vector<HttpValue>& Pairs() const { return pairs; }

 private:
  void FillFromString(std::string_view query, bool decode);
  const HttpValue* Find(std::string_view key) const;

  std::vector<HttpValue> pairs;
};

namespace HttpUtility {
// Without one leading "?", decoded.
HttpValueCollection ParseQueryString(std::string_view query);
}  // namespace HttpUtility

enum class AppOpenTrigger { Launch = 0, BackFromBackground = 1 };

struct AppLink {
  std::string Domain;
  // As received.
  std::string FullPath;
  // With its leading "?"; empty when there is none.
  std::string RawQuery;
  // One text per pair, by the decoded key; the first of a repeated key.
  std::shared_ptr<PropertyTree> ParsedQuery = std::make_shared<PropertyTree>();

  // None when the text is not an absolute URI.
  static std::optional<AppLink> Parse(std::string_view text);
};

class IAppLinksService : public virtual ICoreService {
 public:
  Tavrin::Event<const AppLink&, AppOpenTrigger> AppOpenedWithAppLink;

  // None until a link came.
  virtual const std::optional<AppLink>& CurrentAppLink() const = 0;
};

class AppLinksService final : public CoreService, public IAppLinksService {
 public:
  static constexpr std::string_view IntentActionView = "android.intent.action.VIEW";

  explicit AppLinksService(Tavrin::IAppLinksPlatform& platform) : platform(platform) {}

  const std::optional<AppLink>& CurrentAppLink() const override { return link; }
  // False, leaving the current link, when the text is not an absolute URI.
  bool DecodeUniversalLink(std::string_view text);

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  bool GetAppLinkFromIntent();
  void AppHasNewIntent();

  Tavrin::IAppLinksPlatform& platform;
  std::optional<AppLink> link;
  bool running = false;
};

}  // namespace Ombrel
