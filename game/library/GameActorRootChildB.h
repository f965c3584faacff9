#pragma once
// GameActorRootChildB: a timed scaling prop. Once started it runs phases 1 delay, 2 grow, 3 hold,
// 4 fade and 5 over, each for its PhaseDurations entry: growing scales the ScaledParts from 0 to
// their base scale; the end of the hold hits the prop (an impulse on PartY), and the end of the
// fade removes it unless KeepOnDone. A negative duration never ends (phases 0 and 5); the delay
// of an automatic start is 0 and ends at once.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class AudioComponent;
class MutableMaterial;
class PlacedComponent;
class ShapeComponent;
class SkeletalMeshComponent;

struct ScaledPartRecord {
  WeakObjectPtr<PlacedComponent> Part;
  Vector3 BaseScale{1.0f, 1.0f, 1.0f};
  float FactorXY = 1.0f;
  float FactorZ = 1.0f;
};

class GameActorRootChildB : public Actor {
  GW_CLASS(GameActorRootChildB, Actor)

 public:
  enum : int32_t { Idle = 0, Delay = 1, Grow = 2, Hold = 3, FadeOut = 4, Over = 5, PhaseCount = 6 };
  // The stage codes StageEvent is broadcast with.
  static constexpr uint8_t kStageAlreadyDone = 1;
  static constexpr uint8_t kStageHit = 2;
  static constexpr uint8_t kStageFaded = 3;
  // Our choices: the tags that pick the parts, the hit's impulse strength, radius and the life
  // span left after a hit that asks for one, and the hit direction at the end of the hold.
  static constexpr char kNoScaleTag[] = "NoScale";
  static constexpr char kAnchorTag[] = "Anchor";
  static constexpr float kHitImpulse = 500.0f;     // K1
  static constexpr float kImpulseRadius = 200.0f;  // K3
  static constexpr float kHitLifeSpan = 5.0f;      // K4
  static constexpr float kFadeCut = 0.8f;          // the fade shows while f is below this
  // Ours: the named scalars the process (A), and SetMaterialScalar (C) write; the hold's least
  // length when a length source sets it.
  static constexpr char kProcessScalar[] = "Process";
  static constexpr char kScriptScalar[] = "Value";
  static constexpr float kLeastHold = 1.0f;

  GameActorRootChildB();

  float PhaseDurations[PhaseCount] = {-1.0f, 5.0f, 3.0f, 10.0f, 6.0f, -1.0f};
  int32_t Phase = Idle;
  float PhaseClock = 0.0f;
  uint8_t Done = 0;
  WeakObjectPtr<SkeletalMeshComponent> PartX;  // the first mesh: its slots' materials are driven
  WeakObjectPtr<ShapeComponent> PartY;  // the part the hit pushes
  DynamicArray<ScaledPartRecord> ScaledParts;
  // The spheres without kNoScaleTag: their collision is switched on at the start of play.
  DynamicArray<WeakObjectPtr<ShapeComponent>> ShapeParts;
  WeakObjectPtr<PlacedComponent> Anchor;
  DynamicArray<WeakObjectPtr<MutableMaterial>> Materials;  // PartX's slots' own instances
  float FixedTime = -1.0f;  // when positive, the hold duration
  uint8_t AutoStart = 0;
  uint8_t SkipOnTrack = 0;
  float StartTime = 3.0f;
  uint8_t KeepOnDone = 0;
  // Without a fixed time the hold lasts the source's sound less the grow and the fade (at least
  // kLeastHold); the prop's first audio part when the data names none.
  WeakObjectPtr<AudioComponent> LengthSource;
  NamedBindingList StartedEvent;  // the delay ended
  NamedBindingList StageEvent;    // with a one-byte stage code

  // Scales every scaled part to its base scale times its factors times t.
  // and gives every material the process scalar t.
  void UpdateVisuals(float t);
  // Every material's script scalar := x.
  void SetMaterialScalar(float x);
  void Hit(const Vector3& direction) { HitWith(direction, true); }
  // Once only: pushes PartY along the direction (radially for a zero one); with the flag the
  // prop lives on for kHitLifeSpan and StageEvent tells of the hit.
  void HitWith(const Vector3& direction, bool flag);
  // From idle and not hit: starts the delay phase of v seconds.
  void StartProcess(float v);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  void EndPhase();
  void BroadcastStage(uint8_t code);
};
