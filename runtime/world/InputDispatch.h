#pragma once
// One frame of a player's input through a stack of input components (InputComponent.h). The
// stack is given highest priority first. Key events go in arrival order, each down the stack
// until a consuming binding has handled it or a blocking component is passed; then every axis
// binding gets its value (the sum of its keys' values times their scales, leaving out keys a
// consuming axis binding higher up has taken) and its handler runs, every frame (one that rests at
// zero is not called again while its value stays 0). While paused, only bindings that run while
// paused fire; the others' axis values read 0.
//
// Handlers may change bindings and the stack: a component's bindings stay in place while it is
// being walked, bindings added meanwhile join it when the walk ends (for the next event), and
// removed ones are not called after. Bindings whose object is gone are dropped when met.
//
// Key events find their bindings through an index of the whole stack (key -> each component that
// binds it, in stack order), kept for the thread per stack and built again only when bindings, the
// mappings or the stack change; a change made by a handler is seen from the next component (of
// bindings or mappings) or the next event (of the stack itself). The index also plans the axis
// pass (each binding's terms with the keys taken above left out); a handler's change of bindings,
// mappings, key values or the stack is seen from the next binding, the pass going on without the
// plan for the rest of that frame.
#include <span>
#include <vector>

#include "runtime/object/WeakObjectRef.h"

class InputComponent;
class InputMappingStore;
class PlayerInput;

// The references name input components (as the player control's stack does) or nothing.
void DispatchInputFrame(std::span<const WeakObjectRef> stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused);
void DispatchInputFrame(const std::vector<InputComponent*>& stack, PlayerInput& input, const InputMappingStore& mappings,
                        bool paused);
