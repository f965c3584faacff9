#pragma once
// The small objects built beside the characters: the helper host (a controllable actor that makes
// its hosted helper at the start of play and registers three of its operations with it), a small
// moving sphere, the auxiliary engine object (a controllable object that gathers turn input into
// two angles and turns by them every frame), and an object that carries a fixed label.
#include <cstdint>
#include <functional>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/Character.h"
#include "runtime/world/Pawn.h"

class SphereComponent;

// The helper a host makes: a list of entries, each with three callables bound to the host, and
// the name it was started with.
class HostedHelperObject : public ObjectBase {
  GW_CLASS(HostedHelperObject, ObjectBase)
 public:
  struct Entry {
    NameValue Name;
    int32_t Value = 0;
    WeakObjectPtr<ObjectBase> Object;
    int32_t Extra = 0;
    std::function<void()> Callables[3];
  };
  DynamicArray<Entry> Entries;
  NameValue StartedAs;
  virtual void Start(NameValue name) { StartedAs = name; }
};

class HelperHostObject : public Pawn {
  GW_CLASS_FLAGS(HelperHostObject, Pawn, 0x10000000u)
 public:
  bool CreatesHelper = true;
  HostedHelperObject* Helper = nullptr;  // owned: made inside this object at the start of play
  static NameValue HelperEntryName() { return NameValue("HostEntry"); }
  static NameValue HelperStartName() { return NameValue("HostStart"); }

  // The operations registered with the helper (subclasses give them their meaning).
  virtual void OnHelperCallbackA() {}
  virtual void OnHelperCallbackB() {}
  void OnHelperArrived() { ++HelperArrivals; }
  int32_t HelperArrivals = 0;

 protected:
  void OnStartPlay() override;
};

// The movement part of a small moving shape: it moves its shape by its velocity every frame,
// sweeping, and never faster than MaxSpeed. Flag bit 1 turns the shape to face where it goes;
// with bit 2 a blocking hit stops it, else it slides off what it hits.
class ShapeMotionComponent : public ActorComponent {
  GW_CLASS(ShapeMotionComponent, ActorComponent)
 public:
  ShapeMotionComponent();
  static constexpr uint32_t kFaceVelocity = 1u << 1;
  static constexpr uint32_t kStopOnHit = 1u << 2;
  WeakObjectPtr<PlacedComponent> MovedComponent;
  float InitialSpeed = 0.0f;
  float MaxSpeed = 0.0f;
  uint32_t FlagWord = 0;
  Vector3 Velocity;
  // Sets off along the direction at InitialSpeed.
  void Launch(const Vector3& direction);
  void TickComponent(float deltaSeconds) override;
};

// A small sphere that moves with its movement part; it ends after its life span.
class MovingShapeActor : public Actor {
  GW_CLASS(MovingShapeActor, Actor)
 public:
  MovingShapeActor();
  SphereComponent* Sphere = nullptr;  // owned: the root
  ShapeMotionComponent* Motion = nullptr;  // owned
  float MoveScale = 10.0f;
};

// Turn input gathered into PendingRotation (pitch and yaw) while a player controls it, applied to
// the object every frame; the move axes push it along its own axes.
class AuxEngineObject : public Character {
  GW_CLASS(AuxEngineObject, Character)
 public:
  AuxEngineObject();
  float AuxRateA = 45.0f;  // yaw per second at a full rate axis
  float AuxRateB = 10.0f;  // pitch per second at a full rate axis
  Rotation PendingRotation;
  Vector3 LastLocation;
  // The player's view value (its field of view), copied when a player control with a view takes
  // this object and handed back when the control lets it go or the object ends play.
  float ControllerValue = 0.0f;

  void AddPitchInput(float value);
  void AddPitchRate(float value);
  void AddYawInput(float value);
  void AddYawRate(float value);
  void MoveForwardInput(float value);
  void MoveRightInput(float value);

  void SetUpPlayerInput(InputComponent* input) override;
  void OnControllerAssigned(Controller* controller) override;
  void OnControllerRemoved() override;
  void Tick(float deltaSeconds) override;

 protected:
  void OnEndPlay(EndPlayReason reason) override;
};

// An object that carries a fixed label.
class LabelledAuxObject : public ObjectBase {
  GW_CLASS(LabelledAuxObject, ObjectBase)
 public:
  LabelledAuxObject();
  static constexpr char kLabel[] = "AuxNote";
  WideText Label;
};

namespace HostTuning {
constexpr float ShapeRadius = 5.0f;
constexpr float ShapeLifeSpan = 15.0f;
constexpr char ShapeProfile[] = "BlockAllDynamic";
constexpr float ShapeSpeed = 6.6f;  // the shape's initial and highest speed
}  // namespace HostTuning
