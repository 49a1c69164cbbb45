/*
 * Checks a trie that maps words to records and the multi-word searcher that finds its words inside
 * a text. Words share the nodes of their common prefixes, and a mark tells a stored word from a
 * mere prefix; lookups, removal and enumeration all depend on that mark. The searcher reports
 * overlapping matches in one result list, each with a pointer to the matched word, an index and
 * the record. Words may be added between searches, and several threads may search at once.
 */
#include <thread>

#include <gmock/gmock.h>

#include "base/strings.h"
#include "kernel/collections/aho_corasick_searcher.h"
#include "kernel/collections/trie.h"

namespace Tavrin {
namespace {

using TextTrie = Trie<char, int>;

TEST(Trie, StoresWordsOnSharedPrefixes) {
  TextTrie trie;
  trie.Add(std::string("abc"), 1);
  trie.Add(std::string("ab"), 2);
  EXPECT_EQ(trie.Count(), 2);
  EXPECT_EQ(*trie.FindByWord(std::string("ab")), 2);
  EXPECT_EQ(trie.FindByWord(std::string("a")), nullptr) << "a prefix is no word";
  EXPECT_FALSE(trie.Remove(std::string("a")));
  EXPECT_FALSE(trie.UpdateWord(std::string("a"), 5));

  // A duplicate throws and changes nothing: the count stays 2 and the record stays 2, not 9.
  EXPECT_THROW(trie.Add(std::string("ab"), 9), std::logic_error);
  EXPECT_EQ(trie.Count(), 2);
  EXPECT_EQ(trie.At(std::string("ab")), 2);
  EXPECT_THROW(trie.At(std::string("zz")), std::out_of_range);

  trie.Add(std::string("abd"), 3);
  EXPECT_TRUE(trie.Remove(std::string("abd")));
  // This reference points into the tree and serves to show that the same node survives the next
  // removal. It must not be used once abc is removed, as its branch goes then.
  const auto& b = *trie.Root().Child('a')->Child('b');
  EXPECT_EQ(b.Children().size(), 1u) << "only the last node of abd went";
  EXPECT_TRUE(trie.Remove(std::string("ab")));
  EXPECT_EQ(trie.Root().Child('a')->Child('b'), &b) << "ab only lost its mark";
  // With abc gone, no node on the path carries a word or has other children, so the whole chain is
  // pruned up to the root.
  EXPECT_TRUE(trie.Remove(std::string("abc")));
  EXPECT_TRUE(trie.Root().Children().empty());
  EXPECT_EQ(trie.Count(), 0);
}

TEST(Trie, EnumeratesDepthFirstWithSiblingsInInsertionOrder) {
  TextTrie trie;
  trie.Add(std::string("b"), 1);
  trie.Add(std::string("a"), 2);
  trie.Add(std::string("ab"), 3);
  trie.Add(std::string(), 4);
  // The empty word sits on the root and therefore comes first. Then b precedes a because it was
  // added earlier, and ab follows its parent a.
  EXPECT_THAT(trie.Keys(), testing::ElementsAre("", "b", "a", "ab"));
  EXPECT_THAT(trie.Values(), testing::ElementsAre(4, 1, 2, 3));
  EXPECT_EQ(*trie.FindByWord(std::string()), 4);

  // The list is a copy, so adding c afterwards leaves it at four keys.
  const auto keys = trie.Keys();
  trie.Add(std::string("c"), 5);
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_TRUE(trie.Remove(std::string()));
  EXPECT_EQ(trie.Root().Children().size(), 3u) << "removing the empty word deletes nothing";

  const auto* a = trie.Root().Child('a');
  // Both calls return the same pointer, so the word is not built anew each time. The root has
  // given up the empty word and returns null.
  EXPECT_EQ(a->GetWord(), a->GetWord());
  EXPECT_EQ(trie.Root().GetWord(), nullptr);
  EXPECT_LT(*a, *a->Child('b'));
  // Ordering of nodes does not follow insertion: b was added before a, yet a compares less.
  EXPECT_LT(*a, *trie.Root().Child('b'));

  trie.Clear();
  EXPECT_EQ(trie.Count(), 0);
  EXPECT_FALSE(trie.ContainsKey(std::string("a")));
}

TEST(Trie, AsADictionarySetsOnlyStoredWordsAndComparesRecordsOfPairs) {
  TextTrie trie;
  trie.Add(std::pair<std::string, int>("ab", 1));
  trie.Set(std::string("zz"), 2);
  EXPECT_FALSE(trie.ContainsKey(std::string("zz"))) << "setting never adds";
  EXPECT_EQ(trie.Count(), 1);
  trie.Set(std::string("ab"), 3);
  EXPECT_TRUE(trie.Contains(std::string("ab"), 3));
  EXPECT_FALSE(trie.Contains(std::string("ab"), 1));
  EXPECT_FALSE(trie.Contains(std::string("a"), 0)) << "a prefix is no word, whatever the record";

  trie.Add(std::string("c"), 4);
  std::vector<std::pair<std::string, int>> copied(4);
  trie.CopyTo(copied, 1);
  EXPECT_THAT(copied, testing::ElementsAre(std::pair<std::string, int>(), std::pair<std::string, int>("ab", 3),
                                           std::pair<std::string, int>("c", 4), std::pair<std::string, int>()));
  // Start 3 leaves one slot for two pairs, and start 5 lies past the end of the four slots; both
  // are refused.
  EXPECT_THROW(trie.CopyTo(copied, 3), std::out_of_range);
  EXPECT_THROW(trie.CopyTo(copied, 5), std::out_of_range);

  EXPECT_TRUE(trie.Remove(std::pair<std::string, int>("ab", 99))) << "the pair's record is not compared";
  EXPECT_EQ(trie.Count(), 1);
}

TEST(Trie, TakesListsOfNamesAsWords) {
  // Each element of a word is a whole string here, so the path has one node per name and {"frame"}
  // is only a prefix.
  Trie<std::string, int> segments;
  segments.Add(std::vector<std::string>{"frame", "update"}, 1);
  EXPECT_EQ(*segments.FindByWord(std::vector<std::string>{"frame", "update"}), 1);
  EXPECT_EQ(segments.FindByWord(std::vector<std::string>{"frame"}), nullptr);
}

// Writes a match as word@index. The word pointer is dereferenced unchecked, so pass only matches
// that were really found.
std::string Spell(const WordMatch<char16_t, int>& match) {
  return ToUtf8(*match.Word) + "@" + std::to_string(match.Index);
}

std::vector<std::string> SpellAll(const std::vector<WordMatch<char16_t, int>>& matches) {
  std::vector<std::string> spelled;
  for (const auto& match : matches) {
    spelled.push_back(Spell(match));
  }
  return spelled;
}

// Matches come in the order in which they end in the text, and of those ending together the
// longest comes first. In "ushers", she and he both end at index 3, so she leads, and hers follows
// at index 5.
TEST(AhoCorasickSearcher, ReportsEveryOccurrenceByItsEndLongestFirst) {
  TextSearcher<int> searcher;
  for (const auto* word : {u"he", u"she", u"his", u"hers"}) {
    searcher.Add(std::u16string_view(word), 0);
  }
  EXPECT_THAT(SpellAll(searcher.Find(std::u16string_view(u"ushers"))), testing::ElementsAre("she@1", "he@2", "hers@2"));
  // The last argument switches the index from the start of the match to the position just after
  // it: she starts at 1 and has 3 letters, giving 4, and hers gives 2 + 4 = 6.
  EXPECT_THAT(SpellAll(searcher.Find(std::u16string_view(u"ushers"), std::nullopt, true)),
              testing::ElementsAre("she@4", "he@4", "hers@6"));
  // The second argument is the last index searched, itself included. With 3 the r and s are not
  // read, so hers is missing; with 2 no word has ended yet.
  EXPECT_THAT(SpellAll(searcher.Find(std::u16string_view(u"ushers"), 3)), testing::ElementsAre("she@1", "he@2"));
  EXPECT_THAT(searcher.Find(std::u16string_view(u"ushers"), 2), testing::IsEmpty());
  EXPECT_EQ(Spell(searcher.FindFirst(std::u16string_view(u"ushers"))), "she@1");

  TextSearcher<int> nested;
  for (const auto* word : {u"a", u"aa", u"aaa"}) {
    nested.Add(std::u16string_view(word), 0);
  }
  // Grouped by end: a at 0; then aa and a ending at 1; then aaa, aa and a ending at 2.
  EXPECT_THAT(SpellAll(nested.Find(std::u16string_view(u"aaa"))),
              testing::ElementsAre("a@0", "aa@0", "a@1", "aaa@0", "aa@1", "a@2"));

  nested.Add(std::u16string_view(u"b"), 7);
  const auto added = nested.Find(std::u16string_view(u"ab"));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].Record, 7) << "a word added after a search is found by the next";
}

