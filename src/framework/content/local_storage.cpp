/*
 * Stores login tokens and user ids per server type, encrypted in the preferences, with a plain
 * data version beside them. Encrypt and Decrypt share a key that DeriveKey hashes from the
 * settings and the device key, which DeviceKey finds, moves or creates. Reads pass through
 * ReadEncrypted, which deletes a value it cannot decrypt, so a lost device key costs the values it
 * encrypted. The mutex covers the data version alone.
 */
#include "framework/content/local_storage.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/codecs.h"
#include "base/crypto.h"
#include "base/strings.h"
#include "framework/protocol/model_serializer.h"

namespace Tavrin {
namespace {

constexpr std::string_view LoginTokenKey = "__server_login_token__";
constexpr std::string_view UserIdKey = "__server_user_id__";
constexpr std::string_view ServerTypesKey = "__server_types__";
constexpr std::string_view DeviceKeyKey = "__device_key__";
constexpr std::string_view DataVersionKey = "data_version";

// For the type "live" this gives "__live__server_login_token__". Changing the form would orphan
// the tokens stored under the old keys.
std::string TokenKeyOf(std::string_view serverType) {
  return fmt::format("__{}{}", serverType, LoginTokenKey);
}

std::string UserIdKeyOf(std::string_view serverType) {
  return fmt::format("__{}{}", serverType, UserIdKey);
}

// What is stored encrypted is text: tokens and ids. A value decrypted with another key now and then passes the
// padding check by chance; it is then bytes that are no text, which this tells from what was stored.
bool IsStoredText(std::string_view plain) {
  for (std::size_t at = 0; at < plain.size();) {
    const auto lead = static_cast<unsigned char>(plain[at]);
    std::size_t following = 0;
    if (lead < 0x20 || lead == 0x7F) {
      return false;
    }
    if (lead >= 0x80) {
      // The ranges are the UTF-8 lead bytes of sequences of two, three and four bytes; a
      // continuation byte in a lead's place, such as 0x80, fits none and is refused.
      if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
      } else {
        return false;
      }
    }
    // Refuses a sequence cut off by the end, which also keeps the loop below within the text: for
    // 0xC3 as the last byte, 1 byte is left and 1 must follow, so 1 <= 1 holds.
    if (plain.size() - at <= following) {
      return false;
    }
    for (std::size_t i = 1; i <= following; ++i) {
      if ((static_cast<unsigned char>(plain[at + i]) & 0xC0) != 0x80) {
        return false;
      }
    }
    at += following + 1;
  }
  return true;
}

}  // namespace

LocalStorageHelper::LocalStorageHelper(Preferences& preferences, LocalStorageSettings settings, const IClock& clock,
                                       ISecretStore* secrets)
    : preferences(preferences), settings(std::move(settings)), clock(clock), secrets(secrets) {}

std::string LocalStorageHelper::DeviceKey() {
  // Set only once the secret store has the key; a key kept in the preferences is read from there
  // on each call.
  if (deviceKey) {
    return *deviceKey;
  }
  if (secrets != nullptr && secrets->IsAvailable()) {
    if (auto kept = secrets->Lookup(DeviceKeyKey)) {
      deviceKey = std::move(kept);
      return *deviceKey;
    }
    const bool inPreferences = preferences.HasKey(DeviceKeyKey);
    // A key already in the preferences is moved, not replaced, as earlier values were encrypted
    // with it. Its old copy is deleted only after the store has taken it, so a failed Store loses
    // nothing.
    std::string key = inPreferences ? preferences.GetString(DeviceKeyKey) : ToBase64(SecureRandomBytes(DeviceKeySize));
    if (secrets->Store(DeviceKeyKey, key)) {
      if (inPreferences) {
        preferences.DeleteKey(DeviceKeyKey);
        preferences.Save();
      }
      deviceKey = std::move(key);
      return *deviceKey;
    }
    logger.Warning("The secret store did not keep the device key: it stays in the preferences file");
  } else if (secrets != nullptr && !warnedOfNoSecretStore) {
    warnedOfNoSecretStore = true;
    logger.Warning(
        "No secret store runs: the device key is kept in the preferences file, beside the values it encrypts");
  }
  // Saved with the first value that it encrypts, as every such value is saved at once: a new player's sign-in writes
  // the file once rather than twice, and a key that nothing needs yet is not waited for.
  if (!preferences.HasKey(DeviceKeyKey)) {
    preferences.SetString(DeviceKeyKey, ToBase64(SecureRandomBytes(DeviceKeySize)));
  }
  return preferences.GetString(DeviceKeyKey);
}

void LocalStorageHelper::RemoveDeviceKeyEverywhere() {
  preferences.DeleteKey(DeviceKeyKey);
  if (secrets != nullptr && secrets->IsAvailable()) {
    secrets->Remove(DeviceKeyKey);
  }
  deviceKey.reset();
}

