/*
 * Checks which preference entries the provider and its formatters produce, down to key names and
 * value lengths, and that the same texts can be read back. A test pushes texts into a formatter
 * and lets the provider save them. It then looks at the raw entries or reads with a new provider,
 * which knows nothing but what is stored. The key list entry ties this together: it names the
 * entries a later start will load, so several tests follow how it changes through full saves,
 * partial saves and deletes.
 */
#include "sdk/data/data_storage.h"

#include <fstream>

#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::UnorderedElementsAreArray;

// Keeps empty items, so "a;;b" gives "a", an empty item and "b". An empty list gives no items at
// all, not one empty item.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (!list.empty()) {
    const std::size_t separator = list.find(';', start);
    // For the last item the separator is npos, and the subtraction leaves a count larger than what
    // remains; substr cuts that down to the end of the text.
    items.push_back(list.substr(start, separator - start));
    if (separator == std::string::npos) {
      break;
    }
    start = separator + 1;
  }
  return items;
}

// All providers made here share one store over the fixture's preferences, so what one writes
// another can read.
class DataStorageTest : public Testing::SdkTest {
 protected:
  // A provider of the chunked layout over the preferences, for container "Local" ("0").
  std::unique_ptr<PlayerPrefsDataProvider> ChunkedProvider(std::string profile = {}) {
    // Each provider is new and has loaded nothing yet; a test that needs one to remember earlier
    // saves keeps using the same object.
    auto provider = std::make_unique<PlayerPrefsDataProvider>(store);
    provider->SetDataIdentifier("0");
    provider->SetProfileIdentifier(std::move(profile));
    provider->SetFormatterObject(std::make_shared<StringContainerToDictionaryProviderFormatter>());
    return provider;
  }

  static StringContainerToDictionaryProviderFormatter& Chunks(PlayerPrefsDataProvider& provider) {
    // The cast is unchecked, so only a provider made by ChunkedProvider may be passed in.
    return static_cast<StringContainerToDictionaryProviderFormatter&>(*provider.FormatterObject());
  }

  void Write(PlayerPrefsDataProvider& provider, const TextMap& texts) {
    // The texts go into the formatter first, and SaveAll then writes what the formatter holds.
    // They replace those of an earlier Write. The identifier must be the provider's own, since it
    // becomes part of the chunk keys.
    Chunks(provider).PushData(texts, "0");
    bool saved = false;
    provider.SaveAll([&](const DataOperationResult& result) { saved = result.IsSuccess(); });
    EXPECT_TRUE(saved);
  }

  // What a later start reads.
  TextMap Read(std::string profile = {}) {
    auto provider = ChunkedProvider(std::move(profile));
    // PullData only joins what the formatter already holds, so the entries have to be loaded
    // before it.
    provider->LoadAll();
    return Chunks(*provider).PullData();
  }

  PreferencesStore store{preferences};
};

