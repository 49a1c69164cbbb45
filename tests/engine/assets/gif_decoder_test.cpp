/*
 * Builds small GIF files in memory, byte by byte, and checks what the decoder makes of them. Gif
 * chains its blocks onto one string, Lzw packs the colour indices for each image, and End closes
 * the file with its trailer. The tests then draw images one at a time with NextImage, which
 * returns null at the trailer and throws GifError on bad data. Pixels are compared through At,
 * since the decoder stores its rows from the bottom up.
 */
#include "engine/assets/gif_decoder.h"

#include <map>
#include <random>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using Indices = std::vector<std::uint8_t>;

// An LZW encoder as GIF files use it, whose codes are cut into sub-blocks of the given size.
std::string Lzw(int minimumSize, const Indices& indices, std::size_t blockSize = 255) {
  // The codes below clear stand for single indices, clear + 1 ends the data, and new entries start
  // at clear + 2. With a minimum size of 2 these are 4, 5 and 6, and codes start 3 bits wide.
  const int clear = 1 << minimumSize;
  int width = minimumSize + 1;
  int next = clear + 2;
  std::map<std::pair<int, int>, int> table;
  std::string packed;
  std::uint32_t bits = 0;
  int count = 0;
  const auto emit = [&](int code) {
    // Codes are packed from the lowest bit up. At most 7 bits wait here, so a 12-bit code always
    // fits in 32.
    bits |= static_cast<std::uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      packed += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  emit(clear);
  // The indices must not be empty, or at() throws, and each must be below clear.
  int prefix = indices.at(0);
  for (std::size_t at = 1; at < indices.size(); ++at) {
    const int index = indices[at];
    if (const auto found = table.find({prefix, index}); found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    // Once all 4096 codes are taken the table stays as it is; no second clear code is sent.
    if (next < 4096) {
      table[{prefix, index}] = next++;
      // A decoder adds each entry one code later than the encoder, so the width grows only when
      // next has passed the power of two: with 3 bits, at 9 and not at 8.
      if (next > (1 << width) && width < 12) {
        ++width;
      }
    }
    prefix = index;
  }
  emit(prefix);
  // After the last prefix the decoder has caught up with next, so the end code must already be
  // wider when next equals the power of two.
  if (next >= (1 << width) && width < 12) {
    ++width;
  }
  emit(clear + 1);
  if (count > 0) {
    packed += static_cast<char>(bits & 0xFF);
  }
  std::string blocks(1, static_cast<char>(minimumSize));
  // Each sub-block starts with its length in one byte, so blockSize must be from 1 to 255. The
  // empty block added at the end closes the list.
  for (std::size_t at = 0; at < packed.size(); at += blockSize) {
    const std::string part = packed.substr(at, blockSize);
    blocks += static_cast<char>(part.size());
    blocks += part;
  }
  return blocks + '\0';
}

std::string Word(int value) {
  // Low byte first: 2049, or 0x0801, becomes 01 08. The braces make a string of exactly two
  // characters, zeros included.
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A file of the screen's size with a global table of four colours: red, green, blue and white.
struct Gif {
  explicit Gif(int width, int height) {
    bytes = "GIF89a" + Word(width) + Word(height) + std::string{'\x81', '\0', '\0'};
    // The length is given because the literal holds zero bytes, at which it would otherwise be cut
    // short.
    bytes += std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF", 12);
  }
  Gif& Control(int disposal, int delayHundredths, std::optional<int> transparent = {}) {
    bytes += std::string{'\x21', '\xF9', '\x04'};
    // The disposal is passed already shifted into its place in the flags: 4 keeps the canvas and 8
    // clears it. The lowest bit says that a transparent index follows.
    bytes += static_cast<char>(disposal | (transparent ? 1 : 0));
    bytes += Word(delayHundredths);
    bytes += static_cast<char>(transparent.value_or(0));
    bytes += '\0';
    return *this;
  }
  Gif& Image(int left, int top, int width, int height, const Indices& indices, bool interlaced = false,
             std::size_t blockSize = 255, int minimumSize = 2) {
    bytes += '\x2C' + Word(left) + Word(top) + Word(width) + Word(height);
    bytes += static_cast<char>(interlaced ? 0x40 : 0);
    bytes += Lzw(minimumSize, indices, blockSize);
    return *this;
  }
  // Returns a copy, so bytes itself stays without a trailer and can be used as an unfinished file.
  std::string End() const { return bytes + '\x3B'; }
  std::string bytes;
};

constexpr Pixel Red{255, 0, 0, 255};
constexpr Pixel Green{0, 255, 0, 255};
constexpr Pixel Blue{0, 0, 255, 255};
constexpr Pixel White{255, 255, 255, 255};
constexpr Pixel Clear{0, 0, 0, 0};

// The pixel at the column and the row counted from the top.
Pixel At(const GifImage& image, int x, int y) {
  // In a picture 3 wide and 2 high, the top left pixel is at index 3 and the bottom right one at
  // 2.
  return (*image.RawImage)[static_cast<std::size_t>((image.Height - 1 - y) * image.Width + x)];
}

// Decodes to the end and returns the message of the GifError, or an empty string if there was
// none. The constructor is inside the try because it may throw too.
std::string ErrorOf(std::string bytes) {
  try {
    GifDecoder decoder(std::move(bytes));
    while (decoder.NextImage() != nullptr) {
    }
  } catch (const GifError& error) {
    return error.what();
  }
  return {};
}

TEST(GifDecoder, RefusesShortOrForeignDataAndEndsAtTheTrailer) {
  EXPECT_EQ(ErrorOf(""), "Invalid data");
  // The header takes 13 bytes. This is one short, while the next line has all 13 and so gets as
  // far as the version.
  EXPECT_EQ(ErrorOf("GIF89a" + std::string(6, '\0')), "Invalid data");
  EXPECT_EQ(ErrorOf("GIF90a" + std::string(7, '\0')), "Unsupported GIF version");
  EXPECT_EQ(ErrorOf(Gif(2, 2).bytes + '\x07'), "Unexpected block type");
  EXPECT_EQ(ErrorOf(Gif(2, 2).bytes), "Unexpected end of data");
  // A screen beyond 2048 on either side is refused before any canvas is made.
  EXPECT_EQ(ErrorOf(Gif(65535, 65535).End()), "Invalid data");
  EXPECT_EQ(ErrorOf(Gif(2049, 1).End()), "Invalid data");
  EXPECT_EQ(ErrorOf(Gif(1, 2049).End()), "Invalid data");
  EXPECT_EQ(ErrorOf(Gif(2048, 1).End()), "");

  GifDecoder decoder(Gif(2, 2).End());
  EXPECT_EQ(decoder.NextImage(), nullptr);
  EXPECT_EQ(decoder.Version(), "GIF89a");
  EXPECT_EQ(decoder.BackgroundColor(), Red);
}

TEST(GifDecoder, SkipsOtherExtensionsAndStoresRowsFromTheBottomUp) {
  Gif gif(3, 2);
  gif.bytes += std::string("\x21\xFE\x05hello\0", 9);
  gif.bytes += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
  GifDecoder decoder(gif.Image(0, 0, 3, 2, {0, 1, 2, 3, 3, 0}).End());
  const GifImage* image = decoder.NextImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width, 3);
  EXPECT_EQ(image->Height, 2);
  // The first stored pixel is the left one of the bottom row, whose index is 3.
  EXPECT_EQ(image->RawImage->front(), White);
  EXPECT_THAT(std::vector({At(*image, 0, 0), At(*image, 1, 0), At(*image, 2, 0), At(*image, 2, 1)}),
              testing::ElementsAre(Red, Green, Blue, Red));
  EXPECT_EQ(decoder.NextImage(), nullptr);
}

TEST(GifDecoder, DisposalKeepsOrClearsTheCanvasAndAnExtensionHoldsForLaterImages) {
  Gif gif(2, 1);
  gif.Control(4, 5).Image(0, 0, 2, 1, {0, 1});
  // Transparent blue leaves the first image's red.
  gif.Control(4, 7, 2).Image(0, 0, 2, 1, {2, 3});
  // Without an extension of its own: the same delay and transparency.
  gif.Image(1, 0, 1, 1, {2});
  gif.Control(8, 1).Image(1, 0, 1, 1, {1});
  GifDecoder decoder(gif.End());

  // Cloned because the images after it are drawn before its pixels are checked at the end.
  const GifImage first = decoder.NextImage()->Clone();
  EXPECT_EQ(first.DelayInMilliseconds, 50);
  const GifImage* second = decoder.NextImage();
  EXPECT_EQ(second->DelayInMilliseconds, 70);
  EXPECT_EQ(At(*second, 0, 0), Red);
  EXPECT_EQ(At(*second, 1, 0), White);
  const GifImage* third = decoder.NextImage();
  EXPECT_EQ(third->DelayInMilliseconds, 70);
  EXPECT_EQ(At(*third, 1, 0), White);
  const GifImage* fourth = decoder.NextImage();
  // This image covers only the right column. Its disposal of 8 leaves nothing of the earlier red
  // on the left.
  EXPECT_EQ(At(*fourth, 0, 0), Clear);
  EXPECT_EQ(At(*fourth, 1, 0), Green);
  // The clone kept its own pixels.
  EXPECT_EQ(At(first, 0, 0), Red);
  EXPECT_EQ(At(first, 1, 0), Green);
}

TEST(GifDecoder, AFullTableGoesOnWithTwelveBitCodesAcrossSubBlocks) {
  std::mt19937 random(7);
  Indices indices(200 * 200);
  for (auto& index : indices) {
    index = static_cast<std::uint8_t>(random() % 4);
  }
  // Long runs make codes that stand for the entry they create.
  std::fill(indices.begin(), indices.begin() + 300, 3);
  // Sub-blocks of 7 bytes hold 56 bits, which 12 does not divide, so codes are split across their
  // borders.
  GifDecoder decoder(Gif(200, 200).Image(0, 0, 200, 200, indices, false, 7).End());
  const GifImage* image = decoder.NextImage();
  ASSERT_NE(image, nullptr);
  const std::array<Pixel, 4> colours{Red, Green, Blue, White};
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      wrong += At(*image, x, y) == colours.at(indices[static_cast<std::size_t>(y * 200 + x)]) ? 0 : 1;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(GifDecoder, InterlacedRowsComeOutInPictureOrderAndPixelsOffTheScreenAreDropped) {
  // Row r is coloured r % 4; the data gives the rows in interlaced order.
  Indices interlaced;
  // The four passes over ten rows: every eighth from 0, every eighth from 4, every fourth from 2,
  // then the odd ones.
  for (const int row : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}) {
    interlaced.push_back(static_cast<std::uint8_t>(row % 4));
  }
  GifDecoder decoder(Gif(2, 10).Image(1, 0, 1, 10, interlaced, true).Image(1, 9, 2, 2, {2, 2, 2, 2}).End());
  const GifImage* image = decoder.NextImage();
  const std::array<Pixel, 4> colours{Red, Green, Blue, White};
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(At(*image, 1, row), colours.at(static_cast<std::size_t>(row % 4))) << row;
  }
  EXPECT_EQ(At(*image, 0, 0), Clear);
  image = decoder.NextImage();
  // Of the second image's four pixels only this one lies on the screen; it was green before.
  EXPECT_EQ(At(*image, 1, 9), Blue);
  EXPECT_EQ(decoder.NextImage(), nullptr);
}

// Creatives come from the network: damaged files end in an error, never outside the canvas.
TEST(GifDecoder, DamagedFilesEndInAnErrorOrAnImage) {
  const std::string good = Gif(4, 4).Control(4, 1, 1).Image(1, 1, 3, 3, {0, 1, 2, 3, 0, 1, 2, 3, 0}).End();
  std::mt19937 random(11);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = good;
    for (int flips = 0; flips < 3; ++flips) {
      damaged[random() % damaged.size()] = static_cast<char>(random());
    }
    // Cuts the file to any length from nothing to the whole.
    damaged.resize(random() % (damaged.size() + 1));
    try {
      GifDecoder decoder(damaged);
      // The limit keeps a trial short however many images the damaged data yields. An exception
      // other than GifError fails the test.
      for (int image = 0; image < 8 && decoder.NextImage() != nullptr; ++image) {
      }
    } catch (const GifError&) {
    }
  }
}

TEST(GifDecoder, ATextureTakesThePixelsAsTheyStand) {
  GifDecoder decoder(Gif(2, 1).Image(0, 0, 2, 1, {3, 0}).End());
  const auto texture = decoder.NextImage()->CreateTexture();
  EXPECT_EQ(texture->Format, TextureFormat::RGBA32);
  EXPECT_EQ(texture->Picture.Width, 2);
  EXPECT_THAT(texture->Picture.Pixels, testing::ElementsAre(White, Red));
}

}  // namespace
}  // namespace Tavrin
