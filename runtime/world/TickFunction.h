#pragma once
// The per-frame tick of one actor or component, registered with its world.
//
// Groups run in the order of the enumeration, every frame; inside a group in registration
// order. An entry registered while the world ticks first runs on the next frame; an entry
// unregistered (or whose object is destroyed) while the world ticks does not run again, not even
// later in the same frame. With an interval, the tick runs once the scaled time since its last
// run reaches the interval, and is passed that whole time. While the world is paused only
// entries marked tickEvenWhenPaused run, and they are passed the unscaled delta.
#include <cstdint>

class ObjectBase;

enum class TickGroup : uint8_t { PrePhysics, DuringPhysics, PostPhysics, PostUpdateWork, Count };

struct TickFunction {
  // Set in the constructor of the class: false keeps the entry out of the world altogether.
  bool canEverTick = false;
  // Whether it ticks once registered; changed later through the owner's tick switch.
  bool startEnabled = true;
  bool tickEvenWhenPaused = false;
  TickGroup group = TickGroup::PrePhysics;
  float interval = 0.0f;  // seconds between runs; 0 = every frame

  // Kept by the owner and the world. While registered, the world's entry holds its own copy of
  // what the loop reads (enabled, targetActive, interval, tickEvenWhenPaused): the owner's
  // setters pass a change on through World::SyncTickFunction.
  bool enabled = false;
  int32_t listIndex = -1;  // -1: not registered, -2: waiting to enter its group's list
  TickGroup listGroup = TickGroup::PrePhysics;  // the group whose list holds the entry
  bool isComponent = false;
  bool targetActive = true;  // a component's activation, mirrored here so a tick reads one place
  ObjectBase* target = nullptr;  // the object this function is a member of

  bool IsRegistered() const { return listIndex != -1; }
};
