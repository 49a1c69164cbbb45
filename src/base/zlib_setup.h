// How the program sets up its zlib streams, shared by the one-shot codecs and the streaming coders of the wire.
#pragma once

#define ZLIB_CONST
#include <zlib.h>

namespace Tavrin::ZlibSetup {

// zlib chooses the container by the sign and size of the window.
inline constexpr int GzipWindow = MAX_WBITS + 16;
inline constexpr int RawDeflateWindow = -MAX_WBITS;
inline constexpr int MemoryLevel = 8;

}  // namespace Tavrin::ZlibSetup
