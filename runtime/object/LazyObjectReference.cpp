/*
 * Resolves lazy references from the cheapest step to the dearest: the weak part, a search by path,
 * then a load. The tag remembers the serial of the last recorded search, so repeated misses cost
 * one comparison until the serial moves.
 */
#include "runtime/object/LazyObjectReference.h"

#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/ObjectSearchSerial.h"
#include "runtime/object/ClassRecord.h"

void LazyObjectReference::SetObject(const ObjectBase* object) {
  weak.Set(object);
  path.path = GetObjectPathName(object);
  tag = 0;
}

namespace {

// The search step: by path when the serial moved since the last recorded search.
void SearchByPath(LazyObjectReference& reference) {
  if (reference.tag == ObjectSearchSerial || reference.path.IsEmpty()) return;
  ObjectBase* found = reference.path.FindObject();
  reference.weak.Set(found);
  // A miss is recorded only while ObjectSearchRetryFlag is clear; otherwise the next call searches
  // again.
  if (found || !ObjectSearchRetryFlag) reference.tag = ObjectSearchSerial;
}

}  // namespace

ObjectBase* ResolveLazyObjectReference(LazyObjectReference& reference) {
  if (ObjectBase* object = reference.weak.Get()) return object;
  SearchByPath(reference);
  if (ObjectBase* object = reference.weak.Get()) return object;
  if (reference.path.IsEmpty()) return nullptr;
  reference.path.LoadObject();
  if (ObjectBase* object = reference.weak.Get()) return object;
  // Runs a real search only if the serial moved during the load or the earlier miss went
  // unrecorded.
  SearchByPath(reference);
  return reference.weak.Get();
}

ObjectBase* ResolveLazyObjectReferenceWithoutLoad(LazyObjectReference& reference) {
  if (ObjectBase* object = reference.weak.Get()) return object;
  SearchByPath(reference);
  return reference.weak.Get();
}

ClassRecord* ResolveLazyClassReference(LazyObjectReference& reference) {
  // Works from the path alone and leaves the weak part and tag untouched.
  if (reference.path.IsEmpty()) return nullptr;
  if (ClassRecord* known = FindClassByName(reference.path.GetShortName().View())) return known;
  return LoadClassByPathThroughLoaders(reference.path.path, nullptr);
}
