/*
 * Builds event descriptors and copies the bindings of one event into another, entry by entry.
 */
#include "runtime/reflect/MulticastEventPropertyDescriptor.h"

MulticastEventPropertyDescriptor* MulticastEventPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                              int32_t memberOffset, uint64_t memberFlags,
                                                                              const FunctionDescriptor* signature) {
  auto* self = Build<MulticastEventPropertyDescriptor>(memory, memberOffset, memberFlags);
  self->signature = signature;
  return self;
}
void MulticastEventPropertyDescriptor::AssignValue(ScriptMulticastDelegate& to, const ScriptMulticastDelegate& from) {
  // Without this check, copying an event onto itself would empty the bindings before the loop
  // could read them.
  if (&to == &from) return;
  to.bindings.Empty(from.bindings.Num());
  for (const ScriptDelegate& entry : from.bindings) to.bindings.Add(entry);
}
