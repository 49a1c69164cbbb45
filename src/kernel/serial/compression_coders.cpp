#include "kernel/serial/compression_coders.h"

#include <array>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "base/zlib_setup.h"

namespace Tavrin {

namespace {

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
  if (deflateInit2(&state.stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, state.window, ZlibSetup::MemoryLevel,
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

// What a pass through the stream wrote, and the step's last status.
struct Pumped {
  std::string Bytes;
  int Status = Z_OK;
};

// Passes the whole of `bytes` through the stream by `step` (deflate or inflate), a work buffer at a time, for as long
// as the step answers Z_OK, and keeps what it writes, at most `limit` bytes.
Pumped Pump(Detail::ZlibState& state, std::string_view bytes, int (*step)(z_streamp, int), int flush,
            std::size_t limit) {
  z_stream& stream = state.stream;
  stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  Pumped pumped;
  while (pumped.Status == Z_OK) {
    stream.next_out = state.work.data();
    stream.avail_out = static_cast<uInt>(state.work.size());
    pumped.Status = step(&stream, flush);
    const std::size_t count = state.work.size() - stream.avail_out;
    if (count > limit - pumped.Bytes.size()) {
      throw CodecError(fmt::format("The compressed data holds more than {} bytes", limit));
    }
    pumped.Bytes.append(reinterpret_cast<const char*>(state.work.data()), count);
  }
  return pumped;
}

}  // namespace

DeflateEncoder::DeflateEncoder() : DeflateEncoder(ZlibSetup::RawDeflateWindow) {}
DeflateEncoder::DeflateEncoder(int window) : state(std::make_unique<Detail::ZlibState>(window)) {}
DeflateEncoder::~DeflateEncoder() {
  state->End();
}

std::string DeflateEncoder::Encode(std::string_view bytes) {
  StartEncoding(*state);
  Pumped compressed = Pump(*state, bytes, deflate, Z_FINISH, std::string::npos);
  if (compressed.Status != Z_STREAM_END) {
    throw CodecError("Compressing failed");
  }
  return std::move(compressed.Bytes);
}

void DeflateEncoder::Reset() {
  if (state->started) {
    deflateReset(&state->stream);
  }
}

void DeflateEncoder::Free() {
  state->End();
}

DeflateDecoder::DeflateDecoder() : DeflateDecoder(ZlibSetup::RawDeflateWindow) {}
DeflateDecoder::DeflateDecoder(int window) : state(std::make_unique<Detail::ZlibState>(window)) {}
DeflateDecoder::~DeflateDecoder() {
  state->End();
}

std::string DeflateDecoder::Decode(std::string_view bytes, std::size_t limit) {
  StartDecoding(*state);
  Pumped plain = Pump(*state, bytes, inflate, Z_NO_FLUSH, limit);
  if (plain.Status != Z_STREAM_END && plain.Status != Z_BUF_ERROR) {
    throw CodecError("The compressed data is corrupt");
  }
  return std::move(plain.Bytes);
}

void DeflateDecoder::Reset() {
  if (state->started) {
    inflateReset(&state->stream);
  }
}

void DeflateDecoder::Free() {
  state->End();
}

GZipEncoder::GZipEncoder() : DeflateEncoder(ZlibSetup::GzipWindow) {}
GZipDecoder::GZipDecoder() : DeflateDecoder(ZlibSetup::GzipWindow) {}

}  // namespace Tavrin
