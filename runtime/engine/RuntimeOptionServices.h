#pragma once
// The small runtime services the user options push values into. Each stores what it is given
// and answers it back; nothing else in the runtime reads them. Game thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/StdFunction.h"
#include "core/WideText.h"

class ObjectBase;

// The country-code service: the player's country code.
void SetRuntimeCountryCode(const WideText& code);
WideText GetRuntimeCountryCode();

// The runtime's global switch (one bool).
void SetRuntimeGlobalSwitch(bool on);
bool GetRuntimeGlobalSwitch();

namespace GameQueries {
// The three-valued mode switch (0..2; other values are clamped).
void SetModeA(ObjectBase* context, int32_t mode);
int32_t GetModeA(ObjectBase* context);
}  // namespace GameQueries

// Service commands: queued records run later, where the runtime runs its service commands
// (RunServiceCommands, each frame from the core ticker). The caller does not wait.
void SubmitServiceCommand(std::function<void()> command);
int32_t RunServiceCommands();

// The indexed value service: a state and a value for each of the indices 0 and 1 (state 0 and
// value 0 until set). Another index answers state 0 and value 0, and a set for it changes
// nothing.
inline constexpr int32_t kRuntimeIndexedValueCount = 2;
void SetRuntimeIndexedValue(int32_t index, int32_t state, double value);
int32_t GetRuntimeIndexedState(int32_t index);
double GetRuntimeIndexedValue(int32_t index);

// The module lookup service: a byte list kept for each text key (empty for a key never set).
void SetRuntimeModuleLookup(std::u16string_view key, std::vector<uint8_t> bytes);
std::vector<uint8_t> LookupRuntimeModule(std::u16string_view key);
