/*
 * Finds states by name in a list and runs copies of their callbacks. During leave the current name
 * is still the old one; during enter it is already the new one.
 */
#include "game/framework/StateHost.h"

#include "runtime/reflect/Describe.h"

const StateHost::State* StateHost::Find(NameValue name) const {
  for (const State& state : states_)
    if (state.Name == name) return &state;
  return nullptr;
}

bool StateHost::SwitchTo(NameValue name) {
  const State* next = Find(name);
  if (!next) return false;
  // Copies: a callback may register states and move the list.
  if (const State* previous = Find(current_)) {
    const std::function<void()> leave = previous->Leave;
    if (leave) leave();
  }
  current_ = name;
  // Searched again because the leave callback may have moved the list, which would leave next
  // dangling.
  const std::function<void()> enter = Find(name)->Enter;
  if (enter) enter();
  return true;
}

void StateHost::Update(float deltaSeconds) {
  const State* state = Find(current_);
  if (!state || !state->Update) return;
  const std::function<void(float)> update = state->Update;
  update(deltaSeconds);
}

GW_DESCRIBE_CLASS(StateHost, d) { (void)d; }
