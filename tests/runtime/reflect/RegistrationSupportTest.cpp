// Registration support: descriptor kinds and their flag words, the bool-bit probe, the name-pair
// map, enumerators and interface entries, and the value operations of the non-numeric kinds.
#include <gtest/gtest.h>

#include "runtime/reflect/DeferredRegistry.h"
#include "runtime/reflect/NameMap.h"
#include "runtime/reflect/Describe.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

namespace {

// The bits follow exactly twelve bytes, so the byte offset a probe must find is known in advance.
struct TwelveBytesThenBits {
  uint8_t before[12] = {};
  uint8_t b0 : 1;
  uint8_t b1 : 1;
  uint8_t b2 : 1;
  uint8_t b3 : 1;
  uint8_t b4 : 1;
  uint8_t b5 : 1;
};

// Much larger than the other probe type, with its bit right after 100 bytes, so a scratch buffer
// sized for the smaller type would not do.
struct LargerProbe {
  uint8_t padding[100] = {};
  bool last : 1;
};

}  // namespace

TEST(RegistrationSupportTest, KindsCarryTheirElementSizesAndFlagWords) {
  PropertyOwner owner;
  struct Case {
    PropertyDescriptor* d;
    int32_t size;
    uint64_t flags;
  };
  // The last number passed before any class or operations argument is the flag word, and a kind
  // may add bits to it or remove some. The array turns 1 into 0x201, while the display text leaves
  // 0x4 as it is. The delegate is given bits 0, 3, 19 and 39: it keeps bit 0, drops the other
  // three and adds its own.
  const Case cases[] = {
      {ArrayPropertyDescriptor::Construct(AllocateDescriptor<ArrayPropertyDescriptor>(&owner, "A"), 0, 1, ArrayOperationsFor<int32_t>()), 16, 0x201},
      {Value8PropertyDescriptor::Construct(AllocateDescriptor<Value8PropertyDescriptor>(&owner, "N"), 0, 0), 8, 0x0008001040000200},
      {ObjectRefPropertyDescriptor::Construct(AllocateDescriptor<ObjectRefPropertyDescriptor>(&owner, "O"), 0, 0, nullptr), 8, 0x0008001040000200},
      {ClassRefPropertyDescriptor::Construct(AllocateDescriptor<ClassRefPropertyDescriptor>(&owner, "C"), 0, 0, nullptr, nullptr), 8, 0x0008001040000200},
      {TextPropertyDescriptor::Construct(AllocateDescriptor<TextPropertyDescriptor>(&owner, "T"), 0, 0), 16, 0x0008000000000200},
      {DisplayTextPropertyDescriptor::Construct(AllocateDescriptor<DisplayTextPropertyDescriptor>(&owner, "D"), 0, 0x4), 24, 0x4},
      {LazyObjectRefPropertyDescriptor::Construct(AllocateDescriptor<LazyObjectRefPropertyDescriptor>(&owner, "L"), 0, 0, nullptr), 32, 0x0008000000000000},
      {LazyClassRefPropertyDescriptor::Construct(AllocateDescriptor<LazyClassRefPropertyDescriptor>(&owner, "LC"), 0, 0, nullptr), 32, 0x0008000000000000},
      {MulticastEventPropertyDescriptor::Construct(AllocateDescriptor<MulticastEventPropertyDescriptor>(&owner, "E"), 0, 0, nullptr), 16, 0x200},
      {DelegatePropertyDescriptor::Construct(AllocateDescriptor<DelegatePropertyDescriptor>(&owner, "G"), 0, (1ull << 3) | (1ull << 19) | (1ull << 39) | 1, nullptr), 16, 0x1040000201},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.d->elementSize, c.size) << c.d->name;
    EXPECT_EQ(c.d->flags, c.flags) << c.d->name;
    EXPECT_EQ(c.d->objectFlags, kDescriptorObjectFlags) << c.d->name;
    // The size is wiped to show that Link sets it again, and not only Construct.
    c.d->elementSize = 0;
    c.d->Link();
    EXPECT_EQ(c.d->elementSize, c.size) << c.d->name;
  }
  // The class reference was built with null for both classes, and the class of the referenced
  // objects then falls back to ObjectBase.
  EXPECT_EQ(static_cast<ClassRefPropertyDescriptor*>(cases[3].d)->referencedObjectsClass, ObjectBase::StaticClass());
  // Allocating a descriptor with an owner is what registers it; the test never adds one by hand.
  EXPECT_EQ(owner.Children().size(), std::size(cases));
}

