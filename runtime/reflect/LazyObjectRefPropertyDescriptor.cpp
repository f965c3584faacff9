/*
 * Moves lazy object references to and from text and archives by their path alone. The weak part
 * and the search tag are carried over only by AssignValue, from one live reference to another.
 */
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"

#include "runtime/reflect/TaggedSerializer.h"

LazyObjectRefPropertyDescriptor* LazyObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                            int32_t memberOffset, uint64_t memberFlags,
                                                                            ClassRecord* referencedClass) {
  auto* self = Build<LazyObjectRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->referencedClass = referencedClass;
  return self;
}
void LazyObjectRefPropertyDescriptor::AssignValue(LazyObjectReference& to, const LazyObjectReference& from) {
  to.weak = from.weak;
  to.tag = from.tag;
  to.path.path.Assign(from.path.path);
}
// The reference is replaced as a whole by one built from the text, so its old path does not
// survive.
void LazyObjectRefPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  *static_cast<LazyObjectReference*>(value) = LazyObjectReference(text);
}
void LazyObjectRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const LazyObjectReference*>(value)->path.path;
}
bool LazyObjectRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* reference = static_cast<LazyObjectReference*>(value);
  // Loading reads into this local, which starts empty, so an archive error leaves the reference in
  // memory as it was.
  WideText path = archive.IsSaving() ? reference->path.path : WideText();
  archive.SerializeWideText(path);
  // A loaded reference is resolved when it is first used, never while loading.
  if (archive.IsLoading() && !archive.HasError()) *reference = LazyObjectReference(path);
  return !archive.HasError();
}
