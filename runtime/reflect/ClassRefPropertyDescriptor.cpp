/*
 * Stores a class pointer as the class's name and turns the name back into a pointer on load. The
 * required base is handed to the loader with the name, so the lookup is limited by it.
 */
#include "runtime/reflect/ClassRefPropertyDescriptor.h"

#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/TaggedSerializer.h"

ClassRefPropertyDescriptor* ClassRefPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                  uint64_t memberFlags, ClassRecord* requiredBase,
                                                                  ClassRecord* referencedObjectsClass) {
  auto* self = Build<ClassRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->requiredBase = requiredBase;
  self->referencedObjectsClass = referencedObjectsClass ? referencedObjectsClass : ObjectBase::StaticClass();
  return self;
}
void ClassRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  const ClassRecord* cls = *static_cast<ClassRecord* const*>(value);
  out = cls ? cls->name.ToText() : WideText();
}
bool ClassRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* cls = static_cast<ClassRecord**>(value);
  // A null class is saved as an empty name, which loads back as null.
  WideText name = archive.IsSaving() && *cls ? (*cls)->name.ToText() : WideText();
  archive.SerializeWideText(name);
  // After an archive error the member keeps its previous pointer; no lookup is tried with a name
  // that was not fully read.
  if (archive.IsLoading() && !archive.HasError()) {
    *cls = name.IsEmpty() ? nullptr : LoadClassByNameThroughLoaders(name.View(), requiredBase);
  }
  return !archive.HasError();
}
