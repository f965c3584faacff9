#include "runtime/object/Objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/object/ObjectTable.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"

#include <vector>

namespace {

int gLiveThings = 0;

class LifeThing : public ObjectBase {
  GW_CLASS(LifeThing, ObjectBase)
 public:
  LifeThing() { ++gLiveThings; }
  ~LifeThing() override { --gLiveThings; }
  int value = 5;  // a member default over the zero-filled memory
  int untouched;  // left to the zero fill
};

class LifeRecordReader : public ObjectBase {
  GW_CLASS(LifeRecordReader, ObjectBase)
 public:
  LifeRecordReader() {
    const ObjectConstructionRecord* record = GetCurrentConstructionRecord();
    seenOwner = record->owner;
    seenFlags = record->flags;
  }
  ObjectBase* seenOwner = nullptr;
  uint32_t seenFlags = 0;
};

class LifeHolder : public ObjectBase {
  GW_CLASS(LifeHolder, ObjectBase)
 public:
  LifeHolder() {
    ++constructions;
    first = CreateDefaultSubobject<LifeThing>(NameValue(u"First"));
    second = CreateDefaultSubobject<LifeThing>(NameValue(u"Second"));
  }
  static inline int constructions = 0;
  LifeThing* first = nullptr;
  LifeThing* second = nullptr;
};

class LifeSpecialThing : public LifeThing {
  GW_CLASS(LifeSpecialThing, LifeThing)
};

// Asks for its inner holder's "First" to be made a LifeSpecialThing, through the creation
// parameters of that sub-object.
class LifeOverridingHolder : public LifeHolder {
  GW_CLASS(LifeOverridingHolder, LifeHolder)
 public:
  LifeHolder* inner = CreateDefaultSubobject<LifeHolder>(NameValue(u"Inner"));
};

// Records its hooks, and what it saw of its owned objects at each.
class LifeHookRecorder : public ObjectBase {
  GW_CLASS(LifeHookRecorder, ObjectBase)
 public:
  LifeHookRecorder() { child = CreateDefaultSubobject<LifeThing>(NameValue(u"Child")); }
  void OnConstructed() override {
    Super::OnConstructed();
    ++constructedCalls;
    childSeenAtConstructed = child != nullptr;
  }
  void OnMarkedForDestruction() override {
    ++markedCalls;
    markedSeenMarked = IsMarkedForDestruction(this);
    order.push_back(GetName());
  }
  static inline std::vector<NameValue> order;
  LifeThing* child = nullptr;
  int constructedCalls = 0;
  bool childSeenAtConstructed = false;
  int markedCalls = 0;
  bool markedSeenMarked = false;
};

// Destroys another object from its destructor.
class LifeChainDestroyer : public ObjectBase {
  GW_CLASS(LifeChainDestroyer, ObjectBase)
 public:
  ~LifeChainDestroyer() override { Destroy(victim.Get()); }
  WeakObjectRef victim;
};

// A class name that ends in a number keeps it in the base text of the names it gives out.
class LifeNumbered_7 : public LifeThing {
  GW_CLASS(LifeNumbered_7, LifeThing)
};

// Larger than any pooled cell, and over-aligned: both take the general allocator.
class LifeLargeThing : public LifeThing {
  GW_CLASS(LifeLargeThing, LifeThing)
 public:
  unsigned char bulk[4096];
};
class alignas(64) LifeAlignedThing : public LifeThing {
  GW_CLASS(LifeAlignedThing, LifeThing)
};

class ObjectsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(LifeThing::StaticClass())) Destroy(object);
    CollectDestroyedObjects();
  }
};

}  // namespace

TEST_F(ObjectsTest, CreateFillsIdentityFromTheRecordAndDefaultsStandOverZero) {
  Package* package = CreateObject<Package>(nullptr, NameValue(u"/Test/Identity"));
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->GetOwner(), nullptr);  // packages stand at the top
  auto* reader = CreateObject<LifeRecordReader>(package, NameValue(u"Reader"), 64);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->seenOwner, package);
  EXPECT_EQ(reader->seenFlags, 64u);
  EXPECT_EQ(reader->GetName(), NameValue(u"Reader"));
  EXPECT_EQ(reader->GetOutermost(), package);
  EXPECT_EQ(GetCurrentConstructionRecord(), nullptr);
  auto* thing = CreateObject<LifeThing>(package);
  EXPECT_EQ(thing->value, 5);
  EXPECT_EQ(thing->untouched, 0);
  // A name that a live object holds under the same owner is refused; another owner may use it.
  EXPECT_EQ(CreateObject<LifeThing>(package, NameValue(u"reader")), nullptr);
  EXPECT_NE(CreateObject<LifeThing>(nullptr, NameValue(u"Reader")), nullptr);
  EXPECT_EQ(CreateObject(nullptr), nullptr);
  Destroy(package);
}

