/*
 * NextImage drives the decoding: it reads the header on the first call, then takes blocks in turn
 * until an image has been drawn or the trailer is met. A graphic control extension leaves its
 * delay, transparent index and prepared canvas in members, and the image block after it picks a
 * colour table and draws over that canvas. Everything shares one read position, so each block
 * reader must stop exactly where the next block begins.
 */
#include "engine/assets/gif_decoder.h"

#include <algorithm>

namespace Tavrin {
namespace {

namespace Block {
constexpr std::uint8_t Image = 44;
constexpr std::uint8_t Extension = 33;
constexpr std::uint8_t End = 59;
}  // namespace Block

namespace Extension {
constexpr std::uint8_t GraphicControl = 249;
}  // namespace Extension

namespace ImageFlag {
constexpr std::uint8_t ColorTable = 128;
constexpr std::uint8_t Interlaced = 64;
constexpr std::uint8_t TableSizeMask = 7;
}  // namespace ImageFlag

namespace ControlFlags {
constexpr std::uint8_t HasTransparency = 1;
constexpr std::uint8_t DisposalMask = 12;
}  // namespace ControlFlags

namespace Disposal {
// Compared in place, without shifting the packed byte: disposal method 2 moved up two bits is 8,
// method 3 is 12.
constexpr std::uint8_t RestoreBackground = 8;
constexpr std::uint8_t ReturnToPrevious = 12;
}  // namespace Disposal

// Codes are at most 12 bits wide, and 2 to the 12th is 4096, so every code read has a place in the
// tables.
constexpr int MaximumCodes = 4096;
// Icons are far smaller; a screen of 65535 by 65535 would ask for a canvas of 17 GB.
constexpr int MaximumScreenSide = 2048;
constexpr std::uint16_t NoCode = 65535;

std::shared_ptr<std::vector<Pixel>> BlankCanvas(int width, int height) {
  // Both sides are widened before the multiplication, so the product is not formed in int.
  return std::make_shared<std::vector<Pixel>>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

// The rows of an interlaced image in the order its data gives them.
std::vector<int> InterlacedRows(int rows) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(rows));
  // Four passes, each a first row and a step. Ten rows come out as 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9.
  for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int row = start; row < rows; row += step) {
      order.push_back(row);
    }
  }
  return order;
}

}  // namespace

GifImage GifImage::Clone() const {
  GifImage copy = *this;
  if (RawImage) {
    // The member-wise copy still shares the decoder's canvas; without this the clone would change
    // as later images are drawn.
    copy.RawImage = std::make_shared<std::vector<Pixel>>(*RawImage);
  }
  return copy;
}

std::shared_ptr<Texture> GifImage::CreateTexture() const {
  auto texture = std::make_shared<Texture>(Texture{.Format = TextureFormat::RGBA32, .MipCount = 1});
  texture->Picture.Width = Width;
  texture->Picture.Height = Height;
  if (RawImage) {
    texture->Picture.Pixels = *RawImage;
  }
  return texture;
}

void GifDecoder::Load(std::string bytes) {
  input = std::move(bytes);
  // Position 0 is what makes NextImage read a header. Width, height and background colour keep the
  // former file's values until then.
  pointer = 0;
  version.clear();
  globalColorTable = {};
  localColorTable = {};
  activeColorTable = &globalColorTable;
  transparentIndex = NoTransparency;
  delayInMilliseconds = 0;
  output.reset();
  previousImage.reset();
  gifImage = {};
}

std::uint8_t GifDecoder::Byte() {
  if (pointer >= input.size()) {
    throw GifError("Unexpected end of data");
  }
  return static_cast<std::uint8_t>(input[pointer++]);
}

std::uint16_t GifDecoder::Word() {
  // The low byte comes first: 44 then 1 gives 300. It is read in a statement of its own because
  // the order of two calls within one expression is not fixed.
  const std::uint8_t low = Byte();
  return static_cast<std::uint16_t>(low | (Byte() << 8));
}

