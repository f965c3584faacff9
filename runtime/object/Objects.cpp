/*
 * Creates, finds, marks and frees objects on top of ObjectTable, which holds the slots and flags
 * that the functions here consult. Creation settles the owner first, then the name, then the
 * memory, and publishes a construction record while the constructor runs, so that default
 * sub-objects made inside it find their owner. Destruction has two steps: Destroy marks a whole
 * ownership tree and runs its hooks, and a later collection frees the memory. Between the two,
 * pointers still point at real objects, but the usability tests answer false.
 */
#include "runtime/object/Objects.h"

#include <cassert>
#include <cstring>
#include <new>
#include <string>

#include "runtime/log/Checks.h"
#include "runtime/object/ObjectMemoryPool.h"
#include "runtime/object/ObjectTable.h"

// Installs the given record as the current one and returns the one it replaced, which the caller
// has to put back.
ObjectConstructionRecord* ExchangeCurrentConstructionRecord(ObjectConstructionRecord* record);  // ObjectBase.cpp

namespace {

// The temporary package's name: our choice.
constexpr char16_t kTemporaryPackageName[] = u"/Temp";

// The counter belongs to the class, not to the owner, so numbers may skip under one owner. With
// the counter at 4, the first candidate stores 5 and reads "_4"; if a live object under this owner
// has that name, the loop goes on to "_5".
NameValue MakeUniqueObjectName(ClassRecord* cls, const ObjectBase* owner) {
  ObjectTable& table = ObjectTable::Get();
  // A class name without a number is its own base text: the class's name with the counter as its
  // number, with no text to intern. A class name that has a number keeps it in the base text.
  const bool plainName = cls->name.GetNumber() == 0;
  const std::u16string base = plainName ? std::u16string() : cls->name.ToString();
  for (;;) {
    // Stored n + 1 reads "_n".
    const NameValue candidate = plainName ? cls->name.WithNumber(++cls->uniqueNameCounter)
                                          : NameValue(base, ++cls->uniqueNameCounter);
    if (!table.FindByNameExact(candidate, owner)) return candidate;
  }
}

// IsMarkedForDestruction for an object reached in this call (a parameter, an owned object):
// through its own slot index rather than a lookup by address.
bool IsMarkedByOwnIndex(const ObjectBase* object) {
  const ObjectTable::Slot* slot = ObjectTable::Get().SlotAt(object->GetObjectTableIndex(), object);
  return slot && (slot->flags & ObjectTable::kPendingKillFlag);
}

// Runs the post-construction hooks of the data-defined classes on the chain, root side first.
void RunPostConstructHooks(ObjectBase* object, ClassRecord* cls) {
  const ClassChainRecord& chain = cls->chain;
  // The bound is inclusive: a chainDepth of 2 visits entries 0, 1 and 2. Each hook receives the
  // ancestor that declares it, not the object's own class.
  for (int32_t depth = 0; depth <= chain.chainDepth; ++depth) {
    // The chain record is the first member of its class record.
    auto* ancestor = reinterpret_cast<const ClassRecord*>(chain.chainArray[depth]);
    if (ancestor->IsDataDefined() && ancestor->postConstruct) ancestor->postConstruct(object, ancestor);
  }
}

}  // namespace

ObjectBase* CreateObject(ClassRecord* cls, ObjectBase* owner, NameValue name, uint32_t flags) {
  ObjectCreationParameters parameters;
  parameters.owner = owner;
  parameters.name = name;
  parameters.flags = flags;
  return CreateObject(cls, parameters);
}

ObjectBase* CreateObject(ClassRecord* cls, const ObjectCreationParameters& parameters) {
  ObjectBase* owner = parameters.owner;
  NameValue name = parameters.name;
  const uint32_t flags = parameters.flags;
  if (!cls || !cls->constructInPlace) return nullptr;
  const bool topLevel = (flags & ObjectFlag_ClassDefaultObject) || ClassRecordChainTest(cls, Package::StaticClass());
  // The owner must be final before the name is chosen or tested, since names are unique per owner.
  // GetTemporaryPackage comes back into CreateObject with a null owner, but a Package is
  // top-level, so the recursion ends there.
  if (!owner && !topLevel) owner = GetTemporaryPackage();
  ObjectTable& table = ObjectTable::Get();
  if (name.IsNone())
    name = MakeUniqueObjectName(cls, owner);
  else if (table.FindByNameExact(name, owner))
    return nullptr;

  // Pool memory and memory from the aligned operator new must each go back the way they came, so
  // the freeing side has to make this same choice from size and alignment.
  void* memory = ObjectMemoryPool::IsPooled(cls->instanceSize, cls->alignment)
                     ? ObjectMemoryPool::Get().Allocate(cls->instanceSize, cls->alignment)
                     : ::operator new(cls->instanceSize, std::align_val_t(cls->alignment));
  std::memset(memory, 0, cls->instanceSize);
  ObjectConstructionRecord record;
  record.memory = memory;
  record.objectClass = cls;
  record.owner = owner;
  record.name = name;
  record.flags = flags;
  record.subobjectClassOverrides = parameters.subobjectClassOverrides;
  // Constructions nest when a constructor makes sub-objects. The outer record is kept and put back
  // afterwards, because this record lives on the stack and must not stay published after the call.
  ObjectConstructionRecord* previous = ExchangeCurrentConstructionRecord(&record);
  cls->constructInPlace(record);
  ExchangeCurrentConstructionRecord(previous);

  ObjectBase* object = record.constructed;
  assert(object == memory && "a construction callback must build an ObjectBase at the record's memory");
  // The hooks and OnConstructed run with the outer record current again, so CreateDefaultSubobject
  // can no longer attach anything to this object from there.
  if (cls->IsDataDefined()) RunPostConstructHooks(object, cls);
  object->OnConstructed();
  // The owner's own Destroy may have listed its objects before this one existed, so the new object
  // is marked here. The caller still gets a non-null pointer, to an object that is already marked.
  if (owner && IsMarkedByOwnIndex(owner)) Destroy(object);
  return object;
}