// The flag word is 16 bits in the object: every bit below keeps, one above stops the process
// instead of being dropped without a word.
TEST_F(ObjectsTest, ObjectFlagsKeepEveryBitTheyHaveRoomFor) {
  auto* thing = CreateObject<LifeThing>(GetTemporaryPackage());
  const uint32_t before = thing->GetObjectFlags();
  thing->SetObjectFlags(1u << 15 | 1u << 2);
  EXPECT_EQ(thing->GetObjectFlags(), before | 1u << 15 | 1u << 2);
  thing->ClearObjectFlags(1u << 15);
  EXPECT_EQ(thing->GetObjectFlags(), before | 1u << 2);
  EXPECT_DEATH(thing->SetObjectFlags(1u << ObjectBase::kObjectFlagBits), "past the object's flag bits");
  Destroy(thing);
}

TEST_F(ObjectsTest, UnnamedObjectsGetUniqueClassNames) {
  auto* a = CreateObject<LifeThing>();
  auto* b = CreateObject<LifeThing>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetName().GetBaseText(), u"LifeThing");
  EXPECT_NE(a->GetName(), b->GetName());
  EXPECT_EQ(a->GetOwner(), GetTemporaryPackage());  // no owner: the temporary package
  // A generated name skips one already taken by hand.
  const NameValue next = NameValue(u"LifeThing", b->GetName().GetNumber() + 1);
  auto* byHand = CreateObject<LifeThing>(nullptr, next);
  auto* c = CreateObject<LifeThing>();
  ASSERT_TRUE(byHand && c);
  EXPECT_NE(c->GetName(), next);
}

TEST_F(ObjectsTest, WeakReferenceGoesNullAfterCollectionAndNeverResolvesInAReusedSlot) {
  auto* thing = CreateObject<LifeThing>();
  WeakObjectRef ref(thing);
  const int32_t slot = thing->GetObjectTableIndex();
  EXPECT_EQ(ref.Get(), thing);
  EXPECT_TRUE(ref.IsValid());

  Destroy(thing);
  EXPECT_FALSE(IsObjectUsable(thing));
  EXPECT_TRUE(IsMarkedForDestruction(thing));
  EXPECT_EQ(ref.Get(), nullptr);                   // live only
  EXPECT_EQ(ref.GetEvenIfDestroying(), thing);     // still there until collected
  EXPECT_TRUE(ref.IsStale());
  EXPECT_FALSE(ref.IsStale(true));

  const int before = gLiveThings;
  EXPECT_GE(CollectDestroyedObjects(), 1u);
  EXPECT_EQ(gLiveThings, before - 1);
  EXPECT_EQ(ref.GetEvenIfDestroying(), nullptr);
  EXPECT_FALSE(IsObjectUsable(thing));  // gone: answered without touching the freed memory
  EXPECT_FALSE(IsMarkedForDestruction(thing));

  auto* next = CreateObject<LifeThing>();
  EXPECT_EQ(next->GetObjectTableIndex(), slot);  // the slot is reused
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(ref.GetEvenIfDestroying(), nullptr);
  EXPECT_NE(ref, WeakObjectRef(next));
}