void GifDecoder::ReadHeader() {
  // The signature takes 6 bytes and the screen descriptor 7, so 13 is the least that holds both.
  if (input.size() <= 12) {
    throw GifError("Invalid data");
  }
  version = input.substr(0, 6);
  if (version != "GIF87a" && version != "GIF89a") {
    throw GifError("Unsupported GIF version");
  }
  pointer = 6;
  width = Word();
  height = Word();
  if (width > MaximumScreenSide || height > MaximumScreenSide) {
    throw GifError("Invalid data");
  }
  const std::uint8_t packed = Byte();
  const std::uint8_t background = Byte();
  Byte();
  gifImage.Width = width;
  gifImage.Height = height;
  if ((packed & ImageFlag::ColorTable) != 0) {
    ReadColorTable(globalColorTable, packed);
  }
  // The index stands before the table in the data, so it can be looked up only now. With no global
  // table it picks one of the entries that Load reset.
  backgroundColor = globalColorTable[background];
}

void GifDecoder::ReadColorTable(ColorTable& table, std::uint8_t packed) {
  // The low three bits hold the exponent less one: 1 gives 4 entries, or 12 bytes, and 7 gives
  // 256, which just fills the table.
  const int entries = 1 << ((packed & ImageFlag::TableSizeMask) + 1);
  for (int entry = 0; entry < entries; ++entry) {
    const std::uint8_t red = Byte();
    const std::uint8_t green = Byte();
    const std::uint8_t blue = Byte();
    table[static_cast<std::size_t>(entry)] = {red, green, blue, 255};
  }
}

void GifDecoder::SkipSubBlocks() {
  // A sub-block is a length byte and that many bytes of data; a length of 0 ends the chain and is
  // consumed too.
  for (std::uint8_t size = Byte(); size != 0; size = Byte()) {
    if (pointer + size > input.size()) {
      throw GifError("Unexpected end of data");
    }
    pointer += size;
  }
}

// Consumes the whole extension, including the size byte in front and the terminator behind, so
// NextImage has no sub-blocks to skip afterwards.
void GifDecoder::ReadGraphicControl() {
  Byte();
  const std::uint8_t packed = Byte();
  // The file counts hundredths of a second: 7 becomes 70 milliseconds.
  delayInMilliseconds = Word() * 10;
  const std::uint8_t index = Byte();
  Byte();
  transparentIndex = (packed & ControlFlags::HasTransparency) != 0 ? index : NoTransparency;
  switch (packed & ControlFlags::DisposalMask) {
    case Disposal::RestoreBackground:
      // A new canvas rather than a wiped one, since previousImage and the image last answered may
      // still point to the old pixels.
      output = BlankCanvas(width, height);
      break;
    case Disposal::ReturnToPrevious:
      // Copied, so that drawing the next image leaves the saved canvas untouched. Before the first
      // image nothing is saved, and a blank one serves.
      output = previousImage ? std::make_shared<std::vector<Pixel>>(*previousImage) : BlankCanvas(width, height);
      break;
    default:
      // What is drawn next shows in the saved canvas too.
      previousImage = output;
      break;
  }
}

const GifImage* GifDecoder::NextImage() {
  if (pointer == 0) {
    ReadHeader();
  }
  while (true) {
    switch (Byte()) {
      case Block::Extension:
        if (Byte() == Extension::GraphicControl) {
          ReadGraphicControl();
        } else {
          SkipSubBlocks();
        }
        break;
      case Block::Image:
        if (ReadImage()) {
          gifImage.DelayInMilliseconds = delayInMilliseconds;
          gifImage.RawImage = output;
          return &gifImage;
        }
        break;
      case Block::End:
        return nullptr;
      default:
        throw GifError("Unexpected block type");
    }
  }
}

