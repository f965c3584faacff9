/*
 * Writes objects and structs through the tagged serializer into byte arrays, reads them back and
 * compares. Objects go through Save and Load, which store the class along with the members.
 * Structs go through SaveStruct and LoadStruct, which store members only, so the bytes of one
 * struct can be read into another that has members of the same names. The struct pairs differ in
 * their member set, number types, pointer class or pointer form. Tests that make objects destroy
 * them and then collect, because the object table is shared and some tests count what is in it.
 */
#include "runtime/reflect/TaggedSerializer.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/object/ObjectTable.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

namespace {

// Moves members away from their defaults, some to the limit of their type, so that one skipped or
// narrowed on the way shows as a difference. Fixed[1] keeps its default between two set elements,
// which shows elements landing at the wrong index. The caller has to destroy the object.
TestEverything* MakeFilled() {
  auto* o = CreateObject<TestEverything>();
  o->Byte = 201;
  o->Tiny = -100;
  o->Short = -12345;
  o->Word = 65535;
  o->Int = -2000000000;
  o->UInt = 4294967295u;
  // Minus two to the power 62: cut to its low 32 bits it would read as 0.
  o->Long = -(1ll << 62);
  o->ULong = ~0ull;
  o->Float = -0.125f;
  o->Flag = false;
  o->Bits.Second = true;
  o->Colour = TestColour::Blue;
  o->Mode = TestMode::Stopped;
  o->Name = NameValue("Hero_7");
  o->Text = u"Gr\u00fc\u00dfe, traveller";
  o->Display = DisplayText(WideText(u"Press Start"));
  o->Display.SetFlags(9);
  o->Numbers = {4, -8, 15};
  o->Texts = {WideText(u"one"), WideText(), WideText(u"three")};
  o->Meters.Add(NameValue("Speed"), 1.5f);
  o->Meters.Add(NameValue("Luck"), -2.0f);
  o->Records.Add(NameValue("First"), TestInner{11, WideText(u"eleven"), {3.0f, 4.0f}});
  o->Nest.Nested.Count = 99;
  o->Nest.Nested.Label = u"deep";
  o->Nest.Items.Add(TestInner{1, WideText(u"a"), {0.0f, 1.0f}});
  o->Nest.Items.Add(TestInner{2, WideText(u"b"), {2.0f, 3.0f}});
  o->Fixed[0] = 10;
  o->Fixed[2] = 30;
  o->Ref = GetTemporaryPackage();
  o->Class = TestEverything::StaticClass();
  o->Lazy = LazyObjectReference(WideText(u"/Data/tables/Rules.Rules"));
  o->LazyClass = LazyClassReference(WideText(u"/Script/TestEverything"));
  o->NotStored = 77;
  return o;
}

// A failed write marks the test as failed but does not stop it; whatever was written is still
// returned.
std::vector<uint8_t> Save(ObjectBase* object) {
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  EXPECT_TRUE(WriteObjectWithClass(writer, object));
  return bytes;
}

// Gives null when the bytes are refused; otherwise the caller has to destroy the new object. The
// stored class must be the expected one or derive from it.
ObjectBase* Load(const std::vector<uint8_t>& bytes, ClassRecord* expected = TestEverything::StaticClass()) {
  ByteArrayReaderArchive reader(bytes);
  return ReadObjectWithClass(reader, expected);
}

}  // namespace

