/*
 * Drives a prop through a timed sequence in which Tick advances one clock, EndPhase acts on the
 * phase just finished and moves on, and UpdateVisuals turns a progress of 0 to 1 into part scales
 * and a material scalar. OnStartPlay has to run first: it gathers the parts, base scales and
 * materials the rest works on, and may derive the hold length from a sound. The sequence is
 * entered once, by the automatic start or by StartProcess, since this code only counts Phase
 * upwards. A hit is separate state, kept in Done: it bars a later start but does not stop a
 * sequence already running.
 */
#include "game/library/GameActorRootChildB.h"

#include <algorithm>
#include <vector>

#include "game/base/NamedBindingListReflection.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/SkeletalMeshComponent.h"

namespace {

// The direction of the hit that ends the hold (our choice: straight up).
const Vector3 kHoldEndHitDirection(0.0f, 0.0f, 1.0f);

}  // namespace

GameActorRootChildB::GameActorRootChildB() {
  primaryTick.canEverTick = true;
  // Ticking stays off until OnStartPlay or StartProcess starts the sequence.
  primaryTick.startEnabled = false;
}

// The bindings get the address of this by-value parameter, which is valid only until the broadcast
// returns.
void GameActorRootChildB::BroadcastStage(uint8_t code) { BroadcastNamedBindings(StageEvent, &code); }

void GameActorRootChildB::OnStartPlay() {
  Actor::OnStartPlay();
  if (SkipOnTrack) {
    GameStateManager* manager = GetGameStateManager(this);
    GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
    // A nonzero track removes the prop before anything is gathered; without a manager or a save
    // the prop stays.
    if (save && GetProgressTrack(*GetTwoTrackProgress(*save)) != 0) {
      Destroy();
      return;
    }
  }
  if (!LengthSource) LengthSource = FirstComponentOfClass<AudioComponent>();
  if (FixedTime > 0.0f) {
    PhaseDurations[Hold] = FixedTime;
  } else if (AudioComponent* source = LengthSource.Get()) {
    // With the default grow of 3 and fade of 6, a 20 second sound leaves a hold of 11. An 8 second
    // one would give -1, which Tick takes as endless, so the lower bound lifts it to 1.
    const float length = GetSoundDuration(source->GetSound(), source->pitch);
    PhaseDurations[Hold] = std::max(length - PhaseDurations[FadeOut] - PhaseDurations[Grow], kLeastHold);
  }
  // The first sphere is taken whatever its tags, so one marked NoScale can still be the part a hit
  // pushes.
  PartY = FirstComponentOfClass<SphereComponent>();
  PartX = FirstComponentOfClass<SkeletalMeshComponent>();
  // With both, the pushed part rests until the hit.
  if (PartX && PartY) PartY->SetSimulatePhysics(false);
  const NameValue noScale(kNoScaleTag);
  std::vector<ActorComponent*> spheres;
  CollectComponentsOfClass(SphereComponent::StaticClass(), spheres);
  for (ActorComponent* component : spheres) {
    auto* shape = static_cast<ShapeComponent*>(component);
    if (shape->componentTags.Contains(noScale)) continue;
    shape->SetCollisionEnabled(true);
    ShapeParts.Add(shape);
  }
  if (SkeletalMeshComponent* mesh = PartX.Get()) {
    for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot) {
      ObjectBase* material = mesh->GetMaterial(slot);
      // A slot that already holds a mutable material keeps it; any other slot gets a new instance,
      // so that the scalars written later stay with this mesh.
      auto* instance = CastObject<MutableMaterial>(material);
      if (!instance) {
        instance = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(material), mesh);
        mesh->SetMaterial(slot, instance);
      }
      Materials.Add(instance);
    }
  }
  const NameValue anchor(kAnchorTag);
  std::vector<ActorComponent*> plain;
  CollectComponentsOfClass(PlainRoot::StaticClass(), plain);
  for (ActorComponent* component : plain) {
    auto* part = static_cast<PlacedComponent*>(component);
    if (part->componentTags.Contains(noScale)) continue;
    // Only the first tagged part becomes the anchor and escapes scaling; if Anchor is already set,
    // tagged parts are scaled like the rest.
    if (!Anchor && part->componentTags.Contains(anchor)) {
      Anchor = part;
      continue;
    }
    ScaledPartRecord record;
    record.Part = part;
    // Read before the first UpdateVisuals(0), which sets the scales to zero and would leave no
    // size to grow back to.
    record.BaseScale = part->GetRelativeScale();
    ScaledParts.Add(record);
  }
  if (AutoStart && !Done && Phase == Idle) {
    UpdateVisuals(0.0f);
    SetTickEnabled(true);
    Phase = Delay;
    PhaseDurations[Delay] = 0.0f;
  }
}

void GameActorRootChildB::SetMaterialScalar(float x) {
  for (const WeakObjectPtr<MutableMaterial>& each : Materials)
    if (MutableMaterial* material = each.Get()) material->SetNamedScalar(NameValue(kScriptScalar), x);
}

