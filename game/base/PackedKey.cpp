/*
 * Maps a name to its position among four fixed names.
 */
#include "game/base/PackedKey.h"

int32_t ComparePackedKey(NameValue name) {
  static const NameValue names[4] = {NameValue(PackedKeyNames[0]), NameValue(PackedKeyNames[1]),
                                     NameValue(PackedKeyNames[2]), NameValue(PackedKeyNames[3])};
  for (int32_t i = 0; i < 4; ++i) {
    if (name == names[i]) return i;
  }
  // Unknown names therefore share answer 0 with Bronze.
  return 0;
}
