// Pooled DEFLATE coders, raw and in a GZip frame. Each keeps its zlib state and its work buffer between uses, so that a
// message compressed or expanded through a coder from the registry's pool does not set up zlib afresh; a coder comes
// back from the pool reset. One coder serves one message at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/codecs.h"
#include "base/zlib_stream.h"
#include "kernel/registry/instance_locator.h"

namespace Tavrin {

// What the deflate coders share: one zlib stream, kept from message to message, reset when the pool takes the coder
// back and ended when the pool lets it go.
class ZlibCoder : public Poolable {
 public:
  ~ZlibCoder() override;
  ZlibCoder(const ZlibCoder&) = delete;
  ZlibCoder& operator=(const ZlibCoder&) = delete;

  void Reset() override;
  void Free() override;

 protected:
  ZlibCoder(ZlibStream::Direction direction, ZlibFrame frame);

  ZlibStream stream;
};

class DeflateEncoder : public ZlibCoder {
 public:
  DeflateEncoder();

  // The whole message compressed. Throws CodecError when zlib fails.
  std::string Encode(std::string_view bytes);

 protected:
  explicit DeflateEncoder(ZlibFrame frame);
};

class DeflateDecoder : public ZlibCoder {
 public:
  DeflateDecoder();

  // The whole message expanded. Throws CodecError for corrupt data and for data that grows past the limit; data that
  // merely stops early gives what it held.
  std::string Decode(std::string_view bytes, std::size_t limit = DefaultDecompressionLimit);

 protected:
  explicit DeflateDecoder(ZlibFrame frame);
};

class GZipEncoder final : public DeflateEncoder {
 public:
  GZipEncoder();
};

class GZipDecoder final : public DeflateDecoder {
 public:
  GZipDecoder();
};

}  // namespace Tavrin
