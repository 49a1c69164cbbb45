// Compression, and bytes as text. Throughout the program bytes are held in a std::string.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavrin {

class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t DefaultDecompressionLimit = 64 * 1024 * 1024;

// Decompressing throws CodecError for a corrupt stream and for one that grows past the limit. A stream that merely
// stops early gives what it held, as peers expect.
std::string GzipCompress(std::string_view bytes);
std::string GzipDecompress(std::string_view bytes, std::size_t limit = DefaultDecompressionLimit);

// Raw DEFLATE, without a header.
std::string DeflateCompress(std::string_view bytes);
std::string DeflateDecompress(std::string_view bytes, std::size_t limit = DefaultDecompressionLimit);

// Tuned for speed, since every larger message passes through it.
std::string BrotliCompress(std::string_view bytes);
std::string BrotliDecompress(std::string_view bytes, std::size_t limit = DefaultDecompressionLimit);

std::string ToBase64(std::string_view bytes);

// Also takes the URL-safe alphabet, white space and missing padding. Nothing for any other text.
std::optional<std::string> FromBase64(std::string_view text);

// In lower case.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

}  // namespace Tavrin
