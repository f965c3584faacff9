#pragma once
// PartsActorD: an interaction prompt zone. A player's active main character entering its box
// becomes the Visitor: the zone takes the player's input (its Interact binding, made once at
// start of play, then answers) and shows PromptText as a one-line popup; leaving gives the input
// back and drops the popup everywhere the screens kept it.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class BoxVolume;
class GameWidgetBase;
class ShapeComponent;

class PartsActorD : public Actor {
  GW_CLASS(PartsActorD, Actor)

 public:
  // The box's half width E (our choice) and its fixed half height.
  static constexpr float kPromptExtent = 150.0f;
  static constexpr float kPromptHalfHeight = 100.0f;
  // Raised with the Visitor when it presses the use input inside the zone.
  static inline const ScriptEvent<void(Actor*)> OnPromptUsed{"OnPromptUsed", {"Visitor"}};

  PartsActorD();

  WeakObjectPtr<Actor> Visitor;
  WeakObjectPtr<GameWidgetBase> Prompt;
  float PromptDelay = -1.0f;
  DisplayText PromptText;
  BoxVolume* Volume = nullptr;  // owned sub-object, the root

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  // Drops the current popup; with show, PromptText's popup becomes the Prompt.
  void ShowPrompt(bool show);
  // The use input's handler: only while someone visits.
  void OnUse();
  // A one-shot world timer of the delay that runs CheckForVisitor: a player's character taken
  // over while already inside the box becomes the Visitor then (no overlap begins for it).
  TimerHandle VisitorCheckTimer;
  void StartVisitorCheck(float delay);
  void CheckForVisitor();

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void TakePlayerInput(bool take);
};

// The fixed prompt text, 29 characters, looked up under the keyed-text namespace.
inline constexpr char16_t kPromptZoneText[] = u"Press the use key to interact";
static_assert(sizeof(kPromptZoneText) / sizeof(char16_t) - 1 == 29);
