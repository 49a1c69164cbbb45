/*
 * Drives the configuration tools through patching, restarting and loading, against files in the
 * fixture's folder and the fixture's preferences. A small configuration is shipped before each
 * test body, which then applies a patch or swaps files and reads values back through LoadConfig to
 * see which source won. Restart separates what only the running process knows from what was kept,
 * so an expectation after it speaks about stored state. Where two sources would give the same
 * value, the log lines tell them apart.
 */
#include "sdk/app/config_tools.h"

#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// Every member holds "1", so any other value read from this node must come from a patch.
constexpr std::string_view Shipped = R"({"node":{"x":"1","y":"1","z":"1"}})";

class ConfigToolsTest : public Testing::SdkTest {
 protected:
  // Runs before each test body; a test that needs other content calls Ship again.
  ConfigToolsTest() { Ship(Shipped); }

  // Loads on each call, so it sees patches applied since the last one. An absent property gives
  // "missing", while one that is present but null gives "null"; the tests rely on that difference.
  std::string Value(std::string_view key) {
    const auto property = ConfigTools::LoadConfig()->GetProperty(key);
    return property ? property->Value() : "missing";
  }
};

// Fails every write to one file.
class FailingWrites final : public Tavrin::IFileSystem {
 public:
  explicit FailingWrites(std::string name) : refused(std::move(name)) {}

  std::optional<std::string> Read(const Path& file) override { return real.Read(file); }
  bool Exists(const Path& path) override { return real.Exists(path); }
  std::vector<std::string> List(const Path& folder) override { return real.List(folder); }
  void Write(const Path& file, std::string_view bytes) override {
    // Matches a prefix, not the whole name: with "a.json" refused, a write to "a.json.tmp" throws
    // too, while "b.json" reaches the real file system.
    if (file.filename().string().starts_with(refused)) {
      throw Tavrin::FileError("Cannot write " + file.string() + ": disk full");
    }
    real.Write(file, bytes);
  }
  void Sync(const Path& path) override { real.Sync(path); }
  void Rename(const Path& from, const Path& to) override { real.Rename(from, to); }
  void Remove(const Path& file) override { real.Remove(file); }
  void CreateFolders(const Path& folder) override { real.CreateFolders(folder); }

 private:
  std::string refused;
  Tavrin::IFileSystem& real = Tavrin::RealFileSystem();
};

TEST_F(ConfigToolsTest, APatchSurvivesARestart) {
  EXPECT_EQ(ConfigTools::ApplyPatch(R"({"node":{"x":"2"}})", true), PatchOutcome::Stored);
  EXPECT_EQ(Value("node/x"), "2");
  EXPECT_TRUE(ConfigTools::IsConfigFileUnchanged());

  Restart();
  EXPECT_EQ(Value("node/x"), "2");
  EXPECT_EQ(Value("node/y"), "1");
  // The same text as the patch stored before the restart, so the comparison must work against what
  // was kept, not only against this run's memory.
  EXPECT_EQ(ConfigTools::ApplyPatch(R"({"node":{"x":"2"}})", true), PatchOutcome::Unchanged);
  EXPECT_TRUE(logged.Contains("New patch is identical to currently applied one"));
}

TEST_F(ConfigToolsTest, ANewPatchReplacesTheOldOne) {
  ConfigTools::ApplyPatch(R"({"node":{"x":"A","y":"A"},"added":{"w":"A"}})", true);
  // The second patch is laid over the shipped values, not over the first patch: y becomes "B", x
  // goes back to "1" and the added node is undone.
  ConfigTools::ApplyPatch(R"({"node":{"y":"B"}})", true);

  EXPECT_EQ(Value("node/x"), "1");
  EXPECT_EQ(Value("node/y"), "B");
  // Undoing an added node in the running process leaves a null in its place. After the restart the
  // node is not there at all, hence "missing" further down.
  EXPECT_EQ(Value("added"), "null");

  Restart();
  EXPECT_EQ(Value("node/x"), "1");
  EXPECT_EQ(Value("node/y"), "B");
  EXPECT_EQ(Value("added/w"), "missing");
}

TEST_F(ConfigToolsTest, AnUnsavedPatchLastsOneRun) {
  // With false the patch reaches only the running configuration, which is why the outcome is
  // Applied and not Stored.
  EXPECT_EQ(ConfigTools::ApplyPatch(R"({"node":{"z":"9"}})", false), PatchOutcome::Applied);
  EXPECT_EQ(Value("node/z"), "9");
  Restart();
  EXPECT_EQ(Value("node/z"), "1");
}

TEST_F(ConfigToolsTest, ANewBuildDropsThePatchOfTheOldOne) {
  ConfigTools::ApplyPatch(R"({"node":{"x":"2"}})", true);
  // The stored patch belonged to the previous shipped text. Its file and the stored hash must both
  // go, so that x reads from the new build and not as "2".
  Ship(R"({"node":{"x":"shipped again"}})");

  EXPECT_EQ(Value("node/x"), "shipped again");
  EXPECT_FALSE(std::filesystem::exists(DataFile(ConfigTools::LastPatchFilename)));
  EXPECT_EQ(preferences.GetString(ConfigTools::PatchedConfigHashKey), "");
}

