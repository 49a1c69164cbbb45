/*
 * Checks the codecs by round trips, by damaged or shortened input and by published vectors.
 * Refusal takes two forms: the decompressors throw CodecError, while base64 and AES decoding
 * answer nullopt.
 */
#include "base/codecs.h"

#include <gtest/gtest.h>

#include "base/crypto.h"

namespace Tavrin {
namespace {

TEST(Compression, RoundTripsWithinItsLimitAndRefusesRubbish) {
  const std::pair<decltype(&GzipCompress), decltype(&GzipDecompress)> codecs[] = {
      {GzipCompress, GzipDecompress}, {DeflateCompress, DeflateDecompress}, {BrotliCompress, BrotliDecompress}};
  // Random bytes hardly compress, so the packed form stays well over 30,000 bytes and the cut
  // below really cuts it; the repeated half does compress.
  const std::string large = SecureRandomBytes(50'000) + std::string(50'000, 'x');

  for (const auto& [compress, decompress] : codecs) {
    EXPECT_EQ(decompress(compress(""), 0), "");
    EXPECT_EQ(decompress(compress(large), large.size()), large);
    // The limit counts unpacked bytes: 100,000 fit exactly, and a limit of 99,999 is refused.
    EXPECT_THROW(decompress(compress(large), large.size() - 1), CodecError);
    EXPECT_THROW(decompress(std::string(40, '\xFF'), large.size()), CodecError);
    // A stream that breaks off does not throw; it gives the beginning that could be unpacked.
    EXPECT_TRUE(large.starts_with(decompress(compress(large).substr(0, 30'000), large.size())));
  }
}

TEST(Base64, FollowsTheStandardAndTakesItsVariants) {
  EXPECT_EQ(ToBase64("f") + ToBase64("fo") + ToBase64("foobar"), "Zg==Zm8=Zm9vYmFy");
  EXPECT_EQ(FromBase64("Zm9v\nYg=="), "foob");
  // The URL alphabet, without padding: 62, 63 and 60 give the bits of FB FF and two spare zeros.
  EXPECT_EQ(FromBase64("-_8"), "\xFB\xFF");
  // A fifth character carries only six bits, too few for a byte.
  EXPECT_EQ(FromBase64("Zm9vY"), std::nullopt);
  EXPECT_EQ(FromBase64("Zm*v"), std::nullopt);
}

// The vectors of RFC 4231 and NIST SP 800-38A.
TEST(Crypto, MatchesPublishedVectors) {
  EXPECT_EQ(ToHex(HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

  const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c").value();
  const auto vector = FromHex("000102030405060708090a0b0c0d0e0f").value();
  const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a").value();
  const std::string cipher = AesEncrypt(key, vector, plain);

  EXPECT_EQ(ToHex(cipher.substr(0, AesBlockSize)), "7649abac8119b246cee98e9b12e9197d");
  EXPECT_EQ(AesDecrypt(key, vector, cipher), plain);
  // One byte short, the text is no longer a whole number of blocks.
  EXPECT_EQ(AesDecrypt(key, vector, cipher.substr(1)), std::nullopt);
}

}  // namespace
}  // namespace Tavrin
