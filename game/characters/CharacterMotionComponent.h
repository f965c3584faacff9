#pragma once
// CharacterMotionComponent: the motion part of the game's characters. On top of the runtime's
// walking and falling it keeps a surface mode: while on, the character is held to an arbitrary
// surface (wall, ceiling, moving carrier) and oriented along its normal, by the stick step
// (ordinary characters) or the rolling step (the main player in player surface mode). A check
// every eighth frame finds tagged surfaces and switches the mode: on after two positive checks
// in a row, off after two negative ones.
//
// Every search loop here is bounded: the rolling step's depenetration takes at most
// kMaxDepenetrationSweeps sweeps; a character still blocked after them keeps its position from
// before the loop (one warning until it is free again).
#include <cstdint>

#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/TimerHandle.h"

class Character;
class Pawn;
class RoundVolume;
class SurfaceAnchorComponent;
class CharacterMotionQueries;
struct Transform;

class CharacterMotionComponent : public CharacterMovementComponent {
  GW_CLASS_FLAGS(CharacterMotionComponent, CharacterMovementComponent, 0x10000004u)

 public:
  // --- Tuning (ours)
  static constexpr float kFlaggedMaxSpeed = 200.0f;        // max speed while flag 0x400 is set
  static constexpr uint32_t kFixedSpeedFlag = 0x400;        // in movementFlagsA
  static constexpr float kSwimRunFactor = 2.0f;
  static constexpr float kSurfaceQueryRadiusScale = 1.25f;  // the check's capsule against the shape's
  static constexpr float kSurfaceQueryHeightScale = 1.0f;
  static constexpr float kRearmDelay = 0.5f;
  static constexpr float kEnterVelocityScale = 0.25f;       // velocity kept when the mode goes on
  static constexpr float kLeaveTurnSeconds = 0.5f;          // turning upright when it goes off
  static constexpr float kBlendRateAfterChange = 0.1f;
  static constexpr float kBlendRateTarget = 5.0f;
  static constexpr float kBlendRateApproach = 2.0f;         // per second
  static constexpr int kStickSearchEvery = 10;
  static constexpr float kStickDownFactor = 1.5f;
  static constexpr float kStickForwardDistance = 10.0f;
  static constexpr float kStickSphereFactor = 0.5f;
  static constexpr float kStickNormalThreshold = 0.3f;
  static constexpr float kStickTurnRate = 5.0f;
  static constexpr float kStickHoldSpeed = 100.0f;
  static constexpr float kRollFraction = 0.4f;        // of the half height: the rolling sphere
  static constexpr float kDepenetrationSpeed = 600.0f;      // units per second along the hit normal
  static constexpr int kMaxDepenetrationSweeps = 50;
  static constexpr float kContactFactor = 1.5f;
  static constexpr float kGroundMargin = 5.0f;
  static constexpr float kFallStep = 20.0f;
  static constexpr float kFallFloor = 0.0f;
  static constexpr float kFallCap = 1200.0f;
  static constexpr float kFirstPlacedPitch = 0.0f;
  static constexpr float kSurfaceNormalFactor = 1.0f;
  static constexpr float kDragConstant = 4.0f;
  static constexpr float kDragInputScale = 300.0f;
  static constexpr uint32_t kDragMovementFlags = 2;        // movementFlagsB's value that allows the drag
  static constexpr uint32_t kSurfaceBodyFlag = 8;           // in the mesh's body flag word: kept clear on a surface
  static NameValue SurfaceTag();  // "MotionSurface"
  static NameValue CarrierTag();  // "MotionCarrier"

  CharacterMotionComponent();

