/*
 * Keeps named secrets in the desktop's Secret Service through blocking libsecret calls.
 * DesktopSecretStore hands out one store for each application identifier, and that store asks once
 * whether a service is running and remembers the answer. Reads, writes and removals check that
 * answer first and do nothing without a service. Items are found by the pair of application
 * identifier and name, so two applications may use the same name without meeting.
 */
#include "platform/secret_store.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <libsecret/secret.h>

namespace Tavrin {
namespace {

// With no flags set, libsecret matches the schema's name as well as the attributes, so renaming
// either one hides the items already saved. The null entry ends the attribute list.
const SecretSchema& Schema() {
  static const SecretSchema schema = {"com.tavrin.lumex.Secret",
                                      SECRET_SCHEMA_NONE,
                                      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return schema;
}

// Lets a unique_ptr own the error that a GLib call hands back, so each early return frees it. A
// null error is never passed to the deleter.
struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPointer = std::unique_ptr<GError, ErrorDeleter>;

class LibsecretStore final : public ISecretStore {
 public:
  explicit LibsecretStore(std::string applicationIdentifier) : application(std::move(applicationIdentifier)) {}

  bool IsAvailable() override {
    const std::scoped_lock lock(mutex);
    // Empty until the first question. The lock is held through the probe, so threads that ask
    // together share one result; a service that starts later goes unnoticed by this store.
    if (!available) {
      available = Probe();
    }
    return *available;
  }

  std::optional<std::string> Lookup(std::string_view name) override {
    if (!IsAvailable()) {
      return std::nullopt;
    }
    GError* raw = nullptr;
    const std::string key(name);
    gchar* found = secret_password_lookup_sync(&Schema(), nullptr, &raw, "application", application.c_str(), "name",
                                               key.c_str(), nullptr);
    const ErrorPointer error(raw);
    // A failed lookup and a missing item look the same to the caller.
    if (error || found == nullptr) {
      return std::nullopt;
    }
    // The text is copied before libsecret's own buffer goes back to the function that must free
    // it.
    std::string secret(found);
    secret_password_free(found);
    return secret;
  }

  bool Store(std::string_view name, std::string_view secret) override {
    if (!IsAvailable()) {
      return false;
    }
    GError* raw = nullptr;
    const std::string key(name);
    const std::string value(secret);
    // The label is what a keyring program shows; lookups go by the attributes alone.
    const std::string label = application + " " + key;
    const gboolean stored =
        secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &raw,
                                   "application", application.c_str(), "name", key.c_str(), nullptr);
    const ErrorPointer error(raw);
    return stored != FALSE && !error;
  }

  void Remove(std::string_view name) override {
    if (!IsAvailable()) {
      return;
    }
    GError* raw = nullptr;
    const std::string key(name);
    secret_password_clear_sync(&Schema(), nullptr, &raw, "application", application.c_str(), "name", key.c_str(),
                               nullptr);
    // Held only to be freed: a failed removal is not reported.
    const ErrorPointer error(raw);
  }

 private:
  // Without a session bus libsecret would try to start one; with a bus but no Secret Service the lookup fails.
  bool Probe() const {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty address counts as none.
    if (bus == nullptr || *bus == '\0') {
      return false;
    }
    GError* raw = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw);
    const ErrorPointer error(raw);
    if (service == nullptr || error) {
      return false;
    }
    // The proxy may be made without the service; it is there only if the bus knows an owner of its name.
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service));
    const bool running = owner != nullptr;
    g_free(owner);
    g_object_unref(service);
    return running;
  }

  std::string application;
  std::mutex mutex;
  std::optional<bool> available;
};

}  // namespace

ISecretStore& DesktopSecretStore(std::string_view applicationIdentifier) {
  static std::mutex mutex;
  // Entries are never erased, so a returned reference stays good until the program's statics are
  // destroyed. The transparent comparison finds a string_view without building a string.
  static std::map<std::string, std::unique_ptr<LibsecretStore>, std::less<>> stores;
  const std::scoped_lock lock(mutex);
  auto found = stores.find(applicationIdentifier);
  if (found == stores.end()) {
    found = stores
                .emplace(std::string(applicationIdentifier),
                         std::make_unique<LibsecretStore>(std::string(applicationIdentifier)))
                .first;
  }
  return *found->second;
}

}  // namespace Tavrin
