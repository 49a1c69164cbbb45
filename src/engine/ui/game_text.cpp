/*
 * Turns text with the game's own tags into markup for drawing, or into plain text. Both go through
 * Walk, which reads tags with ReadTag, keeps a stack of the open ones and reports tags and letters
 * to two callbacks. The plain form therefore drops the same tags that the markup form applies, and
 * anything not accepted as a tag stays as visible text in both. Tags come out properly nested and
 * closed even when the input overlaps them or leaves them open.
 */
#include "engine/ui/game_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace Tavrin {

namespace {

enum class Tag { Bold, Size, Colour };

struct Piece {
  bool IsTag = false;
  bool Closes = false;
  Tag Kind = Tag::Bold;
  std::string Value;  // the size in pixels, or the colour as #AARRGGBB
  // Counts both angle brackets, so it is the distance Walk moves on.
  std::size_t Length = 0;
};

// True for empty text as well; the length tests in ParseColour turn away a lone "#".
bool IsHex(std::string_view text) {
  for (const char letter : text) {
    if (!std::isxdigit(static_cast<unsigned char>(letter))) {
      return false;
    }
  }
  return true;
}

// "#RRGGBB" or "#RRGGBBAA", in the form that the drawing takes.
std::optional<std::string> ParseColour(std::string_view text) {
  if (!text.starts_with('#') || !IsHex(text.substr(1))) {
    return std::nullopt;
  }
  if (text.size() == 7) {
    return std::string(text);
  }
  if (text.size() == 9) {
    // The alpha moves from the end to the front: "#11223380" becomes "#80112233".
    return fmt::format("#{}{}", text.substr(7, 2), text.substr(1, 6));
  }
  return std::nullopt;
}

// The tag at the start of `text`, when it is one of the game's.
std::optional<Piece> ReadTag(std::string_view text) {
  const auto end = text.find('>');
  if (!text.starts_with('<') || end == std::string_view::npos) {
    return std::nullopt;
  }
  const auto inside = text.substr(1, end - 1);
  Piece piece{.IsTag = true, .Length = end + 1};
  if (inside == "b" || inside == "/b") {
    piece.Kind = Tag::Bold;
    piece.Closes = inside.starts_with('/');
    return piece;
  }
  if (inside == "/size" || inside == "/color") {
    piece.Kind = inside == "/size" ? Tag::Size : Tag::Colour;
    piece.Closes = true;
    return piece;
  }
  if (inside.starts_with("size=")) {
    const auto number = inside.substr(5);
    int pixels = 0;
    const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), pixels);
    // The number must fill the whole value, so "20px" is refused, and so is anything outside 1 to
    // 1000. A refused tag is shown as typed.
    if (error != std::errc() || rest != number.data() + number.size() || pixels <= 0 || pixels > 1000) {
      return std::nullopt;
    }
    piece.Kind = Tag::Size;
    piece.Value = std::to_string(pixels);
    return piece;
  }
  // A colour may stand alone in the brackets, without "color="; both forms are closed by the same
  // closing tag.
  const auto colour = inside.starts_with("color=") ? inside.substr(6) : inside;
  if (auto parsed = ParseColour(colour)) {
    piece.Kind = Tag::Colour;
    piece.Value = *parsed;
    return piece;
  }
  return std::nullopt;
}

std::string Opening(const Piece& piece) {
  switch (piece.Kind) {
    case Tag::Bold:
      return "<b>";
    case Tag::Size:
      return fmt::format("<span style=\"font-size:{}px\">", piece.Value);
    case Tag::Colour:
      return fmt::format("<font color=\"{}\">", piece.Value);
  }
  return {};
}

std::string Closing(Tag kind) {
  switch (kind) {
    case Tag::Bold:
      return "</b>";
    case Tag::Size:
      return "</span>";
    case Tag::Colour:
      return "</font>";
  }
  return {};
}

// Works byte by byte, and bytes of multi-byte UTF-8 characters pass through unchanged, since none
// of them equals a character handled here.
void AppendEscaped(std::string& out, char letter) {
  switch (letter) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\n':
      out += "<br/>";
      break;
    default:
      out += letter;
  }
}

// Walks the text, calling `tag` for each tag that takes effect and `letter` for everything else.
template <typename OnTag, typename OnLetter>
void Walk(std::string_view text, OnTag tag, OnLetter letter) {
  std::vector<Piece> open;
  std::size_t place = 0;
  while (place < text.size()) {
    const auto piece = text[place] == '<' ? ReadTag(text.substr(place)) : std::nullopt;
    if (!piece) {
      // Only one character is consumed, so a real tag that starts right after a stray "<" is still
      // found.
      letter(text[place++]);
      continue;
    }
    if (!piece->Closes) {
      tag(Opening(*piece));
      open.push_back(*piece);
      place += piece->Length;
      continue;
    }
    // A closing tag counts only when a tag of its kind is open. Tags opened inside that one stay in force.
    const auto match =
        std::find_if(open.rbegin(), open.rend(), [&](const Piece& opened) { return opened.Kind == piece->Kind; });
    if (match == open.rend()) {
      letter(text[place++]);
      continue;
    }
    // Holds the tags opened after the matching one, innermost first. They are closed before it and
    // opened again after it in their old order. With bold, then size 20, then a closing bold, the
    // output closes size, closes bold and opens size 20 again.
    std::vector<Piece> inner(open.rbegin(), match);
    for (const auto& opened : inner) {
      tag(Closing(opened.Kind));
    }
    tag(Closing(piece->Kind));
    // The base of the next reverse iterator points at the matching tag itself, so that tag goes
    // along with all opened after it.
    open.erase(std::next(match).base(), open.end());
    for (auto reopened = inner.rbegin(); reopened != inner.rend(); ++reopened) {
      tag(Opening(*reopened));
      open.push_back(*reopened);
    }
    place += piece->Length;
  }
  // Tags still open at the end of the text are closed here, innermost first.
  while (!open.empty()) {
    tag(Closing(open.back().Kind));
    open.pop_back();
  }
}

}  // namespace

std::string GameTextToMarkup(std::string_view text) {
  std::string out;
  Walk(text, [&](const std::string& markup) { out += markup; }, [&](char letter) { AppendEscaped(out, letter); });
  return out;
}

std::string GameTextToPlain(std::string_view text) {
  std::string out;
  // Letters are not escaped here, and a line break stays a line break.
  Walk(text, [](const std::string&) {}, [&](char letter) { out += letter; });
  return out;
}

}  // namespace Tavrin
