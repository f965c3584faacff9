#include "core/BindingHandle.h"

#include <atomic>

BindingHandle NewDelegateHandle() {
  // Callables are made on the game thread, but the runtime's workers make some too.
  static std::atomic<uint64_t> last{0};
  return BindingHandle{last.fetch_add(1, std::memory_order_relaxed) + 1};
}
