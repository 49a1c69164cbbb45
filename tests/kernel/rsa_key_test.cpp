/*
 * Imports an RSA key from DER bytes, public or private, and checks what the call reports besides
 * success: how many bytes it used and which form it found. Both are output arguments, so the tests
 * preset them to wrong values to prove that they are written.
 */
#include "kernel/serial/rsa_key.h"

#include <gmock/gmock.h>

#include "base/codecs.h"

namespace Tavrin {
namespace {

// A throwaway 512-bit key, in PKCS#1 DER.
const std::string PublicKey = *FromHex(
    "3048024100b79bc2ac5dae0f26f1017c81a7df22426e4d472e715e52762ca29891277ec91695e1e8a975b84864501c8f56ac895f9a5ceac1e4"
    "7d7a9451a5c6478b824a22e50203010001");
const std::string PrivateKey = *FromHex(
    "30820139020100024100b79bc2ac5dae0f26f1017c81a7df22426e4d472e715e52762ca29891277ec91695e1e8a975b84864501c8f56ac895f"
    "9a5ceac1e47d7a9451a5c6478b824a22e5020301000102406cad464a0ddd03dcf1d406651bff07e13836878666d6048b2c1a45a1cd35cf418d"
    "686599aed097bf69920db5735783e5075335b486fc01be2a1c5e47eceec7a1022100d8fb775a8216d9b05f8f4189096d62b4cb90787b0f1b60"
    "9f9899497183d34069022100d89ff78211848ca8688548a1ef648f888a4bd8d03d5e076e86d3ac3bb2323f1d02200b218b53e74c88ca557ca1"
    "de07cfc6ba839edbaf646d011deed41e426682d5d10220096efdf2561cf59b27e21605a74d33caf86ad1285063d5e3045017820a0292290220"
    "725abd5872de34bf6c8910bb22ad37785204f137dbc1b5271ba8f5e5c45298a4");

TEST(RsaKey, ImportsEitherFormAndSaysWhichItWas) {
  RsaKey key;
  std::size_t read = 99;
  bool isPrivate = true;
  EXPECT_TRUE(key.TryImportRSAKey(PublicKey, read, isPrivate));
  EXPECT_EQ(read, PublicKey.size());
  EXPECT_FALSE(isPrivate);

  // Extra bytes after the key are allowed and not counted, so a caller can go on reading from
  // there.
  EXPECT_TRUE(key.TryImportRSAKey(PrivateKey + "trailing", read, isPrivate));
  EXPECT_TRUE(isPrivate);
  EXPECT_EQ(read, PrivateKey.size());
  EXPECT_TRUE(key.HasPrivateKey());

  // The stricter call refuses a public key and sets the count back to 0.
  EXPECT_FALSE(key.TryImportRSAPrivateKey(PublicKey, read));
  EXPECT_EQ(read, 0u);
}

TEST(RsaKey, ReportsRandomBytesAsNoKey) {
  RsaKey key;
  std::size_t read = 99;
  bool isPrivate = true;
  // The start looks like a DER sequence with a length of 0x7fff, or 32767 bytes, but only 34 are
  // given. The size is passed explicitly and includes the closing zero byte.
  EXPECT_FALSE(key.TryImportRSAKey(std::string("\x30\x82\x7f\xff random bytes that are no key", 34), read, isPrivate));
  EXPECT_EQ(read, 0u);
  EXPECT_FALSE(isPrivate);
  EXPECT_FALSE(key.HasKey());
}

}  // namespace
}  // namespace Tavrin
