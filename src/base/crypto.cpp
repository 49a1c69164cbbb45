#include "base/crypto.h"

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include "base/codecs.h"

namespace Tavrin {
namespace {

enum class Direction { Decrypt, Encrypt };

template <typename T>
std::unique_ptr<T, void (*)(T*)> Own(T* handle, void (*release)(T*)) {
  return {handle, release};
}

const unsigned char* Input(std::string_view bytes) {
  // OpenSSL reads a null pointer as "no key" rather than as an empty one.
  return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

unsigned char* Output(std::string& bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

void Check(bool succeeded, const char* message) {
  if (!succeeded) {
    throw CryptoError(message);
  }
}

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
  std::string digest(static_cast<std::size_t>(EVP_MD_get_size(algorithm)), '\0');
  Check(EVP_Digest(bytes.data(), bytes.size(), Output(digest), nullptr, algorithm, nullptr) == 1, "Hashing failed");
  return digest;
}

const EVP_CIPHER* AesFor(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      throw CryptoError("An AES key has 16, 24 or 32 bytes");
  }
}

std::optional<std::string> RunAes(Direction direction, std::string_view key, std::string_view vector,
                                  std::string_view input) {
  Check(vector.size() == AesBlockSize, "An AES initialisation vector has 16 bytes");
  const auto context = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const int encrypts = direction == Direction::Encrypt ? 1 : 0;
  Check(context && EVP_CipherInit(context.get(), AesFor(key), Input(key), Input(vector), encrypts) == 1,
        "Cannot start AES");

  std::string output(input.size() + AesBlockSize, '\0');
  int body = 0;
  int tail = 0;
  if (EVP_CipherUpdate(context.get(), Output(output), &body, Input(input), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal(context.get(), Output(output) + body, &tail) != 1) {
    return std::nullopt;
  }
  output.resize(static_cast<std::size_t>(body + tail));
  return output;
}

}  // namespace

std::string Md5(std::string_view bytes) {
  return Digest(EVP_md5(), bytes);
}

std::string Sha1(std::string_view bytes) {
  return Digest(EVP_sha1(), bytes);
}

std::string Sha256(std::string_view bytes) {
  return Digest(EVP_sha256(), bytes);
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
  std::string mac(SHA256_DIGEST_LENGTH, '\0');
  const int keySize = static_cast<int>(key.size());
  Check(HMAC(EVP_sha256(), Input(key), keySize, Input(bytes), bytes.size(), Output(mac), nullptr), "Signing failed");
  return mac;
}

bool SecretsAreEqual(std::string_view left, std::string_view right) {
  return left.size() == right.size() && CRYPTO_memcmp(Input(left), Input(right), left.size()) == 0;
}

std::string AesEncrypt(std::string_view key, std::string_view vector, std::string_view plain) {
  auto cipher = RunAes(Direction::Encrypt, key, vector, plain);
  Check(cipher.has_value(), "Encrypting failed");
  return std::move(*cipher);
}

std::optional<std::string> AesDecrypt(std::string_view key, std::string_view vector, std::string_view cipher) {
  return RunAes(Direction::Decrypt, key, vector, cipher);
}

bool VerifyRsaSha256(std::string_view publicKey, std::string_view bytes, std::string_view signature) {
  const unsigned char* encoded = Input(publicKey);
  const auto key = Own(d2i_PUBKEY(nullptr, &encoded, static_cast<long>(publicKey.size())), EVP_PKEY_free);
  const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  return key && context && EVP_PKEY_is_a(key.get(), "RSA") &&
         EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), Input(signature), signature.size(), Input(bytes), bytes.size()) == 1;
}

std::string SecureRandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  Check(RAND_bytes(Output(bytes), static_cast<int>(count)) == 1, "The secure random source failed");
  return bytes;
}

std::string NewGuid() {
  // Version 4, variant 1 of RFC 4122.
  std::string bytes = SecureRandomBytes(16);
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);

  std::string text = ToHex(bytes);
  for (const std::size_t position : {20, 16, 12, 8}) {
    text.insert(position, 1, '-');
  }
  return text;
}

}  // namespace Tavrin
