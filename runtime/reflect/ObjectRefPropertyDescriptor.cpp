#include "runtime/reflect/ObjectRefPropertyDescriptor.h"

#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/TaggedSerializer.h"

ObjectRefPropertyDescriptor* ObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                    uint64_t memberFlags, ClassRecord* referencedClass) {
  auto* self = Build<ObjectRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->referencedClass = referencedClass;
  return self;
}
void ObjectRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  const ObjectBase* object = *static_cast<ObjectBase* const*>(value);
  out = object ? object->GetClass()->name.ToText() : WideText();
  if (object) {
    out += u"'";
    out += GetObjectPathName(object).View();
    out += u"'";
  }
}
bool ObjectRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* object = static_cast<ObjectBase**>(value);
  WideText path = archive.IsSaving() ? GetObjectPathName(*object) : WideText();
  archive.SerializeWideText(path);
  if (archive.IsLoading() && !archive.HasError()) {
    ObjectBase* found = path.IsEmpty() ? nullptr : ObjectPathValue::FromText(path).LoadObject();
    *object = found && (!referencedClass || found->IsA(referencedClass)) ? found : nullptr;
  }
  return !archive.HasError();
}
