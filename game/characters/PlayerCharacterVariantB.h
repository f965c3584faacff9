#pragma once
// PlayerCharacterVariantB: the player-side character that grabs another player-side character
// (a PlayerCharacterMain or PlayerCharacterAlt), holds it and throws it, and runs.
//
// Grab: free (0) -> grabbing (1, the grab pressed on a target) -> holding (2, pressed again) ->
// thrown (3) or thrown against an obstacle (4) on release -> free when GrabResetTimer fires. A
// held character that dies or reaches HitGrade 5 is reported with 5 and let go at once.
// Run mode: on while no flag bit is set, InteractionActive is set and CanInteractNow holds; it
// is marked by the gauge actor it spawns, pushes the character forward and tints its view; its
// end time keeps the sprint off for RunCooldown seconds.
#include <cstdint>

#include "game/characters/PlayerCharacterBase.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/TimerHandle.h"

class PlayerCharacterVariantB : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterVariantB, PlayerCharacterBase)
 public:
  PlayerCharacterVariantB();

  static inline const ScriptEvent<bool()> GrabAllowedQuery{"GrabAllowedQuery"};
  static inline const ScriptEvent<void(uint8_t, float, GameCharacter*)> GrabStarted{"GrabStarted",
                                                                                    {"Code", "Time", "Target"}};
  static inline const ScriptEvent<void(uint8_t, float, GameCharacter*, HitResult)> GrabStateChanged{
      "GrabStateChanged", {"State", "Value", "Target", "Hit"}};
  static inline const ScriptEvent<void()> RunModeStarted{"RunModeStarted"};
  static inline const ScriptEvent<void()> RunModeEnded{"RunModeEnded"};
  // The mesh socket the throw sweep starts from, and the gauge class looked up by name.
  static NameValue ThrowSocketName();
  static NameValue GaugeClassName();

  uint8_t GrabState = 0;      // 0 free, 1 grabbing, 2 holding, 3 thrown, 4 thrown against an obstacle
  uint8_t GrabPressCode = 0;  // 1 while the first action is held
  float GrabPressTime = 0.0f;
  float HoldCharge = 0.0f;
  // Set: the walk speed is 1000 from the start of play, and the run mode leaves the look input
  // and the view alone.
  bool KeepViewFree = false;
  float ThrowReach = 2000.0f;
  float ThrowObstacleDistance = 300.0f;
  float ReleaseSearchLength = 10.0f;
  float ReleaseSearchRadius = 70.0f;
  float GrabSearchLength = 5.0f;
  float GrabSearchRadius = 60.0f;
  float RunCooldown = 1.0f;
  float LastRunEndTime = 0.0f;
  TimerHandle GrabResetTimer;

  // The two action operations (kind 1: the first action, kind 2: the grab; the Grab action's
  // press grabs and holds, its release throws).
  bool OnGrabPressed(uint8_t kind) override;
  bool OnGrabReleased(uint8_t kind) override;
  void EndGrabAfterThrow();
  float GetGrabPressTime() const { return GrabPressTime; }
  float GetHoldCharge() const { return HoldCharge; }
  void SetKeepViewFree(bool value) { KeepViewFree = value; }
  GameCharacter* GetHeldCharacter() const;

  void TickAlive(float deltaSeconds) override;
  void OnControllerAssigned(Controller* controller) override;
  bool CanSprint() const override;
  bool CanBeSensed() const override;

 protected:
  void OnStartPlay() override;

 private:
  void Throw();
  void UpdateRunMode(bool run, float deltaSeconds);
};

namespace VariantBTuning {
// Ours: the values the design leaves open.
constexpr float HoldChargeRate = 0.5f;        // h: per second while holding
constexpr float MovingSpeed = 10.0f;          // the gauge reads 1 above this speed
constexpr float GaugeCap = 1.0f;              // the run gauge's spawn values
constexpr int32_t GaugeWord = 0;
constexpr float GaugeRadiusFactor = 1.2f;     // f1, f2: the gauge capsule against the character's
constexpr float GaugeHeightFactor = 1.0f;
constexpr float TintRate = 4.0f;              // w: the run tint's pulse (radians per second)
constexpr float RunTint[4] = {1.0f, 0.3f, 0.3f, 1.0f};
constexpr float NeutralTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float RunViewAngleOffset = 40.0f;
constexpr float ThrowCost = 10.0f;            // of the movement stat; the second under save flag 17
constexpr float ThrowCostFlag17 = 20.0f;
constexpr float GrabResetDelay = 1.0f;
constexpr float ThrowSweepRadius = 20.0f;
constexpr float ThrowSweepHalfHeight = 20.0f;
constexpr uint32_t TintOverrideBit = 1u << 9;
}  // namespace VariantBTuning