TEST_F(DataStorageTest, ChunkedTextsTakeTheseEntries) {
  // The longest text that still fits into one chunk; one character more opens a second chunk with
  // the next index.
  const std::string longest(262139, 'a');
  struct Case {
    std::string name;
    std::string profile;
    TextMap texts;
    // Store key and value length.
    std::vector<std::pair<std::string, std::size_t>> entries;
    std::string keyList;
  };
  // In the worked example, 300000 characters fill one chunk with 262139 and leave 37861 for the
  // next, while the tagged text gets a chunk of its own that starts again at index 0.
  const std::vector<Case> cases = {
      {"one full chunk", "", {{"", longest}}, {{"chunk_0_0", 262139}}, "dict_formatter_meta_0"},
      {"one more character",
       "",
       {{"", longest + "b"}},
       {{"chunk_0_0", 262139}, {"chunk_0_1", 1}},
       "dict_formatter_meta_0"},
      {"worked example",
       "",
       {{"", std::string(300000, 'c')}, {"T", std::string(10, 'd')}},
       {{"chunk_0_0", 262139}, {"chunk_0_1", 37861}, {"chunk_0_0__T", 10}},
       "dict_formatter_meta_0"},
      {"profile prefix",
       "p7",
       {{"", "x"}, {"Tag", "y"}},
       {{"p7#chunk_0_0", 1}, {"p7#chunk_0_0__Tag", 1}},
       "p7#dict_formatter_meta_0"},
      {"empty text", "", {{"", ""}, {"T", "z"}}, {{"chunk_0_0__T", 1}}, "dict_formatter_meta_0"},
      // Lengths count 16-bit units, and a chunk never ends inside a character: "é" is one unit in two bytes, and
      // "😀" two units in four bytes, which would straddle the end.
      {"a letter of two bytes ends the chunk",
       "",
       {{"", std::string(262138, 'a') + "é" + "b"}},
       {{"chunk_0_0", 262140}, {"chunk_0_1", 1}},
       "dict_formatter_meta_0"},
      {"a character of two units goes to the next chunk",
       "",
       {{"", std::string(262138, 'a') + "😀"}},
       {{"chunk_0_0", 262138}, {"chunk_0_1", 4}},
       "dict_formatter_meta_0"},
  };
  for (const Case& example : cases) {
    // Empties the store so that no case sees chunks of the one before.
    preferences.DeleteAll();
    auto provider = ChunkedProvider(example.profile);
    Write(*provider, example.texts);

    std::vector<std::string> listed;
    // The prefix belongs to the stored entry only. The names inside the key list go without it, so
    // it is cut off before they are compared.
    const std::string prefix = example.profile.empty() ? "" : example.profile + "#";
    for (const auto& [key, length] : example.entries) {
      // This size is in bytes, not in 16-bit units. 262138 letters and "é" make 262139 units, a
      // full chunk, but 262140 bytes. With "😀" the count would reach 262140 units, one too many,
      // so the chunk closes at 262138.
      EXPECT_EQ(preferences.GetString(key).size(), length) << example.name << " " << key;
      listed.push_back(key.substr(prefix.size()));
    }
    EXPECT_THAT(Split(preferences.GetString(example.keyList)), UnorderedElementsAreArray(listed)) << example.name;
    EXPECT_FALSE(preferences.HasKey(prefix + "chunk_0_1__T")) << example.name;

    TextMap expected;
    for (const auto& [tag, text] : example.texts) {
      // An empty text gets no entry, so it cannot come back when reading.
      if (!text.empty()) {
        expected.insert_or_assign(tag, text);
      }
    }
    const TextMap read = Read(example.profile);
    EXPECT_EQ(read.size(), expected.size()) << example.name;
    for (const auto& [tag, text] : expected) {
      // The placeholder turns a missing tag into a failed comparison that names the case, where
      // following the null pointer would end the test run.
      EXPECT_EQ(read.Find(tag) ? *read.Find(tag) : "<none>", text) << example.name << " " << tag;
    }
  }
}

TEST_F(DataStorageTest, ShrinkingAndEmptiedTagsLoseTheirChunksAtTheNextFullSave) {
  auto provider = ChunkedProvider();
  // Two full chunks and 5 characters more take three entries, with the indexes 0 to 2.
  Write(*provider, {{"", std::string(262139 * 2 + 5, 'a')}, {"T", "tagged"}});
  EXPECT_TRUE(preferences.HasKey("chunk_0_2"));

  // The same provider saves again. Its full save must delete every earlier entry that the new
  // texts no longer use, or old chunks would stay behind in the store.
  Write(*provider, {{"", "short"}, {"T", ""}});
  EXPECT_EQ(preferences.GetString("dict_formatter_meta_0"), "chunk_0_0");
  for (const char* gone : {"chunk_0_1", "chunk_0_2", "chunk_0_0__T"}) {
    EXPECT_FALSE(preferences.HasKey(gone)) << gone;
  }
  EXPECT_EQ(Read().size(), 1U);

  // With nothing left to store, the key list itself goes too, rather than staying as an empty
  // entry.
  Write(*provider, {});
  EXPECT_FALSE(preferences.HasKey("dict_formatter_meta_0"));
  EXPECT_FALSE(preferences.HasKey("chunk_0_0"));
  EXPECT_TRUE(Read().empty());
}

TEST_F(DataStorageTest, ReadingJoinsChunksByIndexAndKeepsEmptyKeys) {
  preferences.SetString("chunk_0_1", "second");
  preferences.SetString("chunk_0_0", "first-");
  // The list is out of order and has an empty item between two separators. Chunks are joined by
  // the index in their key, so the order of the list must not matter.
  preferences.SetString("dict_formatter_meta_0", "chunk_0_1;;chunk_0_0");
  auto provider = ChunkedProvider();
  // The empty item is returned as a key like the others, and the read below has to cope with it.
  EXPECT_THAT(provider->GetAllDataKeys(), UnorderedElementsAreArray({"", "chunk_0_0", "chunk_0_1"}));
  const TextMap read = Read();
  ASSERT_TRUE(read.Find(""));
  EXPECT_EQ(*read.Find(""), "first-second");
}

