#pragma once
// PartsActorG: a path ride prop: a path part with a box volume at each end. At the start of play
// the ends move to the path's first and last point. A living player character that enters an end
// while pushing forward becomes the occupant: it is blended onto the path over a second
// (boarding), carried along it by this actor's axes while the actor holds the player's input
// (riding), and blended off past the far end (leaving). A dying occupant is let go at once.
#include <cstdint>

#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class BoxVolume;
class PathPart;
class Character;
class ShapeComponent;

class PartsActorG : public Actor {
  GW_CLASS(PartsActorG, Actor)

 public:
  PartsActorG();

  float Speed = 200.0f;
  float SpeedScale = 1.0f;
  Vector3 OccupantOffset;
  uint8_t Locked = 0;
  // The distance along the path: where the ride starts, where the occupant is, and where it ends.
  float Distance = 0.0f;
  // The third axis: its sign picks the forward step (Ks ahead, 1.0 behind) and its size narrows
  // the turn window.
  float DirectionValue = 0.0f;
  // Set while the backward axis is held: the forward axis then does nothing.
  uint8_t MovingBackward = 0;
  // How far the leaving blend carries the occupant off the path.
  float LeaveDistance = 200.0f;

  // Owned sub-objects, made in the constructor.
  PathPart* Path = nullptr;
  BoxVolume* FirstEnd = nullptr;
  BoxVolume* SecondEnd = nullptr;

  // --- The ride state
  // A player character (the end check takes only a PlayerCharacterBase).
  WeakObjectPtr<Character> Occupant;
  Vector3 StartLocation;
  Quaternion StartRotation;
  Rotation StartViewRotation;
  Vector3 TargetLocation;
  Quaternion TargetRotation;
  Rotation TargetViewRotation;
  Vector3 BoardingOffset;
  uint8_t Blending = 0;
  float ViewYawOffsetValue = 0.0f;
  float ViewPitchOffsetValue = 0.0f;
  // The turn axis's yaw offset against the target rotation.
  float TurnYawOffset = 0.0f;

  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
  void Tick(float deltaSeconds) override;
  // The end nearer to the point; the second end when both are equally far.
  BoxVolume* GetNearerEnd(const Vector3& point) const;

  // --- Input (bound on this actor's own input component once; it answers while the actor holds
  // the player's input, from the end of boarding to the end of the ride)
  void SetUpRideInput();
  void OnForwardAxis(float value);
  void OnBackwardAxis(float value);
  void OnDirectionAxis(float value);
  void OnTurnAxis(float value);

  // The handler of both ends' begin-overlap lists.
  void OnEndOverlap(ShapeComponent* end, Actor* other, ShapeComponent* otherComponent);
  // One run of the end check; false when it stored the arguments to look again.
  bool CheckEnd(ShapeComponent* end, Actor* other);

  // --- The ride steps
  void BeginRide();
  static void BoardingStep(ObjectBase* actor, float value);
  static void LeavingStep(ObjectBase* actor, float value);
  void BeginLeave();
  void RideTick(float deltaSeconds);
  // One angle of (target view rotation - target rotation), brought into one turn around zero.
  float ViewPitchOffset() const;
  float ViewYawOffset() const;

  // path length x 0.5 > ride distance: the flag of the animation logic's ride events.
  bool NearStart() const;

 private:
  void PlaceOccupantAtDistance();
  void SetEndsOverlapping(bool enabled);
  void SetRideCollision(bool enabled);
  void RetryEndCheck();
  float PathLength() const;

  bool inputSetUp_ = false;
  TimerHandle endCheckTimer_;
  WeakObjectPtr<ShapeComponent> storedEnd_;
  WeakObjectPtr<Actor> storedOther_;
};

// The ride's program constants (our choices).
namespace PathRideTuning {
constexpr float EndMargin = 50.0f;          // K: the ride ends this far before the path's far end
constexpr float StartDistance = 10.0f;      // the ride distance of a ride that starts at the first end
constexpr float LoweredBoardingZ = -54.0f;  // the boarding offset of a crouched occupant
constexpr float LoweredStartDrop = 20.0f;   // how much a crouched occupant's start is lowered
constexpr float BlendSeconds = 1.0f;
constexpr float EndCheckMinimum = 0.0f;     // Kd: the end check's dot product must exceed it
constexpr float EndCheckRate = 0.2f;        // Kr: the looping re-check of a character in an end
constexpr float EndCheckFirstDelay = 0.2f;  // Kr0
constexpr float AheadStepFactor = 0.5f;     // Ks: the forward step while the direction value is positive
constexpr float StepFactor = 1.0f / 60.0f;  // Kt: speed x value x Kt per axis call (one frame at 60 Hz)
constexpr float TurnNarrowing = 0.5f;       // Ka
constexpr float TurnLimitLeft = 60.0f;      // K1 (degrees)
constexpr float TurnLimitRight = 60.0f;     // K2 (degrees)
constexpr float FullTurn = 360.0f;
constexpr float HalfTurn = 180.0f;
constexpr uint8_t PlacementRideBit = 1u << 2;  // bit 3, counting from 1 as the flag word does
}  // namespace PathRideTuning