bool GifDecoder::ReadImage() {
  imageLeft = Word();
  imageTop = Word();
  imageWidth = Word();
  imageHeight = Word();
  const std::uint8_t packed = Byte();
  const bool hasTable = (packed & ImageFlag::ColorTable) != 0;
  if (imageWidth == 0 || imageHeight == 0) {
    // Nothing to draw: its table and data are passed over.
    if (hasTable) {
      ReadColorTable(localColorTable, packed);
    }
    // The code size stands before the sub-blocks and is not part of their chain.
    Byte();
    SkipSubBlocks();
    return false;
  }
  if (hasTable) {
    ReadColorTable(localColorTable, packed);
    activeColorTable = &localColorTable;
  } else {
    activeColorTable = &globalColorTable;
  }
  if (!output) {
    output = BlankCanvas(width, height);
    previousImage = output;
  }
  DecodeImageData((packed & ImageFlag::Interlaced) != 0);
  return true;
}

void GifDecoder::DecodeImageData(bool interlaced) {
  // Capped at 11, the size gives a clear code of at most 2048 and first codes of at most 12 bits,
  // so the starting entries fit the tables. A size of 2 gives clear 4, end 5, first free code 6
  // and codes of 3 bits.
  const int size = std::min<int>(Byte(), 11);
  const int clear = 1 << size;
  const int end = clear + 1;

  // Each code's string as its last index, the code before it, its first index and its length.
  std::array<std::uint16_t, MaximumCodes> suffix{};
  std::array<std::uint16_t, MaximumCodes> prefix{};
  std::array<std::uint16_t, MaximumCodes> first{};
  std::array<std::uint16_t, MaximumCodes> length{};
  for (int code = 0; code < clear + 2; ++code) {
    suffix[static_cast<std::size_t>(code)] = static_cast<std::uint16_t>(code);
    first[static_cast<std::size_t>(code)] = static_cast<std::uint16_t>(code);
    length[static_cast<std::size_t>(code)] = 1;
    prefix[static_cast<std::size_t>(code)] = NoCode;
  }
  int codeWidth = size + 1;
  int limit = 1 << codeWidth;
  int nextFree = clear + 2;
  int previous = NoCode;

  // The bit stream of the data sub-blocks, least significant bit first.
  std::uint32_t bits = 0;
  int bitCount = 0;
  int blockLeft = 0;
  bool terminated = false;
  // Takes the next code from the low end of the bits, fetching bytes across sub-block borders as
  // needed; -1 means that the chain ended first. With 3-bit codes the byte 140 (binary 10001100)
  // gives 4, then 1, and its last two bits wait for the next byte.
  const auto readCode = [&]() -> int {
    while (bitCount < codeWidth) {
      if (blockLeft == 0) {
        blockLeft = Byte();
        if (blockLeft == 0) {
          terminated = true;
          return -1;
        }
      }
      bits |= static_cast<std::uint32_t>(Byte()) << bitCount;
      bitCount += 8;
      --blockLeft;
    }
    const int code = static_cast<int>(bits & ((1U << codeWidth) - 1));
    bits >>= codeWidth;
    bitCount -= codeWidth;
    return code;
  };
  // Moves past the rest of the current sub-block and those after it, so that NextImage next reads
  // a block type.
  const auto skipRest = [&] {
    if (terminated) {
      return;
    }
    if (pointer + static_cast<std::size_t>(blockLeft) > input.size()) {
      throw GifError("Unexpected end of data");
    }
    pointer += static_cast<std::size_t>(blockLeft);
    SkipSubBlocks();
  };

  const std::vector<int> rows = interlaced ? InterlacedRows(imageHeight) : std::vector<int>();
  std::vector<Pixel>& canvas = *output;
  int column = 0;
  int sequentialRow = 0;
  // False once the position has left the image or the screen.
  const auto put = [&](std::uint16_t index) {
    // A code size above 8 makes starting codes that the 256 colours cannot serve. The check also
    // means that NoTransparency never equals an index that is drawn.
    if (index >= 256) {
      throw GifError("Invalid colour index");
    }
    const int row = interlaced ? rows[static_cast<std::size_t>(sequentialRow)] : sequentialRow;
    const int x = imageLeft + column;
    const int y = imageTop + row;
    if (index != transparentIndex && x < width && y < height) {
      // Row 0 of the screen is the last row stored: on a screen 4 wide and 10 high, x 1 and y 0
      // land at 9 * 4 + 1 = 37.
      canvas[static_cast<std::size_t>((height - 1 - y) * width + x)] = (*activeColorTable)[index];
    }
    if (++column == imageWidth) {
      column = 0;
      ++sequentialRow;
      // In sequence, all later rows lie below the screen once one does. Interlaced rows jump back
      // up with each pass, so those run to the end.
      if (sequentialRow == imageHeight || (!interlaced && imageTop + sequentialRow >= height)) {
        return false;
      }
    }
    return true;
  };
  std::array<std::uint16_t, MaximumCodes> string{};
  // Writes the code's string, with the extra index after it when one is given.
  const auto emit = [&](int code, int extra) {
    // The prefixes lead from the last index to the first, so the string is filled from its end and
    // then drawn forwards. An entry is one longer than an entry made before it, which keeps every
    // string within the array.
    const int count = length[static_cast<std::size_t>(code)];
    for (int at = count - 1, walk = code; at >= 0; --at) {
      string[static_cast<std::size_t>(at)] = suffix[static_cast<std::size_t>(walk)];
      walk = prefix[static_cast<std::size_t>(walk)];
    }
    for (int at = 0; at < count; ++at) {
      if (!put(string[static_cast<std::size_t>(at)])) {
        return false;
      }
    }
    return extra < 0 || put(static_cast<std::uint16_t>(extra));
  };
  const auto add = [&](int before, std::uint16_t index) {
    // A full table stays in use as it is until a clear code empties it.
    if (nextFree >= MaximumCodes) {
      return false;
    }
    const auto slot = static_cast<std::size_t>(nextFree++);
    prefix[slot] = static_cast<std::uint16_t>(before);
    suffix[slot] = index;
    first[slot] = first[static_cast<std::size_t>(before)];
    length[slot] = static_cast<std::uint16_t>(length[static_cast<std::size_t>(before)] + 1);
    return true;
  };

  while (true) {
    const int code = readCode();
    if (code < 0) {
      return;
    }
    bool more = true;
    if (code == clear) {
      codeWidth = size + 1;
      limit = 1 << codeWidth;
      nextFree = clear + 2;
      previous = NoCode;
      continue;
    }
    if (code == end) {
      skipRest();
      return;
    }
    if (code < nextFree) {
      more = emit(code, -1);
      // The new entry is the former string plus the first index of this one: after 1, code 2 adds
      // the string 1, 2. The first code after a clear has nothing before it and adds none.
      if (previous != NoCode) {
        add(previous, first[static_cast<std::size_t>(code)]);
      }
      previous = code;
    } else if (previous != NoCode) {
      // The code is not in the table yet, so its string is the former one followed by that one's
      // own first index: after 1, code 6 with 6 next free draws 1, 1 and stores it as 6.
      const std::uint16_t own = first[static_cast<std::size_t>(previous)];
      more = emit(previous, own);
      // A code beyond the next free one stands for the entry it makes.
      if (add(previous, own)) {
        previous = nextFree - 1;
      }
    }
    // Widens once the free code no longer fits: at 3 bits, when it reaches 8. Width stops at 12
    // bits.
    if (codeWidth <= 11 && nextFree >= limit) {
      ++codeWidth;
      limit *= 2;
    }
    if (!more) {
      skipRest();
      return;
    }
  }
}

}  // namespace Tavrin