TEST(AhoCorasickSearcher, FindsNothingWithoutWordsAndCanIgnoreCase) {
  TextSearcher<int> empty;
  EXPECT_THAT(empty.Find(std::u16string_view(u"anything")), testing::IsEmpty());
  EXPECT_FALSE(empty.FindFirst(std::u16string_view(u"anything")).IsValid());

  IgnoreCaseTextSearcher<int> ignoring;
  ignoring.Add(std::u16string_view(u"Err"), 1);
  // The match carries the word as it was stored, "Err", not the spelling found in the text.
  EXPECT_THAT(SpellAll(ignoring.Find(std::u16string_view(u"ERROR"))), testing::ElementsAre("Err@0"));
  EXPECT_THROW(ignoring.Add(std::u16string_view(u"ERR"), 2), std::logic_error);
  ignoring.Add(std::u16string_view(u"straße"), 3);
  // Folding works on single characters: ß has no one-character capital in common use and must
  // match itself, while é below shows that letters beyond ASCII fold too.
  EXPECT_EQ(ignoring.Find(std::u16string_view(u"STRAßE")).size(), 1u);
  ignoring.Add(std::u16string_view(u"é"), 4);
  EXPECT_EQ(ignoring.Find(std::u16string_view(u"É")).size(), 1u);

  TextSearcher<int> exact;
  exact.Add(std::u16string_view(u"Err"), 1);
  EXPECT_THAT(exact.Find(std::u16string_view(u"ERROR")), testing::IsEmpty());

  const std::u16string he = u"he";
  // The number in brackets is the match's length in elements, so a path of two names shows 2 and
  // its names are joined with commas. A default match prints an empty word instead of
  // dereferencing its pointer.
  EXPECT_EQ((WordMatch<char16_t, std::string>{2, &he, 2, "X"}.ToString()), "Idx: 2\nWord (2): he\nRecord: X");
  const std::vector<std::string> path{"frame", "update"};
  EXPECT_EQ((WordMatch<std::string, int>{0, &path, 2, 5}.ToString()), "Idx: 0\nWord (2): frame, update\nRecord: 5");
  EXPECT_EQ((WordMatch<char16_t, int>().ToString()), "Idx: 0\nWord (0): \nRecord: 0");
}