std::string LocalStorageHelper::DeriveKey() {
  const auto key = FromBase64(DeviceKey()).value_or("");
  // A change to any part, or to their order, gives another key, and values stored before it no
  // longer decrypt.
  return Sha256(settings.DeviceIdentifier + key + settings.StorageKeyText + settings.PackageIdentifier);
}

std::string LocalStorageHelper::Encrypt(std::string_view plain) {
  // A new random vector for each value makes equal texts encrypt differently. It goes in front as
  // two hex digits per byte, so the Base64 part starts at character 2 * VectorSize, where Decrypt
  // cuts.
  const auto vector = SecureRandomBytes(VectorSize);
  return ToUpper(ToHex(vector)) + ToBase64(AesEncrypt(DeriveKey(), vector, plain));
}

std::optional<std::string> LocalStorageHelper::Decrypt(std::string_view stored) {
  if (stored.size() < 2 * VectorSize) {
    return std::nullopt;
  }
  const auto vector = FromHex(stored.substr(0, 2 * VectorSize));
  const auto cipher = FromBase64(stored.substr(2 * VectorSize));
  if (!vector || !cipher) {
    return std::nullopt;
  }
  auto plain = AesDecrypt(DeriveKey(), *vector, *cipher);
  if (!plain || !IsStoredText(*plain)) {
    return std::nullopt;
  }
  return plain;
}

std::optional<std::string> LocalStorageHelper::ReadEncrypted(const std::string& key, std::string_view failure) {
  const auto stored = preferences.GetString(key);
  if (stored.empty()) {
    return std::nullopt;
  }
  if (auto plain = Decrypt(stored)) {
    return plain;
  }
  logger.Error(failure, key);
  // Dropped at once, so the next read finds nothing instead of failing again; GetOrCreateUserId
  // relies on this to write a new id on its next turn.
  preferences.DeleteKey(key);
  preferences.Save();
  return std::nullopt;
}

void LocalStorageHelper::CacheLoginToken(std::string_view serverType, std::string_view token) {
  AddServerType(serverType);
  preferences.SetString(TokenKeyOf(serverType), Encrypt(token));
}

void LocalStorageHelper::RemoveCachedLoginToken(std::string_view serverType) {
  preferences.DeleteKey(TokenKeyOf(serverType));
}

std::optional<std::string> LocalStorageHelper::TryGetCachedLoginToken(std::string_view serverType) {
  return ReadEncrypted(TokenKeyOf(serverType), "Failed decrypting '{Key}', clearing");
}

JsonValue LocalStorageHelper::TokenClaims(std::string_view token) {
  // The token is taken as a JWT, whose second dot-separated segment holds the claims. One that
  // does not fit throws, which both callers turn into no result.
  const auto segments = Split(token, '.');
  if (segments.size() < 2) {
    throw JsonError("The login token has no claims");
  }
  const auto claims = FromBase64(segments[1]);
  if (!claims) {
    throw JsonError("The login token's claims are not Base64");
  }
  auto json = ModelSerializer::Parse(*claims);
  if (!json.is_object()) {
    throw JsonError("The login token's claims are not an object");
  }
  return json;
}

std::optional<std::string> LocalStorageHelper::TryGetValidCachedLoginToken(std::string_view serverType,
                                                                           DateTime* expiry) {
  if (expiry) {
    *expiry = DateTime::MinValue();
  }
  auto token = TryGetCachedLoginToken(serverType);
  if (!token) {
    return std::nullopt;
  }
  try {
    const auto claims = TokenClaims(*token);
    const auto& object = claims.as_object();
    const auto* expires = object.if_contains("exp");
    if (!expires || !expires->is_number()) {
      throw JsonError("The login token has no expiry");
    }
    const auto expiresAt = DateTime::FromUnixSeconds(expires->to_number<std::int64_t>());
    // Written before the checks below, so the caller learns the expiry even of a token that is
    // then refused.
    if (expiry) {
      *expiry = expiresAt;
    }
    const auto now = clock.UtcNow();
    // Unlike the expiry, this claim may be missing. A token that is not valid yet stays stored, so
    // a later call can return it.
    if (const auto* notBefore = object.if_contains("nbf");
        notBefore && notBefore->is_number() && DateTime::FromUnixSeconds(notBefore->to_number<std::int64_t>()) > now) {
      return std::nullopt;
    }
    // Keeps a token from being given out just before it ends: one that expires at 12:00 is still
    // returned at exactly 11:57 and refused after that.
    if (now > expiresAt - TimeSpan::FromMinutes(3)) {
      return std::nullopt;
    }
    return token;
  } catch (const std::exception& error) {
    logger.Error("The cached login token of {ServerType} cannot be read: {Reason}", serverType, error.what());
    return std::nullopt;
  }
}

