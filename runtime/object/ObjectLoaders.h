#pragma once
// The loaders behind object paths. Loading by path or by class name belongs to the asset layer
// (runtime/assets/AssetRegistry.h says what each load does), which sits above objects and
// reflection; it sets its loaders here before main, so that object paths, lazy references and
// the tagged serialiser can load without including it. While none are set, every load answers
// null. Game thread only, like the loads themselves.
#include <string_view>

#include "core/WideText.h"

class ObjectBase;
struct ClassRecord;

struct ObjectLoaders {
  ObjectBase* (*loadObjectByPath)(const WideText& path, const ClassRecord* requiredClass) = nullptr;
  ClassRecord* (*loadClassByName)(std::u16string_view className, const ClassRecord* requiredBase) = nullptr;
  ClassRecord* (*loadClassByPath)(const WideText& path, const ClassRecord* requiredBase) = nullptr;
};

void SetObjectLoaders(const ObjectLoaders& loaders);

ObjectBase* LoadObjectThroughLoaders(const WideText& path, const ClassRecord* requiredClass);
ClassRecord* LoadClassByNameThroughLoaders(std::u16string_view className, const ClassRecord* requiredBase);
ClassRecord* LoadClassByPathThroughLoaders(const WideText& path, const ClassRecord* requiredBase);
