// Containers whose elements are structs or containers keep their values through tagged
// serialisation (their tags describe one level each).
#include <gtest/gtest.h>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

struct TagTestPoint {
  int32_t X = 0;
  WideText Label;
  // The memberwise comparison lets whole containers of points be compared in one expectation, so a
  // lost number or a lost label both show up.
  bool operator==(const TagTestPoint&) const = default;
};

// The members pair each outer container with a different element: arrays of structs, of arrays of
// structs and of arrays of numbers, then maps to structs, to maps and to arrays. A tag describes
// one level only, so the inner element types have to be recovered from the member descriptors.
struct TagTestHolder {
  DynamicArray<TagTestPoint> Points;
  DynamicArray<DynamicArray<TagTestPoint>> Rows;
  DynamicArray<DynamicArray<int32_t>> Numbers;
  EightByteKeyMap<NameValue, TagTestPoint> PointByName;
  EightByteKeyMap<NameValue, EightByteKeyMap<NameValue, WideText>> Nested;
  EightByteKeyMap<NameValue, DynamicArray<TagTestPoint>> ListByName;
};

}  // namespace

GW_DESCRIBE_STRUCT(TagTestPoint, d) { d.Member("X", &TagTestPoint::X).Member("Label", &TagTestPoint::Label); }

GW_DESCRIBE_STRUCT(TagTestHolder, d) {
  d.Member("Points", &TagTestHolder::Points)
      .Member("Rows", &TagTestHolder::Rows)
      .Member("Numbers", &TagTestHolder::Numbers)
      .Member("PointByName", &TagTestHolder::PointByName)
      .Member("Nested", &TagTestHolder::Nested)
      .Member("ListByName", &TagTestHolder::ListByName);
}

namespace {

TEST(ContainerTagTest, ContainersOfStructsAndOfContainersRoundTrip) {
  TagTestHolder saved;
  saved.Points = {TagTestPoint{1, u"one"}, TagTestPoint{2, u"two"}};
  // The rows hold 1, 0 and 2 points. The empty middle row has to keep its place, otherwise the
  // third row would come back as the second.
  saved.Rows = {{TagTestPoint{3, u"a"}}, {}, {TagTestPoint{4, u"b"}, TagTestPoint{5, u"c"}}};
  saved.Numbers = {{1, 2}, {3}};
  saved.PointByName.Add(NameValue("P"), TagTestPoint{6, u"p"});
  EightByteKeyMap<NameValue, WideText> inner;
  inner.Add(NameValue("Colour"), u"red");
  // Two levels of keys lead to the value here: Actor, then Colour, then the text "red".
  saved.Nested.Add(NameValue("Actor"), inner);
  saved.ListByName.Add(NameValue("L"), {TagTestPoint{7, u"l"}});

  // The same member list serves both directions; whether SerializeTaggedMembers saves or loads
  // depends on the archive it is given.
  const StructDescriptor* holder = StructOf<TagTestHolder>();
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  ASSERT_TRUE(SerializeTaggedMembers(writer, holder->AllMembers(), &saved));

  // The target starts with empty containers, so whatever matches below must have come from the
  // bytes.
  TagTestHolder loaded;
  ByteArrayReaderArchive reader(bytes);
  ASSERT_TRUE(SerializeTaggedMembers(reader, holder->AllMembers(), &loaded));
  EXPECT_EQ(loaded.Points, saved.Points);
  EXPECT_EQ(loaded.Rows, saved.Rows);
  EXPECT_EQ(loaded.Numbers, saved.Numbers);
  // Maps are checked by key. The pointer is asserted first because the next line dereferences it,
  // and a missing key should end the test rather than crash it.
  ASSERT_NE(loaded.PointByName.Find(NameValue("P")), nullptr);
  EXPECT_EQ(*loaded.PointByName.Find(NameValue("P")), (TagTestPoint{6, u"p"}));
  ASSERT_NE(loaded.Nested.Find(NameValue("Actor")), nullptr);
  // Each level of the nested map needs its own null check before the value is read.
  ASSERT_NE(loaded.Nested.Find(NameValue("Actor"))->Find(NameValue("Colour")), nullptr);
  EXPECT_EQ(*loaded.Nested.Find(NameValue("Actor"))->Find(NameValue("Colour")), WideText(u"red"));
  ASSERT_NE(loaded.ListByName.Find(NameValue("L")), nullptr);
  EXPECT_EQ(*loaded.ListByName.Find(NameValue("L")), (DynamicArray<TagTestPoint>{TagTestPoint{7, u"l"}}));
}

}  // namespace
