/*
 * Keeps a running count and the newest request, each new one overwriting the last.
 */
#include "runtime/engine/PlayerSession.h"

namespace PlayerSession {
namespace {
int32_t confirmCount = 0;
ConfirmRecord lastConfirm;
}  // namespace

void Confirm(ObjectBase* worldContext, ObjectBase* playerControl, const ConfirmOptions& options) {
  ++confirmCount;
  // Held weakly: the record does not keep these objects alive, and they may be gone when it is
  // read.
  lastConfirm.WorldContext.Set(worldContext);
  lastConfirm.PlayerControl.Set(playerControl);
  lastConfirm.Options = options;
}

int32_t GetConfirmCount() { return confirmCount; }
const ConfirmRecord& GetLastConfirm() { return lastConfirm; }

void ResetConfirms() {
  confirmCount = 0;
  lastConfirm = ConfirmRecord();
}

}  // namespace PlayerSession