  // --- Fields
  bool SurfaceModeActive = false;
  float MotionSpeedFactor = 1.0f;
  bool DragVolumeEnabled = false;
  bool SurfaceFlagB = true;
  bool SurfaceFlagC = true;
  WeakObjectPtr<RoundVolume> MovedShape;  // the updated component
  float PlacedRotation[2] = {0.0f, 0.0f};
  // The player's move input while on a surface (forward and right, times SurfaceInputScale): the
  // character's axis handlers store it here instead of adding movement input.
  float SurfaceForwardInput = 0.0f;
  float SurfaceRightInput = 0.0f;
  Vector3 SurfaceVelocity;
  bool SurfaceChecksEnabled = false;
  Quaternion SurfaceOrientation{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t StickFrameCounter = 0;
  WeakObjectPtr<Actor> MainPlayerOwner;
  float StepDelay = 1.0f;
  bool OwnerIsMainPlayer = false;
  bool RollingAirborne = true;
  TimerHandle RearmTimer;
  bool RearmReady = true;
  WeakObjectPtr<SurfaceAnchorComponent> RollingAnchor;
  WeakObjectPtr<SurfaceAnchorComponent> StickAnchor;
  WeakObjectRef CarrierComponent;  // another actor's part
  Vector3 CarrierOffset;
  Quaternion CarrierRotation{0.0f, 0.0f, 0.0f, 0.0f};
  Vector3 DragVelocity;
  bool InDragVolume = false;
  float SurfaceTuningB = 25.0f;
  Quaternion LeaveStartRotation{0.0f, 0.0f, 0.0f, 0.0f};
  Quaternion LeaveTargetRotation{0.0f, 0.0f, 0.0f, 0.0f};
  Vector3 SurfaceNormal;
  Vector3 RollingPosition;
  Vector3 LastShapeLocation;
  Quaternion RollingOrientation{0.0f, 0.0f, 0.0f, 0.0f};
  float FallSpeed = 0.0f;
  bool SurfaceFound = false;
  bool SurfaceFoundBefore = false;
  int32_t SurfaceCheckCounter = 0;
  bool SurfaceFlagD = false;
  bool PlayerSurfaceMode = false;
  bool SurfaceFlagE = false;
  float ModeChangeValue = 0.0f;
  float OrientationBlendRate = 5.0f;
  bool JustPlaced = false;

  // --- Script-callable
  void SetSurfaceMode(bool on);
  void PlaceOnSurface(const Transform& placement);
  Rotation GetSurfaceRotation() const;
  Vector3 GetSurfaceForward() const;
  Vector3 GetSurfaceRight() const;
  Vector3 GetSurfaceUp() const;
  bool ProbeAtOffset(const Vector3& offset) const;

  // The runtime's vector query: the base's result, or (SurfaceFlagC clear) that result when the
  // floor probe at it succeeds, else zero.
  Vector3 QueryMoveVector(const Vector3& baseResult) const;
  // The input the tick moves by, through QueryMoveVector.
  Vector3 ConsumeInputVector() override { return QueryMoveVector(CharacterMovementComponent::ConsumeInputVector()); }
  // Whether the owner is held still: in a drag volume with no movement input.
  bool IsHeldStill() const;

  // --- Diagnostics read by tests
  int32_t GetSurfaceChecksRun() const { return surfaceChecksRun_; }
  int32_t GetStickSearchesRun() const { return stickSearchesRun_; }
  int32_t GetLastDepenetrationSweeps() const { return lastDepenetrationSweeps_; }

  float GetMaxSpeed() const override;
  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  CharacterMotionQueries* Queries() const;
  Pawn* ControlledOwner() const;
  bool MainPlayerActive() const;
  void CacheShape();
  void RunSurfaceCheck();
  void RearmCallback() { RearmReady = true; }
  void LeaveTurnStep(float progress);
  void FinishLeaving();
  void EnterMode(Pawn& owner);
  void ClearOwnerBodyFlag() const;
  SurfaceAnchorComponent* MakeAnchor();
  void StickStep(float dt);
  void RollingStep(float dt);

  int32_t surfaceChecksRun_ = 0;
  int32_t stickSearchesRun_ = 0;
  int32_t lastDepenetrationSweeps_ = 0;
  bool stuckWarned_ = false;
  Vector3 stickAnchorLocation_;
  Quaternion stickAnchorRotation_;
  WeakObjectRef stickSurface_;
  bool stickSurfaceFound_ = false;

 public:
  // A held input's value; a docking station clears it while it turns the character's view.
  float InputHoldValue = 0.0f;
};

// Whether the character's motion part is a CharacterMotionComponent in the surface mode.
bool GetMotionFlag(const Character* character);
