/*
 * Imports RSA keys through OpenSSL's decoder. The public import calls end in TryImport, which
 * replaces the held key and its private flag together, once the decode has succeeded.
 */
#include "kernel/serial/rsa_key.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>

namespace Tavrin {

// Owns the OpenSSL key; EVP_PKEY_free accepts null, so an empty Key can be destroyed too.
struct RsaKey::Key {
  EVP_PKEY* Value = nullptr;

  ~Key() { EVP_PKEY_free(Value); }
};

// These are defined here because unique_ptr needs the complete Key to destroy it, and the header
// only declares it.
RsaKey::RsaKey() = default;
RsaKey::~RsaKey() = default;
RsaKey::RsaKey(RsaKey&&) noexcept = default;
RsaKey& RsaKey::operator=(RsaKey&&) noexcept = default;

bool RsaKey::TryImport(std::string_view source, std::size_t& bytesRead, bool privateKey) {
  bytesRead = 0;
  EVP_PKEY* imported = nullptr;
  const int selection = privateKey ? OSSL_KEYMGMT_SELECT_KEYPAIR : OSSL_KEYMGMT_SELECT_PUBLIC_KEY;
  OSSL_DECODER_CTX* decoder =
      OSSL_DECODER_CTX_new_for_pkey(&imported, "DER", "type-specific", "RSA", selection, nullptr, nullptr);
  if (decoder == nullptr) {
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(source.data());
  // The decoder moves data past the key and lowers left to what follows it. A key of 270 bytes in
  // a source of 300 leaves 30, so bytesRead becomes 270.
  std::size_t left = source.size();
  const bool decoded = OSSL_DECODER_from_data(decoder, &data, &left) == 1 && imported != nullptr;
  OSSL_DECODER_CTX_free(decoder);
  if (!decoded) {
    EVP_PKEY_free(imported);
    return false;
  }
  auto replacement = std::make_unique<Key>();
  replacement->Value = imported;
  key = std::move(replacement);
  isPrivate = privateKey;
  bytesRead = source.size() - left;
  return true;
}

bool RsaKey::TryImportRSAPublicKey(std::string_view source, std::size_t& bytesRead) {
  return TryImport(source, bytesRead, false);
}

bool RsaKey::TryImportRSAPrivateKey(std::string_view source, std::size_t& bytesRead) {
  return TryImport(source, bytesRead, true);
}

bool RsaKey::TryImportRSAKey(std::string_view source, std::size_t& bytesRead, bool& importedPrivateKey) {
  bytesRead = 0;
  importedPrivateKey = false;
  if (TryImportRSAPublicKey(source, bytesRead)) {
    return true;
  }
  // The flag is raised only when the private form was read; a failure of both forms leaves it
  // false.
  importedPrivateKey = TryImportRSAPrivateKey(source, bytesRead);
  return importedPrivateKey;
}

bool RsaKey::HasKey() const {
  return key != nullptr;
}

bool RsaKey::HasPrivateKey() const {
  return key != nullptr && isPrivate;
}

}  // namespace Tavrin