TEST(TaggedSerializerTest, AnObjectWithMembersOfEveryKindRoundTrips) {
  TestEverything* saved = MakeFilled();
  ObjectBase* loadedObject = Load(Save(saved));
  ASSERT_NE(loadedObject, nullptr);
  auto* loaded = CastObject<TestEverything>(loadedObject);
  ASSERT_NE(loaded, nullptr);

  // Walking the reflection instead of a list means that a new member of TestEverything is compared
  // without a change here. Fixed arrays are one member with several elements, hence the inner
  // loop; for a single value it runs once.
  for (PropertyDescriptor* member : GetClassReflection(TestEverything::StaticClass())->AllMembers()) {
    if (member->HasFlags(kTransientFlag)) continue;
    for (int32_t i = 0; i < member->elementCount; ++i) {
      EXPECT_TRUE(member->Identical(member->ValuePtr(saved, i), member->ValuePtr(loaded, i))) << member->name << "[" << i << "]";
    }
  }
  // A few values spelled out, so a kind that compares loosely still has to load exactly.
  EXPECT_EQ(loaded->ULong, ~0ull);
  EXPECT_EQ(loaded->Mode, TestMode::Stopped);
  EXPECT_FALSE(loaded->Flag);
  EXPECT_FALSE(loaded->Bits.First);
  EXPECT_TRUE(loaded->Bits.Second);
  EXPECT_EQ(loaded->Text.View(), u"Gr\u00fc\u00dfe, traveller");
  EXPECT_EQ(loaded->Display.GetText().View(), u"Press Start");
  EXPECT_EQ(loaded->Display.GetFlags(), 9u);
  ASSERT_EQ(loaded->Nest.Items.Num(), 2);
  EXPECT_EQ(loaded->Nest.Items[1].Label.View(), u"b");
  EXPECT_EQ(loaded->Records.Find(NameValue("First"))->Weights[1], 4.0f);
  EXPECT_EQ(*loaded->Meters.Find(NameValue("Luck")), -2.0f);
  EXPECT_EQ(loaded->Ref, GetTemporaryPackage());
  EXPECT_EQ(loaded->Class, TestEverything::StaticClass());
  EXPECT_EQ(loaded->Lazy.path.path.View(), u"/Data/tables/Rules.Rules");
  EXPECT_EQ(loaded->NotStored, 0);  // transient: not stored, keeps its default
  Destroy(saved);
  Destroy(loaded);
  CollectDestroyedObjects();
}

TEST(TaggedSerializerTest, OnlyTheExpectedClassOrADerivedOneIsEverMade) {
  TestEverything* saved = MakeFilled();
  const std::vector<uint8_t> bytes = Save(saved);
  // Counted after MakeFilled, so the saved object is already included and the refused load must
  // add nothing.
  const size_t before = ObjectTable::Get().GetLiveObjectCount();
  // TestEverything does not derive from Package, so the stored class is refused and no object may
  // be left behind.
  EXPECT_EQ(Load(bytes, Package::StaticClass()), nullptr);
  EXPECT_EQ(ObjectTable::Get().GetLiveObjectCount(), before);
  // The expected class is only an upper bound: the object made is still a TestEverything, not a
  // bare ObjectBase.
  ObjectBase* asRoot = Load(bytes, ObjectBase::StaticClass());
  EXPECT_NE(CastObject<TestEverything>(asRoot), nullptr);
  Destroy(saved);
  Destroy(asRoot);
  CollectDestroyedObjects();
}

namespace {

// The stored side of the skipping test. B and Gone stand between A and C, so a reader that gets
// the length of either wrong does not arrive at C correctly.
struct SaveV1 {
  int32_t A = 0;
  WideText B;
  DynamicArray<TestInner> Gone;
  float C = 0;
};
// The reading side: it has no B or Gone, and its D is never stored by SaveV1, so the default of 42
// has to survive the load.
struct SaveV2 {
  int32_t A = 0;
  float C = 0;
  int32_t D = 42;
};
// Stored by the conversion test and read back as NarrowNumbers, where each name has another type.
struct WideNumbers {
  int32_t ToFloat = 0;
  uint32_t ToByte = 0;
  uint8_t ToUInt = 0;
  float Keep = 0;
};
// Keep starts at 5 instead of 0, so a member left alone can be told from one set to zero.
struct NarrowNumbers {
  float ToFloat = 0;
  uint8_t ToByte = 0;
  uint32_t ToUInt = 0;
  int32_t Keep = 5;  // a stored float never converts to an int: skipped, the default stays
};

}  // namespace

