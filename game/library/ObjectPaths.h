#pragma once
// Object paths from data: the main-object and class-object completion rules, and loading by such
// paths. Paths come from data and save files, so a path that could name anything outside the
// program's object roots is refused before anything is searched or loaded.
#include <string_view>

#include "core/WideText.h"

class ObjectBase;
struct ClassRecord;

// The object roots a path may begin with (our choice: the data folder, the temporary package and
// the native classes): "/Data/", "/Temp/" (or "/Temp" itself) and "/Script/".
// False for any other start (an absolute file-system path), a ".." or "." segment, an empty
// segment, a backslash, a drive prefix ("C:") or a control character.
bool IsSafeObjectPath(std::u16string_view path);

// A package path without '.' but with '/' becomes the path of its main object: "/A/B" ->
// "/A/B.B". Other paths stay as they are.
WideText MainObjectPathOf(std::u16string_view path);
// A path without '.' becomes the path of its class object: "/A/B" -> "/A/B.B_C".
WideText ClassObjectPathOf(std::u16string_view path);

// Loads (or finds) the main object of the path and keeps it alive; null for an unsafe path,
// nothing loaded, or an object that is not requiredClass (null accepts any class).
ObjectBase* LoadMainObjectByPath(const WideText& path, const ClassRecord* requiredClass);
// Loads (or finds) the class object of the path and keeps it alive; null for an unsafe path or
// nothing loaded. The outer is accepted for the callers' sake; paths name their own packages.
ObjectBase* CompleteClassPathAndLoad(const WideText& path, ObjectBase* outer);
