#pragma once
// The hold-to-activate hurt loop of a player character: while active, the character's first view
// angle offset is driven toward kHurtLoopViewAngle through the local player's entry list, and
// back to 0 when it ends. The character keeps the state; on the answer that the loop started or
// stopped, PlayerCharacterBase::SetHurtLoopActive raises the script event and tells its holder.
#include <cstdint>

class ObjectBase;
class PerObjectEntryList;

// Ours: the view angle the hurt loop turns to, in degrees.
inline constexpr float kHurtLoopViewAngle = 12.0f;
inline constexpr float kHurtLoopSeconds = 1.0f;

struct HurtLoopState {
  uint8_t hurtLoopActive = 0;
};

// What the gates of the character allow (each blocks a start).
struct HurtLoopGates {
  bool holdingBreath = false;
  bool holderBlocked = false;
  bool poseLocked = false;
};

enum class HurtLoopChange : uint8_t { None, Started, Stopped };

// value > 0 starts the loop (once, while the gates are clear), exactly 0 stops it, a negative
// value changes nothing. viewAngleOffset is the character's own offset (a member of character):
// the entry drives it in place.
HurtLoopChange SetHurtLoopActive(PerObjectEntryList* list, ObjectBase* character, HurtLoopState& state,
                                 float& viewAngleOffset, const HurtLoopGates& gates, float value);
