#include "kernel/serial/compression_coders.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>
#define ZLIB_CONST
#include <zlib.h>

namespace Tavrin {

namespace {

// zlib chooses the container by the sign and size of the window.
constexpr int GzipWindow = MAX_WBITS + 16;
constexpr int RawDeflateWindow = -MAX_WBITS;
constexpr int ZlibMemoryLevel = 8;
constexpr std::size_t WorkBufferSize = 16 * 1024;

}  // namespace

namespace Detail {

struct ZlibState {
  explicit ZlibState(int zlibWindow) : window(zlibWindow) {}

  z_stream stream{};
  const int window;
  bool started = false;
  bool encoding = false;
  std::array<std::uint8_t, WorkBufferSize> work{};

  void End() {
    if (started) {
      encoding ? deflateEnd(&stream) : inflateEnd(&stream);
      started = false;
    }
  }
};

}  // namespace Detail

namespace {

void StartEncoding(Detail::ZlibState& state) {
  if (state.started) {
    if (deflateReset(&state.stream) != Z_OK) {
      throw CodecError("Cannot start compressing");
    }
    return;
  }
  state.stream = z_stream{};
  if (deflateInit2(&state.stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, state.window, ZlibMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw CodecError("Cannot start compressing");
  }
  state.started = true;
  state.encoding = true;
}

void StartDecoding(Detail::ZlibState& state) {
  if (state.started) {
    if (inflateReset(&state.stream) != Z_OK) {
      throw CodecError("Cannot start decompressing");
    }
    return;
  }
  state.stream = z_stream{};
  if (inflateInit2(&state.stream, state.window) != Z_OK) {
    throw CodecError("Cannot start decompressing");
  }
  state.started = true;
  state.encoding = false;
}

}  // namespace

DeflateEncoder::DeflateEncoder() : DeflateEncoder(RawDeflateWindow) {}
DeflateEncoder::DeflateEncoder(int window) : state(std::make_unique<Detail::ZlibState>(window)) {}
DeflateEncoder::~DeflateEncoder() {
  state->End();
}

std::string DeflateEncoder::Encode(std::string_view bytes) {
  StartEncoding(*state);
  auto& stream = state->stream;
  stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string output;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = state->work.data();
    stream.avail_out = static_cast<uInt>(state->work.size());
    status = deflate(&stream, Z_FINISH);
    if (status == Z_STREAM_ERROR) {
      throw CodecError("Compressing failed");
    }
    output.append(reinterpret_cast<const char*>(state->work.data()), state->work.size() - stream.avail_out);
  }
  if (status != Z_STREAM_END) {
    throw CodecError("Compressing failed");
  }
  return output;
}

void DeflateEncoder::Reset() {
  if (state->started) {
    deflateReset(&state->stream);
  }
}

void DeflateEncoder::Free() {
  state->End();
}

DeflateDecoder::DeflateDecoder() : DeflateDecoder(RawDeflateWindow) {}
DeflateDecoder::DeflateDecoder(int window) : state(std::make_unique<Detail::ZlibState>(window)) {}
DeflateDecoder::~DeflateDecoder() {
  state->End();
}

std::string DeflateDecoder::Decode(std::string_view bytes, std::size_t limit) {
  StartDecoding(*state);
  auto& stream = state->stream;
  stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string output;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = state->work.data();
    stream.avail_out = static_cast<uInt>(state->work.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t count = state->work.size() - stream.avail_out;
    if (count > limit - output.size()) {
      throw CodecError(fmt::format("The compressed data holds more than {} bytes", limit));
    }
    output.append(reinterpret_cast<const char*>(state->work.data()), count);
  }
  if (status != Z_STREAM_END && status != Z_BUF_ERROR) {
    throw CodecError("The compressed data is corrupt");
  }
  return output;
}

void DeflateDecoder::Reset() {
  if (state->started) {
    inflateReset(&state->stream);
  }
}

void DeflateDecoder::Free() {
  state->End();
}

GZipEncoder::GZipEncoder() : DeflateEncoder(GzipWindow) {}
GZipDecoder::GZipDecoder() : DeflateDecoder(GzipWindow) {}

}  // namespace Tavrin
