#pragma once
// Small gameplay actors whose handlers other classes and scripts call by name: the touch-selected
// actor (the player's control selects it on touch once its requirements are met) and the handler
// actor (a forwarded text call, a start that runs once, a clearable flag, a collision refresh and
// the linked character test). The object flag-bit accessors and the always-true test sit below.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

// One condition of a touch-selected actor; scripts set Met.
class TouchRequirement : public ObjectBase {
  GW_CLASS(TouchRequirement, ObjectBase)

 public:
  uint8_t Met = 0;
};

class TouchSelectActor : public Actor {
  GW_CLASS(TouchSelectActor, Actor)

 public:
  TouchSelectActor();

  uint8_t SelectEnabled = 1;  // our default: selectable as placed
  // A requirement that is gone counts as not met, so a lost condition never opens the selection.
  DynamicArray<WeakObjectPtr<TouchRequirement>> Requirements;

  BoxVolume* Area = nullptr;  // owned sub-object, the root, whose overlaps select it

  void OnStartPlay() override;
  // Nothing unless SelectEnabled and every requirement is met; then a touching character whose
  // controller is the local player control selects this actor.
  void SelectOnTouch(Actor* other);

 private:
  void OnAreaBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};

class GameplayHandlerActor : public Actor {
  GW_CLASS(GameplayHandlerActor, Actor)

 public:
  // The first status text of a forwarded text call (our choice, 34 characters).
  static constexpr const char16_t* kForwardedTextStatus = u"GameplayHandlerActor ran the text:";

  GameplayHandlerActor();

  uint8_t BaseDone = 0;
  uint8_t Flag = 0;
  WeakObjectPtr<Actor> LinkedCharacter;  // a GameCharacter; another actor counts as none

  BoxVolume* Body = nullptr;  // owned sub-object, the root

  // The runtime's text call first; when it ran, the two status texts go to the on-screen message
  // call and the answer is true.
  bool ForwardTextOperation(const WideText& text, ObjectBase* output, ObjectBase* executor, bool force);
  // The start of play runs once, also when the actor is started again (a level re-added).
  void OnStartPlay() override { RunBaseOnce(); }
  void RunBaseOnce();
  void ClearActorFlag() { Flag = 0; }
  // Collision off and on again, so overlaps are evaluated anew (a timer callback).
  void RefreshCollision();
  // Set, and its disabled byte clear.
  bool IsLinkedCharacterActive() const;
};

// Bits 6 and 7 of an object's own flag word; a null object reads false and is left alone.
bool GetFlagBit6(ObjectBase* object);
bool GetFlagBit7(ObjectBase* object);
void SetFlagBit6(ObjectBase* object, bool on);

// Answers true with the out value false; the object is not read.
bool AlwaysTrueWithFalseOut(ObjectBase* object, bool& out);
