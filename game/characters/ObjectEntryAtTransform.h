#pragma once
// AddObjectEntryAtTransform: moves an actor to a transform through the local player's list of
// timed transitions (PerObjectEntryList), for callers that hold only a context object.
#include <cstdint>

#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"

class ObjectBase;

// Nothing when object is not an actor, or the context has no world or no list. The four values
// are the entry's duration, curve kind, view-rotation start and first option.
void AddObjectEntryAtTransform(ObjectBase* context, ObjectBase* object, const Transform& transform,
                               const Vector3& offset, float duration, uint8_t curveKind, uint8_t useViewRotation,
                               uint8_t optionA);
