// The few values that the client keeps across runs to log in and to pick its definitions: per server type the login
// token and the user id, encrypted under a key bound to this device and app; the server types that have them; the
// device's random key material; and the content data version. All live in the preferences.
//
// An encrypted value is the 16-byte initialisation vector as 32 upper-case hex digits followed by the Base64 of the
// AES-256-CBC ciphertext. The key is the SHA-256 of the device identifier, the device key, the storage key text (a
// setting) and the package identifier.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json/json.h"
#include "framework/services/log_manager.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"

namespace Tavrin {

struct LocalStorageSettings {
  std::string DeviceIdentifier;
  std::string PackageIdentifier;
  // The same on every device and in every run; changing it makes the stored values unreadable, and they are cleared.
  std::string StorageKeyText;
};

enum class RemoveDeviceKey { No, Yes };

class LocalStorageHelper {
 public:
  static constexpr std::size_t DeviceKeySize = 256;
  static constexpr std::size_t VectorSize = 16;
  static constexpr std::int64_t DefaultDataVersion = -1;

  // With a secret store that runs, the device key is kept there rather than in the preferences, so that what the
  // preferences hold cannot be decrypted from the save folder alone; a key already in the preferences moves there.
  LocalStorageHelper(Preferences& preferences, LocalStorageSettings settings, const IClock& clock,
                     ISecretStore* secrets = nullptr);

  void CacheLoginToken(std::string_view serverType, std::string_view token);
  void RemoveCachedLoginToken(std::string_view serverType);

  // A stored token that cannot be decrypted is deleted.
  std::optional<std::string> TryGetCachedLoginToken(std::string_view serverType);

  // A token that is not yet valid, or that expires within three minutes, is not given. The expiry is set when the
  // token's claims could be read.
  std::optional<std::string> TryGetValidCachedLoginToken(std::string_view serverType, DateTime* expiry = nullptr);

  // The "unique_name" claim of the stored token.
  std::optional<std::string> TryGetCachedLoginPublicId(std::string_view serverType);

  std::optional<std::string> TryGetUserId(std::string_view serverType);

  // The device identifier becomes the user id the first time.
  std::string GetOrCreateUserId(std::string_view serverType);
  void ReplaceUserId(std::string_view userId, std::string_view serverType);
  void RemoveUserId(std::string_view serverType, RemoveDeviceKey removeDeviceKey);
  void RemoveAllUserIds(RemoveDeviceKey removeDeviceKey);
  std::vector<std::string> GetAllServerTypes() const;

  // These four may be called from any thread.
  void SetDataVersion(std::int64_t version);
  // -1 when none is stored.
  std::int64_t GetDataVersion();
  std::optional<std::int64_t> TryGetDataVersion();
  void ResetDataVersion();

  // What the key text and vector make of a text, and back; nothing when it does not decrypt.
  std::string Encrypt(std::string_view plain);
  std::optional<std::string> Decrypt(std::string_view stored);

 private:
  std::string DeriveKey();
  // Base64 of the device key, made the first time.
  std::string DeviceKey();
  void RemoveDeviceKeyEverywhere();
  std::optional<std::string> ReadEncrypted(const std::string& key, std::string_view failure);
  static JsonValue TokenClaims(std::string_view token);
  void AddServerType(std::string_view serverType);
  void RemoveServerType(std::string_view serverType);

  Preferences& preferences;
  LocalStorageSettings settings;
  const IClock& clock;
  Logger logger = LogManager::GetLogger("LocalStorageHelper");
  // The data version is stored by the thread that writes the local copy of the definitions.
  std::mutex dataVersionMutex;
  std::optional<std::int64_t> dataVersion;
  ISecretStore* secrets;
  std::optional<std::string> deviceKey;
  bool warnedOfNoSecretStore = false;
};

}  // namespace Tavrin