TEST_F(ObjectsTest, WeakReferenceEmptyAndEquality) {
  WeakObjectRef empty;
  EXPECT_EQ(empty.slotIndex, -1);
  EXPECT_EQ(empty.serial, 0);
  EXPECT_FALSE(empty.IsStale());
  EXPECT_EQ(empty.Get(), nullptr);
  WeakObjectRef fromNull(nullptr);
  EXPECT_TRUE(fromNull.IsEmpty());

  auto* a = CreateObject<LifeThing>();
  auto* b = CreateObject<LifeThing>();
  WeakObjectRef refA(a), refB(b);
  EXPECT_EQ(refA, WeakObjectRef(a));
  EXPECT_NE(refA, refB);
  EXPECT_NE(refA, empty);
  EXPECT_EQ(refA.GetAs<LifeThing>(), a);
  EXPECT_EQ(refA.GetAs<LifeHolder>(), nullptr);
  Destroy(a);
  Destroy(b);
  // Two references to objects that have both gone still name different entries: a list that
  // removes "its" stale entry must not remove another one.
  EXPECT_NE(refA, refB);
  EXPECT_NE(refA, empty);
  EXPECT_EQ(refA, WeakObjectRef(refA));
  refA.Set(nullptr);
  EXPECT_TRUE(refA.IsEmpty());
}

TEST_F(ObjectsTest, DestroyingAnOwnerDestroysWhatItOwnsAtEveryDepth) {
  auto* holder = CreateObject<LifeHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(holder->first && holder->second);
  EXPECT_EQ(holder->first->GetOwner(), holder);
  EXPECT_EQ(holder->first->GetName(), NameValue(u"First"));
  auto* grandChild = CreateObject<LifeThing>(holder->second);
  auto* bystander = CreateObject<LifeThing>();
  WeakObjectRef first(holder->first), grand(grandChild), holderRef(holder);

  Destroy(holder);
  EXPECT_FALSE(IsObjectUsable(holder->first));
  EXPECT_FALSE(IsObjectUsable(grandChild));
  EXPECT_TRUE(IsObjectUsable(bystander));
  // An object made under an owner already being destroyed goes with it.
  auto* late = CreateObject<LifeThing>(holder);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(IsMarkedForDestruction(late));

  EXPECT_EQ(CollectDestroyedObjects(), 5u);
  EXPECT_EQ(first.GetEvenIfDestroying(), nullptr);
  EXPECT_EQ(grand.GetEvenIfDestroying(), nullptr);
  EXPECT_EQ(holderRef.GetEvenIfDestroying(), nullptr);
  EXPECT_TRUE(IsObjectUsable(bystander));
  EXPECT_EQ(CollectDestroyedObjects(), 0u);
}

TEST_F(ObjectsTest, DestructorsMayDestroyFurtherObjectsInTheSameCollection) {
  auto* destroyer = CreateObject<LifeChainDestroyer>();
  auto* victim = CreateObject<LifeThing>();
  destroyer->victim.Set(victim);
  WeakObjectRef victimRef(victim);
  Destroy(destroyer);
  EXPECT_EQ(CollectDestroyedObjects(), 2u);
  EXPECT_EQ(victimRef.GetEvenIfDestroying(), nullptr);
}

TEST_F(ObjectsTest, SubobjectClassOverrideFromTheCreationParameters) {
  ObjectCreationParameters parameters;
  parameters.subobjectClassOverrides.push_back({NameValue(u"First"), LifeSpecialThing::StaticClass()});
  auto* outer = CreateObject<LifeOverridingHolder>(parameters);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->first->GetClass(), LifeSpecialThing::StaticClass());
  EXPECT_EQ(outer->second->GetClass(), LifeThing::StaticClass());
  // The override belongs to the outer object's record, not to its sub-objects' records.
  ASSERT_NE(outer->inner, nullptr);
  EXPECT_EQ(outer->inner->GetOwner(), outer);
  EXPECT_EQ(outer->inner->first->GetClass(), LifeThing::StaticClass());
  // Owner, name and flags come from the parameters too.
  ObjectCreationParameters named;
  named.owner = outer;
  named.name = NameValue(u"Named");
  auto* holder = CreateObject<LifeHolder>(named);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetOwner(), outer);
  EXPECT_EQ(holder->GetName(), NameValue(u"Named"));
  EXPECT_EQ(holder->first->GetClass(), LifeThing::StaticClass());

  ObjectConstructionRecord record;
  record.subobjectClassOverrides.push_back({NameValue(u"First"), LifeSpecialThing::StaticClass()});
  record.subobjectClassOverrides.push_back({NameValue(u"Second"), LifeHolder::StaticClass()});
  EXPECT_EQ(record.ResolveSubobjectClass(NameValue(u"first"), LifeThing::StaticClass()),
            LifeSpecialThing::StaticClass());
  // An override that does not derive from the requested class is not used.
  EXPECT_EQ(record.ResolveSubobjectClass(NameValue(u"Second"), LifeThing::StaticClass()), LifeThing::StaticClass());
  EXPECT_EQ(record.ResolveSubobjectClass(NameValue(u"Third"), LifeThing::StaticClass()), LifeThing::StaticClass());
  Destroy(outer);
}