GW_DESCRIBE_STRUCT(SaveV1, d) { d.Member("A", &SaveV1::A).Member("B", &SaveV1::B).Member("Gone", &SaveV1::Gone).Member("C", &SaveV1::C); }
// Stored members are matched by these name strings, so A and C must be spelled as in the
// description of SaveV1.
GW_DESCRIBE_STRUCT(SaveV2, d) { d.Member("A", &SaveV2::A).Member("C", &SaveV2::C).Member("D", &SaveV2::D); }
GW_DESCRIBE_STRUCT(WideNumbers, d) {
  d.Member("ToFloat", &WideNumbers::ToFloat).Member("ToByte", &WideNumbers::ToByte).Member("ToUInt", &WideNumbers::ToUInt);
  d.Member("Keep", &WideNumbers::Keep);
}
GW_DESCRIBE_STRUCT(NarrowNumbers, d) {
  d.Member("ToFloat", &NarrowNumbers::ToFloat).Member("ToByte", &NarrowNumbers::ToByte).Member("ToUInt", &NarrowNumbers::ToUInt);
  d.Member("Keep", &NarrowNumbers::Keep);
}

namespace {

// Writes the members alone, with no class in front. The value is not const because the same
// serializer call also fills a value when it is given a reader, as in LoadStruct.
template <class From>
std::vector<uint8_t> SaveStruct(From& value) {
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  EXPECT_TRUE(SerializeTaggedMembers(writer, StructOf<From>()->AllMembers(), &value));
  return bytes;
}

// Leftover bytes count as failure, since they mean that the reader stopped early or lost its
// place. Members that the bytes do not set keep what value held before, so a test can choose
// starting values that reveal a skipped member.
template <class To>
bool LoadStruct(const std::vector<uint8_t>& bytes, To& value) {
  ByteArrayReaderArchive reader(bytes);
  return SerializeTaggedMembers(reader, StructOf<To>()->AllMembers(), &value) && reader.RemainingBytes() == 0;
}

}  // namespace

TEST(TaggedSerializerTest, AReaderSkipsMembersItDoesNotKnow) {
  SaveV1 v1;
  v1.A = 17;
  v1.B = u"not in the new layout";
  // The list is not empty, so skipping Gone means stepping over whole structs and not just a count
  // of zero.
  v1.Gone = {TestInner{}, TestInner{}};
  v1.C = 6.25f;
  SaveV2 v2;
  ASSERT_TRUE(LoadStruct(SaveStruct(v1), v2));
  EXPECT_EQ(v2.A, 17);
  EXPECT_EQ(v2.C, 6.25f);
  EXPECT_EQ(v2.D, 42);
}

TEST(TaggedSerializerTest, StoredNumbersOfAnotherWidthConvert) {
  WideNumbers wide{-70000, 0x1FF, 200, 1.5f};
  NarrowNumbers narrow;
  ASSERT_TRUE(LoadStruct(SaveStruct(wide), narrow));
  EXPECT_EQ(narrow.ToFloat, -70000.0f);  // int32 into a float
  // 0x1FF is 511 and needs nine bits; dropping the ninth leaves 0xFF, which is 255.
  EXPECT_EQ(narrow.ToByte, 0xFF);        // uint32 into a byte: the low byte
  // 200 is 0xC8, which as signed 8 bits is -56; widened to 32 bits that becomes 0xFFFFFFC8. A
  // stored value below 128 would have no sign bit and would come back unchanged.
  EXPECT_EQ(narrow.ToUInt, 0xFFFFFFC8u);  // a plain stored byte reads as signed 8 bits
  EXPECT_EQ(narrow.Keep, 5);
}

