#pragma once
// SpawnFromTemplates: one more copy of a stored level in the running world, as a sub-level
// instance that the world streams in. The level is the data file of the object path
// "/Data/<folder>/<level>" ("/Data/<level>" for an empty folder); both texts must be plain names
// (no separators, "..", dots or control characters), so a path built from data never leaves the
// data folder.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"

class ObjectBase;

// Our choices of the path pieces and the unique-name infix.
inline constexpr char16_t kLevelPathRoot[] = u"/Data/";
inline constexpr char16_t kLevelPathSeparator[] = u"/";
inline constexpr char16_t kInstanceNameInfix[] = u"_Serial_";
inline constexpr Vector3 kPieceScale{1.0f, 1.0f, 1.0f};

// The object path of a level file; false (and no path) when folder or level is not a plain name.
bool ComposeLevelPath(const WideText& folder, const WideText& level, WideText& path);
// Whether a level file exists under the path.
bool LevelFileExists(const WideText& path);

// The new sub-level instance (a StreamingLevel the world streams in), named "<level>_Serial_<n>",
// placed at the location and rotation; null with nothing added: no world, a path that is
// refused, or no level under it.
ObjectBase* SpawnFromTemplates(ObjectBase* context, WideText folder, WideText level, int32_t serial,
                               const Vector3& location, const Rotation& rotation);
