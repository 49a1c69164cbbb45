// What each of the program's three ways of reading JSON text accepts and what it makes of it: the strict reading of
// records and saves, the serializer's tolerant one, and the library's, which keeps each value as its text. Stored
// files and settings rely on each, so a text that one of them reads today must read the same way tomorrow, and a text
// it refuses must stay refused.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "kernel/serial/json_text.h"
#include "sdk/data/property_tree_json.h"

namespace Tavrin {
namespace {

using namespace std::string_literals;

// The marker can't be mistaken for a document that was read: a JSON string comes out in quotes
// from the strict reading, as s("...") from the tolerant one, and a tree comes out in brackets.
constexpr std::string_view Refused = "refused";

std::string ReadStrictly(std::string_view text) {
  try {
    return boost::json::serialize(ParseJson(text));
  } catch (const JsonError&) {
    return std::string(Refused);
  }
}

// Each node with its kind: n for a number, r for an unquoted word, s for a text.
std::string Described(const Detail::JsonNode& node) {
  using Kinds = Detail::JsonNode::Kinds;
  // Number and Raw carry the characters as they stood in the text, with no conversion. That is how
  // 012 shows up as n(012) and an absent value, as in {"a":}, as the empty r().
  switch (node.Kind) {
    case Kinds::Null:
      return "null";
    case Kinds::Bool:
      return node.Flag ? "true" : "false";
    case Kinds::Number:
      return "n(" + node.Text + ")";
    case Kinds::Raw:
      return "r(" + node.Text + ")";
    case Kinds::Text:
      // Serializing the text puts quotes and control characters back into escaped form, so a line
      // break inside it shows as \n.
      return "s(" + boost::json::serialize(boost::json::string(node.Text)) + ")";
    case Kinds::Array: {
      std::string text = "[";
      for (const auto& item : node.Items) {
        // The text starts as one bracket, so a size above 1 means that an item has been written
        // and a comma is due.
        text += (text.size() > 1 ? "," : "") + Described(item);
      }
      return text + "]";
    }
    case Kinds::Object: {
      std::string text = "{";
      // Names and Members run in parallel, the name at an index belonging to the member at the
      // same index. A repeated key keeps both entries: {"a":1,"a":2} gives {a:n(1),a:n(2)}.
      for (std::size_t index = 0; index < node.Names.size(); ++index) {
        text += (index > 0 ? "," : "") + node.Names[index] + ":" + Described(node.Members[index]);
      }
      return text + "}";
    }
  }
  // Reached only when Kind holds a value that no case above names.
  return "?";
}

std::string ReadTolerantly(std::string_view text) {
  try {
    return Described(Detail::ReadJsonDocument(text, 1));
  } catch (const SerializationException&) {
    return std::string(Refused);
  } catch (const std::invalid_argument&) {
    return "throws";
  }
}

// Properties as key=type:text, then child trees; "[...]" for a tree read from an array.
std::string Described(const Ombrel::PropertyTree& tree) {
  // The layout flag picks the brackets, which is all that tells an empty array from an empty
  // object here: "[]" reads as [] and "{}" as {}.
  std::string text = tree.HasSequentialLayout ? "[" : "{";
  bool first = true;
  // Properties come before child trees whatever their order in the text: {"a":1,"b":[...],"c":"x"}
  // is described with a and c first and b last. Items of an array have their index as key, so
  // [true] gives 0=3:true.
  for (const auto& [key, property] : tree.Properties()) {
    // The type is printed as its number. In the table below, numbers in valid JSON form come out
    // with 2, true and false with 3, null with 5, and strings and all other words with 0, so 012
    // is 0:012 and not 2:012.
    text += (first ? "" : ",") + key + "=" + std::to_string(static_cast<int>(property->ObjectType)) + ":" +
            property->Value();
    first = false;
  }
  // The flag carries over from the loop above, so a comma also stands between the last property
  // and the first child, and none is written when there are no properties.
  for (const auto& [key, child] : tree.PropertyTrees()) {
    text += (first ? "" : ",") + key + "=" + Described(*child);
    first = false;
  }
  return text + (tree.HasSequentialLayout ? "]" : "}");
}

// The empty text and a blank one give an empty tree and not a refusal. A bare value such as 1 or
// "text" is refused, since the root has to be an object or an array.
std::string ReadAsTree(std::string_view text) {
  try {
    return Described(*Ombrel::Json::GetPropertyTreeFromJson(text));
  } catch (const Ombrel::InvalidJsonFormat&) {
    return std::string(Refused);
  } catch (const std::exception&) {
    // No case expects this from the tree reading, so an exception of another type than
    // InvalidJsonFormat shows up as a mismatch.
    return "throws";
  }
}

// Arrays nested to the depth around the innermost value.
std::string Nested(int depth, std::string_view inner = "1") {
  // Nested(2) gives [[1]], and Nested(2, "") gives [[]]. The depth must not be negative, since it
  // is converted to an unsigned length.
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

// Builds the expected tree of a deep array, where the opening part "[0=" is longer than one
// character. Zero times gives an empty text.
std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int index = 0; index < times; ++index) {
    text += piece;
  }
  return text;
}

// One text with the outcome expected of each reader. The first test fills the columns with
// descriptions of what was read, the second with failure messages, where "read" stands for a text
// that was accepted.
struct ReadCase {
  std::string Text;
  std::string Strict;
  std::string Tolerant;
  std::string Tree;
};

// A failure here means that stored data would be read differently, so an expected value is not to
// be adjusted just to match new output. The readers differ on purpose: {"a":1,"a":2} keeps the
// last value in the strict reading, both in the tolerant one and the first in the tree.
TEST(JsonReaders, AcceptAndRefuseWhatTheyDidAndReadItTheSameWay) {
  // Some literals are split or sized with care. A \x escape takes in every hexadecimal digit that
  // follows it, so "\xBD" and "A" stand in separate literals. Texts holding a zero byte need the s
  // suffix or an explicit length, as a plain literal would end at that byte: [1,\0 2] has 7
  // characters.
  const ReadCase cases[] = {
      // Valid documents.
      {R"({"a":1,"b":[true,false,null],"c":"x"})", "{\"a\":1,\"b\":[true,false,null],\"c\":\"x\"}",
       "{a:n(1),b:[true,false,null],c:s(\"x\")}", "{a=2:1,c=0:x,b=[0=3:true,1=3:false,2=5:null]}"},
      {R"( [ 1 , -2.5e3 , "\u00e9\ud83d\ude82" ] )", "[1,-2.5E3,\"\xC3\xA9\xF0\x9F\x9A\x82\"]",
       "[n(1),n(-2.5e3),s(\"\xC3\xA9\xF0\x9F\x9A\x82\")]", "[0=2:1,1=2:-2.5e3,2=0:\xC3\xA9\xF0\x9F\x9A\x82]"},
      {"{}", "{}", "{}", "{}"},
      {"[]", "[]", "[]", "[]"},
      {"12345678901234567890", "12345678901234567890", "n(12345678901234567890)", "refused"},
      {"\"text\"", "\"text\"", "s(\"text\")", "refused"},
      // Numbers at the edges of their types.
      {"[-0,0.0,-9223372036854775808,-9223372036854775809,18446744073709551615,18446744073709551616]",
       "[0,0E0,-9223372036854775808,-9.223372036854776E18,18446744073709551615,1.8446744073709552E19]",
       "[n(-0),n(0.0),n(-9223372036854775808),n(-9223372036854775809),n(18446744073709551615),n(18446744073709551616)]",
       "[0=2:-0,1=2:0.0,2=2:-9223372036854775808,3=2:-9223372036854775809,4=2:18446744073709551615,5=2:"
       "18446744073709551616]"},
      {"[1e400,-1e400,1e-400,1E+2,0.1,0.30000000000000004]", "[Infinity,-Infinity,0E0,1E2,1E-1,3.0000000000000004E-1]",
       "[n(1e400),n(-1e400),n(1e-400),n(1E+2),n(0.1),n(0.30000000000000004)]",
       "[0=2:1e400,1=2:-1e400,2=2:1e-400,3=2:1E+2,4=2:0.1,5=2:0.30000000000000004]"},
      {"[-,1.e5,-01,+1,.5]", "refused", "[n(-),n(1.e5),n(-01),r(+1),n(.5)]", "[0=0:-,1=0:1.e5,2=0:-01,3=0:+1,4=0:.5]"},
      {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}", "refused", "refused"},
      // Empty and blank texts.
      {"", "refused", "null", "{}"},
      {"  \n ", "refused", "null", "{}"},
      // Trailing commas.
      {R"({"a":1,})", "refused", "{a:n(1)}", "refused"},
      {"[1,2,]", "refused", "[n(1),n(2)]", "refused"},
      {"[,]", "refused", "[r()]", "refused"},
      // Comments.
      {"{\"a\":1 /* one */}", "refused", "refused", "refused"},
      {"// note\n{\"a\":1}", "refused", "refused", "refused"},
      // Numbers as text, and words that are no JSON.
      {R"({"a":"12"})", "{\"a\":\"12\"}", "{a:s(\"12\")}", "{a=0:12}"},
      {R"({"a":012})", "refused", "{a:n(012)}", "{a=0:012}"},
      {R"({"a":1.})", "refused", "{a:n(1.)}", "{a=0:1.}"},
      {R"({"a":abc})", "refused", "{a:r(abc)}", "{a=0:abc}"},
      {R"({"a":TRUE,"b":Null,"c":undefined})", "refused", "{a:true,b:null,c:null}",
       "{a=0:TRUE,b=0:Null,c=0:undefined}"},
      {R"({"a":tru})", "refused", "refused", "{a=0:tru}"},
      {R"({"a":NaN})", "refused", "refused", "{a=0:NaN}"},
      // Duplicate keys.
      {R"({"a":1,"a":2})", "{\"a\":2}", "{a:n(1),a:n(2)}", "{a=2:1}"},
      {R"({"a":{"b":1},"a":{"c":2}})", "{\"a\":{\"c\":2}}", "{a:{b:n(1)},a:{c:n(2)}}", "{a={b=2:1}}"},
      // Escapes.
      {R"(["a\/b\"c\\d\n"])", "[\"a/b\\\"c\\\\d\\n\"]", "[s(\"a/b\\\"c\\\\d\\n\")]", "[0=0:a/b\"c\\d\n]"},
      {R"(["\x"])", "refused", "[s(\"x\")]", "refused"},
      {R"(["\u12"])", "refused", "throws", "refused"},
      {R"(["\uZZZZ"])", "refused", "throws", "refused"},
      {R"(["\ud83d"])", "refused", "[s(\"\xEF\xBF\xBD\")]", "[0=0:\xEF\xBF\xBD]"},
      {"[\"tab\there\"]", "refused", "[s(\"tabhere\")]", "[0=0:tab\there]"},
      {"[\"open", "refused", "refused", "refused"},
      {R"(["\ude82","\ud83d\u0041","\u0000"])", "refused",
       "[s(\"\xEF\xBF\xBD\"),s(\"\xEF\xBF\xBD"
       "A\"),s(\"\")]",
       "[0=0:\xEF\xBF\xBD,1=0:\xEF\xBF\xBD"
       "A,2=0:\x00]"s},
      {"[\"\xC3\"]", "refused", "[s(\"\xC3\")]", "[0=0:\xC3]"},
      {"[\"\xC0\xAF\",\"\xED\xA0\x80\",\"\xF4\x90\x80\x80\"]", "refused",
       "[s(\"\xC0\xAF\"),s(\"\xED\xA0\x80\"),s(\"\xF4\x90\x80\x80\")]",
       "[0=0:\xC0\xAF,1=0:\xED\xA0\x80,2=0:\xF4\x90\x80\x80]"},
      {"[\"\xFF\"]", "refused", "[s(\"\xFF\")]", "[0=0:\xFF]"},
      {"[\"new\nline\"]", "refused", "[s(\"newline\")]", "[0=0:new\nline]"},
      {"[1\f]", "refused", "[n(1\x0C)]", "[0=2:1]"},
      {std::string("[1,\0 2]", 7), "refused", "[n(1),n(2)]", "refused"},
      {"[1\t2]", "refused", "[n(12)]", "refused"},
      {R"({"a":})", "refused", "{a:r()}", "refused"},
      {R"({"a":1:2})", "refused", "{a:n(1:2)}", "{a=0:1:2}"},
      {R"(["a"b])", "refused", "refused", "refused"},
      {R"([nul)", "refused", "refused", "refused"},
      {R"([truex])", "refused", "refused", "[0=0:truex]"},
      {R"({"a")", "refused", "refused", "refused"},
      {R"(:)", "refused", "r(:)", "refused"},
      {R"(1)", "1", "n(1)", "refused"},
      {R"(["a\)", "refused", "refused", "refused"},
      // Structure.
      {R"({"a" 1})", "refused", "refused", "refused"},
      {R"({a:1})", "refused", "refused", "refused"},
      {"[1 2]", "refused", "refused", "refused"},
      {"[1,", "refused", "refused", "refused"},
      {"{\"a\":1}x", "refused", "refused", "{a=2:1}"},
      {"{\"a\":1} {}", "refused", "refused", "{a=2:1}"},
      {"[1]]", "refused", "refused", "[0=2:1]"},
      // Deep nesting: as deep as the documents may go, and one level deeper.
      {Nested(64), Nested(64), Nested(64, "n(1)"), Repeated("[0=", 63) + "[0=2:1]" + std::string(63, ']')},
      {Nested(65), "refused", "refused", "refused"},
      {Nested(66), "refused", "refused", "refused"},
      // The tolerant reading bounds the depth of values, so an empty array may stand one level deeper.
      {Nested(65, ""), "refused", Nested(65, ""), "refused"},
      {Nested(66, ""), "refused", "refused", "refused"},
  };
  for (const ReadCase& read : cases) {
    // Names the text in a failure message, cut to 80 characters because the nested ones are long:
    // Nested(64) has 64 + 1 + 64 = 129.
    SCOPED_TRACE(read.Text.size() > 80 ? read.Text.substr(0, 80) + "..." : read.Text);
    EXPECT_EQ(ReadStrictly(read.Text), read.Strict);
    // An empty column means that nothing is expected of that reader, so the comparison is skipped.
    // A reader's empty result could not be checked this way, but both describing functions write
    // at least one character.
    if (!read.Tolerant.empty()) {
      EXPECT_EQ(ReadTolerantly(read.Text), read.Tolerant);
    }
    if (!read.Tree.empty()) {
      EXPECT_EQ(ReadAsTree(read.Text), read.Tree);
    }
  }
}

