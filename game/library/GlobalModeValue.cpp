/*
 * Keeps one number behind a getter and a setter, separate from
 * GameplayLibraryFunctions::ModeValue.
 */
#include "game/library/GlobalModeValue.h"

namespace {
int32_t gModeValue = 0;
}  // namespace

int32_t GetGlobalModeValue() { return gModeValue; }
void SetGlobalModeValue(int32_t value) { gModeValue = value; }
