/*
 * Casts the object to an actor, finds the entry list through the context and passes both to
 * AddObjectEntryAtPlace, with the caller's values unchanged and the last two arguments fixed at
 * zero.
 */
#include "game/characters/ObjectEntryAtTransform.h"

#include "game/characters/PerObjectEntryList.h"
#include "runtime/world/Actor.h"

void AddObjectEntryAtTransform(ObjectBase* context, ObjectBase* object, const Transform& transform,
                               const Vector3& offset, float duration, uint8_t curveKind, uint8_t useViewRotation,
                               uint8_t optionA) {
  Actor* placed = CastObject<Actor>(object);
  if (!placed) return;
  PerObjectEntryList* list = GetPerObjectEntryList(context);
  if (!list) return;
  AddObjectEntryAtPlace(list, placed, transform, offset, duration, curveKind, useViewRotation, optionA, 0, 0);
}
