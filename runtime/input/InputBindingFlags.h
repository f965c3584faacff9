#pragma once
// The flag word of every input binding (action and axis bindings alike), fixed once here; every
// caller uses these names, never raw numbers.
//   bit 0 (0x1) consume: once this binding has handled its key or axis, input components of
//               lower priority do not see it this frame;
//   bit 1 (0x2) runs while paused: the binding still fires while the world is paused;
//   bit 2 (0x4) rests at zero (axis bindings): the handler does nothing when given 0 again after
//               a 0, so once it has had a 0 it is not called while the value stays 0 (the value
//               is still kept). Only for handlers whose zero changes nothing but what their
//               last zero already did.
// A new binding consumes and does not run while paused.
#include <cstdint>

namespace InputBindingFlag {
inline constexpr uint32_t kConsumeInput = 1u << 0;
inline constexpr uint32_t kExecuteWhenPaused = 1u << 1;
inline constexpr uint32_t kRestsAtZero = 1u << 2;
inline constexpr uint32_t kDefault = kConsumeInput;
}  // namespace InputBindingFlag

// Press and release, as action bindings name them (0 and 1).
enum class InputEvent : uint8_t { Pressed = 0, Released = 1 };