TEST(RegistrationSupportTest, TheBoolProbeFindsByteAndMaskAndLeavesTheBufferZero) {
  // A bit-field cannot be pointed to, so the probe lets this setter write into a zeroed buffer and
  // then looks for the bit that changed.
  auto setter = [](TwelveBytesThenBits& s, bool v) { s.b5 = v; };
  BoolBitProbeOf<TwelveBytesThenBits, decltype(setter)> probe(setter);
  FindBoolBitLocation(probe, sizeof(TwelveBytesThenBits));
  EXPECT_EQ(probe.byteOffset, 12);
  // b5 is the sixth bit of its byte, so the mask is 1 << 5 = 0x20.
  EXPECT_EQ(probe.mask, 0x20u);
  // A larger type grows the scratch buffer; the earlier probe left no bit behind.
  auto larger = [](LargerProbe& s, bool v) { s.last = v; };
  BoolBitProbeOf<LargerProbe, decltype(larger)> second(larger);
  FindBoolBitLocation(second, sizeof(LargerProbe));
  EXPECT_EQ(second.byteOffset, 100);
  EXPECT_EQ(second.mask, 0x01u);
  // The first type is probed again after the larger one. A bit left set at byte 100, or a buffer
  // that had not been cleared, must not disturb the result.
  FindBoolBitLocation(probe, sizeof(TwelveBytesThenBits));
  EXPECT_EQ(probe.byteOffset, 12);
}

