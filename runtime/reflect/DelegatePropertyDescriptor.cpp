/*
 * Builds a delegate member's descriptor, removing the kDelegateClearedFlags bits from the given
 * flags and keeping the signature pointer.
 */
#include "runtime/reflect/DelegatePropertyDescriptor.h"

DelegatePropertyDescriptor* DelegatePropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                  uint64_t memberFlags, const FunctionDescriptor* signature) {
  auto* self = Build<DelegatePropertyDescriptor>(memory, memberOffset, memberFlags & ~kDelegateClearedFlags);
  self->signature = signature;
  return self;
}
