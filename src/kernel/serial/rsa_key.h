// An RSA key read from its PKCS#1 DER form, public or private, that reports a malformed key instead of throwing.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace Tavrin {

class RsaKey {
 public:
  RsaKey();
  ~RsaKey();
  RsaKey(RsaKey&&) noexcept;
  RsaKey& operator=(RsaKey&&) noexcept;

  // Each tells whether the bytes began with such a key, and how many bytes it took; a failed import leaves the key as
  // it was and `bytesRead` at 0.
  bool TryImportRSAPublicKey(std::string_view source, std::size_t& bytesRead);
  bool TryImportRSAPrivateKey(std::string_view source, std::size_t& bytesRead);
  // The public form first, then the private one.
  bool TryImportRSAKey(std::string_view source, std::size_t& bytesRead, bool& importedPrivateKey);

  bool HasKey() const;
  bool HasPrivateKey() const;

 private:
  struct Key;
  bool TryImport(std::string_view source, std::size_t& bytesRead, bool privateKey);

  std::unique_ptr<Key> key;
  bool isPrivate = false;
};

}  // namespace Tavrin