TEST_F(ObjectsTest, ClassDefaultObjectIsMadeOnceAndAgainAfterDestruction) {
  const int before = LifeHolder::constructions;
  LifeHolder* cdo = GetDefault<LifeHolder>();
  ASSERT_NE(cdo, nullptr);
  EXPECT_EQ(GetDefault<LifeHolder>(), cdo);
  EXPECT_EQ(GetClassDefaultObject(LifeHolder::StaticClass()), cdo);
  EXPECT_EQ(LifeHolder::constructions, before + 1);
  EXPECT_TRUE(cdo->HasAnyObjectFlags(ObjectFlag_ClassDefaultObject));
  EXPECT_TRUE(cdo->first->HasAnyObjectFlags(ObjectFlag_ClassDefaultObject));
  EXPECT_EQ(cdo->GetOwner(), nullptr);
  EXPECT_EQ(cdo->GetName().ToString(), u"Default__LifeHolder");
  // Default objects and their sub-objects are not among the objects of a class.
  for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(LifeThing::StaticClass()))
    EXPECT_NE(object->GetOwner(), cdo);

  Destroy(cdo);
  CollectDestroyedObjects();
  LifeHolder* again = GetDefault<LifeHolder>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(LifeHolder::constructions, before + 2);
  EXPECT_EQ(GetClassDefaultObject(nullptr), nullptr);
}

TEST_F(ObjectsTest, FindObjectByNameWithAndWithoutOwner) {
  Package* one = CreateObject<Package>(nullptr, NameValue(u"/Test/FindOne"));
  Package* two = CreateObject<Package>(nullptr, NameValue(u"/Test/FindTwo"));
  auto* inOne = CreateObject<LifeThing>(one, NameValue(u"Shared"));
  auto* inTwo = CreateObject<LifeHolder>(two, NameValue(u"Shared"));
  ASSERT_TRUE(inOne && inTwo);

  EXPECT_EQ(FindObjectByName(NameValue(u"Shared"), one), inOne);
  EXPECT_EQ(FindObjectByName(NameValue(u"shared"), two), inTwo);
  EXPECT_EQ(FindObjectByName(NameValue(u"Shared")), inOne);  // any owner: first made
  EXPECT_EQ(FindObjectByName(NameValue(u"Shared"), nullptr, LifeHolder::StaticClass()), inTwo);
  EXPECT_EQ(FindObjectByName(NameValue(u"Shared"), one, LifeHolder::StaticClass()), nullptr);
  EXPECT_EQ(FindObjectByName(u"SHARED", two), inTwo);
  EXPECT_EQ(FindObjectByName(u"NeverInternedObjectName"), nullptr);
  EXPECT_EQ(FindObjectByName(NameValue(u"/Test/FindOne")), one);
  EXPECT_EQ(FindObjectByName(NameValue(u"First"), inTwo), inTwo->first);

  // An object being destroyed is not found, and its name is free again at once.
  Destroy(inOne);
  EXPECT_EQ(FindObjectByName(NameValue(u"Shared")), inTwo);
  EXPECT_NE(CreateObject<LifeThing>(one, NameValue(u"Shared")), nullptr);
  Destroy(one);
  Destroy(two);
}

