#pragma once
// The process-wide filter whose verdict softens some hits (a watcher's hit deals 1.0 instead of
// 50.0 to an accepted target; the damage-over-time component spares an accepted owner). No
// verdict is installed by default: nothing is accepted.
#include "runtime/object/ObjectBase.h"

using GlobalAcceptVerdict = bool (*)(const ObjectBase* object);
// Installs the verdict (null removes it).
void SetGlobalAcceptFilter(GlobalAcceptVerdict verdict);
// False for null, and without a verdict.
bool IsAcceptedByGlobalFilter(const ObjectBase* object);