void GameActorRootChildB::UpdateVisuals(float t) {
  // The spheres of ShapeParts carry no material in this runtime: only PartX's are driven.
  for (const WeakObjectPtr<MutableMaterial>& each : Materials)
    if (MutableMaterial* material = each.Get()) material->SetNamedScalar(NameValue(kProcessScalar), t);
  // Runs backwards so that removing an entry does not shift one that is still to be visited.
  for (int32_t i = ScaledParts.Num() - 1; i >= 0; --i) {
    ScaledPartRecord& record = ScaledParts[i];
    PlacedComponent* part = record.Part.Get();
    if (!part) {
      ScaledParts.RemoveAt(i);  // gone meanwhile
      continue;
    }
    part->SetRelativeScale(Vector3(record.BaseScale.x * record.FactorXY * t, record.BaseScale.y * record.FactorXY * t,
                                   record.BaseScale.z * record.FactorZ * t));
  }
}

void GameActorRootChildB::HitWith(const Vector3& direction, bool flag) {
  // The end of the hold comes here too, so a prop hit earlier is not pushed a second time.
  if (Done) return;
  if (ShapeComponent* part = PartY.Get()) {
    // Simulation has to be on before the impulse, as a body that is not simulating does not react
    // to one.
    part->SetSimulatePhysics(true);
    // Normalising makes the push independent of the vector's length: (0, 0, 3) gives an impulse of
    // (0, 0, 500).
    if (!direction.IsNearlyZero())
      part->AddImpulseAtLocation(direction.GetSafeNormal() * kHitImpulse, part->GetWorldLocation());
    else
      part->AddRadialImpulse(part->GetWorldLocation(), kImpulseRadius, kHitImpulse, true);
    if (flag) {
      SetLifeSpan(kHitLifeSpan);
      BroadcastStage(kStageHit);
    }
  }
  Done = 1;
}

void GameActorRootChildB::StartProcess(float v) {
  // A v of 0 ends the delay at the first tick; a negative one keeps the prop waiting in the delay
  // phase.
  if (Done || Phase != Idle) return;
  UpdateVisuals(0.0f);
  SetTickEnabled(true);
  Phase = Delay;
  PhaseDurations[Delay] = v;
}

void GameActorRootChildB::EndPhase() {
  // The switch acts on the phase that is ending, so Phase is raised only after it; the end of Grow
  // needs no action of its own.
  switch (Phase) {
    case Delay:
      BroadcastNamedBindings(StartedEvent, nullptr);
      break;
    case Hold:
      HitWith(kHoldEndHitDirection, false);
      break;
    case FadeOut:
      // Covers every shape component of the prop, including those left out of ShapeParts.
      for (ActorComponent* component : GetComponents())
        if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(false);
      BroadcastStage(kStageFaded);
      if (!KeepOnDone) Destroy();
      break;
    default:
      break;
  }
  ++Phase;
  PhaseClock = 0.0f;
}

void GameActorRootChildB::Tick(float dt) {
  Actor::Tick(dt);
  // Also keeps Phase within the bounds of PhaseDurations for the read below.
  if (Phase <= Idle || Phase >= PhaseCount) return;
  const float d = PhaseDurations[Phase];
  // Taken before dt is added, so a phase draws its first frame at 0. With a duration of 3 and the
  // clock at 1.5, f is 0.5.
  const float f = d > 0.0f ? PhaseClock / d : 0.0f;
  // A negative duration never ends; 0 ends at once.
  if (d < 0.0f || (d > 0.0f && d >= PhaseClock)) {
    PhaseClock += dt;
    if (Phase == Grow) UpdateVisuals(f);
    // The last fade scale drawn stays above 0.2, because updates stop once f reaches 0.8; with the
    // default 6 seconds that is 4.8 seconds in.
    if (Phase == FadeOut && f < kFadeCut) UpdateVisuals(1.0f - f);
    return;
  }
  EndPhase();
}

GW_DESCRIBE_CLASS(GameActorRootChildB, d) {
  // PhaseDurations is not described, so data sets the hold through FixedTime or LengthSource.
  d.Member("Phase", &GameActorRootChildB::Phase)
      .Member("Done", &GameActorRootChildB::Done)
      .Member("FixedTime", &GameActorRootChildB::FixedTime)
      .Member("AutoStart", &GameActorRootChildB::AutoStart)
      .Member("SkipOnTrack", &GameActorRootChildB::SkipOnTrack)
      .Member("StartTime", &GameActorRootChildB::StartTime)
      .Member("KeepOnDone", &GameActorRootChildB::KeepOnDone)
      .Member("StartedEvent", &GameActorRootChildB::StartedEvent)
      .Member("StageEvent", &GameActorRootChildB::StageEvent)
      .Member("LengthSource", &GameActorRootChildB::LengthSource);
  // Hit is the one-argument form, so a hit from script always asks for the life span and the stage
  // event.
  d.Function("StartProcess", &GameActorRootChildB::StartProcess, {"Value"})
      .Function("Hit", &GameActorRootChildB::Hit, {"Direction"})
      .Function("SetMaterialScalar", &GameActorRootChildB::SetMaterialScalar, {"Value"});
}