TEST_F(ObjectsTest, NameLookupsStayRightAfterRemovalsAndSlotReuse) {
  const NameValue root(u"Root");
  std::vector<Package*> owners;
  std::vector<ObjectBase*> roots;
  for (int i = 0; i < 5; ++i) {
    owners.push_back(CreateObject<Package>(nullptr, NameValue(u"/Test/Owner", i + 1)));
    roots.push_back(CreateObject<LifeThing>(owners.back(), root));
  }
  // Head, middle and a neighbour of the chains leave; the rest are still found by both lookups.
  for (int gone : {0, 1, 3}) Destroy(roots[gone]);
  CollectDestroyedObjects();
  for (int i : {0, 1, 3}) EXPECT_EQ(FindObjectByName(root, owners[i]), nullptr) << i;
  for (int i : {2, 4}) EXPECT_EQ(FindObjectByName(NameValue(u"ROOT"), owners[i]), roots[i]) << i;
  EXPECT_EQ(FindObjectByName(root), roots[2]);  // any owner: the first made of those left

  // A freed name is free again; the new object, likely in a reused slot, comes last in order.
  auto* again = CreateObject<LifeThing>(owners[1], root);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FindObjectByName(root, owners[1]), again);
  EXPECT_EQ(FindObjectByName(root, owners[0]), nullptr);
  EXPECT_EQ(CreateObject<LifeThing>(owners[2], NameValue(u"root")), nullptr);  // taken, any case
  Destroy(roots[2]);
  CollectDestroyedObjects();
  EXPECT_EQ(FindObjectByName(root), roots[4]);

  // One marked for destruction but not yet freed gives its name up to a new one at once.
  Destroy(roots[4]);
  auto* successor = CreateObject<LifeThing>(owners[4], root);
  ASSERT_NE(successor, nullptr);
  EXPECT_EQ(FindObjectByName(root, owners[4]), successor);
  CollectDestroyedObjects();
  EXPECT_EQ(FindObjectByName(root, owners[4]), successor);
  EXPECT_EQ(FindObjectByName(root), again);
  for (Package* owner : owners) Destroy(owner);
  CollectDestroyedObjects();
  EXPECT_EQ(FindObjectByName(root), nullptr);
}

TEST_F(ObjectsTest, TemporaryPackageIsMadeOnceAndAfterItWasDestroyed) {
  Package* temporary = GetTemporaryPackage();
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(GetTemporaryPackage(), temporary);
  EXPECT_EQ(temporary->GetName(), NameValue(u"/Temp"));
  EXPECT_EQ(temporary->GetOwner(), nullptr);
  auto* thing = CreateObject<LifeThing>();
  WeakObjectRef ref(thing);
  Destroy(temporary);
  CollectDestroyedObjects();
  EXPECT_EQ(ref.GetEvenIfDestroying(), nullptr);
  Package* fresh = GetTemporaryPackage();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(IsObjectUsable(fresh));
}

TEST_F(ObjectsTest, KeepAliveIsStoredInTheTableFlags) {
  auto* thing = CreateObject<LifeThing>();
  ObjectTable::Get().SetKeepAlive(thing, true);
  EXPECT_TRUE(ObjectTable::Get().GetFlags(thing) & ObjectTable::kKeepAliveFlag);
  ObjectTable::Get().SetKeepAlive(thing, false);
  EXPECT_EQ(ObjectTable::Get().GetFlags(thing), 0u);
}

TEST(ObjectsDeathTest, ConstructingOutsideCreateObjectStops) {
  EXPECT_EXIT({ LifeThing onTheStack; }, ::testing::ExitedWithCode(1), "outside CreateObject");
}

TEST_F(ObjectsTest, HooksRunAfterConstructionAndWhenMarkedBeforeTheEndOfTheFrame) {
  auto* recorder = CreateObject<LifeHookRecorder>(nullptr, NameValue(u"Outer"));
  EXPECT_EQ(recorder->constructedCalls, 1);
  EXPECT_TRUE(recorder->childSeenAtConstructed);

  ObjectCreationParameters parameters;
  parameters.owner = recorder;
  parameters.name = NameValue(u"Inner");
  auto* inner = CreateObject<LifeHookRecorder>(parameters);
  LifeHookRecorder::order.clear();
  Destroy(recorder);
  // Both ran at Destroy, owner first, not at collection.
  EXPECT_EQ(recorder->markedCalls, 1);
  EXPECT_TRUE(recorder->markedSeenMarked);
  EXPECT_EQ(inner->markedCalls, 1);
  EXPECT_EQ(LifeHookRecorder::order, (std::vector<NameValue>{NameValue(u"Outer"), NameValue(u"Inner")}));
  Destroy(recorder);  // already marked: no second call
  Destroy(inner);
  EXPECT_EQ(recorder->markedCalls, 1);
  EXPECT_EQ(inner->markedCalls, 1);
  CollectDestroyedObjects();
}

