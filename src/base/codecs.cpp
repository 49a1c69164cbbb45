#include "base/codecs.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <fmt/format.h>

#include "base/scope_guard.h"
#include "base/strings.h"
#include "base/zlib_stream.h"

namespace Tavrin {
namespace {

constexpr int FastBrotliQuality = 1;

constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using Block = std::array<std::uint8_t, 16 * 1024>;

const std::uint8_t* BytesOf(std::string_view bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

void AppendWithin(std::string& output, const Block& block, std::size_t count, std::size_t limit) {
  if (count > limit - output.size()) {
    throw CodecError(fmt::format("The compressed data holds more than {} bytes", limit));
  }
  output.append(reinterpret_cast<const char*>(block.data()), count);
}

std::size_t Base64Value(char digit) {
  return Base64Digits.find(digit == '-' ? '+' : digit == '_' ? '/' : digit);
}

}  // namespace

std::string GzipCompress(std::string_view bytes) {
  return ZlibStream(ZlibStream::Direction::Compress, ZlibFrame::Gzip).Run(bytes, std::string::npos);
}

std::string GzipDecompress(std::string_view bytes, std::size_t limit) {
  return ZlibStream(ZlibStream::Direction::Expand, ZlibFrame::Gzip).Run(bytes, limit);
}

std::string DeflateCompress(std::string_view bytes) {
  return ZlibStream(ZlibStream::Direction::Compress, ZlibFrame::RawDeflate).Run(bytes, std::string::npos);
}

std::string DeflateDecompress(std::string_view bytes, std::size_t limit) {
  return ZlibStream(ZlibStream::Direction::Expand, ZlibFrame::RawDeflate).Run(bytes, limit);
}

std::string BrotliCompress(std::string_view bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string output(size, '\0');
  if (!BrotliEncoderCompress(FastBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             BytesOf(bytes), &size, reinterpret_cast<std::uint8_t*>(output.data()))) {
    throw CodecError("Compressing failed");
  }
  output.resize(size);
  return output;
}

std::string BrotliDecompress(std::string_view bytes, std::size_t limit) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!decoder) {
    throw CodecError("Cannot start decompressing");
  }
  const ScopeGuard end([&] { BrotliDecoderDestroyInstance(decoder); });

  const std::uint8_t* input = BytesOf(bytes);
  std::size_t inputLeft = bytes.size();
  std::string output;
  Block block;
  while (true) {
    std::uint8_t* next = block.data();
    std::size_t room = block.size();
    const auto status = BrotliDecoderDecompressStream(decoder, &inputLeft, &input, &room, &next, nullptr);
    if (status == BROTLI_DECODER_RESULT_ERROR) {
      throw CodecError("The compressed data is corrupt");
    }
    AppendWithin(output, block, block.size() - room, limit);
    if (status != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT && !BrotliDecoderHasMoreOutput(decoder)) {
      return output;
    }
  }
}

std::string ToBase64(std::string_view bytes) {
  std::string text;
  unsigned bits = 0;
  int bitCount = 0;
  for (const unsigned char byte : bytes) {
    bits = bits << 8 | byte;
    for (bitCount += 8; bitCount >= 6; bitCount -= 6) {
      text += Base64Digits[bits >> (bitCount - 6) & 0x3F];
    }
  }
  if (bitCount > 0) {
    text += Base64Digits[bits << (6 - bitCount) & 0x3F];
  }
  return text.append((4 - text.size() % 4) % 4, '=');
}

std::optional<std::string> FromBase64(std::string_view text) {
  text = Trim(text);
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) {
    text.remove_suffix(1);
  }

  std::string bytes;
  unsigned bits = 0;
  int bitCount = 0;
  for (const char digit : text) {
    if (IsBlank({&digit, 1})) {
      continue;
    }
    const std::size_t value = Base64Value(digit);
    if (value == std::string_view::npos) {
      return std::nullopt;
    }
    bits = bits << 6 | static_cast<unsigned>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes += static_cast<char>(bits >> bitCount);
    }
  }

  // One digit left over cannot have come from a byte.
  return bitCount < 6 ? std::optional(bytes) : std::nullopt;
}

std::string ToHex(std::string_view bytes) {
  return fmt::format("{:02x}", fmt::join(BytesOf(bytes), BytesOf(bytes) + bytes.size(), ""));
}

std::optional<std::string> FromHex(std::string_view text) {
  std::string bytes;
  for (; text.size() >= 2; text.remove_prefix(2)) {
    std::uint8_t byte = 0;
    if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) {
      return std::nullopt;
    }
    bytes += static_cast<char>(byte);
  }
  return text.empty() ? std::optional(bytes) : std::nullopt;
}

}  // namespace Tavrin
