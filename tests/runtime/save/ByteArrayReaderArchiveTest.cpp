// Reading stored bytes back: round trips through the writer, and stored data that is truncated,
// oversized or otherwise corrupt.
#include "runtime/save/ByteArrayReaderArchive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

// One value of each kind the archives handle. The zero defaults let a freshly made Record stand
// for "nothing loaded yet".
struct Record {
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  WideText text;
  std::vector<float> floats;
  // Kept last in the stored order: the truncation test relies on block[4] being the final byte.
  std::uint8_t block[5] = {};

  // Serves both directions: a writer archive takes the bytes from the fields, a reader archive
  // fills them. The order of the calls is the stored layout, so moving one changes the bytes for
  // both sides alike.
  void Serialize(Archive& ar) {
    ar.Serialize(i8);
    ar.Serialize(u8);
    ar.Serialize(i16);
    ar.Serialize(u16);
    ar.Serialize(i32);
    ar.Serialize(u32);
    ar.Serialize(i64);
    ar.Serialize(u64);
    ar.Serialize(f);
    ar.Serialize(d);
    ar.SerializeWideText(text);
    ar.SerializeFloatArray(floats);
    ar.Serialize(block, sizeof(block));
  }
  bool operator==(const Record& o) const {
    return i8 == o.i8 && u8 == o.u8 && i16 == o.i16 && u16 == o.u16 && i32 == o.i32 && u32 == o.u32 &&
           i64 == o.i64 && u64 == o.u64 && f == o.f && d == o.d && text == o.text && floats == o.floats &&
           std::memcmp(block, o.block, sizeof(block)) == 0;
  }
};

// Signed fields are negative and unsigned ones lie above the signed maximum of their width (250 >
// 127, 65000 > 32767), so a value read with the wrong sign or width would not compare equal. The
// text holds two-byte letters and a character that takes a surrogate pair.
Record FullRecord() {
  Record r;
  r.i8 = -5;
  r.u8 = 250;
  r.i16 = -30000;
  r.u16 = 65000;
  r.i32 = -2000000000;
  r.u32 = 4000000000u;
  r.i64 = -9000000000000000000LL;
  r.u64 = 18000000000000000000ULL;
  r.f = 1.5f;
  r.d = -2.25;
  r.text = u"Grüße \U0001F600";
  r.floats = {0.25f, -1.0f, 3.0f};
  const std::uint8_t block[5] = {1, 2, 3, 4, 5};
  std::memcpy(r.block, block, sizeof(block));
  return r;
}

// Takes the record by value because Serialize is not const, even when it only writes the fields
// out.
std::vector<std::uint8_t> Written(Record record) {
  std::vector<std::uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  record.Serialize(writer);
  EXPECT_FALSE(writer.HasError());
  return bytes;
}

// Takes ints so that values such as 0xFF and letters can share one list without narrowing errors;
// each is cut to its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

}  // namespace

TEST(ByteArrayReaderArchiveTest, RoundTripsEveryTypedValue) {
  const auto bytes = Written(FullRecord());
  ByteArrayReaderArchive reader(bytes);
  Record loaded;
  loaded.Serialize(reader);
  EXPECT_FALSE(reader.HasError());
  EXPECT_EQ(loaded, FullRecord());
  // Nothing left over shows that the reader took exactly as many bytes as the writer produced.
  EXPECT_EQ(reader.RemainingBytes(), 0);
}

TEST(ByteArrayReaderArchiveTest, ReadsLittleEndianNumbersAndCountedTexts) {
  // Numbers are stored lowest byte first: 0x47536176 as 76 61 53 47, and 10001 = 0x2711 as 11 27
  // 00 00. A text's count includes its terminator, so "ab" has count 3, while an empty text is a
  // bare count of 0 with no terminator behind it.
  const auto bytes = Bytes({0x76, 0x61, 0x53, 0x47, 0x11, 0x27, 0x00, 0x00,  // magic, 10001
                            0x03, 0, 0, 0, 'a', 0, 'b', 0, 0, 0,              // "ab"
                            0, 0, 0, 0});                                     // ""
  ByteArrayReaderArchive reader(bytes);
  EXPECT_EQ(reader.Read<std::uint32_t>(), 0x47536176u);
  EXPECT_EQ(reader.Read<std::int32_t>(), 10001);
  EXPECT_EQ(reader.ReadWideText(), u"ab");
  EXPECT_EQ(reader.ReadWideText(), u"");
  EXPECT_FALSE(reader.HasError());
}

