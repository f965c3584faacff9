/*
 * Spawns a gauge actor attached to a character and passes its value on to that character's
 * animation. SpawnAttachedGaugeActor must run first, because SetGaugeValue reaches the animation
 * logic through the Character it stores. Each value is capped, copied to the logic and turned into
 * a stage, and a change of stage switches the animation mode. When no animation logic can be
 * reached, the gauge detaches and expires after a while. Charged shots are a special case:
 * spawning and value changes are handed to their own code.
 */
#include "game/characters/AttachedGaugeActor.h"

#include <algorithm>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/ChargedShotActor.h"
#include "game/characters/GameCharacter.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/ActorSpawnParameters.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(AttachedGaugeActor, d) {
  d.Member("Value", &AttachedGaugeActor::Value).Member("Cap", &AttachedGaugeActor::Cap);
}

AttachedGaugeActor::AttachedGaugeActor() {
  Capsule = CreateDefaultSubobject<RoundVolume>(NameValue("GaugeCapsule"));
  AssignRootComponent(Capsule);
}

// Stages start at 1 and rise by one for each threshold reached; a value equal to a threshold
// counts as reaching it.
uint8_t AttachedGaugeActor::StageOf(float value) {
  uint8_t stage = 1;
  for (float threshold : GaugeTuning::StageThresholds)
    if (value >= threshold) ++stage;
  return stage;
}

void AttachedGaugeActor::Release() {
  // A second call would restart the life span, so only the first has an effect.
  if (Released) return;
  Released = true;
  DetachFromActor();
  // A fuller gauge lingers longer, while a negative value counts as zero and leaves just the base
  // time.
  SetLifeSpan(GaugeTuning::ReleaseBaseSeconds + std::max(Value, 0.0f) * GaugeTuning::ReleaseValueSeconds);
}

AttachedGaugeActor* SpawnAttachedGaugeActor(GameCharacter* character, ClassRecord* gaugeClass, float cap, float rate,
                                            int32_t word, NameValue ownerName) {
  World* world = character ? character->GetWorld() : nullptr;
  if (!world) return nullptr;
  ClassRecord* cls = gaugeClass ? gaugeClass : AttachedGaugeActor::StaticClass();
  // A class outside the gauge family is refused before anything is spawned.
  if (!ClassRecordChainTest(cls, AttachedGaugeActor::StaticClass())) return nullptr;
  // A charged shot takes the three numbers as its own scales and the name as its socket.
  if (ClassRecordChainTest(cls, ChargedShotActor::StaticClass()))
    return SpawnChargedShotActor(character, cls, cap, rate, word, ownerName);
  ActorSpawnParameters params;
  params.name = ownerName;
  params.owner = character;
  auto* gauge = CastObject<AttachedGaugeActor>(world->CreateActorWithTransform(cls, character->GetTransform(), params));
  if (!gauge) {
    params.name = NameValue();  // the name is taken: the default one
    gauge = CastObject<AttachedGaugeActor>(world->CreateActorWithTransform(cls, character->GetTransform(), params));
  }
  if (!gauge) return nullptr;
  gauge->Character = character;
  gauge->Cap = cap;
  gauge->Rate = rate;
  gauge->Word = word;
  gauge->AttachToActor(character, AttachmentRules::KeepWorld());
  return gauge;
}

void SetGaugeValue(AttachedGaugeActor* gauge, float value) {
  if (!gauge) return;
  if (auto* shot = CastObject<ChargedShotActor>(gauge)) {
    shot->SetShotGauge(value);
    return;
  }
  // Only the upper end is limited, so negative values pass through.
  gauge->Value = std::min(value, gauge->Cap);
  GameCharacter* character = gauge->Character.Get();
  SkeletalMeshComponent* mesh = character ? character->GetMesh() : nullptr;
  auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
  if (!logic) {
    gauge->Release();
    return;
  }
  logic->GaugeValue = gauge->Value;
  const uint8_t stage = AttachedGaugeActor::StageOf(gauge->Value);
  // The value is passed on at every call, but the mode is set only when the stage changes.
  if (stage == gauge->Stage) return;
  gauge->Stage = stage;
  logic->SetAnimationLogicMode(stage);
}

void SetGaugeDirection(AttachedGaugeActor* gauge, const Vector3& direction) {
  if (!gauge) return;
  gauge->Direction = direction;
  gauge->DirectionSet = true;
  gauge->DirectionWeight = GaugeTuning::DirectionWeight;
}
