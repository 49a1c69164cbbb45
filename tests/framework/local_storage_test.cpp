#include "framework/content/local_storage.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "base/strings.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A token of the usual three segments, its claims in URL-safe Base64 without padding.
std::string Token(std::int64_t notBefore, std::int64_t expires, std::string name = "player-7") {
  auto claims =
      ToBase64(fmt::format(R"({{"nbf":{},"exp":{},"unique_name":"{}","x":"??>"}})", notBefore, expires, name));
  std::ranges::replace(claims, '+', '-');
  std::ranges::replace(claims, '/', '_');
  std::erase(claims, '=');
  return "header." + claims + ".signature";
}

class LocalStorage : public testing::Test {
 protected:
  LocalStorageHelper Make(std::string keyText = "a-22-character-setting") {
    return LocalStorageHelper(preferences, {"device-1", "com.tavrin.lumex", std::move(keyText)}, clock);
  }

  Preferences preferences;
  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
};

TEST_F(LocalStorage, EncryptsEachTimeAfreshAndReadsEitherCase) {
  auto storage = Make();
  const auto first = storage.Encrypt("secret");
  const auto second = storage.Encrypt("secret");
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(0, 32), ToUpper(first.substr(0, 32)));
  EXPECT_EQ(storage.Decrypt(second), "secret");
  EXPECT_EQ(storage.Decrypt(ToLower(first.substr(0, 32)) + first.substr(32)), "secret");
  EXPECT_EQ(storage.Decrypt("short"), std::nullopt);
}

TEST_F(LocalStorage, ValidatesTheTokensClaims) {
  auto storage = Make();
  const std::int64_t now = 1'800'000'000;
  const struct {
    std::string Token;
    bool Valid;
  } cases[] = {
      {Token(now - 10, now + 4 * 60), true},
      {Token(now - 10, now + 2 * 60), false},
      {Token(now + 10, now + 60 * 60), false},
      {"not a token", false},
  };
  const Testing::ReportedErrors errors;
  for (const auto& [token, valid] : cases) {
    storage.CacheLoginToken("production", token);
    EXPECT_EQ(storage.TryGetValidCachedLoginToken("production").has_value(), valid) << token;
    EXPECT_EQ(storage.TryGetCachedLoginToken("production"), token) << "the token stays stored";
  }
  storage.CacheLoginToken("production", Token(now, now + 60));
  EXPECT_EQ(storage.TryGetCachedLoginPublicId("production"), "player-7");
  EXPECT_THAT(storage.GetAllServerTypes(), ElementsAre("production"));
}

TEST_F(LocalStorage, ClearsWhatItCannotDecryptAndNothingElse) {
  auto storage = Make();
  storage.CacheLoginToken("develop", "develop token");
  EXPECT_EQ(storage.GetOrCreateUserId("production"), "device-1");
  EXPECT_EQ(storage.TryGetUserId("production"), "device-1");
  preferences.SetString("QualitySetting", "high");

  storage.RemoveUserId("production", RemoveDeviceKey::Yes);
  Testing::ReportedErrors errors;
  EXPECT_EQ(storage.TryGetCachedLoginToken("develop"), std::nullopt);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Failed decrypting '__develop__server_login_token__', clearing")));
  EXPECT_FALSE(preferences.HasKey("__develop__server_login_token__"));
  EXPECT_EQ(preferences.GetString("QualitySetting"), "high");

  storage.ReplaceUserId("player-9", "production");
  auto another = Make("another setting of text");
  EXPECT_EQ(another.GetOrCreateUserId("production"), "device-1") << "a fresh id replaces the unreadable one";
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("clearing and trying again")));
}

// Another key passes the padding check about once in 256 tries; what it then reads is no text, and is not taken for
// what was stored.
TEST_F(LocalStorage, ReadsNothingUnderAnotherKeyEvenWhereThePaddingPassesByChance) {
  const auto stored = Make().Encrypt("device-1");
  int read = 0;
  for (int other = 0; other < 2000; ++other) {
    read += Make(fmt::format("another setting {}", other)).Decrypt(stored).has_value() ? 1 : 0;
  }
  EXPECT_EQ(read, 0);
  EXPECT_EQ(Make().Decrypt(stored), "device-1");
  EXPECT_EQ(Make().Decrypt(Make().Encrypt("naïve, ok")), "naïve, ok") << "text beyond ASCII reads back";
}

TEST_F(LocalStorage, KeepsTheDataVersion) {
  auto storage = Make();
  EXPECT_EQ(storage.GetDataVersion(), -1);
  EXPECT_EQ(storage.TryGetDataVersion(), std::nullopt);
  storage.SetDataVersion(5);
  preferences.SetString("data_version", "6");
  EXPECT_EQ(storage.GetDataVersion(), 5) << "it is not read again";
  EXPECT_EQ(Make().GetDataVersion(), 6);
  storage.ResetDataVersion();
  EXPECT_EQ(storage.GetDataVersion(), -1);
}

}  // namespace
}  // namespace Tavrin