TEST(TaggedSerializerTest, TruncatedAndBitFlippedBlobsFailCleanly) {
  TestEverything* saved = MakeFilled();
  const std::vector<uint8_t> bytes = Save(saved);
  const size_t before = ObjectTable::Get().GetLiveObjectCount();
  // Stops one byte short of the whole blob, so every cut really lacks something. Even a blob that
  // lost just its last byte must give null and not a partly filled object.
  for (size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Load(cut), nullptr) << "cut at " << length;
  }
  // Objects made by a failed load may be destroyed but not yet collected. Subtracting those that
  // are pending leaves the ones still in use, which must be as many as before the loop.
  EXPECT_EQ(ObjectTable::Get().GetLiveObjectCount() - ObjectTable::Get().GetPendingDestroyCount(), before);
  // A flipped bit in every byte (the bit moving along): the load may succeed with other values,
  // but never reads out of bounds.
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::vector<uint8_t> flipped = bytes;
    // Byte 0 has bit 0 flipped, byte 9 has bit 1 flipped (9 % 8 = 1, mask 0x02), so all eight bit
    // positions get their turn along the blob.
    flipped[at] ^= static_cast<uint8_t>(1u << (at % 8));
    // The result is not checked, because some flips merely change a value and others make the load
    // fail. Destroy therefore gets null as well as objects here.
    Destroy(Load(flipped));
  }
  Destroy(saved);
  CollectDestroyedObjects();
}

namespace {

// The loosely typed side: it can store an object and a class that PackageRefs must not take.
struct AnyRefs {
  ObjectBase* Thing = nullptr;
  ObjectBase* Holder = nullptr;
  ClassRecord* Class = nullptr;
};
struct PackageRefs {
  Package* Thing = nullptr;
  Package* Holder = nullptr;
  ClassRecord* Class = nullptr;
};

}  // namespace

GW_DESCRIBE_STRUCT(AnyRefs, d) { d.Member("Thing", &AnyRefs::Thing).Member("Holder", &AnyRefs::Holder).Member("Class", &AnyRefs::Class); }
// For Thing and Holder the pointer type already says Package. Class is a bare ClassRecord pointer
// that carries no such limit, so ClassMember<Package> states it.
GW_DESCRIBE_STRUCT(PackageRefs, d) {
  d.Member("Thing", &PackageRefs::Thing).Member("Holder", &PackageRefs::Holder).ClassMember<Package>("Class", &PackageRefs::Class);
}

// A stored path or class name never puts an object or class of another class into a typed member.
TEST(TaggedSerializerTest, StoredReferencesToAnotherClassLoadAsNull) {
  // Both objects are named, and thing is made inside holder, because references are stored as
  // paths. They must still exist at load time for those paths to lead anywhere.
  Package* holder = static_cast<Package*>(CreateObject(Package::StaticClass(), nullptr, NameValue("/Game/RefHolder")));
  ObjectBase* thing = CreateObject(TestEverything::StaticClass(), holder, NameValue("Thing"));
  AnyRefs stored{thing, holder, TestEverything::StaticClass()};
  // Thing and Class start with valid values, so the test fails if a mismatched reference is merely
  // skipped: it has to be set to null. Holder starts as null to show that a reference of the right
  // class is still filled in.
  PackageRefs loaded{GetTemporaryPackage(), nullptr, Package::StaticClass()};
  ASSERT_TRUE(LoadStruct(SaveStruct(stored), loaded));
  EXPECT_EQ(loaded.Thing, nullptr);
  EXPECT_EQ(loaded.Holder, holder);
  EXPECT_EQ(loaded.Class, nullptr);
  Destroy(holder);
  CollectDestroyedObjects();
}

namespace {

// One member under the same name, as a plain pointer and as a weak one.
struct PlainHolder {
  TestEverything* Target = nullptr;
  // Follows the pointer, so a reader that takes the wrong number of bytes for Target gets After
  // wrong as well.
  int32_t After = 0;
};
struct WeakHolder {
  WeakObjectPtr<TestEverything> Target;
  int32_t After = 0;
};

}  // namespace

GW_DESCRIBE_STRUCT(PlainHolder, d) { d.Member("Target", &PlainHolder::Target).Member("After", &PlainHolder::After); }
GW_DESCRIBE_STRUCT(WeakHolder, d) { d.Member("Target", &WeakHolder::Target).Member("After", &WeakHolder::After); }

