/*
 * Keeps one value per live object in a short list searched in order. Changes first purge pairs
 * whose object is gone; lookups merely pass over them.
 */
#include "runtime/engine/ObjectValueList.h"

void ObjectValueList::DropGone() {
  for (int32_t i = 0; i < pairs.Num();) {
    // The index stays put after a removal, because the next pair has moved into this slot.
    if (!pairs[i].object.Get()) pairs.RemoveAt(i);  // the storage is kept
    else ++i;
  }
}

void ObjectValueList::Set(const InterfaceReference& reference, float value) {
  if (!reference.object) return;
  DropGone();
  for (ObjectValuePair& pair : pairs) {
    if (pair.object.Get() == reference.object) {
      pair.value = value;
      return;
    }
  }
  pairs.Add(ObjectValuePair{value, WeakObjectRef(reference.object)});
}

void ObjectValueList::Remove(const InterfaceReference& reference) {
  if (!reference.object) return;
  DropGone();
  for (int32_t i = 0; i < pairs.Num();) {
    if (pairs[i].object.Get() == reference.object) pairs.RemoveAt(i);
    else ++i;
  }
}

const ObjectValuePair* ObjectValueList::Find(const ObjectBase* object) const {
  if (!object) return nullptr;
  for (const ObjectValuePair& pair : pairs)
    if (pair.object.Get() == object) return &pair;
  return nullptr;
}
