/*
 * Converts letter case, trims and measures text, counts identifiers up and makes MD5 texts. The
 * case, whitespace and truncation helpers turn UTF-8 into ICU's UTF-16 strings, work there on
 * whole code points and convert back. The two UTF-16 measures read the bytes directly through one
 * decoding step, so a length and a cut agree on what a character is. Nothing is kept between
 * calls.
 */
#include "sdk/core/utilities.h"

#include <random>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/codecs.h"
#include "base/crypto.h"

namespace Ombrel {

namespace {

// An empty culture and a tag that ICU rejects both give the root locale, so a bad culture name
// never fails the caller. The locale matters for letters such as "i", whose upper case is dotted
// under "tr-TR" and plain "I" under root.
icu::Locale LocaleOf(std::string_view culture) {
  if (culture.empty()) {
    return icu::Locale::getRoot();
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(std::string(culture), status);
  return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ICU puts U+FFFD in place of ill-formed UTF-8, so such input does not come back byte for byte.
icu::UnicodeString Unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// Tests the Unicode White_Space property, which includes the no-break space.
bool IsSpace(UChar32 code) {
  return u_isUWhiteSpace(code) != 0;
}

}  // namespace

namespace TextUtility {

std::string ToCase(std::string_view text, TextCaseFormat format, std::string_view culture) {
  switch (format) {
    case TextCaseFormat::Raw:
      return std::string(text);
    case TextCaseFormat::UpperCase:
      return Utf8(Unicode(text).toUpper(LocaleOf(culture)));
    case TextCaseFormat::LowerCase:
      return Utf8(Unicode(text).toLower(LocaleOf(culture)));
    case TextCaseFormat::SentenceCase:
      return ToSentenceCase(text, '.', culture);
    case TextCaseFormat::TitleCase:
      return ToTitleCase(text, culture);
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  throw std::out_of_range("format: Unsupported TextCaseFormat");
}

std::string ToSentenceCase(std::string_view text, char delimiter, std::string_view culture) {
  const icu::Locale locale = LocaleOf(culture);
  icu::UnicodeString whole = Unicode(text);
  whole.trim();
  if (whole.isEmpty()) {
    return Utf8(whole);
  }
  // Remembered now because the split below leaves an empty last piece after a closing delimiter.
  // That piece is dropped and the delimiter is put back at the end.
  const bool endsWithDelimiter = whole.endsWith(icu::UnicodeString(static_cast<UChar>(delimiter)));
  std::vector<icu::UnicodeString> sentences;
  std::int32_t start = 0;
  // The test is <= so that a closing delimiter still yields its empty piece: "a." gives "a" and
  // "", which the pop below relies on.
  while (start <= whole.length()) {
    std::int32_t end = whole.indexOf(static_cast<UChar>(delimiter), start);
    if (end < 0) {
      end = whole.length();
    }
    sentences.push_back(icu::UnicodeString(whole, start, end - start));
    start = end + 1;
  }
  if (endsWithDelimiter) {
    sentences.pop_back();
  }
  icu::UnicodeString out;
  for (std::size_t index = 0; index < sentences.size(); ++index) {
    const icu::UnicodeString& sentence = sentences[index];
    std::int32_t first = 0;
    while (first < sentence.length() && IsSpace(sentence.char32At(first))) {
      first = sentence.moveIndex32(first, 1);
    }
    // The delimiter goes in before the blank check, so an empty sentence keeps its delimiter and
    // loses only its spaces: "a. .b" becomes "A..B".
    if (index > 0) {
      out.append(static_cast<UChar>(delimiter));
    }
    if (first == sentence.length()) {
      continue;
    }
    // Stepping by code point keeps a surrogate pair whole. The first character that is not a space
    // takes the upper case even if it is a digit or a quote, and then no letter of that sentence
    // is raised.
    const std::int32_t second = sentence.moveIndex32(first, 1);
    out.append(icu::UnicodeString(sentence, 0, first));
    out.append(icu::UnicodeString(sentence, first, second - first).toUpper(locale));
    out.append(icu::UnicodeString(sentence, second).toLower(locale));
  }
  if (endsWithDelimiter) {
    out.append(static_cast<UChar>(delimiter));
  }
  return Utf8(out);
}

std::string ToTitleCase(std::string_view text, std::string_view culture) {
  // With no break iterator passed, ICU finds the word starts itself by the locale's rules.
  return Utf8(Unicode(text).toLower(LocaleOf(culture)).toTitle(nullptr, LocaleOf(culture)));
}

std::string RemoveWhitespaces(std::string_view text) {
  icu::UnicodeString out;
  const icu::UnicodeString whole = Unicode(text);
  for (std::int32_t index = 0; index < whole.length(); index = whole.moveIndex32(index, 1)) {
    const UChar32 code = whole.char32At(index);
    if (!IsSpace(code)) {
      out.append(code);
    }
  }
  return Utf8(out);
}

std::string Truncate(std::string_view text, std::size_t maxChars) {
  const icu::UnicodeString whole = Unicode(text);
  // Text that is short enough is returned as it came, without a trip through UTF-16. Past this
  // test maxChars is below the character count, so the narrowing cast further down cannot
  // overflow.
  if (static_cast<std::size_t>(whole.countChar32()) <= maxChars) {
    return std::string(text);
  }
  return Utf8(icu::UnicodeString(whole, 0, whole.moveIndex32(0, static_cast<std::int32_t>(maxChars))));
}

namespace {

// The bytes and 16-bit units of the character that starts here. A stray byte counts as one character of one unit.
std::pair<std::size_t, std::size_t> CharacterAt(std::string_view text, std::size_t position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  // The lead byte announces the length: 0xE2 means 3 bytes. A continuation byte in lead position
  // falls under 0xC0 and counts as 1.
  std::size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::size_t available = 1;
  while (available < bytes && position + available < text.size() &&
         (static_cast<unsigned char>(text[position + available]) & 0xC0) == 0x80) {
    ++available;
  }
  // A sequence cut short consumes only its first byte, and the bytes after it are then counted one
  // by one: a final E2 82 makes two characters.
  if (available < bytes) {
    return {1, 1};
  }
  // Only 4-byte characters lie beyond U+FFFF and need a surrogate pair.
  return {bytes, bytes == 4 ? 2 : 1};
}

}  // namespace

// "a€😀" is 8 bytes and measures 1 + 1 + 2 = 4 units.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t position = 0; position < text.size();) {
    const auto [bytes, size] = CharacterAt(text, position);
    position += bytes;
    units += size;
  }
  return units;
}

std::size_t Utf16PrefixSize(std::string_view text, std::size_t units) {
  std::size_t position = 0;
  std::size_t counted = 0;
  while (position < text.size()) {
    const auto [bytes, size] = CharacterAt(text, position);
    // A character that would pass the limit is left out whole: "a€😀" with 3 units stops before the
    // emoji and returns 4 bytes, which hold 2 units.
    if (counted + size > units) {
      break;
    }
    position += bytes;
    counted += size;
  }
  return position;
}

}  // namespace TextUtility

namespace SimpleGuid {

std::string NewGuid(std::size_t length) {
  std::random_device seed;
  std::mt19937 random(seed());
  // The upper bound is inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> pick(0, Chars.size() - 1);
  std::string guid;
  for (std::size_t index = 0; index < length; ++index) {
    guid += Chars[pick(random)];
  }
  return guid;
}

std::string FirstGuid(std::size_t length) {
  return std::string(length, '0');
}

// Counts like an odometer: the rightmost character that is not "z" steps up and all after it
// return to "0", so "Az" gives "B0".
std::string NextGuid(std::string_view previous, std::size_t maxLength) {
  if (previous.empty()) {
    return "0";
  }
  std::string next(previous);
  for (std::size_t index = next.size(); index-- > 0;) {
    if (next[index] != Chars.back()) {
      next[index] = Chars[Chars.find(next[index]) + 1];
      std::fill(next.begin() + static_cast<std::ptrdiff_t>(index) + 1, next.end(), '0');
      return next;
    }
  }
  // Every character is "z" here, so the successor needs one more place: "z" gives "00", unless
  // maxLength is 1, which throws.
  if (maxLength >= 1 && previous.size() >= maxLength) {
    throw std::length_error("Unable to create next guid within provided length.");
  }
  return std::string(previous.size() + 1, '0');
}

// A shorter predecessor is not counted on from but replaced by the first identifier of the wanted
// length: "z" with length 4 gives "0000". At full length, running out throws.
std::string NextGuidOfLength(std::string_view previous, std::size_t length) {
  if (previous.empty() || previous.size() < length) {
    return FirstGuid(length);
  }
  return NextGuid(previous, length);
}

}  // namespace SimpleGuid

std::string Md5Text(std::string_view bytes) {
  return Tavrin::ToHex(Tavrin::Md5(bytes));
}

}  // namespace Ombrel
