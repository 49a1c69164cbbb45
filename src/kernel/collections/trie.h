// A dictionary from words to records, where a word is any sequence of symbols: UTF-16 code units for text, whole names
// for paths of names. Words with a common prefix share the nodes of that prefix; the node where a stored word ends is
// terminal and holds its record. The text searcher walks the nodes directly.
//
// One writer at a time; readers may run together while nobody writes.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavrin {

namespace Detail {

template <typename Symbol>
constexpr bool IsCharacter = std::is_same_v<Symbol, char> || std::is_same_v<Symbol, char16_t> ||
                             std::is_same_v<Symbol, char32_t> || std::is_same_v<Symbol, wchar_t>;

}  // namespace Detail

// A text for symbols that are characters, a list otherwise.
template <typename Symbol>
using TrieWord = std::conditional_t<Detail::IsCharacter<Symbol>, std::basic_string<Symbol>, std::vector<Symbol>>;

template <typename TChar, typename TRecord, typename Hash = std::hash<TChar>, typename Equal = std::equal_to<TChar>>
class Trie {
 public:
  using Word = TrieWord<TChar>;

  class Node {
   public:
    Node(TChar key, const Node* parent)
        : key(std::move(key)), parent(parent), length(parent ? parent->length + 1 : 0) {}

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const TChar& Key() const { return key; }
    const TRecord& Record() const { return record; }
    int Length() const { return length; }
    bool IsTerminal() const { return terminal; }
    const Node* Parent() const { return parent; }

    // Null when there is none.
    const Node* Child(const TChar& symbol) const {
      const auto found = index.find(symbol);
      return found == index.end() ? nullptr : found->second;
    }

    // In the order they were added.
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }

    // The word that ends here, built once and then shared; null when the node is not terminal. Readers may ask for
    // it at the same time.
    const Word* GetWord() const {
      if (!terminal) {
        return nullptr;
      }
      std::call_once(wordBuilt, [this] {
        Word built;
        for (const Node* node = this; node->parent != nullptr; node = node->parent) {
          built.push_back(node->key);
        }
        std::reverse(built.begin(), built.end());
        word = std::move(built);
      });
      return &word;
    }

    // By length, then by key.
    std::weak_ordering operator<=>(const Node& other) const {
      if (const auto order = length <=> other.length; order != 0) {
        return order;
      }
      return std::compare_weak_order_fallback(key, other.key);
    }
    bool operator==(const Node& other) const { return this == &other; }

   private:
    friend class Trie;

    Node& ChildOrNew(const TChar& symbol) {
      if (const auto found = index.find(symbol); found != index.end()) {
        return *found->second;
      }
      children.push_back(std::make_unique<Node>(symbol, this));
      index.emplace(symbol, children.back().get());
      return *children.back();
    }

    void RemoveChild(const Node& child) {
      index.erase(child.key);
      std::erase_if(children, [&](const std::unique_ptr<Node>& each) { return each.get() == &child; });
    }

