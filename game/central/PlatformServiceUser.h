#pragma once
// PlatformServiceUser: refreshing the result entries of the hub's link object from the platform
// service: the entries are emptied at once, then a user query of the link's local user starts
// a read (BoundCallbackObject::StartRead) when it completes. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"

class BoundCallbackObject;
struct ResultEntry;

namespace PlatformServiceUser {
// Empties Entries (always, even without a service) and starts the query; nothing more without a
// service, an identity or a user id.
void Refresh(BoundCallbackObject* link);
// Destroys every entry and sets the count to 0, keeping at least capacity n.
void ResetEntries(DynamicArray<ResultEntry>& entries, int32_t capacity);
}  // namespace PlatformServiceUser