TEST(ByteArrayReaderArchiveTest, EveryTruncationFailsCleanlyWithZeros) {
  const auto full = Written(FullRecord());
  // Stops one short of the full size, so at least the last byte is missing in every round and some
  // read has to fail.
  for (std::size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    // A copy of exactly that length, so an out-of-bounds read would show under the sanitizer.
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    ByteArrayReaderArchive reader(cut);
    Record loaded;
    loaded.Serialize(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_LE(reader.Tell(), static_cast<std::int64_t>(length));
    // Whatever was cut off came back as zeros, never as stale or foreign bytes.
    EXPECT_EQ(loaded.block[4], 0);
  }
}

TEST(ByteArrayReaderArchiveTest, ErrorBitIsStickyAndLaterReadsYieldZeros) {
  const auto bytes = Bytes({1, 0, 0, 0, 2, 0, 0, 0});
  ByteArrayReaderArchive reader(bytes);
  EXPECT_EQ(reader.Read<std::int32_t>(), 1);
  EXPECT_EQ(reader.Read<std::int64_t>(), 0);  // 8 bytes wanted, 4 left
  EXPECT_TRUE(reader.HasError());
  EXPECT_EQ(reader.Tell(), 4);                // nothing consumed by the failed read
  EXPECT_EQ(reader.Read<std::int32_t>(), 0);  // would fit, but the bit stays
  // Seeking back does not clear the error either: it is refused, and the number at the start, read
  // well before, now comes back as 0.
  EXPECT_FALSE(reader.Seek(0));
  EXPECT_EQ(reader.Read<std::int32_t>(), 0);
  EXPECT_TRUE(reader.HasError());
  // Four bytes were never read, yet a failed reader reports none left.
  EXPECT_EQ(reader.RemainingBytes(), 0);
}

TEST(ByteArrayReaderArchiveTest, CorruptTextCountsAreRefusedBeforeAllocating) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // As little-endian counts these are -2, 2147483647, 3 (6 bytes wanted, 4 left) and 2 (whose
  // second unit is 'b' where the terminator belongs). The last case has only two of the count's
  // four bytes. Each has to give an empty text and set the error.
  const Case cases[] = {
      {"negative count", Bytes({0xFE, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0})},
      {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 0, 0})},
      {"count past the bytes left", Bytes({0x03, 0, 0, 0, 'a', 0, 0, 0})},
      {"no terminator", Bytes({0x02, 0, 0, 0, 'a', 0, 'b', 0})},
      {"truncated count", Bytes({0x02, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteArrayReaderArchive reader(c.bytes);
    EXPECT_EQ(reader.ReadWideText(), u"");
    EXPECT_TRUE(reader.HasError());
  }
}

TEST(ByteArrayReaderArchiveTest, TextCountOverTheCapIsRefusedEvenWhenTheBytesExist) {
  // Four count bytes and two for each unit, one unit more than allowed. All units are zero, so the
  // terminator is there and the bytes suffice: only the cap is left to refuse the text.
  std::vector<std::uint8_t> bytes(4 + 2 * (static_cast<std::size_t>(kMaxArchiveTextUnits) + 1), 0);
  const std::int32_t count = kMaxArchiveTextUnits + 1;
  // Copies the count in the machine's own byte order, which matches the stored order only on a
  // little-endian machine.
  std::memcpy(bytes.data(), &count, 4);
  ByteArrayReaderArchive reader(bytes);
  EXPECT_EQ(reader.ReadWideText(), u"");
  EXPECT_TRUE(reader.HasError());
}

TEST(ByteArrayReaderArchiveTest, CountsAreBoundedByTheBytesLeft) {
  // Count 3 of 4-byte elements needs 12 bytes; 8 are left.
  const auto bytes = Bytes({3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  {
    ByteArrayReaderArchive reader(bytes);
    std::int32_t count = -1;
    EXPECT_FALSE(reader.SerializeCount(count, 4));
    // A refused count comes back as 0 and not as the stored 3 or the caller's -1, so a loop over
    // it does nothing.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(reader.HasError());
  }
  {
    ByteArrayReaderArchive reader(bytes);
    std::int32_t count = -1;
    // The same count passes with 2-byte elements: 3 * 2 = 6 of the 8 bytes left.
    EXPECT_TRUE(reader.SerializeCount(count, 2));
    EXPECT_EQ(count, 3);
  }
  {
    ByteArrayReaderArchive reader(bytes);
    // Starts with an element to show that a refused array empties the vector instead of leaving
    // the old content.
    std::vector<float> floats{9.0f};
    reader.SerializeFloatArray(floats);
    EXPECT_TRUE(floats.empty());
    EXPECT_TRUE(reader.HasError());
  }
}

TEST(ByteArrayReaderArchiveTest, LimitBoundsReadsBelowTheByteCount) {
  const auto bytes = Bytes({1, 0, 0, 0, 2, 0, 0, 0});
  ByteArrayReaderArchive reader(bytes);
  // The first number takes 4 of the 6 bytes; the second would need 4 and finds 2, although the
  // array itself holds them.
  reader.SetLimit(6);
  EXPECT_EQ(reader.TotalSize(), 6);
  EXPECT_EQ(reader.Read<std::int32_t>(), 1);
  EXPECT_EQ(reader.Read<std::int32_t>(), 0);
  EXPECT_TRUE(reader.HasError());

  ByteArrayReaderArchive wide(bytes);
  wide.SetLimit(1000);  // never past the bytes
  EXPECT_EQ(wide.TotalSize(), 8);
}

TEST(ByteArrayReaderArchiveTest, NegativeSizesAndBadSeeksSetTheErrorBit) {
  const auto bytes = Bytes({1, 2, 3, 4});
  ByteArrayReaderArchive negative(bytes);
  std::uint8_t byte = 7;
  // A negative size must be caught as such; turned into an unsigned length it would become a huge
  // one.
  negative.Serialize(&byte, -1);
  EXPECT_TRUE(negative.HasError());

  ByteArrayReaderArchive seek(bytes);
  // Position 4 is the end of the four bytes and a valid place to stand; 5 is the first position
  // past it.
  EXPECT_TRUE(seek.Seek(4));
  EXPECT_FALSE(seek.HasError());
  EXPECT_FALSE(seek.Seek(5));
  EXPECT_TRUE(seek.HasError());
}

TEST(ByteArrayReaderArchiveTest, BitReadsTakeWholeBytesAndClearTheUnusedHighBits) {
  const auto bytes = Bytes({0xFF, 0xFF, 0xAA});
  ByteArrayReaderArchive reader(bytes);
  std::uint8_t bits[2] = {};
  // 11 bits round up to 2 bytes. The second carries only 3 of them, so 0xFF becomes 0xFF & 0x07 =
  // 0x07. The third byte stays unread.
  reader.SerializeBits(bits, 11);
  EXPECT_EQ(bits[0], 0xFF);
  EXPECT_EQ(bits[1], 0x07);
  EXPECT_EQ(reader.Tell(), 2);
}

TEST(ByteArrayReaderArchiveTest, SwapFlagReversesEachNumber) {
  // The number stored highest byte first. Swapping works within each number, not across the
  // stream: the first four bytes are reversed among themselves, then 12 34 gives 0x1234.
  const auto bytes = Bytes({0x47, 0x53, 0x61, 0x76, 0x12, 0x34});
  ByteArrayReaderArchive reader(bytes);
  reader.SetFlags(kArchiveFlagSwapBytes);
  EXPECT_EQ(reader.Read<std::uint32_t>(), 0x47536176u);
  EXPECT_EQ(reader.Read<std::uint16_t>(), 0x1234u);
}
