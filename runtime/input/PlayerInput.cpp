/*
 * Key events and axis values pass through two stages: InputKey and InputAxis check the name
 * against the key table and queue a record, and BeginFrame turns the queue into the state that the
 * queries read. A query between two BeginFrame calls therefore doesn't see input that arrived in
 * the meantime. States sit in a table indexed like the key table, and the marked list holds
 * pointers into it, so the two have to be emptied together.
 */
#include "runtime/input/PlayerInput.h"

#include "runtime/reflect/Describe.h"

#include "runtime/input/InputKeys.h"

GW_DESCRIBE_CLASS(PlayerInput, d) { (void)d; }

namespace {

// Pointer subtraction gives the index, so the record must be the table's own entry, as
// InputKeys::Find hands it out here, and not a copy.
uint32_t KeyIndexOf(const KeyRecord& record) {
  return static_cast<uint32_t>(&record - InputKeys::All().data());
}

}  // namespace

PlayerInput::KeyState& PlayerInput::StateAt(uint32_t keyIndex) {
  // Sized once for the whole key table: growing it later would move the states and leave the
  // pointers in marked_ dangling.
  if (keys_.empty()) keys_.resize(InputKeys::All().size());
  return keys_[keyIndex];
}

bool PlayerInput::InputKey(NameValue key, InputEvent event, bool gamepad) {
  const KeyRecord* record = InputKeys::Find(key);
  if (!record || record->IsAxis()) return false;
  // Filled in place: every key event of every frame comes through here.
  Waiting& waiting = waiting_.emplace_back();
  waiting.key = record->name;
  waiting.keyIndex = KeyIndexOf(*record);
  waiting.event = event;
  waiting.gamepad = gamepad;
  return true;
}

bool PlayerInput::InputAxis(NameValue key, float value, bool gamepad) {
  const KeyRecord* record = InputKeys::Find(key);
  if (!record || !record->IsAxis()) return false;
  waiting_.push_back({record->name, KeyIndexOf(*record), true, record->resetsEachFrame, InputEvent::Pressed, value, gamepad});
  return true;
}

void PlayerInput::SetPointerPosition(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerKnown_ = true;
}

bool PlayerInput::GetPointerPosition(float& x, float& y) const {
  if (!HasPointer()) return false;
  x = pointerX_;
  y = pointerY_;
  return true;
}

void PlayerInput::BeginFrame() {
  ++valueChanges_;
  frameEvents_.clear();
  // Only the keys marked last frame are cleared: the walk does not grow with every key ever used.
  for (KeyState* state : marked_) {
    state->pressed = state->released = state->consumed = false;
    if (state->resetsEachFrame) SetValue(*state, 0.0f);
    state->marked = false;
  }
  marked_.clear();
  anyConsumed_ = false;
  for (const Waiting& input : waiting_) {
    KeyState& state = StateAt(input.keyIndex);
    lastEventFromGamepad = input.gamepad;
    if (input.isAxis) {
      static const NameValue kMouseX("MouseX");
      static const NameValue kMouseY("MouseY");
      if (input.key == kMouseX || input.key == kMouseY) {
        // Mouse movement adds up over the frame's events: 3 and then 4 on MouseX move the pointer
        // by 7. MouseY is subtracted because screen y grows downwards.
        if (input.key == kMouseX) pointerX_ += input.value;
        else pointerY_ -= input.value;
        pointerKnown_ = true;
      }
      SetValue(state, input.value);
      state.resetsEachFrame = input.resetsEachFrame;
      // An axis that does not reset keeps its value until its next event, so it needs no mark for
      // clearing.
      if (state.resetsEachFrame) Mark(state);
      continue;
    }
    Mark(state);
    if (input.event == InputEvent::Pressed) {
      // A repeat press of a key already down is not a new press.
      if (state.held) continue;
      // A tap within one frame is not lost: after a press and a release, pressed and released are
      // both true, held is false and the value is back to 0.
      state.held = state.pressed = true;
      SetValue(state, 1.0f);
    } else {
      if (!state.held) continue;
      state.held = false;
      state.released = true;
      SetValue(state, 0.0f);
    }
    frameEvents_.push_back({input.key, input.event});
  }
  waiting_.clear();
}

const PlayerInput::KeyState* PlayerInput::Find(NameValue key) const {
  // Before the table exists the queries answer false or 0 without looking up the name.
  if (keys_.empty()) return nullptr;
  const KeyRecord* record = InputKeys::Find(key);
  return record ? &keys_[KeyIndexOf(*record)] : nullptr;
}

bool PlayerInput::IsPressed(NameValue key) const {
  const KeyState* state = Find(key);
  return state && state->pressed && !state->consumed;
}

bool PlayerInput::IsReleased(NameValue key) const {
  const KeyState* state = Find(key);
  return state && state->released && !state->consumed;
}

bool PlayerInput::IsHeld(NameValue key) const {
  const KeyState* state = Find(key);
  return state && state->held;
}

bool PlayerInput::IsConsumed(NameValue key) const {
  const KeyState* state = Find(key);
  return state && state->consumed;
}

void PlayerInput::ConsumeKey(NameValue key) {
  const KeyRecord* record = InputKeys::Find(key);
  if (!record) return;
  KeyState& state = StateAt(KeyIndexOf(*record));
  // Held and the value stay as they are. The mark makes the next BeginFrame lift the consumption,
  // even for a key that had no event this frame.
  state.consumed = true;
  anyConsumed_ = true;
  Mark(state);
}

void PlayerInput::Mark(KeyState& state) {
  if (state.marked) return;
  state.marked = true;
  marked_.push_back(&state);
}

float PlayerInput::GetKeyValue(NameValue key) const {
  const KeyState* state = Find(key);
  return state ? state->value : 0.0f;
}

void PlayerInput::FlushAll() {
  ++valueChanges_;
  keys_.clear();
  // Set directly, since the states are dropped without passing through SetValue. The pointer
  // position is kept, and a key that was down needs a new press before its release counts.
  nonZeroValues_ = 0;
  marked_.clear();
  anyConsumed_ = false;
  waiting_.clear();
  frameEvents_.clear();
}