// A weak member saves byte for byte as the plain pointer, and each loads what the other saved,
// so a member can change from one to the other without touching its saves.
TEST(TaggedSerializerTest, AWeakObjectMemberSavesAndLoadsAsThePlainPointer) {
  Package* holder = static_cast<Package*>(CreateObject(Package::StaticClass(), nullptr, NameValue("/Game/WeakHolder")));
  auto* thing = static_cast<TestEverything*>(CreateObject(TestEverything::StaticClass(), holder, NameValue("Thing")));
  const PropertyDescriptor* weakKind = StructOf<WeakHolder>()->FindMember("Target");
  ASSERT_NE(weakKind, nullptr);
  EXPECT_EQ(weakKind->Kind(), PropertyKind::WeakObjectRef);
  // The stored type must be the same for both forms, or a reader could take the other form for a
  // different kind of member.
  EXPECT_EQ(weakKind->StoredType(), StructOf<PlainHolder>()->FindMember("Target")->StoredType());

  for (TestEverything* target : {thing, static_cast<TestEverything*>(nullptr)}) {
    SCOPED_TRACE(target ? "an object" : "null");
    PlainHolder plain{target, 7};
    WeakHolder weak{target, 7};
    const std::vector<uint8_t> plainBytes = SaveStruct(plain);
    EXPECT_EQ(SaveStruct(weak), plainBytes);

    // Target starts at thing, so in the null round the load has to clear it. After starts at 0, so
    // the 7 can only come from the bytes.
    WeakHolder weakLoaded{thing, 0};
    ASSERT_TRUE(LoadStruct(plainBytes, weakLoaded));
    EXPECT_EQ(weakLoaded.Target.Get(), target);
    EXPECT_EQ(weakLoaded.After, 7);
    PlainHolder plainLoaded{thing, 0};
    ASSERT_TRUE(LoadStruct(SaveStruct(weak), plainLoaded));
    EXPECT_EQ(plainLoaded.Target, target);

    WideText plainText, weakText;
    // The text form has to agree too, for the object and for null.
    StructOf<PlainHolder>()->FindMember("Target")->ExportText(&plain.Target, plainText);
    weakKind->ExportText(&weak.Target, weakText);
    EXPECT_EQ(weakText, plainText);
  }
  Destroy(holder);
  CollectDestroyedObjects();
}

namespace {

// One list under the same name, of plain pointers and of weak ones.
struct PlainList {
  DynamicArray<TestEverything*> Targets;
};
struct WeakList {
  DynamicArray<WeakObjectPtr<TestEverything>> Targets;
};

}  // namespace

GW_DESCRIBE_STRUCT(PlainList, d) { d.Member("Targets", &PlainList::Targets); }
GW_DESCRIBE_STRUCT(WeakList, d) { d.Member("Targets", &WeakList::Targets); }

