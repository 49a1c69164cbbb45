/*
 * Pins down the byte layout of BinaryBuilder, the bounds checks of BinaryParser, and the growth,
 * seeking and reuse of BinaryStream. Builder and parser are tested as a pair: fields must be read
 * in the order and widths in which they were written, because the bytes carry no type or length
 * marks.
 */
#include <gmock/gmock.h>

#include "kernel/serial/binary_builder.h"
#include "kernel/serial/binary_stream.h"

namespace Tavrin {
namespace {

using namespace std::string_literals;

TEST(BinaryBuilder, WritesLittleEndianFieldsThatTheParserReadsBack) {
  BinaryBuilder builder;
  builder.AddValue(std::int32_t{1}).AddValue(true);
  // Four bytes for the number, lowest first, then one byte for the flag.
  EXPECT_EQ(builder.ToArray(), "\x01\x00\x00\x00\x01"s);
  // Taking the bytes does not empty the builder, which goes on appending below.
  EXPECT_EQ(builder.ToArray(), builder.ToArray());

  builder.AddValue(std::int16_t{-2})
      .AddValue(std::uint64_t{0x0102030405060708})
      .AddValue(1.5f)
      .AddValue(-0.25)
      .AddValue(u'é')
      .AddValue(u'€')
      .AddValue(std::string_view("xyz"));
  // Half of a surrogate pair has no UTF-8 form. The refused character leaves nothing behind, or
  // the text read at the end would differ.
  EXPECT_THROW(builder.AddValue(char16_t{0xD800}), std::invalid_argument);

  BinaryParser parser(builder.ToArray());
  std::int32_t number = 0;
  std::uint8_t flag = 0;
  std::int16_t small = 0;
  std::uint64_t large = 0;
  float single = 0;
  double twice = 0;
  std::string rest;
  parser.ReadValue(number).ReadValue(flag).ReadValue(small).ReadValue(large).ReadValue(single).ReadValue(twice);
  EXPECT_EQ(parser.Offset(), 4u + 1 + 2 + 8 + 4 + 8);
  // Two UTF-8 bytes for é, three for € and three for xyz make the 8 that remain.
  parser.ReadValue(rest, 8);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(small, -2);
  EXPECT_EQ(large, 0x0102030405060708u);
  EXPECT_EQ(single, 1.5f);
  EXPECT_EQ(twice, -0.25);
  EXPECT_EQ(rest, "é€xyz");
}

TEST(BinaryBuilder, TheParserRefusesLengthsTheBytesDoNotHold) {
  const std::string bytes = "\x01\x00\x00\x00\x02"s;
  BinaryParser parser(bytes);
  std::int32_t number = 0;
  std::uint8_t last = 0;
  parser.ReadValue(number).ReadValue(last);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(last, 2);

  BinaryParser stated(bytes);
  std::string value;
  EXPECT_THROW(stated.ReadValue(value, 6), std::out_of_range);
  // Cut to 32 bits this length would be 0 and pass, so it has to be checked at full width.
  EXPECT_THROW(stated.ReadValue(value, std::int64_t{1} << 40), std::out_of_range);
  EXPECT_THROW(stated.ReadValue(value, -1), std::out_of_range);
  // Refused reads do not move the offset.
  EXPECT_EQ(stated.Offset(), 0u);
  std::uint64_t tooWide = 0;
  EXPECT_THROW(stated.ReadValue(tooWide), std::out_of_range);
}

TEST(BinaryStream, GrowsByAFifthToMultiplesOfEight) {
  // A need counts as at least 256, grows by a fifth and is cut to a multiple of 8: 1 and 256 give
  // 307.2 and so 304, and 4,097 gives 4,916.4 and so 4,912.
  for (const auto& [need, grown] : std::vector<std::pair<int, int>>{
           {1, 304}, {256, 304}, {300, 360}, {4'097, 4'912}, {5'000, 6'000}, {1'048'577, 1'258'288}}) {
    BinaryStream stream;
    // Drops the initial 4,096 bytes, which would already satisfy the smaller needs.
    stream.Free();
    EXPECT_TRUE(stream.EnsureCapacity(need));
    EXPECT_EQ(stream.Capacity(), grown) << need;
  }
  EXPECT_THROW(BinaryStream().EnsureCapacity(-1), std::out_of_range);
  EXPECT_FALSE(BinaryStream().EnsureCapacity(4'096));

  BinaryStream stream;
  EXPECT_EQ(stream.Capacity(), 4'096);
  stream.Write(std::string(4'097, 'a'));
  EXPECT_EQ(stream.Capacity(), 4'912);
  EXPECT_EQ(stream.Length(), 4'097);
}

TEST(BinaryStream, WritesBeyondTheEndFillTheGapWithZeros) {
  BinaryStream stream;
  // Seeking past the end is allowed; the length changes only with the write that follows.
  stream.Seek(10);
  stream.WriteByte('x');
  EXPECT_EQ(stream.Length(), 11);
  EXPECT_EQ(stream.ToString(), std::string(10, '\0') + "x");

  char target[4];
  // The position is at the end after the write, so there is nothing to read.
  EXPECT_EQ(stream.Read(target), 0);
  EXPECT_EQ(stream.ReadByte(), -1);
  stream.Seek(-2, SeekOrigin::End);
  EXPECT_EQ(stream.Read(target), 2);
  EXPECT_THROW(stream.Seek(-1), std::out_of_range);
  EXPECT_THROW(stream.Seek(-20, SeekOrigin::Current), std::out_of_range);
  EXPECT_THROW(stream.SetPosition(-1), std::out_of_range);
}

TEST(BinaryStream, AResetStreamKeepsItsBufferForTheNextUser) {
  BinaryStream stream;
  stream.Write(std::string_view("abc"));
  EXPECT_EQ(stream.ToString(), "abc");
  stream.Reset();
  EXPECT_EQ(stream.Length(), 0);
  stream.SetLength(3);
  // Reset sets the length back without wiping the buffer, so the old bytes come into view again.
  EXPECT_EQ(stream.ToString(), "abc");
  EXPECT_TRUE(stream.IsReusable());

  // Growing by a fifth takes the capacity past the limit, and the stream is no longer fit for
  // reuse.
  stream.Write(std::string(BinaryStream::MaxReusableCapacity, 'b'));
  EXPECT_FALSE(stream.IsReusable());
  stream.Free();
  EXPECT_FALSE(stream.IsReusable());
}

}  // namespace
}  // namespace Tavrin