    const TChar key;
    const Node* const parent;
    const int length;
    TRecord record{};
    bool terminal = false;
    std::vector<std::unique_ptr<Node>> children;
    std::unordered_map<TChar, Node*, Hash, Equal> index;
    mutable std::once_flag wordBuilt;
    mutable Word word;
  };

  Trie() = default;
  Trie(const Trie&) = delete;
  Trie& operator=(const Trie&) = delete;

  // Throws std::logic_error "Word already exists in Trie." when it is stored already, and changes nothing.
  template <typename Range>
  void Add(const Range& word, TRecord record) {
    if (FindNode(word) != nullptr && FindNode(word)->terminal) {
      throw std::logic_error("Word already exists in Trie.");
    }
    Node* node = root.get();
    for (const auto& symbol : word) {
      node = &node->ChildOrNew(symbol);
    }
    ++count;
    node->record = std::move(record);
    node->terminal = true;
  }

  void Add(const std::pair<Word, TRecord>& pair) { Add(pair.first, pair.second); }

  // Replaces the record of a stored word; false when it is not stored.
  template <typename Range>
  bool UpdateWord(const Range& word, TRecord record) {
    Node* node = FindNode(word);
    if (node == nullptr || !node->terminal) {
      return false;
    }
    node->record = std::move(record);
    return true;
  }

  // The dictionary's set: the record of a stored word is replaced, and a word that is not stored is not added.
  template <typename Range>
  void Set(const Range& word, TRecord record) {
    static_cast<void>(UpdateWord(word, std::move(record)));
  }

  // Whether the word is stored with a record equal to this one.
  template <typename Range>
  bool Contains(const Range& word, const TRecord& record) const {
    const TRecord* stored = FindByWord(word);
    return stored != nullptr && record == *stored;
  }

  // Removes the pair's word, whatever record the pair carries.
  bool Remove(const std::pair<Word, TRecord>& pair) { return Remove(pair.first); }

  // Removes a stored word and the nodes that led only to it.
  template <typename Range>
  bool Remove(const Range& word) {
    Node* node = FindNode(word);
    if (node == nullptr || !node->terminal) {
      return false;
    }
    --count;
    Prune(*node);
    return true;
  }

  void Clear() {
    count = 0;
    root = std::make_unique<Node>(TChar(), nullptr);
  }

  // The record of a stored word; null when it is not stored.
  template <typename Range>
  const TRecord* FindByWord(const Range& word) const {
    const Node* node = const_cast<Trie*>(this)->FindNode(word);
    return node != nullptr && node->terminal ? &node->record : nullptr;
  }

  template <typename Range>
  TRecord* FindByWord(const Range& word) {
    Node* node = FindNode(word);
    return node != nullptr && node->terminal ? &node->record : nullptr;
  }

  // Throws std::out_of_range when the word is not stored.
  template <typename Range>
  const TRecord& At(const Range& word) const {
    const TRecord* record = FindByWord(word);
    if (record == nullptr) {
      throw std::out_of_range("The word is not in the trie");
    }
    return *record;
  }

  template <typename Range>
  bool ContainsKey(const Range& word) const {
    return FindByWord(word) != nullptr;
  }

  int Count() const { return count; }
  const Node& Root() const { return *root; }

  // Depth first from the node, the node itself first: a word comes before the words that extend it, and siblings come
  // in the order they were added.
  static void FindTerminalNodes(const Node& from, const std::function<void(const Node&)>& visit) {
    if (from.terminal) {
      visit(from);
    }
    for (const auto& child : from.children) {
      FindTerminalNodes(*child, visit);
    }
  }

  // The stored words and their records, in that order.
  std::vector<std::pair<Word, TRecord>> Entries() const {
    std::vector<std::pair<Word, TRecord>> entries;
    entries.reserve(static_cast<std::size_t>(count));
    FindTerminalNodes(*root, [&](const Node& node) { entries.emplace_back(*node.GetWord(), node.record); });
    return entries;
  }

  // Copies every stored pair, in enumeration order, into `target` from `index` on. Throws std::out_of_range, and
  // copies nothing, when they do not fit.
  void CopyTo(std::span<std::pair<Word, TRecord>> target, std::size_t index) const {
    if (index > target.size() || target.size() - index < static_cast<std::size_t>(count)) {
      throw std::out_of_range("Destination array was not long enough.");
    }
    std::ranges::copy(Entries(), target.begin() + static_cast<std::ptrdiff_t>(index));
  }

  std::vector<Word> Keys() const {
    std::vector<Word> keys;
    keys.reserve(static_cast<std::size_t>(count));
    FindTerminalNodes(*root, [&](const Node& node) { keys.push_back(*node.GetWord()); });
    return keys;
  }

  std::vector<TRecord> Values() const {
    std::vector<TRecord> values;
    values.reserve(static_cast<std::size_t>(count));
    FindTerminalNodes(*root, [&](const Node& node) { values.push_back(node.record); });
    return values;
  }

 private:
  template <typename Range>
  Node* FindNode(const Range& word) {
    Node* node = root.get();
    for (const auto& symbol : word) {
      const auto found = node->index.find(symbol);
      if (found == node->index.end()) {
        return nullptr;
      }
      node = found->second;
    }
    return node;
  }

  // Unmarks the node and deletes it and its ancestors while they neither hold nor lead to another word.
  void Prune(Node& removed) {
    Node* node = &removed;
    node->terminal = false;
    while (node->children.empty() && node->parent != nullptr) {
      Node* parent = const_cast<Node*>(node->parent);
      parent->RemoveChild(*node);
      if (parent->terminal) {
        return;
      }
      node = parent;
    }
  }

  std::unique_ptr<Node> root = std::make_unique<Node>(TChar(), nullptr);
  int count = 0;
};

}  // namespace Tavrin
