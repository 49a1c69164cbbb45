#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/json/json_field_error.h"
#include "base/json/repeated_members.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

// What Boost's parser asks of every handler besides its events: the sizes a document may reach, those of its types.
struct DocumentHandler {
  using Error = boost::json::error_code;
  using Piece = boost::json::string_view;

  static constexpr std::size_t max_object_size = JsonObject::max_size();
  static constexpr std::size_t max_array_size = JsonArray::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();
};

// Builds the document as Boost's own parser would, except that it reads fractions exactly. Boost 1.81 can be off in
// the last digit, and a saved number must come back as it was.
class DocumentBuilder : public DocumentHandler {
 public:
  JsonValue Release() { return stack.release(); }

  // clang-format off
  bool on_document_begin(Error&) { stack.reset(); return true; }
  bool on_document_end(Error&) { return true; }
  bool on_object_begin(Error&) { return true; }
  bool on_object_end(std::size_t count, Error&) { stack.push_object(count); return true; }
  bool on_array_begin(Error&) { return true; }
  bool on_array_end(std::size_t count, Error&) { stack.push_array(count); return true; }
  bool on_key_part(Piece piece, std::size_t, Error&) { stack.push_chars(piece); return true; }
  bool on_key(Piece piece, std::size_t, Error&) { stack.push_key(piece); return true; }
  bool on_string_part(Piece piece, std::size_t, Error&) { stack.push_chars(piece); return true; }
  bool on_string(Piece piece, std::size_t, Error&) { stack.push_string(piece); return true; }
  bool on_number_part(Piece, Error&) { return true; }
  bool on_int64(std::int64_t number, Piece, Error&) { stack.push_int64(number); return true; }
  bool on_uint64(std::uint64_t number, Piece, Error&) { stack.push_uint64(number); return true; }
  bool on_bool(bool value, Error&) { stack.push_bool(value); return true; }
  bool on_null(Error&) { stack.push_null(); return true; }
  bool on_comment_part(Piece, Error&) { return true; }
  bool on_comment(Piece, Error&) { return true; }
  // clang-format on

  bool on_double(double approximate, Piece digits, Error&) {
    stack.push_double(ParseNumber<double>({digits.data(), digits.size()}).value_or(approximate));
    return true;
  }

 private:
  boost::json::value_stack stack;
};

// Follows where the parser is, to name each member that an object holds twice; a document keeps only one of them.
class RepeatFinder : public DocumentHandler {
 public:
  // clang-format off
  bool on_document_begin(Error&) { return true; }
  bool on_document_end(Error&) { return true; }
  bool on_object_begin(Error&) { frames.push_back({.Object = true}); return true; }
  bool on_object_end(std::size_t, Error&) { frames.pop_back(); return Value(); }
  bool on_array_begin(Error&) { frames.push_back({.Object = false}); return true; }
  bool on_array_end(std::size_t, Error&) { frames.pop_back(); return Value(); }
  bool on_key_part(Piece piece, std::size_t, Error&) { key.append(piece.data(), piece.size()); return true; }
  bool on_string_part(Piece, std::size_t, Error&) { return true; }
  bool on_string(Piece, std::size_t, Error&) { return Value(); }
  bool on_number_part(Piece, Error&) { return true; }
  bool on_int64(std::int64_t, Piece, Error&) { return Value(); }
  bool on_uint64(std::uint64_t, Piece, Error&) { return Value(); }
  bool on_double(double, Piece, Error&) { return Value(); }
  bool on_bool(bool, Error&) { return Value(); }
  bool on_null(Error&) { return Value(); }
  bool on_comment_part(Piece, Error&) { return true; }
  bool on_comment(Piece, Error&) { return true; }
  // clang-format on

  bool on_key(Piece piece, std::size_t, Error&) {
    key.append(piece.data(), piece.size());
    Frame& frame = frames.back();
    frame.Member = std::exchange(key, {});
    if (!frame.Keys.insert(frame.Member).second) {
      repeated.push_back(Path());
    }
    return true;
  }

  std::vector<std::string> repeated;

 private:
  struct Frame {
    bool Object = true;
    std::set<std::string, std::less<>> Keys;
    std::string Member;
    std::size_t Index = 0;
  };

  bool Value() {
    if (!frames.empty() && !frames.back().Object) {
      ++frames.back().Index;
    }
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames) {
      if (frame.Object) {
        path += path.empty() ? frame.Member : "." + frame.Member;
      } else {
        path += fmt::format("[{}]", frame.Index);
      }
    }
    return path;
  }

  std::vector<Frame> frames;
  std::string key;
};

}  // namespace

std::vector<std::string> RepeatedMembers(std::string_view text) {
  boost::json::parse_options options;
  options.max_depth = JsonMaximumDepth;
  boost::json::basic_parser<RepeatFinder> parser(options);
  boost::json::error_code error;
  parser.write_some(false, text.data(), text.size(), error);
  return std::move(parser.handler().repeated);
}

JsonValue ParseJson(std::string_view text) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  if (IsBlank(text)) {
    throw JsonFieldError({}, {}, "Malformed JSON: the text is empty", "JsonParser");
  }

  boost::json::parse_options options;
  options.max_depth = JsonMaximumDepth;
  boost::json::basic_parser<DocumentBuilder> parser(options);

  boost::json::error_code error;
  const std::size_t read = parser.write_some(false, text.data(), text.size(), error);
  if (!error && read < text.size()) {
    error = boost::json::error::extra_data;
  }
  if (error) {
    const auto line = std::ranges::count(text.substr(0, read), '\n') + 1;
    throw JsonFieldError({}, {}, fmt::format("Malformed JSON in line {}: {}", line, error.message()), "JsonParser");
  }
  return parser.handler().Release();
}

}  // namespace Tavrin
