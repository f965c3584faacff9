/*
 * Gives each object its identity during construction and withdraws it at destruction. A
 * construction record is published per thread, the base constructor copies class, owner, name and
 * flags from it, and the object then enters the object table until its destructor runs.
 */
#include "runtime/object/ObjectBase.h"

#include "runtime/log/Checks.h"
#include "runtime/object/ObjectTable.h"

namespace {

thread_local ObjectConstructionRecord* gCurrentConstructionRecord = nullptr;

}  // namespace

// Used by CreateObject (Objects.cpp) to publish and withdraw the record around construction.
ObjectConstructionRecord* ExchangeCurrentConstructionRecord(ObjectConstructionRecord* record) {
  // Returning the previous record lets a caller put it back afterwards, so one construction can
  // run inside another.
  ObjectConstructionRecord* previous = gCurrentConstructionRecord;
  gCurrentConstructionRecord = record;
  return previous;
}

ObjectConstructionRecord* GetCurrentConstructionRecord() { return gCurrentConstructionRecord; }

ClassRecord* ObjectConstructionRecord::ResolveSubobjectClass(NameValue subobjectName, ClassRecord* requested) const {
  // The first override with this name decides. Its class is used only if it is the requested class
  // or derives from it; a null or unrelated one falls back to the requested class.
  for (const auto& [name, cls] : subobjectClassOverrides)
    if (name == subobjectName) return cls && ClassDerivesFrom(cls, requested) ? cls : requested;
  return requested;
}

ClassRecord* ObjectBase::StaticClass() {
  static ClassRecord* const record = MakeNativeClassRecord("ObjectBase", nullptr, sizeof(ObjectBase),
                                                           alignof(ObjectBase), 0, ConstructCallbackFor<ObjectBase>());
  return record;
}

namespace {
static_assert(sizeof(void*) != 8 || sizeof(ObjectBase) == 64, "the object base is one cache line");

// Tests the bits before the cast, which would otherwise silently drop those above 16.
uint16_t CheckedObjectFlags(uint32_t flags) {
  GW_CHECK_MSG((flags >> ObjectBase::kObjectFlagBits) == 0, "object flags 0x%x go past the object's flag bits", flags);
  return static_cast<uint16_t>(flags);
}
}  // namespace

void ObjectBase::SetObjectFlags(uint32_t flags) { flags_ = static_cast<uint16_t>(flags_ | CheckedObjectFlags(flags)); }
void ObjectBase::ClearObjectFlags(uint32_t flags) { flags_ = static_cast<uint16_t>(flags_ & ~CheckedObjectFlags(flags)); }

ObjectBase::ObjectBase() {
  ObjectConstructionRecord* record = gCurrentConstructionRecord;
  // An object made any other way than CreateObject has no identity: a programmer's mistake that
  // would corrupt the table, so it stops the process in every build.
  GW_CHECK_MSG(record && record->memory == this && !record->constructed, "object constructed outside CreateObject");
  class_ = record->objectClass;
  owner_ = record->owner;
  name_ = record->name;
  SetObjectFlags(record->flags);
  // Marks the record as used, so a second base constructor run under it fails the check above.
  record->constructed = this;
  // Comes last, so the object already has its class, owner, name and flags when the table receives
  // it.
  ObjectTable::Get().Add(this);
}

// Runs after the derived destructors, so the object stays in the table while they execute.
ObjectBase::~ObjectBase() { ObjectTable::Get().Remove(this); }

ObjectBase* ObjectBase::GetOutermost() const {
  const ObjectBase* object = this;
  while (object->owner_) object = object->owner_;
  return const_cast<ObjectBase*>(object);
}