TEST_F(ObjectsTest, ForEachOwnedObjectWalksDirectOrNestedOwnedObjects) {
  auto* outer = CreateObject<LifeOverridingHolder>();
  std::vector<ObjectBase*> direct;
  outer->ForEachOwnedObject([&](ObjectBase* owned) { direct.push_back(owned); });
  EXPECT_EQ(direct, (std::vector<ObjectBase*>{outer->inner, outer->second, outer->first}));  // newest first
  std::vector<ObjectBase*> nested;
  outer->ForEachOwnedObject([&](ObjectBase* owned) { nested.push_back(owned); }, true);
  EXPECT_EQ(nested, (std::vector<ObjectBase*>{outer->inner, outer->inner->second, outer->inner->first, outer->second,
                                             outer->first}));
  // Destroying while walking is allowed.
  int visited = 0;
  outer->ForEachOwnedObject([&](ObjectBase* owned) {
    ++visited;
    Destroy(owned);
  });
  EXPECT_EQ(visited, 3);
  EXPECT_TRUE(IsMarkedForDestruction(outer->first));
  Destroy(outer);
}

TEST_F(ObjectsTest, TypedWeakPointerIsClassTestedAndNeverTakesAnObjectMadeInTheSameSlot) {
  auto* thing = CreateObject<LifeThing>();
  WeakObjectPtr<LifeThing> ptr = thing;
  WeakObjectPtr<ObjectBase> base = ptr;
  EXPECT_EQ(ptr.Get(), thing);
  EXPECT_EQ(ptr->value, 5);
  EXPECT_EQ(base.Get(), thing);
  EXPECT_TRUE(ptr == thing);
  EXPECT_TRUE(ptr == WeakObjectPtr<LifeThing>(thing));

  const int32_t slot = thing->GetObjectTableIndex();
  Destroy(thing);
  EXPECT_FALSE(ptr);
  EXPECT_EQ(ptr.GetEvenIfDestroying(), thing);  // reachable by the destruction hooks
  CollectDestroyedObjects();
  // A new object of the same class in the same slot (very likely at the same address too).
  auto* next = CreateObject<LifeThing>();
  ASSERT_EQ(next->GetObjectTableIndex(), slot);
  EXPECT_EQ(ptr.Get(), nullptr);
  EXPECT_EQ(base.Get(), nullptr);
  EXPECT_FALSE(ptr == next);
  EXPECT_TRUE(ptr.IsStale());
  ptr = nullptr;
  EXPECT_TRUE(ptr.IsEmpty());
}

// An owner with few objects finds them by walking its own list; past a few, by the owner-and-name
// index. Lookups give the same answers on both sides of that change, through moves and removals.
TEST_F(ObjectsTest, OwnedNameLookupsHoldAsAnOwnerGrowsAndShrinks) {
  Package* big = CreateObject<Package>(nullptr, NameValue(u"/Test/BigOwner"));
  Package* small = CreateObject<Package>(nullptr, NameValue(u"/Test/SmallOwner"));
  const NameValue part(u"Part");
  std::vector<ObjectBase*> parts;
  for (int i = 0; i < 20; ++i) {
    parts.push_back(CreateObject<LifeThing>(big, NameValue(u"Part", i + 1)));
    ASSERT_NE(parts.back(), nullptr) << i;
    // Every part made so far is still found under its owner, and under no other.
    for (int j = 0; j <= i; ++j) ASSERT_EQ(FindObjectByName(NameValue(u"Part", j + 1), big), parts[j]) << i << " " << j;
    EXPECT_EQ(FindObjectByName(NameValue(u"Part", i + 1), small), nullptr);
    EXPECT_EQ(CreateObject<LifeThing>(big, NameValue(u"part", i + 1)), nullptr) << i;  // taken, any case
  }
  // One marked for destruction gives its name up; the new one is found, in either kind of owner.
  for (Package* owner : {big, small}) {
    ObjectBase* old = owner == big ? parts[3] : CreateObject<LifeThing>(small, part);
    ASSERT_NE(old, nullptr);
    const NameValue name = old->GetName();
    Destroy(old);
    EXPECT_EQ(FindObjectByName(name, owner), nullptr);
    ObjectBase* successor = CreateObject<LifeThing>(owner, name);
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(FindObjectByName(name, owner), successor);
    EXPECT_EQ(FindObjectByName(name, owner, LifeHolder::StaticClass()), nullptr);  // class test
    CollectDestroyedObjects();
    EXPECT_EQ(FindObjectByName(name, owner), successor);
    if (owner == big) parts[3] = successor;
  }
  // Moving between a walked and an indexed owner, both ways.
  ASSERT_TRUE(ReownObject(parts[7], small));
  EXPECT_EQ(FindObjectByName(NameValue(u"Part", 8), big), nullptr);
  EXPECT_EQ(FindObjectByName(NameValue(u"Part", 8), small), parts[7]);
  ASSERT_TRUE(ReownObject(parts[7], big));
  EXPECT_EQ(FindObjectByName(NameValue(u"Part", 8), big), parts[7]);
  EXPECT_EQ(FindObjectByName(NameValue(u"Part", 8), small), nullptr);
  // Freed parts leave both lookups; the rest stay found.
  for (int gone : {0, 9, 19}) Destroy(parts[gone]);
  CollectDestroyedObjects();
  for (int i = 0; i < 20; ++i) {
    const bool gone = i == 0 || i == 9 || i == 19;
    EXPECT_EQ(FindObjectByName(NameValue(u"Part", i + 1), big), gone ? nullptr : parts[i]) << i;
  }
  Destroy(big);
  Destroy(small);
  CollectDestroyedObjects();
  EXPECT_EQ(FindObjectByName(part), nullptr);
  EXPECT_EQ(FindObjectByName(NameValue(u"Part", 2)), nullptr);
}

