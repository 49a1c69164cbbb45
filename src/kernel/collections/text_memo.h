// Texts that take long to work out and are asked for again and again: each is worked out once for its key and kept,
// for any thread. Past `kept` texts the memo forgets them all and starts again. Two threads that ask for a new key at
// once may both work it out; the text is the same.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace Tavrin {

template <typename Key>
class TextMemo {
 public:
  explicit TextMemo(std::size_t kept) : kept(kept) {}

  // The text of `key`, worked out by `make` (outside the lock) the first time.
  template <typename Make>
  std::string Get(Key key, const Make& make) {
    {
      const std::scoped_lock lock(mutex);
      if (const auto found = told.find(key); found != told.end()) {
        return found->second;
      }
    }
    std::string text = make(key);
    const std::scoped_lock lock(mutex);
    if (told.size() >= kept) {
      told.clear();
    }
    told.emplace(std::move(key), text);
    return text;
  }

 private:
  const std::size_t kept;
  std::mutex mutex;
  std::unordered_map<Key, std::string> told;
};

}  // namespace Tavrin
