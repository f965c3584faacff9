/*
 * Turns object members into paths and back. Export, saving and loading reach the pointer through
 * GetObjectValue and SetObjectValue, so the weak kind inherits them by overriding that pair, and
 * replaces the operations that work on the member's memory directly: initialising, copying and
 * comparing.
 */
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"

#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/TaggedSerializer.h"

ObjectRefPropertyDescriptor* ObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                    uint64_t memberFlags, ClassRecord* referencedClass) {
  auto* self = Build<ObjectRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  // Null is allowed and means that loading accepts an object of whatever class.
  self->referencedClass = referencedClass;
  return self;
}
void ObjectRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  const ObjectBase* object = GetObjectValue(value);
  // The form is the class name followed by the quoted path, as in Class'Path'; a null member
  // exports as empty text.
  out = object ? object->GetClass()->name.ToText() : WideText();
  if (object) {
    out += u"'";
    out += GetObjectPathName(object).View();
    out += u"'";
  }
}
bool ObjectRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  WideText path = archive.IsSaving() ? GetObjectPathName(GetObjectValue(value)) : WideText();
  archive.SerializeWideText(path);
  // After an archive error the path cannot be relied on, so the member keeps its previous value.
  if (archive.IsLoading() && !archive.HasError()) {
    ObjectBase* found = path.IsEmpty() ? nullptr : ObjectPathValue::FromText(path).LoadObject();
    // An object that is not found, or is not of the referenced class, overwrites the member with
    // null; the old pointer does not stay.
    SetObjectValue(value, found && (!referencedClass || found->IsA(referencedClass)) ? found : nullptr);
  }
  return !archive.HasError();
}

WeakObjectRefPropertyDescriptor* WeakObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                            int32_t memberOffset, uint64_t memberFlags,
                                                                            ClassRecord* referencedClass) {
  auto* self = Build<WeakObjectRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->referencedClass = referencedClass;
  return self;
}
ObjectBase* WeakObjectRefPropertyDescriptor::GetObjectValue(const void* value) const {
  return static_cast<const WeakObjectRef*>(value)->GetEvenIfDestroying();
}
void WeakObjectRefPropertyDescriptor::SetObjectValue(void* value, ObjectBase* object) const {
  static_cast<WeakObjectRef*>(value)->Set(object);
}
void WeakObjectRefPropertyDescriptor::InitializeValue(void* value) const {
  // Constructs in raw memory, where an assignment would need live references.
  for (int32_t i = 0; i < elementCount; ++i) ::new (ValueAt<WeakObjectRef>(value, i)) WeakObjectRef();
}
void WeakObjectRefPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  // Assigns, so the destination must already have been initialised.
  for (int32_t i = 0; i < count; ++i) *ValueAt<WeakObjectRef>(dst, i) = *ValueAt<WeakObjectRef>(src, i);
}
// By the object each reaches, as the plain pointers compare: a reference whose object has gone
// equals an empty one (both save as no path).
bool WeakObjectRefPropertyDescriptor::Identical(const void* value, const void* other) const {
  // A null other compares as an empty reference.
  return GetObjectValue(value) == (other ? GetObjectValue(other) : nullptr);
}
