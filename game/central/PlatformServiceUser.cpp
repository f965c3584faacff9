#include "game/central/PlatformServiceUser.h"

#include "game/central/BoundCallbackObject.h"
#include "game/central/WorldHub.h"
#include "runtime/object/WeakObjectPtr.h"

namespace {
// The kind of user query that precedes a read (the service's).
constexpr int32_t kUserQueryKind = 1;
}  // namespace

void PlatformServiceUser::ResetEntries(DynamicArray<ResultEntry>& entries, int32_t capacity) {
  entries.Reset();
  if (capacity > 0) entries.Reserve(capacity);
}

void PlatformServiceUser::Refresh(BoundCallbackObject* link) {
  if (!link) return;
  ResetEntries(link->Entries, 0);
  PlatformService* service = GetPlatformService();
  if (!service) return;
  PlatformIdentityHolder identity = service->GetIdentity();
  PlatformUserIdHolder id = identity ? identity->GetUniqueUserId(link->PlatformResultSource) : PlatformUserIdHolder();
  if (!identity || !id) return;
  identity->QueryUser(id, kUserQueryKind, [self = WeakObjectPtr<BoundCallbackObject>(link), id](int32_t code) {
    // The service is looked up again: the one the query started on may have gone.
    if (BoundCallbackObject* target = self.Get()) target->StartRead(id, GetPlatformService(), code);
  });
}