ObjectBase* CreateDefaultSubobject(NameValue name, ClassRecord* cls, uint32_t flags) {
  ObjectConstructionRecord* record = GetCurrentConstructionRecord();
  assert(record && record->constructed && "CreateDefaultSubobject belongs in a constructor");
  GW_ENSURE(record && record->constructed, nullptr, "default sub-object %s made outside a constructor",
            name.ToNarrowString().c_str());
  // Only the class-default bit is inherited from the object under construction; its other flags do
  // not pass to the sub-object.
  flags |= record->flags & ObjectFlag_ClassDefaultObject;
  ObjectBase* subobject = CreateObject(record->ResolveSubobjectClass(name, cls), record->constructed, name, flags);
  assert(subobject && "a default sub-object's name is taken or its class is abstract");
  return subobject;
}

ObjectBase* GetClassDefaultObject(ClassRecord* cls) {
  if (!cls) return nullptr;
  if (ObjectBase* existing = cls->defaultObject_.Get()) return existing;
  if (cls->makingDefaultObject_ || cls->IsAbstract()) return nullptr;
  // Stops re-entry: a constructor that asks for its own class's default object gets null instead
  // of starting a second construction.
  cls->makingDefaultObject_ = true;
  ObjectBase* made = CreateObject(cls, nullptr, NameValue(u"Default__" + cls->name.ToString()),
                                  ObjectFlag_ClassDefaultObject);
  cls->makingDefaultObject_ = false;
  cls->defaultObject_.Set(made);
  return made;
}

Package* GetTemporaryPackage() {
  // A weak reference, so once the package is destroyed the next call makes a new one rather than
  // returning a marked object.
  static WeakObjectRef temporary;
  if (ObjectBase* existing = temporary.Get()) return static_cast<Package*>(existing);
  auto* package = CreateObject<Package>(nullptr, NameValue(kTemporaryPackageName), ObjectFlag_Transient);
  temporary.Set(package);
  return package;
}

ObjectBase* FindObjectByName(NameValue name, const ObjectBase* owner, const ClassRecord* cls) {
  if (name.IsNone()) return nullptr;
  return ObjectTable::Get().FindByName(name, owner, cls);
}

ObjectBase* FindObjectByName(std::u16string_view name, const ObjectBase* owner, const ClassRecord* cls) {
  return FindObjectByName(NameValue::FindExisting(name), owner, cls);
}

void Destroy(ObjectBase* object) {
  if (!IsObjectUsable(object)) return;
  // Listed before marking: the hooks run for exactly the objects this call marks.
  std::vector<ObjectBase*> marked{object};
  // Objects marked earlier are left out, so their hook does not run twice. If A owns B and C and C
  // is already marked, the hooks run for A and B.
  object->ForEachOwnedObject([&](ObjectBase* owned) {
    if (!IsMarkedByOwnIndex(owned)) marked.push_back(owned);
  }, true);
  // Everything is marked before the first hook runs, so a hook finds the whole tree unusable, and
  // calling Destroy again on a member of it returns at once.
  ObjectTable::Get().MarkPendingKill(object);
  for (ObjectBase* each : marked) each->OnMarkedForDestruction();
}

size_t CollectDestroyedObjects() { return ObjectTable::Get().CollectPending(); }

// The lookup goes by address before anything is read from the object, which is why Destroy and
// ReownObject can test their arguments with it. A serial of 0 means the object is being freed.
bool IsObjectUsable(const ObjectBase* object) {
  const ObjectTable::Slot* slot = ObjectTable::Get().FindSlot(object);
  return slot && slot->serial != 0 && !(slot->flags & ObjectTable::kPendingKillFlag);
}

bool ReownObject(ObjectBase* object, ObjectBase* owner) {
  if (!IsObjectUsable(object) || !IsObjectUsable(owner)) return false;
  // The walk starts at the new owner itself, which also refuses an object as its own owner. If A
  // owns B and B owns C, moving A under C visits C, B, then A and is refused; a cycle would leave
  // upward walks like this one without an end.
  for (const ObjectBase* up = owner; up; up = up->GetOwner())
    if (up == object) return false;
  ObjectTable::Get().Reown(object, owner);
  return true;
}

// Reads the object's own index, so unlike IsObjectUsable it needs a pointer to an object whose
// memory still exists.
bool ObjectBase::IsUsable() const {
  const ObjectTable::Slot* slot = ObjectTable::Get().SlotAt(tableIndex_, this);
  return slot && !(slot->flags & ObjectTable::kPendingKillFlag);
}

// Not the opposite of IsObjectUsable: for a pointer without a slot, both answer false.
bool IsMarkedForDestruction(const ObjectBase* object) {
  const ObjectTable::Slot* slot = ObjectTable::Get().FindSlot(object);
  return slot && (slot->flags & ObjectTable::kPendingKillFlag);
}
