#pragma once
// A ScriptMulticastDelegate member (16 bytes) with its signature function; never stored.
#include <cstring>

#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/reflect/ValueKindDescriptor.h"

class FunctionDescriptor;

class MulticastEventPropertyDescriptor
    : public ValueKindDescriptor<MulticastEventPropertyDescriptor, ScriptMulticastDelegate,
                                 KindInfo{PropertyKind::MulticastEvent, StoredTypeNumber::None, kZeroConstructFlag}> {
 public:
  static MulticastEventPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                     uint64_t memberFlags, const FunctionDescriptor* signature);

  const FunctionDescriptor* signature = nullptr;

  // Exactly the source's bindings, in storage of exactly that many.
  static void AssignValue(ScriptMulticastDelegate& to, const ScriptMulticastDelegate& from);
  static void ClearOne(ScriptMulticastDelegate& value) { value.bindings.Empty(); }
  // Events compare as plain bytes: the same bindings storage (an empty event is all zero).
  static bool SameValue(const ScriptMulticastDelegate& a, const ScriptMulticastDelegate& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  void TypeName(WideText& out) const override { out = u"Event"; }
};
