#pragma once
// SaveFlagTable: the save data's option flags, a map from a one-byte key to a bool.
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"

#include <cstdint>

class ObjectBase;

using SaveFlagTable = KeyedMap<uint8_t, bool, ByteKeyTraits>;
// The table of byte keys with int values; the same rules as the flag table.
using KeyedFlagValueTable = KeyedMap<uint8_t, int32_t, ByteKeyTraits>;

// Adds the key with flag false (an existing key is reset to false); answers the element index.
int32_t AddSaveFlagEntry(SaveFlagTable& table, uint8_t key, bool* wasPresent = nullptr);
// Adds the key with the given flag (an existing key takes it); answers the element index.
int32_t AddSaveFlagValue(SaveFlagTable& table, uint8_t key, bool flag, bool* wasPresent = nullptr);

// Adds the key with the value (an existing key takes it); answers the element index.
int32_t AddKeyedFlagValue(KeyedFlagValueTable& table, uint8_t key, int32_t value, bool* wasPresent = nullptr);

// The flag of the context's current save data; false without manager, save data or key.
bool GetSaveFlag(ObjectBase* context, uint8_t key);
// How many of the keys 0 to 19 are present with a true flag.
int32_t CountSetSaveFlags(ObjectBase* context);

// The hint bytes of the save's progress record: SetSaveByteOption marks option 0 to 4 as met (the
// record's five bytes; others change nothing, and nothing without save data), and the hint flag
// reads whether all five are met, after which nothing asks for them again.
void SetSaveByteOption(ObjectBase* context, int32_t option);
bool GetProgressHintFlag(ObjectBase* context);
