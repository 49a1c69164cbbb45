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

class DeflateEncoder : public Poolable {
 public:
  DeflateEncoder();
  ~DeflateEncoder() override;
  DeflateEncoder(const DeflateEncoder&) = delete;
  DeflateEncoder& operator=(const DeflateEncoder&) = delete;

  // The whole message compressed. Throws CodecError when zlib fails.
  std::string Encode(std::string_view bytes);

  void Reset() override;
  void Free() override;

 protected:
  explicit DeflateEncoder(ZlibFrame frame);

 private:
  ZlibStream stream;
};

class DeflateDecoder : public Poolable {
 public:
  DeflateDecoder();
  ~DeflateDecoder() override;
  DeflateDecoder(const DeflateDecoder&) = delete;
  DeflateDecoder& operator=(const DeflateDecoder&) = delete;

  // The whole message expanded. Throws CodecError for corrupt data and for data that grows past the limit; data that
  // merely stops early gives what it held.
  std::string Decode(std::string_view bytes, std::size_t limit = DefaultDecompressionLimit);

  void Reset() override;
  void Free() override;

 protected:
  explicit DeflateDecoder(ZlibFrame frame);

 private:
  ZlibStream stream;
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
