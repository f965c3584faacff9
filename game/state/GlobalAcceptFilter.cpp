/*
 * Keeps one verdict function for the whole process and answers acceptance queries through it.
 */
#include "game/state/GlobalAcceptFilter.h"

namespace {
GlobalAcceptVerdict gVerdict = nullptr;
}

void SetGlobalAcceptFilter(GlobalAcceptVerdict verdict) { gVerdict = verdict; }

bool IsAcceptedByGlobalFilter(const ObjectBase* object) { return object && gVerdict && gVerdict(object); }
