#pragma once
// PlayerSession: the platform's player-session requests, made from a world context for a player
// control. This platform has no account switch to hand the request to: it keeps the count of
// confirmations and the last request, so a caller (and a test) can tell one was made. Game thread
// only.
#include <cstdint>

#include "runtime/object/WeakObjectRef.h"

class ObjectBase;

namespace PlayerSession {

// The option record of a confirmation: one byte, passed on as given.
struct ConfirmOptions {
  uint8_t Flag = 0;
};

// The last confirmation: its world context, its player control and its options.
struct ConfirmRecord {
  WeakObjectRef WorldContext;
  WeakObjectRef PlayerControl;
  ConfirmOptions Options;
};

// Records the request; a null context or control is recorded as given.
void Confirm(ObjectBase* worldContext, ObjectBase* playerControl, const ConfirmOptions& options);
int32_t GetConfirmCount();
const ConfirmRecord& GetLastConfirm();
// Back to no confirmation at all (tests).
void ResetConfirms();

}  // namespace PlayerSession
