/*
 * Checks how structs are built, copied and destroyed through their descriptors: by an operations
 * record where the struct has one, and as plain bytes where it has none. A last case follows
 * display texts that share one record across assignment.
 */
#include "runtime/reflect/StructOperationsRecord.h"

#include <cstring>

#include <gtest/gtest.h>

#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/StructDescriptor.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

TEST(StructOperationsRecordTest, DescribedStructsUseTheirOperationsAndFindThemByName) {
  // The lookup ignores case: the lower-case name finds the record of TestInner.
  const StructOperationsRecord* record = FindStructOperations("testinner");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, StructOf<TestInner>()->operations);
  EXPECT_EQ(record->size, sizeof(TestInner));
  record->Construct(nullptr);  // nothing happens
  alignas(TestInner) unsigned char memory[sizeof(TestInner)];
  std::memset(memory, 0xAB, sizeof(memory));
  record->Construct(memory);
  auto* inner = reinterpret_cast<TestInner*>(memory);
  EXPECT_EQ(inner->Count, 3);  // the member defaults, not the bytes that were there
  TestInner source{9, WideText(u"nine"), {1.0f, 2.0f}};
  // The last argument counts structs, not bytes: zero succeeds and leaves Count at 3, one copies
  // the whole value.
  EXPECT_TRUE(record->Copy(memory, &source, 0));
  EXPECT_EQ(inner->Count, 3);
  EXPECT_TRUE(record->Copy(memory, &source, 1));
  EXPECT_EQ(*inner, source);
  record->Destroy(memory);
  EXPECT_EQ(FindStructByName("TestInner"), StructOf<TestInner>());
  EXPECT_EQ(FindStructByName("NoSuchStruct"), nullptr);
}

TEST(StructOperationsRecordTest, StructsWithoutARecordAreZeroFilledAndByteCopied) {
  StructDescriptor plain("PlainBytes", 8, 4);
  // All bits start set, so the zero fill shows.
  uint32_t value[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  plain.InitializeStruct(value);
  EXPECT_EQ(value[0], 0u);
  const uint32_t source[2] = {5, 6};
  plain.CopyStructs(value, source, 1);
  EXPECT_EQ(value[1], 6u);
  plain.DestroyStruct(value);  // nothing to do
  EXPECT_EQ(value[1], 6u);
}

TEST(StructOperationsRecordTest, DisplayTextsShareOneRecordUntilTheLastGoes) {
  DisplayText first(WideText(u"Continue"));
  first.SetFlags(3);
  DisplayText second;
  second.Assign(first);
  EXPECT_TRUE(second.SharesDataWith(first));
  EXPECT_EQ(second.GetFlags(), 3u);
  // Self-assignment must not release the shared record before taking it again, or the text would
  // be lost.
  second.Assign(second);
  EXPECT_EQ(second.GetText().View(), u"Continue");
  first = DisplayText();
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(second.GetText().View(), u"Continue");
}
