#pragma once
// Level name text utilities: the split of a text at a separator, and (with the world) the short
// name of the level that owns an object.
#include <cstdint>
#include <string_view>

#include "core/WideText.h"

class ObjectBase;

// The two separators of a level's short name (our choice): the part after the first '_' (not at
// the start), up to the last '-' after it: "Lvl_Meadow-2" -> "Meadow".
inline constexpr char16_t LevelPrefixSeparator = u'_';
inline constexpr char16_t LevelVariantSeparator = u'-';

enum class TextCase : uint8_t { Sensitive = 0, Ignore = 1 };
enum class SearchFrom : uint8_t { Start = 0, End = 1 };

// The index of the first (from the start) or last (from the end) occurrence of needle in text,
// or -1; an empty needle is never found.
int32_t FindTextIn(std::u16string_view text, std::u16string_view needle, TextCase textCase, SearchFrom from);

// Splits text at the first or last occurrence of the separator: left (when given) becomes the
// part before it, right (when given) the part after it. False, and both outputs untouched, when
// the separator does not occur.
bool SplitTextAtSeparator(const WideText& text, const WideText& separator, WideText* left, WideText* right,
                          TextCase textCase, SearchFrom from);

// The short name of a level name text by the rules above.
WideText ShortLevelNameOf(std::u16string_view levelName);
// The short name of the level that owns the object (see the separators above); empty when the
// object's owner is no level.
WideText GetOwningLevelShortName(const ObjectBase* object);
