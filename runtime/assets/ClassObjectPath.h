#pragma once
// Class objects named by object path: "<package>.<Name><suffix>" stands for the class that the
// class path "<package>.<Name>" resolves to (LoadClassByPath), so one list of object paths can
// name assets and classes alike. <Name> must be the package's own last segment.
#include <string_view>

#include "core/WideText.h"

struct ClassRecord;

// The class, checked against requiredBase as LoadClassByPath checks it; null for an empty
// suffix, a path whose object name is not the package's name followed by suffix, or no class
// (a data path whose file is missing or no class file, one without "parent", loads nothing).
ClassRecord* LoadClassByClassObjectPath(const WideText& path, std::u16string_view suffix, const ClassRecord* requiredBase);
