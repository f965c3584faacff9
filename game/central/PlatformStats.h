#pragma once
// Named float statistics of the hub's platform user: queued on the hub and written through the
// platform's statistics interface, one write in flight at a time.
#include "core/WideText.h"

class WorldHub;

namespace PlatformStats {
// Writes the value under the name for local user 0; refused (with a status text) without a
// service, an identity, a user id or a statistics interface. While the hub's last write is still
// in progress the value waits on the hub and is written, in its own request, when that write
// completes: values offered in one frame all arrive.
void QueueValue(WorldHub* hub, const WideText& name, float value);
}  // namespace PlatformStats
