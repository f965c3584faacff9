/*
 * Provides actors and components that write their life-cycle calls as "name:event" strings to one
 * shared list, and count their ticks with the last delta. Entries from actors and their components
 * land in the same list, so a test can check the order between them. Function members let a test
 * run its own code inside an actor's callbacks.
 */
#pragma once
// Actors and components that record what happens to them, for the world tests.
#include <functional>
#include <string>
#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

namespace worldtest {

// The static of an inline function is one object for the whole program, so entries pile up across
// tests until someone clears the list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
inline void Record(const ObjectBase* who, const char* what) { Events().push_back(who->GetName().ToNarrowString() + ":" + what); }

class RecordingComponent : public PlacedComponent {
  GW_CLASS(RecordingComponent, PlacedComponent)
 public:
  RecordingComponent() { componentTick.canEverTick = true; }
  void TickComponent(float deltaSeconds) override {
    ++ticks;
    lastDelta = deltaSeconds;
  }
  int ticks = 0;
  float lastDelta = 0;
  Box localBounds;
  Box GetLocalBounds() const override { return localBounds; }

 protected:
  // Starting calls run the base first and ending calls run it last, so an entry is written while
  // the base's part is still in place.
  void OnRegister() override {
    Super::OnRegister();
    Record(this, "register");
  }
  void OnUnregister() override {
    Record(this, "unregister");
    Super::OnUnregister();
  }
  void OnStartPlay() override {
    Super::OnStartPlay();
    Record(this, "start");
  }
  void OnEndPlay(EndPlayReason reason) override {
    // Only destruction gets its own text; other reasons are all recorded as "end".
    Record(this, reason == EndPlayReason::Destroyed ? "end-destroyed" : "end");
    Super::OnEndPlay(reason);
  }
};

class RecordingActor : public Actor {
  GW_CLASS(RecordingActor, Actor)
 public:
  RecordingActor() {
    primaryTick.canEverTick = true;
    root = CreateDefaultSubobject<RecordingComponent>(NameValue("Root"));
    AssignRootComponent(root);
  }
  void Tick(float deltaSeconds) override {
    Super::Tick(deltaSeconds);
    ++ticks;
    lastDelta = deltaSeconds;
    // Runs after the counters, so the first call sees ticks at 1. It stays last because the
    // callback may destroy this actor.
    if (onTick) onTick(this);
  }
  RecordingComponent* root = nullptr;
  int ticks = 0;
  float lastDelta = 0;
  std::function<void(RecordingActor*)> onTick;
  std::function<void(RecordingActor*)> onStartPlay;
  std::function<void(RecordingActor*)> onEndPlay;

 protected:
  void OnConstruction(const Transform& transform) override {
    Super::OnConstruction(transform);
    Record(this, "construction");
  }
  void OnStartPlay() override {
    Super::OnStartPlay();
    Record(this, "start");
    if (onStartPlay) onStartPlay(this);
  }
  void OnEndPlay(EndPlayReason reason) override {
    Record(this, reason == EndPlayReason::Destroyed ? "end-destroyed" : "end");
    // The hook comes after the entry is recorded but before the base ends play.
    if (onEndPlay) onEndPlay(this);
    Super::OnEndPlay(reason);
  }
};

class DerivedRecordingActor : public RecordingActor {
  GW_CLASS(DerivedRecordingActor, RecordingActor)
};

// An actor with no tick and no components.
class PlainActor : public Actor {
  GW_CLASS(PlainActor, Actor)
};

}  // namespace worldtest
