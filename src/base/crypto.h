// Hashes, signatures, encryption and secure randomness, over OpenSSL. Keys and results are raw bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavrin {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t AesBlockSize = 16;

std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);

// Takes the same time wherever the two differ.
bool SecretsAreEqual(std::string_view left, std::string_view right);

// AES-CBC with PKCS7 padding. The key has 16, 24 or 32 bytes and the initialisation vector one block.
std::string AesEncrypt(std::string_view key, std::string_view vector, std::string_view plain);

// Nothing when the padding shows a wrong key or damaged data.
std::optional<std::string> AesDecrypt(std::string_view key, std::string_view vector, std::string_view cipher);

// PKCS#1 v1.5 over SHA-256. The public key is a SubjectPublicKeyInfo in DER.
bool VerifyRsaSha256(std::string_view publicKey, std::string_view bytes, std::string_view signature);

std::string SecureRandomBytes(std::size_t count);

// A random UUID in its usual lower-case form with dashes.
std::string NewGuid();

}  // namespace Tavrin
