// The error of a JSON read or write with its place kept apart: the member (a name, or an element's index), the path
// from the document's root to it, the reason, and which part of the JSON code met it. Logs show these separately;
// what() reads as the reason followed by the path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <boost/container/small_vector.hpp>

#include "base/json/json.h"

namespace Tavrin {

class JsonFieldError : public JsonError {
 public:
  // An empty path stands for the whole document, as with malformed text.
  JsonFieldError(std::string member, std::string path, std::string reason, std::string reporter)
      : JsonError(path.empty() ? reason : reason + " (at " + path + ")"),
        member(std::move(member)),
        path(std::move(path)),
        reason(std::move(reason)),
        reporter(std::move(reporter)) {}

  const std::string& Member() const { return member; }
  const std::string& Path() const { return path; }
  const std::string& Reason() const { return reason; }

  // "JsonReader", "JsonWriter" or "JsonParser".
  const std::string& Reporter() const { return reporter; }

 private:
  std::string member;
  std::string path;
  std::string reason;
  std::string reporter;
};

// Where a reader or writer has got to: a record's member and a map's key are names, a list's element an index. Names
// are borrowed, and must outlive their step.
class JsonPlace {
 public:
  void Enter(std::string_view name) { steps.emplace_back(name); }
  void Enter(std::size_t index) { steps.emplace_back(index); }
  void Leave() { steps.pop_back(); }
  bool IsRoot() const { return steps.empty(); }

  [[noreturn]] void Fail(std::string_view reason, std::string_view reporter) const;

 private:
  // Room for the depth of most documents without a call to the heap.
  boost::container::small_vector<std::variant<std::string_view, std::size_t>, 8> steps;
};

}  // namespace Tavrin
