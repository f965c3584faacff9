/*
 * Builds the descriptor of a lazy class reference, which keeps its required base apart from the
 * inherited referencedClass.
 */
#include "runtime/reflect/LazyClassRefPropertyDescriptor.h"

#include "runtime/object/ObjectBase.h"

LazyClassRefPropertyDescriptor* LazyClassRefPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                          int32_t memberOffset, uint64_t memberFlags,
                                                                          ClassRecord* requiredBase) {
  auto* self = Build<LazyClassRefPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->requiredBase = requiredBase;
  // The inherited field gets ObjectBase's class whatever base is passed; the narrower limit is in
  // requiredBase alone.
  self->referencedClass = ObjectBase::StaticClass();
  return self;
}
