/*
 * Checks the exact bytes the writer appends to a caller's vector, and what it does at its limits.
 * A number is placed at the current position, which Seek can move back to patch earlier bytes.
 * Once an error is set, later writes leave the vector as it is.
 */
#include "runtime/save/ByteArrayWriterArchive.h"

#include <gtest/gtest.h>

TEST(ByteArrayWriterArchiveTest, WritesLittleEndianNumbersAndCountedTexts) {
  std::vector<std::uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  writer.Write<std::uint32_t>(0x47536176u);
  writer.Write<std::int32_t>(10001);
  writer.WriteWideText(u"ab");
  writer.WriteWideText(u"");
  writer.Write<float>(1.0f);
  // The last row is 1.0f, whose bits are 0x3F800000, lowest byte first.
  const std::vector<std::uint8_t> expected = {0x76, 0x61, 0x53, 0x47, 0x11, 0x27, 0, 0,  //
                                              3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0,          //
                                              0, 0, 0, 0,                                //
                                              0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(bytes, expected);
  EXPECT_FALSE(writer.HasError());
}

TEST(ByteArrayWriterArchiveTest, SeekBackPatchesAndLaterWritesAppend) {
  std::vector<std::uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  writer.Write<std::int32_t>(0);  // size, patched below
  writer.Write<std::uint16_t>(0xBBAA);
  const auto end = writer.Tell();
  ASSERT_TRUE(writer.Seek(0));
  writer.Write<std::int32_t>(2);
  // Without returning to the end, the next write would land at position 4 and overwrite 0xAA.
  ASSERT_TRUE(writer.Seek(end));
  writer.Write<std::uint8_t>(0xCC);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
  EXPECT_FALSE(writer.Seek(100));
  EXPECT_TRUE(writer.HasError());
}

TEST(ByteArrayWriterArchiveTest, WritePastTheArrayLimitFailsAndLaterWritesDoNothing) {
  std::vector<std::uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  writer.Write<std::int32_t>(1);
  std::uint8_t one = 1;
  // The data is never touched: the size check comes first.
  writer.Serialize(&one, kMaxArchiveByteArraySize);
  EXPECT_TRUE(writer.HasError());
  writer.Write<std::int32_t>(2);
  EXPECT_EQ(bytes.size(), 4u);
}

TEST(ByteArrayWriterArchiveTest, TextOverTheCapIsNotWritten) {
  std::vector<std::uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  // The terminator counts too: the cap's worth of letters plus one is over it. The text is refused
  // before even its count is written.
  writer.WriteWideText(std::u16string(static_cast<std::size_t>(kMaxArchiveTextUnits), u'x'));
  EXPECT_TRUE(writer.HasError());
  EXPECT_TRUE(bytes.empty());
}
