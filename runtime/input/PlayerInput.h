#pragma once
// PlayerInput: the key state of one player. Key events and axis values arrive between frames
// (from the platform, the scripted input feed or a test) and wait; at the start of the player's
// input step (PlayerControl::ProcessPlayerInput, at the start of the world frame) BeginFrame
// applies them: from then until the next frame's step a key that went down is "pressed" (one
// frame only), a key that is down is "held", and ConsumeKey takes "pressed" away for the rest
// of the frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/input/InputBindingFlags.h"
#include "runtime/object/ObjectBase.h"

struct KeyEventRecord {
  NameValue key;
  InputEvent event = InputEvent::Pressed;
};

class PlayerInput : public ObjectBase {
  GW_CLASS(PlayerInput, ObjectBase)

 public:
  // Waiting input, applied at the next BeginFrame. A key event for an axis key or an axis value
  // for a button is refused (false), as is a name that is not a key.
  bool InputKey(NameValue key, InputEvent event, bool gamepad = false);
  bool InputAxis(NameValue key, float value, bool gamepad = false);

  // Starts a frame: clears the last frame's pressed, released and consumed marks and the
  // per-frame axes, then applies the waiting input in arrival order.
  void BeginFrame();
  // The key events applied at the last BeginFrame, in order.
  const std::vector<KeyEventRecord>& GetFrameEvents() const { return frameEvents_; }

  // Went down this frame and not consumed.
  bool IsPressed(NameValue key) const;
  bool IsReleased(NameValue key) const;
  bool IsHeld(NameValue key) const;
  bool IsConsumed(NameValue key) const;
  // Whether any key was consumed this frame (a dispatch asks IsConsumed only then).
  bool AnyKeyConsumed() const { return anyConsumed_; }
  // The key is no longer pressed this frame, and bindings of lower priority do not see it.
  void ConsumeKey(NameValue key);
  // The raw value of an axis key (0 for one never moved).
  float GetKeyValue(NameValue key) const;
  // The same by the key's index in InputKeys::All(), for callers that looked the key up once.
  float GetKeyValueAt(uint32_t keyIndex) const { return keyIndex < keys_.size() ? keys_[keyIndex].value : 0.0f; }
  // Steps whenever key values may have changed (BeginFrame, FlushAll): a reader that took values
  // once for a frame knows when they are no longer current.
  uint64_t ValueChanges() const { return valueChanges_; }
  // Some key's value is not 0 (a key down, a stick off centre): at rest, a frame reads no values.
  bool AnyKeyValue() const { return nonZeroValues_ != 0; }
  bool lastEventFromGamepad = false;

  // The pointer: a screen point in pixels from the top left. The platform places it; the mouse
  // axes applied at BeginFrame move it (MouseY up moves it up the screen). It is reported once it
  // was placed or moved, and while the last event did not come from a gamepad.
  void SetPointerPosition(float x, float y);
  bool HasPointer() const { return pointerKnown_ && !lastEventFromGamepad; }
  // False (out untouched) while no pointer is reported.
  bool GetPointerPosition(float& x, float& y) const;

  void FlushAll();

 private:
  struct KeyState {
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool consumed = false;
    bool resetsEachFrame = false;
    bool marked = false;  // listed in marked_
    float value = 0.0f;
  };
  struct Waiting {
    NameValue key;
    uint32_t keyIndex = 0;  // in InputKeys::All()
    bool isAxis = false;
    bool resetsEachFrame = false;
    InputEvent event = InputEvent::Pressed;
    float value = 0.0f;
    bool gamepad = false;
  };
  const KeyState* Find(NameValue key) const;
  KeyState& StateAt(uint32_t keyIndex);
  void Mark(KeyState& state);
  // Every change of a key's value goes through here, so the count of values that are not 0 holds.
  void SetValue(KeyState& state, float value) {
    nonZeroValues_ += static_cast<int32_t>(value != 0.0f) - static_cast<int32_t>(state.value != 0.0f);
    state.value = value;
  }

  // One state per key of the key table, by its index there (made at the first use): reaching a
  // key's state is no hash lookup. A key never used reads as all clear.
  std::vector<KeyState> keys_;
  // The keys whose per-frame marks (pressed, released, consumed, a per-frame axis value) the next
  // BeginFrame clears; the states stay where they are.
  std::vector<KeyState*> marked_;
  bool anyConsumed_ = false;
  uint64_t valueChanges_ = 0;
  int32_t nonZeroValues_ = 0;
  bool pointerKnown_ = false;
  float pointerX_ = 0.0f;
  float pointerY_ = 0.0f;
  std::vector<Waiting> waiting_;
  std::vector<KeyEventRecord> frameEvents_;
};
