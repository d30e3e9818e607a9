/*
 * Checks the binary form that a stream interface gives to simple values, strings and nested
 * blocks, by comparing raw bytes and by reading them back. Names passed to the writer leave no
 * trace in the bytes, so a reader must ask for the same types in the same order. Substreams are
 * collected in memory and reach the target stream only when flushed, each behind its length.
 * Lengths that exceed the data raise EReadError.
 */
#include "core/StreamInterface.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qvx;

namespace stream_interface_test {
// Copies Size bytes from the start of the memory, whatever the stream's position, so later writes
// don't alter the result.
std::vector<std::uint8_t> BytesOf(TMemoryStream& stream) {
  return std::vector<std::uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}
}  // namespace stream_interface_test

using stream_interface_test::BytesOf;

TEST(StreamInterface, BinaryLayout) {
  TMemoryStream stream;
  TBinaryStreamInterface writer(stream);
  writer.Write(true, "flag");
  writer.Write("ab", "name");
  writer.Write("", "empty");
  // A boolean takes four bytes. A string is a four-byte count of UTF-16 units followed by the
  // units, low byte first, so the empty string is just four zero bytes.
  EXPECT_EQ(BytesOf(stream), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0, 0, 0}));
  writer.Write(std::int32_t{-2}, "i");
  writer.Write(std::uint64_t{0x0102030405060708}, "n");
  writer.Write(1.5, "d");
  writer.Write(std::string("é☺"), "unicode");

  // The reader starts at the stream's current position, which the writer has left at the end.
  stream.SetPosition(0);
  TBinaryStreamInterface reader(stream);
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_EQ(reader.ReadWideString(), "ab");
  EXPECT_EQ(reader.ReadWideString(), "");
  EXPECT_EQ(reader.ReadInteger(), -2);
  EXPECT_EQ(reader.ReadNativeUInt(), 0x0102030405060708u);
  EXPECT_EQ(reader.ReadDouble(), 1.5);
  EXPECT_EQ(reader.ReadWideString(), "é☺");
  // Reading past the end is an error, not garbage.
  EXPECT_THROW((void)reader.ReadInteger(), EReadError);
}

TEST(StreamInterface, NestedSubstreams) {
  TMemoryStream stream;
  {
    TBinaryStreamInterface writer(stream);
    TMemoryStream& outer = writer.CreateWritableSubstream();
    outer.WriteInt32(7);
    TMemoryStream& inner = writer.CreateWritableSubstream();
    inner.WriteUInt8(1);
    inner.WriteUInt8(2);
    inner.WriteUInt8(3);
    writer.FlushWritableSubstream("inner");  // the last one made goes first
    writer.FlushWritableSubstream("outer");
    EXPECT_THROW(writer.FlushWritableSubstream("none"), EInvalidOperation);
  }
  // Each block has an eight-byte length in front: 8 + 3 for the inner bytes, then 8 + 4 for the
  // outer integer, 23 in all.
  ASSERT_EQ(stream.Size(), 8 + 3 + 8 + 4);
  EXPECT_EQ(BytesOf(stream)[0], 3);
  stream.SetPosition(0);
  TBinaryStreamInterface reader(stream);
  // Blocks come back in the order they were flushed, so the inner one is read first.
  TMemoryStream& inner = reader.ReadSubstream();
  EXPECT_EQ(inner.Position(), 0);
  EXPECT_EQ(BytesOf(inner), (std::vector<std::uint8_t>{1, 2, 3}));
  TMemoryStream& outer = reader.ReadSubstream();
  EXPECT_EQ(outer.ReadInt32(), 7);
}

TEST(StreamInterface, CorruptLengthsAreRefusedBeforeAllocating) {
  TMemoryStream stream;
  stream.WriteUInt64(1ull << 40);  // a substream far larger than the stream
  stream.WriteInt32(0);
  stream.SetPosition(0);
  TBinaryStreamInterface reader(stream);
  EXPECT_THROW((void)reader.ReadSubstream(), EReadError);

  TMemoryStream text;
  text.WriteInt32(1 << 30);  // a string far longer than the stream
  text.SetPosition(0);
  TBinaryStreamInterface textReader(text);
  EXPECT_THROW((void)textReader.ReadWideString(), EReadError);
}

TEST(StreamInterface, ChosenByClassReference) {
  TMemoryStream stream;
  const TStreamInterfaceClass kind = TBinaryStreamInterface::ClassType();
  EXPECT_EQ(kind->ClassName(), "TBinaryStreamInterface");
  auto writer = kind->Create(stream);
  writer->Write(std::int32_t{5}, "five");
  EXPECT_EQ(writer->ClassName(), "TBinaryStreamInterface");
  // Four bytes for the integer and none for its name.
  EXPECT_EQ(stream.Size(), 4);
}