TEST_F(DataStorageTest, PartialSavesDropKeysFromTheListButKeepTheirValues) {
  auto provider = std::make_unique<PlayerPrefsDataProvider>(store);
  provider->SetDataIdentifier("-1");
  auto formatter = std::make_shared<DictionaryContainerFormatter>();
  provider->SetFormatterObject(formatter);
  formatter->PushAllData({{"a", "1"}, {"b", "2"}});
  provider->SaveAll(nullptr);
  // Removes the key from the formatter only; the store does not change until the next save.
  formatter->DeleteKey("a");
  // A partial save writes the one value and the whole key list. "a" is no longer listed, but its
  // value stays in the store.
  provider->SaveProperty("b", nullptr);
  EXPECT_EQ(preferences.GetString("dict_formatter_meta_-1"), "b");
  EXPECT_EQ(preferences.GetString("a"), "1");
  // Only a full save deletes the dropped value. The stored list has already lost "a", so the
  // provider has to remember by itself that it once wrote it.
  provider->SaveAll(nullptr);
  EXPECT_FALSE(preferences.HasKey("a"));

  bool empty = false;
  provider->IsProfileEmpty("", [&](bool, bool isEmpty) { empty = isEmpty; });
  EXPECT_FALSE(empty);
  // Emptiness is judged by the key list alone: the value of "b" is still stored here, yet the
  // profile counts as empty.
  preferences.SetString("dict_formatter_meta_-1", "");
  provider->IsProfileEmpty("", [&](bool, bool isEmpty) { empty = isEmpty; });
  EXPECT_TRUE(empty);
}

TEST_F(DataStorageTest, DeletingTheCurrentProfileForgetsItsKeysSoLaterSavesListTheirOwn) {
  auto provider = ChunkedProvider("p1");
  Write(*provider, {{"", "old"}, {"T", "old-tagged"}});
  auto other = ChunkedProvider("p2");
  Write(*other, {{"", "theirs"}});

  bool deleted = false;
  // Deletes the profile this provider is working with, so besides the entries its own record of
  // written keys has to go.
  provider->DeleteProfileData("p1", [&](const DataOperationResult& result) { deleted = result.IsSuccess(); });
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(preferences.HasKey("p1#chunk_0_0__T"));
  EXPECT_FALSE(preferences.HasKey("p1#dict_formatter_meta_0"));
  // The other profile uses the same chunk names and differs only in its prefix, so this shows that
  // the delete kept to one prefix.
  EXPECT_EQ(preferences.GetString("p2#chunk_0_0"), "theirs");

  // The same keys are written again: the key list must name them, or the next start reads nothing.
  Write(*provider, {{"", "new"}, {"T", "new-tagged"}});
  EXPECT_THAT(Split(preferences.GetString("p1#dict_formatter_meta_0")),
              UnorderedElementsAreArray({"chunk_0_0", "chunk_0_0__T"}));
  const TextMap read = Read("p1");
  ASSERT_TRUE(read.Find("T"));
  EXPECT_EQ(*read.Find("T"), "new-tagged");
}

TEST_F(DataStorageTest, DeleteAllEmptiesTheStoreAndTheFormatter) {
  auto provider = ChunkedProvider();
  Write(*provider, {{"", "kept?"}});
  // Also shows that a delete may be asked for without a callback.
  provider->DeleteAll(nullptr);
  EXPECT_FALSE(preferences.HasKey("chunk_0_0"));
  EXPECT_FALSE(preferences.HasKey("dict_formatter_meta_0"));
  // The formatter has to be emptied along with the store, or the next save would write the old
  // text back.
  EXPECT_TRUE(provider->FormatterObject()->GetAllData().empty());
  // A later write of another entry does not bring the cleared one back.
  provider->FormatterObject()->SetData("chunk_0_0__T", "new");
  provider->SaveProperty("chunk_0_0__T", nullptr);
  EXPECT_FALSE(preferences.HasKey("chunk_0_0"));
}

TEST_F(DataStorageTest, AFlushThatFailsAnswersCannotSaveAndKeepsTheValues) {
  const auto blocker = folder.Path() / "blocker";
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // preferences are created. A path that needs this file to be a folder cannot be written.
  std::ofstream(blocker) << "a file where a folder should be";
  Tavrin::Preferences unwritable(blocker / "preferences.json");
  PreferencesStore failing(unwritable);
  // Built by hand over the failing store, because ChunkedProvider uses the fixture's working one.
  PlayerPrefsDataProvider provider(failing);
  provider.SetDataIdentifier("0");
  provider.SetFormatterObject(std::make_shared<StringContainerToDictionaryProviderFormatter>());
  provider.FormatterObject()->SetData("chunk_0_0", "value");

  std::optional<DataOperationResult> answer;
  provider.SaveAll([&](const DataOperationResult& result) { answer = result; });
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->IsSuccess());
  EXPECT_EQ(answer->Code(), DataErrorCodes::CannotSaveData);
  // The details must name the file that could not be written, so that the cause can be found from
  // the answer.
  EXPECT_THAT(std::string(answer->Details()), testing::HasSubstr("preferences.json"));
  // The value stays in memory although the flush failed, so a later flush still has it to write.
  EXPECT_EQ(unwritable.GetString("chunk_0_0"), "value");
}

}  // namespace
}  // namespace Ombrel
