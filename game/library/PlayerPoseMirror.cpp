/*
 * Each tick first tries to copy from the player's character into the cached animation logic, then
 * looks up whichever of the logic and the player control is missing. Both are weak pointers, so a
 * lost one is found again the same way, and copying starts no earlier than the tick after both are
 * found. The floats are read by member name through reflection, because the character's logic
 * class is known only by name.
 */
#include "game/library/PlayerPoseMirror.h"

#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

namespace {

// The character logic lives in a higher layer: it is known here by its class name.
const char* const kCharacterLogicClass = "CharacterAnimationLogic";

// Succeeds only when a member of that name exists and is a float; the cast of the raw address
// relies on that kind check. A failed read leaves out untouched.
bool ReadFloatMember(ObjectBase* object, const char* name, float& out) {
  PropertyDescriptor* member = GetClassReflection(object->GetClass())->FindMember(name);
  if (!member || member->Kind() != PropertyKind::Float) return false;
  out = *static_cast<const float*>(member->ValuePtr(static_cast<const void*>(object)));
  return true;
}

}  // namespace

PlayerPoseMirror::PlayerPoseMirror() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("MirrorBody")));
}

void PlayerPoseMirror::OnStartPlay() {
  Actor::OnStartPlay();
  auto* mesh = FirstComponentOfClass<SkeletalMeshComponent>();
  // A mesh that is already set is kept; the asset is loaded only when there is none.
  if (mesh && !mesh->GetMesh()) mesh->SetMesh(SkeletalMeshAsset::Load(WideText(kMirrorBodyPath)));
}

ObjectBase* PlayerPoseMirror::GetMirrorSourceNative() { return this; }

SkeletalMeshComponent* PlayerPoseMirror::MeshOf(ObjectBase* object) {
  if (auto* mesh = CastObject<SkeletalMeshComponent>(object)) return mesh;
  if (auto* actor = CastObject<Actor>(object)) return actor->FirstComponentOfClass<SkeletalMeshComponent>();
  return nullptr;
}

void PlayerPoseMirror::ReadMirrorFloats(const SkeletalMeshComponent* mesh, float& first, float& second) {
  if (!mesh || !IsObjectUsable(mesh)) return;
  AnimationLogic* logic = mesh->GetAnimationLogic();
  ClassRecord* characterLogic = FindClassByName(NameValue(kCharacterLogicClass));
  if (!logic || !characterLogic || !logic->IsA(characterLogic)) return;
  // The floats go through locals so the pair changes together: if TurnAmount can't be read after
  // MoveSpeed was, the caller's two values stay as they were.
  float a = first;
  float b = second;
  if (ReadFloatMember(logic, "MoveSpeed", a) && ReadFloatMember(logic, "TurnAmount", b)) {
    first = a;
    second = b;
  }
}

void PlayerPoseMirror::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  PlayerControl* control = MirrorControl.Get();
  auto* character = control ? CastObject<Character>(control->GetPawn()) : nullptr;
  SkeletalMeshComponent* characterMesh = character ? character->GetMesh() : nullptr;
  ObjectBase* source = nullptr;
  if (MirrorLogic && characterMesh && characterMesh->GetAnimationLogic()) {
    source = GetMirrorSource.Raise(this);
    if (source) {
      auto* sourceActor = CastObject<Actor>(source);
      // An actor source is turned by its root, a component source directly. Only the rotation is
      // copied, so the mirror keeps its own place.
      PlacedComponent* part = sourceActor ? sourceActor->GetRootComponent() : CastObject<PlacedComponent>(source);
      if (part) part->SetWorldRotation(characterMesh->GetWorldRotation());
      // Zero is the fallback: when the read fails, the mirror gets 0 and 0, not the last frame's
      // values.
      float first = 0.0f;
      float second = 0.0f;
      ReadMirrorFloats(characterMesh, first, second);
      // The pair is stored crossed: with MoveSpeed 300 and TurnAmount 10, MirrorFloatB becomes 300
      // and MirrorFloatA 10.
      MirrorLogic->MirrorFloatB = first;
      MirrorLogic->MirrorFloatA = second;
      if (CharacterMovementComponent* movement = character->GetCharacterMovement()) {
        // The flags in reverse order of the queries in the component's interface.
        MirrorLogic->MirrorFlagA = movement->IsFalling() ? 1 : 0;
        MirrorLogic->MirrorFlagB = movement->IsMovingOnGround() ? 1 : 0;
      }
    }
  }
  if (!MirrorLogic) {
    if (!source) source = GetMirrorSource.Raise(this);
    SkeletalMeshComponent* mesh = MeshOf(source);
    // The cast leaves MirrorLogic empty when the mesh runs another kind of logic, and the search
    // repeats next tick.
    if (mesh) MirrorLogic = CastObject<AnimationLogicVariant>(mesh->GetAnimationLogic());
  }
  if (!MirrorControl) {
    if (World* world = GetWorld()) MirrorControl = world->GetFirstLocalPlayerControl();
  }
}

GW_DESCRIBE_CLASS(AnimationLogicVariant, d) {
  d.Member("MirrorFloatA", &AnimationLogicVariant::MirrorFloatA)
      .Member("MirrorFloatB", &AnimationLogicVariant::MirrorFloatB)
      .Member("MirrorFlagA", &AnimationLogicVariant::MirrorFlagA)
      .Member("MirrorFlagB", &AnimationLogicVariant::MirrorFlagB);
}

GW_DESCRIBE_CLASS(PlayerPoseMirror, d) { d.Event(PlayerPoseMirror::GetMirrorSource, &PlayerPoseMirror::GetMirrorSourceNative); }
