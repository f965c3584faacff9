/*
 * Creates objects and looks up classes for callers, adding checks in front of the runtime's own
 * calls. The creation helpers all go through CreateObjectOfClass, so its outer check covers them
 * too.
 */
#include "game/library/ObjectCreation.h"

#include "game/central/CentralAccess.h"
#include "game/library/ObjectPaths.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/world/InputComponent.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"

ObjectBase* CreateObjectOfClass(ObjectBase* outer, ClassRecord* cls, NameValue name, uint32_t flags) {
  // A null outer passes through to CreateObject; only a given outer has to be usable.
  if (outer && !IsObjectUsable(outer)) return nullptr;
  return CreateObject(cls, outer, name, flags);
}

ObjectBase* CreateObjectOfClassAlt(ClassRecord* cls, ObjectBase* outer, NameValue name, uint32_t flags) {
  return CreateObjectOfClass(outer, cls, name, flags);
}

ProgramContext* CreateProgramContext(ObjectBase* outer) {
  return AsProgramContext(CreateObjectOfClass(outer, ProgramContextClass()));
}

InputComponent* CreateOutsideClassObject(ObjectBase* outer) {
  // The cast needs no check because the requested class is InputComponent's own, and null stays
  // null.
  return static_cast<InputComponent*>(CreateObjectOfClass(outer, InputComponent::StaticClass()));
}

ClassRecord* FindClassForConstructor(ClassRecord*& out, const WideText& path, const ClassRecord* requiredBase) {
  // The output is always written, so an earlier class does not survive a failure. "/Data/f/N" is
  // loaded as "/Data/f/N.N".
  out = IsSafeObjectPath(path.View()) ? LoadClassByPath(MainObjectPathOf(path.View()), requiredBase) : nullptr;
  if (!out) GW_LOG(LogObjects, Error, "constructor: no usable class at \"%s\"", path.ToUtf8().c_str());
  return out;
}