TEST_F(ConfigToolsTest, AFailedWriteIsReportedAndLeavesThePatchUnstored) {
  for (const std::string_view file : {ConfigTools::LastCounterPatchFilename, ConfigTools::LastPatchFilename}) {
    // Each round needs a start without the first round's patch, since the same text could
    // otherwise count as Unchanged.
    Restart();
    FailingWrites failing{std::string(file)};
    // Installs a pointer to a local of this loop, so it must be reset before the round ends. The
    // checks in between are EXPECT and not ASSERT, because an early return would skip that reset.
    FileUtility::SetFileSystem(&failing);

    EXPECT_EQ(ConfigTools::ApplyPatch(R"({"node":{"x":"2"}})", true), PatchOutcome::Applied) << file;
    EXPECT_EQ(Value("node/x"), "2");
    EXPECT_TRUE(logged.Contains("Could not save patch on the disk because of I/O Exception"));
    EXPECT_EQ(preferences.GetString(ConfigTools::LastPatchIdKey), "");
    // Both files are looked for in both rounds: whichever of the two could be written must not
    // stay behind without the other.
    EXPECT_FALSE(std::filesystem::exists(DataFile(ConfigTools::LastPatchFilename)));
    EXPECT_FALSE(std::filesystem::exists(DataFile(ConfigTools::LastCounterPatchFilename)));
    FileUtility::SetFileSystem(nullptr);
  }
  Restart();
  EXPECT_EQ(Value("node/x"), "1");
}

TEST_F(ConfigToolsTest, BadPatchesChangeNothing) {
  EXPECT_EQ(ConfigTools::ApplyPatch("{not json", true), PatchOutcome::Refused);
  EXPECT_TRUE(logged.Contains("Unable to apply patch. Invalid json format."));

  ConfigTools::ApplyPatch(R"({"node":{"x":"2"}})", true);
  // Without the counter patch file the applied patch cannot be replaced. The next one is refused
  // whole, so x stays "2" and becomes neither "1" nor "3".
  std::filesystem::remove(DataFile(ConfigTools::LastCounterPatchFilename));
  EXPECT_EQ(ConfigTools::ApplyPatch(R"({"node":{"x":"3"}})", true), PatchOutcome::Refused);
  EXPECT_EQ(Value("node/x"), "2");

  // A stored patch that was damaged on the disk is dropped, and the shipped values serve.
  Tavrin::RealFileSystem().ReplaceAtomically(DataFile(ConfigTools::LastPatchFilename), R"({"node":)");
  Restart();
  EXPECT_EQ(Value("node/x"), "1");
  EXPECT_TRUE(logged.Contains("The stored configuration patch is damaged and was dropped"));
  EXPECT_FALSE(std::filesystem::exists(DataFile(ConfigTools::LastPatchFilename)));
}

TEST_F(ConfigToolsTest, FallsBackToTheCompressedConfiguration) {
  // Both forms hold the same values, so only the log lines prove that the compressed one was read.
  std::filesystem::remove(folder.Path() / "resources" / ConfigTools::RelativeConfigPath);
  Tavrin::RealFileSystem().ReplaceAtomically(folder.Path() / "resources" / ConfigTools::RelativeCompressedConfigPath,
                                             Tavrin::GzipCompress(Shipped));
  Restart();

  EXPECT_EQ(Value("node/x"), "1");
  EXPECT_TRUE(logged.Contains("Could not load local Config"));
  EXPECT_TRUE(logged.Contains("Loaded local config from compressed file."));
}

// A configuration file among the streaming assets is read where a load prefers it, as it stands, and the shipped one
// otherwise; neither load takes the place of the cached configuration.
TEST_F(ConfigToolsTest, ALoadThatPrefersTheFileReadsTheStreamingAssetsConfiguration) {
  const auto streaming = folder.Path() / "streaming";
  // The streaming folder has no configuration yet, so the first load that prefers it has to fall
  // back.
  ConfigTools::Setup(folder.Path() / "resources", &preferences, streaming);
  EXPECT_EQ(ConfigTools::LoadConfigFromFile(true)->GetProperty("node/x")->Value(), "1") << "no file: the shipped one";

  Tavrin::RealFileSystem().ReplaceAtomically(streaming / ConfigTools::RelativeConfigPath,
                                             R"({"node":{"x":"streamed"}})");
  EXPECT_EQ(ConfigTools::LoadConfigFromFile(true)->GetProperty("node/x")->Value(), "streamed");
  EXPECT_EQ(ConfigTools::LoadConfigFromFile(false)->GetProperty("node/x")->Value(), "1");
  EXPECT_EQ(Value("node/x"), "1");
}

// Replacement nodes, as a content folder's sdk.json gives them, are laid over the shipped configuration member by
// member: what the build alone adds to a node, such as the texts, stays.
TEST_F(ConfigToolsTest, ReplacementNodesKeepWhatOnlyTheShippedNodeHolds) {
  Ship(R"({"node":{"x":"1","texts":{"hello":"Hello"}},"other":{"y":"1"}})");
  // Here x changes from "1" to "2", the texts beside it stay, "other" is untouched and "added"
  // appears as a new node.
  ConfigTools::SetNodeReplacements(R"({"node":{"x":"2"},"added":{"z":"3"}})");
  EXPECT_EQ(Value("node/x"), "2");
  EXPECT_EQ(Value("node/texts/hello"), "Hello");
  EXPECT_EQ(Value("other/y"), "1");
  EXPECT_EQ(Value("added/z"), "3");
  // The replacements are set by a static call and do not belong to this test object, so they are
  // emptied to keep them from reaching a later test.
  ConfigTools::SetNodeReplacements("");
}

}  // namespace
}  // namespace Ombrel
