#pragma once
// Level travel's validation of a level against the registered levels: a level that the progress
// catalogue maps to a folder must have its level file there. The path is built from data (the
// folder text), so it is checked before it reaches the file system: it must be an object path
// "/Data/<folder>/<Level>.<Level>" of plain names, never one that climbs out of the data folder
// or points anywhere else.
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

// Our choices: the level that always passes (the hub), and the separator between a level's
// package and object name.
inline constexpr char16_t kAlwaysTravelLevel[] = u"Hub";
inline constexpr char16_t kLevelObjectSeparator[] = u".";

// P = folderText + level + "." + level (folderText left out when empty, as "/Data/levels/" is
// where a bare level name lives); true when P is a data path whose level file exists.
bool IsLevelInFolderRegistered(const WideText& folderText, NameValue level);
