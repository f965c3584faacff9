/*
 * Keeps one process-wide set of loader function pointers and forwards each load request to the
 * matching pointer, answering null when that pointer is unset.
 */
#include "runtime/object/ObjectLoaders.h"

namespace {
// Constant-initialised, so a loader set by another file's static initialiser is never overwritten.
constinit ObjectLoaders gLoaders{};
}  // namespace

// Replaces all three pointers together, so a member left null in the argument switches that kind
// of load off.
void SetObjectLoaders(const ObjectLoaders& loaders) { gLoaders = loaders; }

ObjectBase* LoadObjectThroughLoaders(const WideText& path, const ClassRecord* requiredClass) {
  return gLoaders.loadObjectByPath ? gLoaders.loadObjectByPath(path, requiredClass) : nullptr;
}

ClassRecord* LoadClassByNameThroughLoaders(std::u16string_view className, const ClassRecord* requiredBase) {
  return gLoaders.loadClassByName ? gLoaders.loadClassByName(className, requiredBase) : nullptr;
}

ClassRecord* LoadClassByPathThroughLoaders(const WideText& path, const ClassRecord* requiredBase) {
  return gLoaders.loadClassByPath ? gLoaders.loadClassByPath(path, requiredBase) : nullptr;
}
