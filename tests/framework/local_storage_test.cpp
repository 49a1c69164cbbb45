#include "framework/content/local_storage.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "base/report.h"
#include "base/strings.h"
#include "faulty_file_system.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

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

// A desktop secret store in memory, which a test may take away.
class MemorySecretStore final : public ISecretStore {
 public:
  bool Running = true;
  std::map<std::string, std::string, std::less<>> Kept;

  bool IsAvailable() override { return Running; }
  std::optional<std::string> Lookup(std::string_view name) override {
    const auto found = Kept.find(name);
    return Running && found != Kept.end() ? std::optional(found->second) : std::nullopt;
  }
  bool Store(std::string_view name, std::string_view secret) override {
    if (Running) {
      Kept[std::string(name)] = secret;
    }
    return Running;
  }
  void Remove(std::string_view name) override {
    if (const auto found = Kept.find(name); Running && found != Kept.end()) {
      Kept.erase(found);
    }
  }
};

TEST_F(LocalStorage, KeepsTheDeviceKeyInTheSecretStoreAndMovesAnOldOneThere) {
  // A token stored before the secret store was used: its key lies in the preferences.
  Make().CacheLoginToken("production", Token(0, 1'900'000'000));
  const std::string before = preferences.GetString("__device_key__");
  ASSERT_FALSE(before.empty());

  MemorySecretStore secrets;
  LocalStorageHelper storage(preferences, {"device-1", "com.tavrin.lumex", "a-22-character-setting"}, clock, &secrets);
  EXPECT_EQ(storage.TryGetCachedLoginToken("production"), Token(0, 1'900'000'000));
  EXPECT_EQ(secrets.Kept["__device_key__"], before) << "the key moved to the secret store";
  EXPECT_FALSE(preferences.HasKey("__device_key__")) << "and left the save folder";
  EXPECT_FALSE(Make().TryGetCachedLoginToken("production")) << "the preferences alone decrypt nothing";

  storage.RemoveUserId("production", RemoveDeviceKey::Yes);
  EXPECT_FALSE(secrets.Kept.contains("__device_key__"));
  storage.GetOrCreateUserId("production");
  EXPECT_TRUE(secrets.Kept.contains("__device_key__")) << "a new key goes there too";
  EXPECT_FALSE(preferences.HasKey("__device_key__"));
}

TEST_F(LocalStorage, KeepsTheDeviceKeyInThePreferencesWithAWarningWhereNoSecretStoreRuns) {
  MemorySecretStore secrets;
  secrets.Running = false;
  std::vector<std::string> warnings;
  const ReportSink previous = SetReportSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(text);
    }
  });
  LocalStorageHelper storage(preferences, {"device-1", "com.tavrin.lumex", "a-22-character-setting"}, clock, &secrets);
  storage.CacheLoginToken("production", Token(0, 1'900'000'000));
  EXPECT_EQ(storage.TryGetCachedLoginToken("production"), Token(0, 1'900'000'000));
  SetReportSink(previous);
  EXPECT_TRUE(preferences.HasKey("__device_key__"));
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("No secret store runs")));
}

TEST(DesktopSecretStore, IsNotAvailableWithoutASessionBus) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string kept = bus != nullptr ? bus : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ISecretStore& store = DesktopSecretStore("com.tavrin.lumex.test-without-bus");
  EXPECT_FALSE(store.IsAvailable());
  EXPECT_EQ(store.Lookup("__device_key__"), std::nullopt);
  EXPECT_FALSE(store.Store("__device_key__", "key"));
  if (bus != nullptr) {
    setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
  }
}

// The device key goes to the disk with the first value that it encrypts: a new player's id is one write of the file,
// and the file then holds all that is needed to read the id back.
TEST(LocalStorageFile, WritesANewPlayersKeyAndIdAtOnce) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  const ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  const LocalStorageSettings settings{"device-1", "com.tavrin.lumex", "a-22-character-setting"};
  std::string id;
  {
    Testing::FaultyFileSystem files;
    Preferences preferences(file, files);
    LocalStorageHelper storage(preferences, settings, clock);
    EXPECT_EQ(storage.TryGetUserId("production"), std::nullopt);
    id = storage.GetOrCreateUserId("production");
    EXPECT_EQ(std::ranges::count(files.Log(), std::string("rename preferences.json.tmp")), 1);
    EXPECT_FALSE(preferences.HasUnsavedChanges());
  }
  Preferences preferences(file);
  LocalStorageHelper storage(preferences, settings, clock);
  EXPECT_EQ(storage.TryGetUserId("production"), id);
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