TEST_F(ObjectsTest, UnnamedObjectsOfAClassNamedWithANumberKeepItInTheirBaseText) {
  auto* a = CreateObject<LifeNumbered_7>();
  auto* b = CreateObject<LifeNumbered_7>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetName().GetBaseText(), u"LifeNumbered_7");
  EXPECT_NE(a->GetName().GetNumber(), 0);
  EXPECT_NE(a->GetName(), b->GetName());
  EXPECT_EQ(FindObjectByName(b->GetName().ToString(), nullptr, LifeThing::StaticClass()), b);
}

// Objects are found by address (IsObjectUsable, the table flags) whichever memory they came from;
// an address inside an object, or of one freed, finds nothing, and reused memory starts zeroed.
TEST_F(ObjectsTest, AddressLookupsHoldForEveryKindOfObjectMemory) {
  struct Case {
    const char* label;
    ClassRecord* cls;
    size_t alignment;
  };
  const Case cases[] = {{"small", LifeThing::StaticClass(), alignof(LifeThing)},
                        {"large", LifeLargeThing::StaticClass(), alignof(LifeLargeThing)},
                        {"over-aligned", LifeAlignedThing::StaticClass(), 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ObjectBase*> made;
    for (int i = 0; i < 40; ++i) made.push_back(CreateObject(c.cls, nullptr, NameValue(), 0));
    for (ObjectBase* object : made) {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % c.alignment, 0u);
      EXPECT_TRUE(IsObjectUsable(object));
      EXPECT_FALSE(IsObjectUsable(reinterpret_cast<ObjectBase*>(reinterpret_cast<char*>(object) + 16)));
    }
    auto* kept = static_cast<LifeThing*>(made[7]);
    ObjectTable::Get().SetKeepAlive(kept, true);
    EXPECT_TRUE(ObjectTable::Get().GetFlags(kept) & ObjectTable::kKeepAliveFlag);
    EXPECT_EQ(ObjectTable::Get().GetFlags(made[8]), 0u);
    kept->untouched = 77;

    for (ObjectBase* object : made) Destroy(object);
    EXPECT_TRUE(IsMarkedForDestruction(kept));
    CollectDestroyedObjects();
    for (ObjectBase* object : made) {
      EXPECT_FALSE(IsObjectUsable(object));
      EXPECT_FALSE(IsMarkedForDestruction(object));
      EXPECT_EQ(ObjectTable::Get().GetFlags(object), 0u);
    }
    for (int i = 0; i < 40; ++i) {
      auto* again = static_cast<LifeThing*>(CreateObject(c.cls, nullptr, NameValue(), 0));
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->untouched, 0);
      EXPECT_EQ(again->value, 5);
      EXPECT_TRUE(IsObjectUsable(again));
      EXPECT_EQ(ObjectTable::Get().GetFlags(again), 0u);  // nothing left from the freed one
    }
  }
}
