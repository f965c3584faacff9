#pragma once
// The runtime's registry of shared runtime objects and MakeSharedFast, which fills it. The
// start-up makes one such object when the engine has been initialised; the registry keeps it
// alive (its holder is the only strong one) until the process ends or a newer one replaces it.
// Game thread only, like the fast holders it keeps.
#include <cstddef>
#include <cstdint>

#include "core/SharedHolder.h"

// A runtime-owned block of state (192 bytes), made zeroed. Its enable-shared hook does nothing.
struct RuntimeSharedObject {
  alignas(16) uint8_t bytes[192] = {};
  void DoNothing(const void*, const void*, const void*) {}
};
static_assert(sizeof(RuntimeSharedObject) == 192);

class RuntimeSharedObjects {
 public:
  static RuntimeSharedObjects& Get() {
    static RuntimeSharedObjects* registry = new RuntimeSharedObjects();
    return *registry;
  }
  // Keeps a copy of the holder (strong + 1); the one it kept before is released.
  void Keep(const SharedHolder<RuntimeSharedObject>& holder) { kept_ = holder; }
  const SharedHolder<RuntimeSharedObject>& GetKept() const { return kept_; }

 private:
  RuntimeSharedObjects() = default;
  SharedHolder<RuntimeSharedObject> kept_;
};

// Makes a RuntimeSharedObject with a new controller (strong 1, weak 1), hands a copy of its
// holder to the registry and releases out's: afterwards the registry holds it alone and out is
// empty.
void MakeSharedFast(SharedHolder<RuntimeSharedObject>& out);

// Adds, once per process, the start-up's handler that calls MakeSharedFast when the engine has
// been initialised.
void AddSharedObjectStartupHandler();
