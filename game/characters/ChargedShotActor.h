#pragma once
// ChargedShotActor: a charged shot a character holds. Spawned attached to a socket of the
// character's mesh, its gauge charges from 0 to 1 over ChargeTime while held, driving the
// character's animation logic through five stages; released in a direction (Launch) or started
// along the character's facing (Start), it flies straight on for Range / Speed seconds, sweeping
// its body for characters and hitting each once, and ends early when its way ahead is blocked.
//
// It is a gauge class (an AttachedGaugeActor), so the characters' status gauge operations spawn,
// charge and release it where their gauge class names it; the status gauge itself is unchanged.
// The hit list holds its actors weakly.
#include <cstdint>
#include <vector>

#include "game/characters/AttachedGaugeActor.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/TimerService.h"

class BoxVolume;
class EffectComponent;
class GameCharacter;

class ChargedShotActor : public AttachedGaugeActor {
  GW_CLASS(ChargedShotActor, AttachedGaugeActor)
 public:
  // Ours: the stage thresholds T1 and T3 (0.5 is fixed between them), the body's growth with the
  // gauge, the effect's scale base, the forward step of the five clear-way traces, the height
  // below the character's centre under which a hit counts as blocked, the damage of a hit, and
  // the holder's stat reward for a kill.
  static constexpr float kStageT1 = 0.25f;
  static constexpr float kStageT3 = 0.75f;
  static constexpr float kBodyGrowth = 100.0f;
  static constexpr float kBodyBase = 50.0f;
  static constexpr float kEffectBase = 1.0f;
  static constexpr float kClearWayStep = 0.25f;
  static constexpr float kBlockedHeight = 150.0f;
  static constexpr float kHitDamage = 250.0f;
  static constexpr float kKillStatReward = 10.0f;
  static constexpr float kDefaultSpeed = 250.0f;
  static constexpr float kDefaultRange = 1500.0f;
  static constexpr float kDefaultChargeTime = 3.0f;
  static NameValue kEffectEndName() { return NameValue("ShotEnd"); }

  ChargedShotActor();

  BoxVolume* Body = nullptr;       // owned: the swept body
  EffectComponent* Effect = nullptr;  // owned
  float SizeA = 200.0f;            // the body's length (forward)
  float SizeB = 200.0f;            // the body's width
  float Speed = kDefaultSpeed;
  float Range = kDefaultRange;     // the flight lasts Range / Speed seconds
  float ChargeTime = kDefaultChargeTime;
  float EffectGrowth = 1.5f;
  uint8_t ScaleEffect = 0;
  uint8_t ShotReleased = 0;
  float Gauge = 0.0f;
  float ChargedSeconds = 0.0f;
  uint8_t Moving = 0;
  std::vector<WeakObjectPtr<Actor>> HitActors;
  // The last stage announced and whether one was; both start again at start of play.
  int32_t AnnouncedStage = 0;
  uint8_t StageAnnounced = 0;
  TimerHandle FlightTimer;

  static inline const ScriptEvent<void(int32_t)> ShotStageChanged{"ShotStageChanged", {"Stage"}};
  static inline const ScriptEvent<void(Vector3, Actor*, float, int32_t)> ShotHit{
      "ShotHit", {"Location", "Actor", "Gauge", "Stage"}};

  // Stage 1 below T1, 2 up to 0.5, 3 up to T3, 4 below 1, 5 at 1.
  static uint8_t ShotStageOf(float gauge);
  // Without an animation logic on the character the shot ends; else the gauge (at most 1) grows
  // the body while held, drives the logic, and a new stage is announced.
  void SetShotGauge(float value);
  void Launch(const Vector3& direction);
  void Start();
  void Finish();
  bool HasClearPath() const;
  bool IsMoving() const { return Moving != 0; }
  uint8_t GetStage() const { return Stage; }
  GameCharacter* GetCharacter() const;
  bool WasHit(const Actor* actor) const;

  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  void Fly(float dt);
  void HitActor(Actor* actor, const HitResult& hit);
};

// The charged shot for the character: the class when it is a shot class (else the shot itself),
// spawned at the character, attached to its mesh at the socket; the charge time, speed and range
// are the defaults scaled by a, b and c (c is handed over as the bits of a float, the way the
// characters' status operation passes 1.0). Null without a world or character.
ChargedShotActor* SpawnChargedShotActor(GameCharacter* character, ClassRecord* cls, float a, float b, int32_t c,
                                        NameValue socket);
// The same with the speed, charge time and range as given and the gauge at the given value.
ChargedShotActor* SpawnChargedShotActorWithValue(GameCharacter* character, float gauge, ClassRecord* cls, float speed,
                                                 float chargeTime, float range, NameValue socket);
