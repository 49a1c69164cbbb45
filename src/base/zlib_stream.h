// A zlib stream that compresses or expands whole messages, raw DEFLATE or in a GZip frame. It keeps its zlib state and
// its work buffer from one message to the next, so that a coder kept in a pool does not set zlib up afresh; the
// one-shot codecs run a message through a stream of their own. One stream serves one message at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Tavrin {

enum class ZlibFrame { RawDeflate, Gzip };

class ZlibStream {
 public:
  enum class Direction { Compress, Expand };

  ZlibStream(Direction direction, ZlibFrame frame);
  ~ZlibStream();
  ZlibStream(const ZlibStream&) = delete;
  ZlibStream& operator=(const ZlibStream&) = delete;

  // The whole message compressed, or expanded to at most `limit` bytes. Throws CodecError when zlib fails, for corrupt
  // data and for data that grows past the limit; data that merely stops early gives what it held.
  std::string Run(std::string_view bytes, std::size_t limit);

  // Back to the start of a message, keeping zlib's state.
  void Reset();

  // Lets go of zlib's state; the next message sets it up again.
  void End();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace Tavrin
