#pragma once
// BindingHandle: the 64-bit identity every bound callable carries, by which its owner finds and
// removes it later. A copy of a callable keeps its handle; a newly made callable takes a fresh one
// from NewDelegateHandle. The value 0 is the null handle (nothing bound).
#include <cstdint>

struct BindingHandle {
  uint64_t Value = 0;

  bool IsValid() const { return Value != 0; }
  friend bool operator==(BindingHandle, BindingHandle) = default;
};

// A handle no other call has answered in this process (thread-safe; never the null handle).
BindingHandle NewDelegateHandle();
