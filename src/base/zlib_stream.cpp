/*
 * Runs a whole message through one zlib stream and gathers the result in a string. Run calls
 * Start, which sets zlib up for the first message and resets it for later ones, then Pump, whose
 * last status tells a finished stream from a broken one. Direction and frame are fixed at
 * construction; End frees zlib's memory until the next Run.
 */
#include "base/zlib_stream.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#define ZLIB_CONST
#include <zlib.h>

#include "base/codecs.h"

namespace Tavrin {
namespace {

constexpr int MemoryLevel = 8;

// zlib chooses the container by the sign and size of the window.
int WindowOf(ZlibFrame frame) {
  // MAX_WBITS is 15, so GZip gets 31 and raw DEFLATE gets -15.
  return frame == ZlibFrame::Gzip ? MAX_WBITS + 16 : -MAX_WBITS;
}

}  // namespace

struct ZlibStream::State {
  State(Direction streamDirection, ZlibFrame frame) : direction(streamDirection), window(WindowOf(frame)) {}

  const Direction direction;
  const int window;
  z_stream stream{};
  bool started = false;
  std::array<std::uint8_t, 16 * 1024> work{};

  bool Compressing() const { return direction == Direction::Compress; }

  // A message that threw halfway leaves `started` set, so the reset here also clears away what it
  // left behind.
  void Start() {
    if (started) {
      if ((Compressing() ? deflateReset(&stream) : inflateReset(&stream)) != Z_OK) {
        throw CodecError(Compressing() ? "Cannot start compressing" : "Cannot start decompressing");
      }
      return;
    }
    // The zeroed allocator fields make zlib use its own allocation, and it reads them in the init
    // call.
    stream = z_stream{};
    const int status = Compressing() ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, MemoryLevel,
                                                    Z_DEFAULT_STRATEGY)
                                     : inflateInit2(&stream, window);
    if (status != Z_OK) {
      throw CodecError(Compressing() ? "Cannot start compressing" : "Cannot start decompressing");
    }
    started = true;
  }

  // Passes the whole of `bytes` through the stream, a work buffer at a time, for as long as zlib answers Z_OK, and
  // keeps what it writes; gives zlib's last status.
  int Pump(std::string_view bytes, std::size_t limit, std::string& output) {
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
      stream.next_out = work.data();
      stream.avail_out = static_cast<uInt>(work.size());
      status = Compressing() ? deflate(&stream, Z_FINISH) : inflate(&stream, Z_NO_FLUSH);
      const std::size_t count = work.size() - stream.avail_out;
      // `output` never outgrows `limit`, so the subtraction cannot wrap. With a limit of 20000, a
      // first full buffer of 16384 leaves room for 3616, and a larger second one throws before it
      // is appended.
      if (count > limit - output.size()) {
        throw CodecError(fmt::format("The compressed data holds more than {} bytes", limit));
      }
      output.append(reinterpret_cast<const char*>(work.data()), count);
    }
    return status;
  }

  void End() {
    if (started) {
      Compressing() ? deflateEnd(&stream) : inflateEnd(&stream);
      started = false;
    }
  }
};

ZlibStream::ZlibStream(Direction direction, ZlibFrame frame) : state(std::make_unique<State>(direction, frame)) {}

ZlibStream::~ZlibStream() {
  state->End();
}

std::string ZlibStream::Run(std::string_view bytes, std::size_t limit) {
  state->Start();
  std::string output;
  const int status = state->Pump(bytes, limit, output);
  if (state->Compressing() && status != Z_STREAM_END) {
    throw CodecError("Compressing failed");
  }
  // When expanding, Z_BUF_ERROR means the input ran out before the stream's end. Empty input ends
  // this way too and gives an empty string.
  if (!state->Compressing() && status != Z_STREAM_END && status != Z_BUF_ERROR) {
    throw CodecError("The compressed data is corrupt");
  }
  return output;
}

void ZlibStream::Reset() {
  if (state->started) {
    state->Compressing() ? deflateReset(&state->stream) : inflateReset(&state->stream);
  }
}

void ZlibStream::End() {
  state->End();
}

}  // namespace Tavrin
