#pragma once
// PlayerPoseMirror: each frame the mirror source (GetMirrorSource, by default this actor) turns to
// the local player character's mesh rotation and its animation logic, an AnimationLogicVariant,
// takes the character's two movement floats and two movement flags, so a second body copies the
// player's pose. The logic and the control are found on first use.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/AnimationLogic.h"

class PlayerControl;
class SkeletalMeshComponent;

// The animation logic a mirror writes into.
class AnimationLogicVariant : public AnimationLogic {
  GW_CLASS(AnimationLogicVariant, AnimationLogic)

 public:
  float MirrorFloatA = 0.0f;
  float MirrorFloatB = 0.0f;
  uint8_t MirrorFlagA = 0;
  uint8_t MirrorFlagB = 0;
};

class PlayerPoseMirror : public Actor {
  GW_CLASS(PlayerPoseMirror, Actor)

 public:
  // Our body for the mirror's own mesh: its logic is an AnimationLogicVariant.
  static constexpr const char16_t* kMirrorBodyPath = u"/Data/meshes/MirrorBody.MirrorBody";
  // Answers the object whose mesh mirrors the player; native answer: this actor.
  static inline const ScriptEvent<ObjectBase*()> GetMirrorSource{"GetMirrorSource"};

  PlayerPoseMirror();

  WeakObjectPtr<AnimationLogicVariant> MirrorLogic;
  WeakObjectPtr<PlayerControl> MirrorControl;

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;
  ObjectBase* GetMirrorSourceNative();
  // The character logic's two movement floats (its MoveSpeed and TurnAmount: our choice), read
  // only from a usable mesh whose logic is the character animation-logic class; else unchanged.
  static void ReadMirrorFloats(const SkeletalMeshComponent* mesh, float& first, float& second);

 private:
  static SkeletalMeshComponent* MeshOf(ObjectBase* object);
};