// Keeps the message up to the line number and drops the parser's reason after it.
std::string StrictFailure(std::string_view text) {
  try {
    ParseJson(text);
  } catch (const JsonError& error) {
    const std::string message = error.what();
    // Looks for the colon only from the word "line" onwards, so an earlier one doesn't cut the
    // message short. When either is absent, find returns npos and the whole message is kept.
    return message.substr(0, message.find(':', message.find("line")));
  }
  return "read";
}

// The message, then the method and the position that the serializer names.
std::string TolerantFailure(std::string_view text) {
  try {
    Detail::ReadJsonDocument(text, 1);
  } catch (const SerializationException& error) {
    std::string described = error.what();
    // The expected texts have the method before the position, so they also depend on the order in
    // which Data lists its entries. Positions count from 0: in [1 2] the unexpected 2 stands at 3.
    for (const auto& [name, value] : error.Data) {
      if (name == "METHOD" || name == "POSITION") {
        described += " " + value;
      }
    }
    return described;
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "read";
}

// Unlike ReadAsTree this makes no difference between exception types: only the message counts, and
// it holds the position and the text, or an excerpt of a long one.
std::string TreeFailure(std::string_view text) {
  try {
    Ombrel::Json::GetPropertyTreeFromJson(text);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "read";
}

TEST(JsonReaders, SayWhereAndWhyTheyStoppedAsBefore) {
  const ReadCase cases[] = {
      {R"({"a":1,})", "Malformed JSON in line 1", "read",
       "JSON error at '7' '{\"a\":1,}': Read a '}' character, but because currently not parsing neither key, nor "
       "value, this is not allowed."},
      {"{\n\"a\":\n", "Malformed JSON in line 3", "Unexpected character '\xFF', required is ','. ParseTable<> 7",
       "JSON error at '7' '{\n\"a\":\n': The text ends before its closing bracket."},
      {"[1 2]", "Malformed JSON in line 1", "Unexpected character '2', required is ','. ParseList 3",
       "JSON error at '3' '[1 2]': Read a '2' character, but because currently not parsing neither key, nor value, "
       "this is not allowed."},
      {"[1", "Malformed JSON in line 1", "Unexpected character '\xFF', required is ','. ParseList 2",
       "JSON error at '2' '[1': The text ends before its closing bracket."},
      {R"({"a" 1})", "Malformed JSON in line 1", "Unterminated property string 'a' (acceptable is ':') ParseString 5",
       "JSON error at '5' '{\"a\" 1}': Read a '1' character, but because currently not parsing neither key, nor value, "
       "this is not allowed."},
      {R"({"a":1 "b"})", "Malformed JSON in line 1", "Unexpected character '\"', required is ','. ParseTable<> 7",
       "JSON error at '7' '{\"a\":1 \"b\"}': Read a '\"' character, but because currently not parsing neither key, nor "
       "value, this is not allowed."},
      {R"({1:2})", "Malformed JSON in line 1", "Unexpected character '1', required is '\"'. ParseProperty 1",
       "JSON error at '1' '{1:2}': Read a '1' character, but because currently not parsing neither key, nor value, "
       "this is not allowed."},
      {"{", "Malformed JSON in line 1", "Unexpected end of the text, required is '}'. ParseProperty 1",
       "JSON error at '1' '{': The text ends before its closing bracket."},
      {R"({"a":nul})", "Malformed JSON in line 1", "Error parsing 'null' value. ParseNullOrUndefined 5", "read"},
      {R"(["x\q"])", "Malformed JSON in line 1", "read",
       "The incoming character 'q' (113) is not a valid escaped character!"},
      {R"(["\u12"])", "Malformed JSON in line 1", "A \\u escape holds a character that is no hexadecimal digit",
       "The incoming unicode sequence '0x12\"]' can not be parsed to an integer!"},
      {R"(["\uZZZZ"])", "Malformed JSON in line 1", "A \\u escape holds a character that is no hexadecimal digit",
       "The incoming unicode sequence '0xZZZZ' can not be parsed to an integer!"},
      {R"(["open)", "Malformed JSON in line 1",
       "Unexpected termination delimiter '\"' (acceptable is '\"')! ParseString 6",
       "JSON error at '6' '[\"open': The text ends inside a quoted text."},
      {R"(["a"b])", "Malformed JSON in line 1", "Unexpected character 'b', required is ','. ParseList 4",
       "JSON error at '4' '[\"a\"b]': Read a 'b' character, but because currently not parsing neither key, nor value, "
       "this is not allowed."},
      {"[1]x", "Malformed JSON in line 1", "Unexpected character 'x' after the value. Read 3", "read"},
      {":", "Malformed JSON in line 1", "read",
       "JSON error at '0' ':': Read a ':' character, but there is no key before it."},
      {Nested(66), "Malformed JSON in line 1", "The value nests deeper than 64 levels ParseValue 65",
       "JSON error at '65' '[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]': Nested deeper than 64 levels."},
  };
  // All three columns are compared here, so an empty one would be taken as an expected empty
  // message and not skipped.
  for (const ReadCase& read : cases) {
    SCOPED_TRACE(read.Text.size() > 80 ? read.Text.substr(0, 80) + "..." : read.Text);
    EXPECT_EQ(StrictFailure(read.Text), read.Strict);
    EXPECT_EQ(TolerantFailure(read.Text), read.Tolerant);
    EXPECT_EQ(TreeFailure(read.Text), read.Tree);
  }
}

// Equal, but for the last digits of a fraction, which Boost's parser may get wrong.
bool SameDocument(const JsonValue& read, const JsonValue& expected) {
  if (read.is_double() && expected.is_double()) {
    const double left = read.get_double();
    const double right = expected.get_double();
    // The tolerance is relative: around 350 two values may lie 3.5e-13 apart. Equality is tested
    // first because the difference of two equal infinities is NaN, which fails the second
    // comparison.
    return left == right || std::abs(left - right) <= 1e-15 * std::max(std::abs(left), std::abs(right));
  }
  // Two doubles have been dealt with above, so from here the kinds must match: the integer 1 and
  // the double 1.0 are different documents.
  if (read.kind() != expected.kind()) {
    return false;
  }
  if (read.is_array()) {
    const auto& left = read.get_array();
    const auto& right = expected.get_array();
    // The sizes go first because std::equal with three iterators reads as many items from the
    // second array as the first one has.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](const auto& one, const auto& other) { return SameDocument(one, other); });
  }
  if (read.is_object()) {
    const auto& left = read.get_object();
    const auto& right = expected.get_object();
    // Members are compared pairwise in their stored order, so two objects with the same members in
    // another order count as different.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](const auto& one, const auto& other) {
             return one.key() == other.key() && SameDocument(one.value(), other.value());
           });
  }
  return read == expected;
}