// A list of weak members saves as the list of plain pointers (objects and nulls alike), and
// each loads the other's bytes, so a list can change form without touching its saves.
TEST(TaggedSerializerTest, AWeakObjectListSavesAndLoadsAsThePlainList) {
  Package* holder = static_cast<Package*>(CreateObject(Package::StaticClass(), nullptr, NameValue("/Game/WeakListHolder")));
  auto* first = static_cast<TestEverything*>(CreateObject(TestEverything::StaticClass(), holder, NameValue("First")));
  auto* second = static_cast<TestEverything*>(CreateObject(TestEverything::StaticClass(), holder, NameValue("Second")));
  // The cast is unchecked and relies on Targets being a DynamicArray. A null result passes through
  // it unchanged, so the assertion below still catches a missing member.
  const auto* weakKind = static_cast<const ArrayPropertyDescriptor*>(StructOf<WeakList>()->FindMember("Targets"));
  ASSERT_NE(weakKind, nullptr);
  ASSERT_NE(weakKind->Inner(), nullptr);
  EXPECT_EQ(weakKind->Inner()->Kind(), PropertyKind::WeakObjectRef);

  PlainList plain;
  WeakList weak;
  // The null sits between two objects: a list that dropped it would load with two entries and with
  // second at index 1.
  for (TestEverything* target : {first, static_cast<TestEverything*>(nullptr), second}) {
    plain.Targets.Add(target);
    weak.Targets.Add(target);
  }
  const std::vector<uint8_t> plainBytes = SaveStruct(plain);
  EXPECT_EQ(SaveStruct(weak), plainBytes);

  WeakList weakLoaded;
  ASSERT_TRUE(LoadStruct(plainBytes, weakLoaded));
  ASSERT_EQ(weakLoaded.Targets.Num(), 3);
  EXPECT_EQ(weakLoaded.Targets[0].Get(), first);
  EXPECT_EQ(weakLoaded.Targets[1].Get(), nullptr);
  EXPECT_EQ(weakLoaded.Targets[2].Get(), second);
  PlainList plainLoaded;
  ASSERT_TRUE(LoadStruct(SaveStruct(weak), plainLoaded));
  ASSERT_EQ(plainLoaded.Targets.Num(), 3);
  EXPECT_EQ(plainLoaded.Targets[0], first);
  EXPECT_EQ(plainLoaded.Targets[1], nullptr);
  EXPECT_EQ(plainLoaded.Targets[2], second);
  EXPECT_TRUE(weakKind->Identical(&weak.Targets, &weakLoaded.Targets));

  // Gone from the table, an entry saves as null would.
  Destroy(second);
  CollectDestroyedObjects();
  // A plain pointer is not cleared when its object is collected, so it has to be set to null by
  // hand before it is saved. The weak entry at the same index needs no such step.
  plain.Targets[2] = nullptr;
  EXPECT_EQ(SaveStruct(weak), SaveStruct(plain));
  Destroy(holder);
  CollectDestroyedObjects();
}

// Set through the reflection from an object, copied, then the object destroyed and a new one
// made in its table slot: the member, its copy and its saved form all read as null, never as the
// newcomer.
TEST(TaggedSerializerTest, AWeakObjectMemberReadsNullOnceItsObjectIsGoneAndItsSlotReused) {
  const auto* kind = static_cast<const ObjectRefPropertyDescriptor*>(StructOf<WeakHolder>()->FindMember("Target"));
  auto* first = CreateObject<TestEverything>();
  WeakHolder held;
  WeakHolder copy;
  kind->SetObjectValue(&held.Target, first);
  // The copy is made while the object lives, so it has to carry whatever later tells that object
  // from another in the same slot.
  kind->CopyValues(&copy.Target, &held.Target, 1);
  EXPECT_EQ(kind->GetObjectValue(&copy.Target), first);
  // A null second pointer stands for an empty value: the answer is false while the object lives
  // and true once it is gone, as the loop below checks.
  EXPECT_FALSE(kind->Identical(&held.Target, nullptr));
  EXPECT_TRUE(kind->Identical(&held.Target, &copy.Target));

  // Read now, because first must not be touched after it has been collected.
  const int32_t slot = first->GetObjectTableIndex();
  Destroy(first);
  // Destroying alone does not free the slot for the next object; collecting does. Making another
  // object between here and successor could take the slot and spoil the setup.
  EXPECT_GT(CollectDestroyedObjects(), 0);
  auto* successor = CreateObject<TestEverything>();
  // An assertion that ends the test, because without the reused slot the checks below would say
  // nothing about mistaking the newcomer for the old object.
  ASSERT_EQ(successor->GetObjectTableIndex(), slot);

  for (const WeakHolder* h : {&held, &copy}) {
    EXPECT_EQ(h->Target.Get(), nullptr);
    EXPECT_EQ(kind->GetObjectValue(&h->Target), nullptr);
    EXPECT_TRUE(kind->Identical(&h->Target, nullptr));
  }
  // After is 0 in both structs, so the bytes can differ only through Target.
  PlainHolder none;
  EXPECT_EQ(SaveStruct(held), SaveStruct(none));
  Destroy(successor);
  CollectDestroyedObjects();
}
