// Finds, in one pass over a text, every occurrence of every word of a set, each word stored with a record of the
// caller's choosing. The words live in a Trie; the failure links of the automaton are built by the first search after
// words were added. TextSearcher is the form for text, over UTF-16 code units, exact or ignoring case.
//
// Fill a searcher first, then search it from any number of threads; adding while another thread searches is not
// supported.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "kernel/collections/trie.h"

namespace Tavrin {

// "Idx: 2", "Word (2): he" and "Record: X" on three lines.
std::string DescribeMatch(int index, std::string_view word, int wordLength, std::string_view record);

namespace Detail {

std::string SymbolsText(const std::u16string& word);

inline std::string SymbolsText(const std::string& word) {
  return word;
}

template <typename Symbols>
std::string SymbolsText(const Symbols& word) {
  std::string text;
  for (const auto& symbol : word) {
    text += (text.empty() ? "" : ", ") + fmt::format("{}", symbol);
  }
  return text;
}

template <typename TRecord>
std::string RecordText(const TRecord& record) {
  if constexpr (fmt::is_formattable<TRecord>::value) {
    return fmt::format("{}", record);
  } else if constexpr (requires { record.ToString(); }) {
    return std::string(record.ToString());
  } else {
    return {};
  }
}

}  // namespace Detail

template <typename TChar, typename TRecord>
struct WordMatch {
  // Where the occurrence starts in the text; with `keepPrefix`, just after it ends.
  int Index = 0;
  // The stored word, spelled as stored rather than as written in the text; null in an invalid match.
  const TrieWord<TChar>* Word = nullptr;
  int WordLength = 0;
  TRecord Record{};

  bool IsValid() const { return Word != nullptr; }

  // The word's symbols join without a separator when they are characters, with ", " otherwise; an invalid match
  // shows no word.
  std::string ToString() const {
    return DescribeMatch(Index, Word != nullptr ? Detail::SymbolsText(*Word) : std::string(), WordLength,
                         Detail::RecordText(Record));
  }
};

template <typename TChar, typename TRecord, typename Hash = std::hash<TChar>, typename Equal = std::equal_to<TChar>>
class AhoCorasickSearcher {
 public:
  using Match = WordMatch<TChar, TRecord>;
  using WordTrie = Trie<TChar, TRecord, Hash, Equal>;
  using Node = typename WordTrie::Node;

  // Throws std::logic_error "Word already exists in Trie." for a word stored already.
  template <typename Range>
  void Add(const Range& word, TRecord record) {
    trie.Add(word, std::move(record));
    dirty.store(true);
  }

  // Hands every occurrence to `visit`, ordered by where it ends and, for the same end, longest first; `visit` returns
  // false to stop. With `searchLength` only the symbols at positions 0 to searchLength are scanned.
  template <typename Range, typename Visit>
  void Scan(const Range& text, std::optional<int> searchLength, bool keepPrefix, Visit visit) const {
    if (trie.Count() == 0) {
      return;
    }
    BuildIfStale();
    const Node* root = &trie.Root();
    const Node* state = root;
    int position = -1;
    for (const auto& symbol : text) {
      ++position;
      if (searchLength && position > *searchLength) {
        return;
      }
      state = Transition(state, symbol);
      for (const Node* node = state; node != root; node = links.at(node)) {
        if (node->IsTerminal()) {
          const int index = keepPrefix ? position + 1 : position + 1 - node->Length();
          if (!visit(Match{index, node->GetWord(), node->Length(), node->Record()})) {
            return;
          }
        }
      }
    }
  }

  template <typename Range>
  std::vector<Match> Find(const Range& text, std::optional<int> searchLength = std::nullopt,
                          bool keepPrefix = false) const {
    std::vector<Match> matches;
    Scan(text, searchLength, keepPrefix, [&](const Match& match) {
      matches.push_back(match);
      return true;
    });
    return matches;
  }

  // The first occurrence to end, or an invalid match.
  template <typename Range>
  Match FindFirst(const Range& text) const {
    Match first;
    Scan(text, std::nullopt, false, [&](const Match& match) {
      first = match;
      return false;
    });
    return first;
  }

  int Count() const { return trie.Count(); }

 private:
  const Node* Transition(const Node* state, const TChar& symbol) const {
    const Node* root = &trie.Root();
    while (true) {
      if (const Node* child = state->Child(symbol)) {
        return child;
      }
      if (state == root) {
        return root;
      }
      state = links.at(state);
    }
  }

  // Links every node to the node of the longest proper suffix of its word that the trie holds, breadth first.
  void BuildIfStale() const {
    const std::scoped_lock lock(buildLock);
    if (!dirty.load()) {
      return;
    }
    const Node* root = &trie.Root();
    links[root] = nullptr;
    std::deque<const Node*> queue{root};
    while (!queue.empty()) {
      const Node* node = queue.front();
      queue.pop_front();
      const Node* link = links.at(node);
      for (const auto& child : node->Children()) {
        const Node* suffix = link;
        while (suffix != nullptr && suffix->Child(child->Key()) == nullptr) {
          suffix = links.at(suffix);
        }
        links[child.get()] = suffix != nullptr ? suffix->Child(child->Key()) : root;
        if (!child->Children().empty()) {
          queue.push_back(child.get());
        }
      }
    }
    dirty.store(false);
  }

  WordTrie trie;
  mutable std::mutex buildLock;
  mutable std::atomic<bool> dirty = true;
  mutable std::unordered_map<const Node*, const Node*> links;
};

// UTF-16 code units compared by their Unicode simple upper-case mapping, whatever the locale.
struct UpperCaseHash {
  std::size_t operator()(char16_t unit) const noexcept;
};

struct UpperCaseEqual {
  bool operator()(char16_t left, char16_t right) const noexcept;
};

// What callers of a text searcher see, whether it compares exactly or ignoring case.
template <typename TRecord>
class IStringSearcher {
 public:
  using Match = WordMatch<char16_t, TRecord>;

  virtual ~IStringSearcher() = default;

  // Throws std::logic_error "Word already exists in Trie." for a word stored already.
  virtual void Add(std::u16string_view word, TRecord record) = 0;
  virtual std::vector<Match> Find(std::u16string_view text, std::optional<int> searchLength = std::nullopt,
                                  bool keepPrefix = false) const = 0;
};

// The searcher for text. Positions and lengths count UTF-16 code units.
template <typename TRecord, typename Hash = std::hash<char16_t>, typename Equal = std::equal_to<char16_t>>
class TextSearcher : public AhoCorasickSearcher<char16_t, TRecord, Hash, Equal>, public IStringSearcher<TRecord> {
  using Base = AhoCorasickSearcher<char16_t, TRecord, Hash, Equal>;

 public:
  using Base::Add;
  using Base::Find;
  using typename Base::Match;

  void Add(std::u16string_view word, TRecord record) override { Base::Add(word, std::move(record)); }
  std::vector<Match> Find(std::u16string_view text, std::optional<int> searchLength = std::nullopt,
                          bool keepPrefix = false) const override {
    return Base::Find(text, searchLength, keepPrefix);
  }
};

template <typename TRecord>
using IgnoreCaseTextSearcher = TextSearcher<TRecord, UpperCaseHash, UpperCaseEqual>;

class SearchHelper {
 public:
  // A new, empty text searcher.
  template <typename TRecord>
  static std::unique_ptr<IStringSearcher<TRecord>> Get(bool ignoreCase = false) {
    if (ignoreCase) {
      return std::make_unique<IgnoreCaseTextSearcher<TRecord>>();
    }
    return std::make_unique<TextSearcher<TRecord>>();
  }
};

}  // namespace Tavrin