// The strict reading accepts exactly what Boost's own parser accepts, and reads it to the same document: checked on
// every text one edit away from a few documents that use each part of the grammar.
TEST(JsonReaders, ReadStrictlyWhatBoostsParserReads) {
  // The raw literals keep their backslashes, so the parser sees the escapes themselves, among them
  // a surrogate pair. The last seed holds raw UTF-8 of two, three and four bytes, whitespace
  // around a colon and a number just past 32 bits.
  const std::string seeds[] = {
      R"({"a":[1,-20,3.5e2,true],"b":{"c":null,"d":"x\"y\\z\u00e9"},"e":false})",
      R"([0,-0.25,1E-2,"\ud83d\ude82","\/\b\f\n\r\t",{}])",
      "{\"caf\xC3\xA9\":\"\xE2\x82\xAC\xF0\x9F\x9A\x82\",\n \"n\" : 4294967296 }",
  };
  // The characters that steer the grammar, and bytes that break a string: a stray UTF-8
  // continuation byte, a lead byte without its continuation, and two control characters.
  const std::string_view edits = "\"\\,:[]{} 0-e.u\x80\xC3\x01\t";
  boost::json::parse_options options;
  // Both parsers get the same limit, so a difference between them can't come from the depth.
  options.max_depth = JsonMaximumDepth;
  // An empty optional stands for a refusal on either side. The reason is not compared, only
  // whether there was one.
  const auto compare = [&](const std::string& text) {
    std::optional<JsonValue> expected;
    try {
      // Blank texts are refused before any parser reads them.
      if (!IsBlank(text)) {
        expected = boost::json::parse(text, {}, options);
      }
    } catch (const std::exception&) {
    }
    std::optional<JsonValue> read;
    try {
      read = ParseJson(text);
    } catch (const JsonError&) {
    }
    // A failed ASSERT leaves just this lambda, so the remaining texts are still compared. It also
    // keeps the lines below from dereferencing an optional that is empty.
    ASSERT_EQ(read.has_value(), expected.has_value()) << text;
    if (read) {
      EXPECT_TRUE(SameDocument(*read, *expected)) << text << "\n" << *read << "\n" << *expected;
    }
  };
  for (const std::string& seed : seeds) {
    compare(seed);
    // Runs one past the last character so that the edits are also appended to the end. Removing,
    // cutting off and replacing need a character at the position and are left out there. With 18
    // edits, a seed of n bytes gives 38n + 19 texts, so 10 bytes would give 399.
    for (std::size_t at = 0; at <= seed.size(); ++at) {
      if (at < seed.size()) {
        compare(seed.substr(0, at) + seed.substr(at + 1));
        // At position 0 this is the empty text, which has to be refused like other blank ones.
        compare(seed.substr(0, at));
      }
      for (const char edit : edits) {
        compare(seed.substr(0, at) + edit + seed.substr(at));
        if (at < seed.size()) {
          compare(seed.substr(0, at) + edit + seed.substr(at + 1));
        }
      }
    }
  }
}

}  // namespace
}  // namespace Tavrin
