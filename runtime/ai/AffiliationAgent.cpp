/*
 * Keeps one process-wide attitude hook; setting another replaces it, and null clears it.
 */
#include "runtime/ai/AffiliationAgent.h"

namespace {
AttitudeHook attitudeHook = nullptr;
}

void SetAttitudeHook(AttitudeHook hook) { attitudeHook = hook; }

AttitudeHook GetAttitudeHook() { return attitudeHook; }