TEST(AhoCorasickSearcher, SearchHelperMakesAnExactOrACaseIgnoringSearcher) {
  const auto exact = SearchHelper::Get<int>();
  const auto ignoring = SearchHelper::Get<int>(true);
  exact->Add(u"Err", 1);
  ignoring->Add(u"Err", 1);
  EXPECT_THAT(exact->Find(u"ERROR"), testing::IsEmpty());
  ASSERT_EQ(ignoring->Find(u"ERROR").size(), 1u);
  EXPECT_EQ(*ignoring->Find(u"an ERROR", std::nullopt, true)[0].Word, u"Err");
  // Err covers indices 3 to 5 of "an ERROR", so the position after it is 6.
  EXPECT_EQ(ignoring->Find(u"an ERROR", std::nullopt, true)[0].Index, 6);
  EXPECT_THROW(ignoring->Add(u"ERR", 2), std::logic_error);
}

TEST(AhoCorasickSearcher, SearchesFromManyThreadsAtOnce) {
  TextSearcher<int> searcher;
  for (const auto* word : {u"at ", u"lambda", u"std::", u"Tavrin"}) {
    searcher.Add(std::u16string_view(word), 0);
  }
  // No search runs before the threads start, so anything the first search has to prepare is
  // prepared while four threads compete for it.
  std::vector<std::thread> threads;
  std::atomic<int> found = 0;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      for (int search = 0; search < 200; ++search) {
        found += static_cast<int>(searcher.Find(std::u16string_view(u"at std::lambda in Tavrin")).size());
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // Each of the four words occurs once in the text, and four threads search 200 times each, which
  // makes 3200 matches.
  EXPECT_EQ(found.load(), 4 * 200 * 4);
}

}  // namespace
}  // namespace Tavrin