// The times in the token are not checked, so an expired login still yields its public id.
std::optional<std::string> LocalStorageHelper::TryGetCachedLoginPublicId(std::string_view serverType) {
  const auto token = TryGetCachedLoginToken(serverType);
  if (!token) {
    return std::nullopt;
  }
  try {
    const auto claims = TokenClaims(*token);
    const auto* name = claims.as_object().if_contains("unique_name");
    if (!name || !name->is_string() || IsBlank(name->as_string())) {
      return std::nullopt;
    }
    return std::string(name->as_string());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> LocalStorageHelper::TryGetUserId(std::string_view serverType) {
  // Called for its effect, not its result: through DeviceKey it creates the device key, or moves
  // it to the secret store, even when no user id is stored yet.
  DeriveKey();
  return ReadEncrypted(UserIdKeyOf(serverType), "Failed decrypting '{Key}', clearing");
}

std::string LocalStorageHelper::GetOrCreateUserId(std::string_view serverType) {
  const auto key = UserIdKeyOf(serverType);
  while (true) {
    DeriveKey();
    if (!preferences.HasKey(key)) {
      AddServerType(serverType);
      // A new id is the device identifier itself, so one written again after a failed read equals
      // the old one, unless ReplaceUserId had set another.
      preferences.SetString(key, Encrypt(settings.DeviceIdentifier));
      preferences.Save();
    }
    if (auto userId = ReadEncrypted(key, "Failed decrypting '{Key}', clearing and trying again")) {
      return *userId;
    }
  }
}

void LocalStorageHelper::ReplaceUserId(std::string_view userId, std::string_view serverType) {
  AddServerType(serverType);
  preferences.SetString(UserIdKeyOf(serverType), Encrypt(userId));
  preferences.Save();
}

void LocalStorageHelper::RemoveUserId(std::string_view serverType, RemoveDeviceKey removeDeviceKey) {
  preferences.DeleteKey(UserIdKeyOf(serverType));
  RemoveServerType(serverType);
  // The device key is shared by the server types: once it is gone, the ids and tokens still stored
  // for others fail on their next read and are deleted.
  if (removeDeviceKey == RemoveDeviceKey::Yes) {
    RemoveDeviceKeyEverywhere();
  }
  preferences.Save();
}

void LocalStorageHelper::RemoveAllUserIds(RemoveDeviceKey removeDeviceKey) {
  // Reaches listed types only, which is why the methods that write an id call AddServerType first.
  for (const auto& serverType : GetAllServerTypes()) {
    preferences.DeleteKey(UserIdKeyOf(serverType));
  }
  if (removeDeviceKey == RemoveDeviceKey::Yes) {
    RemoveDeviceKeyEverywhere();
  }
  preferences.Save();
}

std::vector<std::string> LocalStorageHelper::GetAllServerTypes() const {
  try {
    return ModelSerializer::Deserialize<std::vector<std::string>>(preferences.GetString(ServerTypesKey, "[]"));
  } catch (const JsonError&) {
    // A damaged list counts as empty, and the next AddServerType writes a new one holding just its
    // own type.
    return {};
  }
}

void LocalStorageHelper::AddServerType(std::string_view serverType) {
  auto types = GetAllServerTypes();
  if (std::ranges::find(types, serverType) == types.end()) {
    types.emplace_back(serverType);
    preferences.SetString(ServerTypesKey, ModelSerializer::Serialize(types));
  }
}

void LocalStorageHelper::RemoveServerType(std::string_view serverType) {
  auto types = GetAllServerTypes();
  if (std::erase(types, serverType) > 0) {
    preferences.SetString(ServerTypesKey, ModelSerializer::Serialize(types));
  }
}

void LocalStorageHelper::SetDataVersion(std::int64_t version) {
  {
    const std::scoped_lock lock(dataVersionMutex);
    preferences.SetString(DataVersionKey, std::to_string(version));
    dataVersion = version;
  }
  // Saved after the lock is released, so a reader of the version does not wait for the save.
  preferences.Save();
}

std::optional<std::int64_t> LocalStorageHelper::TryGetDataVersion() {
  const std::scoped_lock lock(dataVersionMutex);
  if (dataVersion) {
    return dataVersion;
  }
  if (!preferences.HasKey(DataVersionKey)) {
    return std::nullopt;
  }
  const auto text = preferences.GetString(DataVersionKey);
  const auto parsed = ParseNumber<std::int64_t>(text);
  // Damaged text throws rather than counting as missing, so the default in GetDataVersion does not
  // hide it. It stays stored, and later calls throw too until the version is set or reset.
  if (!parsed) {
    throw std::invalid_argument(fmt::format("The stored data version \"{}\" is not a number", text));
  }
  dataVersion = *parsed;
  return dataVersion;
}

std::int64_t LocalStorageHelper::GetDataVersion() {
  return TryGetDataVersion().value_or(DefaultDataVersion);
}

void LocalStorageHelper::ResetDataVersion() {
  {
    const std::scoped_lock lock(dataVersionMutex);
    preferences.DeleteKey(DataVersionKey);
    dataVersion.reset();
  }
  preferences.Save();
}

}  // namespace Tavrin
