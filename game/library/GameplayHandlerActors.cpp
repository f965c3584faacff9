/*
 * Lets a player select one actor by touch and gives another a set of small operations callable by
 * name. An overlap on the first actor's box reaches SelectOnTouch, where a row of checks comes
 * before the player's control is told. The second actor sends its start of play through
 * RunBaseOnce, so BaseDone decides whether the base start runs.
 */
#include "game/library/GameplayHandlerActors.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/CallFunctionFromText.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Controller.h"
#include "runtime/world/Pawn.h"

namespace {
constexpr uint32_t kStatusColour = 0xFFFFFF00u;
// Single-bit masks, 0x40 here and 0x80 below, so a test for any of the given flags answers for
// exactly one bit.
constexpr uint32_t kFlagBit6 = 1u << 6;
constexpr uint32_t kFlagBit7 = 1u << 7;
}  // namespace

TouchSelectActor::TouchSelectActor() {
  primaryTick.canEverTick = false;
  Area = CreateDefaultSubobject<BoxVolume>(NameValue("Area"));
  AssignRootComponent(Area);
}

void TouchSelectActor::OnStartPlay() {
  Super::OnStartPlay();
  AddWeakMember(Area->onBeginOverlap, this, &TouchSelectActor::OnAreaBeginOverlap);
}

void TouchSelectActor::OnAreaBeginOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { SelectOnTouch(other); }

void TouchSelectActor::SelectOnTouch(Actor* other) {
  if (!SelectEnabled) return;
  // An empty list lets the touch through; otherwise one unmet or expired entry is enough to end
  // the call.
  for (const WeakObjectPtr<TouchRequirement>& requirement : Requirements)
    if (!requirement || !requirement->Met) return;
  if (!IsGameCharacterObject(other)) return;
  // The cast result is used without a null test because the character test above has passed, so
  // that test must stay ahead of it.
  if (LocalPlayerControl* control = AsLocalPlayerControl(CastObject<Pawn>(other)->GetController()))
    ControlSetSelectedObject(control, this);
}

GameplayHandlerActor::GameplayHandlerActor() {
  primaryTick.canEverTick = false;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
}

bool GameplayHandlerActor::ForwardTextOperation(const WideText& text, ObjectBase* output, ObjectBase* executor,
                                                bool force) {
  // A failed call shows nothing and answers false, so the status messages are sent only for a text
  // that ran.
  if (!CallFunctionFromText(this, text, output, executor, force)) return false;
  ShowScreenMessage(kStatusColour, WideText(kForwardedTextStatus));
  ShowScreenMessage(kStatusColour, text);
  return true;
}

void GameplayHandlerActor::RunBaseOnce() {
  if (BaseDone) return;
  // Marked before the base start, so a nested call made from inside it returns at once. Super
  // names the base version directly; the virtual OnStartPlay would lead back here.
  BaseDone = 1;
  Super::OnStartPlay();
}

void GameplayHandlerActor::RefreshCollision() {
  PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return;
  scene->SetActorCollisionEnabled(*this, false);
  // The actor ends with collision enabled, whatever its setting was before the call.
  scene->SetActorCollisionEnabled(*this, true);
}

bool GameplayHandlerActor::IsLinkedCharacterActive() const {
  // The weak pointer is read once, so both tests look at the same actor; the disabled test is
  // asked only after the first has passed.
  Actor* character = LinkedCharacter.Get();
  return IsGameCharacterObject(character) && !IsGameCharacterDisabled(character);
}

bool GetFlagBit6(ObjectBase* object) { return object && object->HasAnyObjectFlags(kFlagBit6); }
bool GetFlagBit7(ObjectBase* object) { return object && object->HasAnyObjectFlags(kFlagBit7); }

void SetFlagBit6(ObjectBase* object, bool on) {
  if (!object) return;
  if (on) object->SetObjectFlags(kFlagBit6);
  else object->ClearObjectFlags(kFlagBit6);
}

bool AlwaysTrueWithFalseOut(ObjectBase* object, bool& out) {
  (void)object;
  out = false;
  return true;
}

GW_DESCRIBE_CLASS(TouchRequirement, d) { d.Member("Met", &TouchRequirement::Met); }

GW_DESCRIBE_CLASS(TouchSelectActor, d) {
  d.Member("SelectEnabled", &TouchSelectActor::SelectEnabled).Member("Requirements", &TouchSelectActor::Requirements);
  d.Function("SelectOnTouch", &TouchSelectActor::SelectOnTouch, {"Other"});
}

// The flag accessors and AlwaysTrueWithFalseOut are free functions, but registering them here
// makes them callable through this class.
GW_DESCRIBE_CLASS(GameplayHandlerActor, d) {
  d.Member("BaseDone", &GameplayHandlerActor::BaseDone)
      .Member("Flag", &GameplayHandlerActor::Flag)
      .Member("LinkedCharacter", &GameplayHandlerActor::LinkedCharacter);
  d.Function("ForwardTextOperation", &GameplayHandlerActor::ForwardTextOperation,
             {"Text", "Output", "Executor", "Force"})
      .Function("RunBaseOnce", &GameplayHandlerActor::RunBaseOnce)
      .Function("ClearActorFlag", &GameplayHandlerActor::ClearActorFlag)
      .Function("RefreshCollision", &GameplayHandlerActor::RefreshCollision)
      .Function("IsLinkedCharacterActive", &GameplayHandlerActor::IsLinkedCharacterActive)
      .Function("GetFlagBit6", &GetFlagBit6, {"Object"})
      .Function("GetFlagBit7", &GetFlagBit7, {"Object"})
      .Function("SetFlagBit6", &SetFlagBit6, {"Object", "On"})
      .Function("AlwaysTrueWithFalseOut", &AlwaysTrueWithFalseOut, {"Object", "Out"});
}