TEST(RegistrationSupportTest, TheNameMapReplacesEqualKeysAndGrowsItsBuckets) {
  NameMap map;
  bool existed = true;
  // The flag starts as true, so the false below shows that the map wrote it.
  map.FindOrAdd({NameValue("K1"), NameValue("V1")}, &existed);
  EXPECT_FALSE(existed);
  // The same key replaces the value in place: the count stays 1 and K1 now gives V2.
  map.FindOrAdd({NameValue("K1"), NameValue("V2")}, &existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(map.Num(), 1);
  EXPECT_EQ(*map.Find(NameValue("K1")), NameValue("V2"));
  // The second argument may be left out when the caller does not need to know whether the key was
  // there.
  map.FindOrAdd({NameValue("K2"), NameValue("V")});
  map.FindOrAdd({NameValue("K3"), NameValue("V")});
  // Three pairs still share a single bucket; the fourth makes the map grow to 16.
  EXPECT_EQ(map.GetBucketCount(), 1);
  map.FindOrAdd({NameValue("K4"), NameValue("V")});
  EXPECT_EQ(map.GetBucketCount(), 16);

}

TEST(RegistrationSupportTest, EnumeratorsAndNativeTypeNames) {
  EnumDescriptor e("Sample");
  // The oversized reservation shows that setting the name also fixes the capacity: nine characters
  // and the terminator give exactly 10, not 40.
  e.nativeTypeName.Reserve(40);
  e.SetNativeTypeName(u"NineChars");
  EXPECT_EQ(e.nativeTypeName.Num(), 10);
  EXPECT_EQ(e.nativeTypeName.Capacity(), 10);
  EXPECT_EQ(e.nativeTypeName[9], u'\0');
  // An empty name keeps no storage at all, not even for a terminator.
  e.SetNativeTypeName(u"");
  EXPECT_EQ(e.nativeTypeName.Capacity(), 0);
  EnumeratorPair pair;
  const int32_t value = -7;
  MakeEnumeratorPair(&pair, u"Negative", &value);
  EXPECT_EQ(pair.value, -7);
  // Names compare without regard to case, so "Negative" equals "negative".
  EXPECT_EQ(pair.name, NameValue("negative"));
  const EnumDescriptor* colour = EnumOf<TestColour>();
  int64_t found = 0;
  EXPECT_TRUE(colour->FindValue("blue", &found));
  EXPECT_EQ(found, 200);
  // The argument is the enumerator's value and not its position: 5 is Green, although Green is the
  // second entry.
  EXPECT_EQ(colour->NameOf(5), "Green");
  EXPECT_EQ(FindEnumByName("TestColour"), colour);
}

TEST(RegistrationSupportTest, InterfaceEntriesAreAppendedInOrder) {
  ClassReflection reflection(TestEverything::StaticClass());
  ImplementedInterfaceEntry entry;
  // The entry is filled in the storage the caller passes, and the same address is returned.
  EXPECT_EQ(MakeImplementedInterfaceEntry(&entry, ObjectBase::StaticClass(), 48, false), &entry);
  EXPECT_EQ(entry.offset, 48);
  reflection.SetNativeTypeRecord(&entry);
  for (int32_t i = 0; i < 5; ++i) {
    // One entry is reused for the five additions with offsets 0, 8, 16, 24 and 32, so the last one
    // stored must have 32.
    entry.offset = 8 * i;
    reflection.AddImplementedInterface(entry);
  }
  ASSERT_EQ(reflection.interfaces.Num(), 5);
  EXPECT_EQ(reflection.interfaces[4].offset, 32);
  // The type record is kept as a pointer to the caller's entry, so the entry has to live as long
  // as it is used.
  EXPECT_EQ(reflection.nativeTypeRecord, &entry);
}

TEST(RegistrationSupportTest, ValueOperationsOfTextAndEventKinds) {
  PropertyOwner owner;
  auto* text = TextPropertyDescriptor::Construct(AllocateDescriptor<TextPropertyDescriptor>(&owner, "T"), 0, 0);
  WideText a(u"Hello"), b(u"hELLO"), empty;
  // Texts are compared without case, and a null second value counts as an empty text.
  EXPECT_TRUE(text->Identical(&a, &b));
  EXPECT_TRUE(text->Identical(&empty, nullptr));
  EXPECT_FALSE(text->Identical(&a, nullptr));
  text->ClearValue(&a);
  EXPECT_EQ(a.Count(), 0);
  // Clearing also gives up the storage, so the capacity falls to 0 along with the count.
  EXPECT_EQ(a.Capacity(), 0);

  auto* event = MulticastEventPropertyDescriptor::Construct(AllocateDescriptor<MulticastEventPropertyDescriptor>(&owner, "E"), 0, 0, nullptr);
  ScriptMulticastDelegate list[2];
  list[0].AddUnique({WeakObjectRef(), NameValue("One")});
  list[0].AddUnique({WeakObjectRef(), NameValue("Two")});
  // The same object and function name are already bound, so this third call changes nothing and
  // two bindings remain.
  list[0].AddUnique({WeakObjectRef(), NameValue("Two")});
  EXPECT_EQ(list[0].bindings.Num(), 2);
  // The target gets spare room first, to show that the copy fits the capacity to the two bindings
  // it receives and does not keep the 30.
  list[1].bindings.Reserve(30);
  event->CopyValues(&list[1], &list[0], 1);
  EXPECT_EQ(list[1].bindings.Num(), 2);
  EXPECT_EQ(list[1].bindings.Capacity(), 2);
  event->CopyValues(&list[0], &list[0], 1);  // an element copied onto itself stays as it was
  EXPECT_EQ(list[0].bindings.Num(), 2);
  // A count of zero must leave the target alone; the clearing that follows is a separate step.
  event->CopyValues(&list[0], &list[1], 0);
  event->ClearValue(&list[0]);
  EXPECT_EQ(list[0].bindings.Num(), 0);
  EXPECT_EQ(list[0].bindings.Capacity(), 0);
  event->DestroyValue(&list[1]);
  // The value is built again after being destroyed because the array's own destructor still runs
  // on this element at the end of the test and needs a live object there.
  event->InitializeValue(&list[1]);
}
