#pragma once
// ShapeComponent: the base of the simple collision shapes (BoxVolume, SphereComponent,
// RoundVolume). Shapes collide by default; their sizes are local and scale with the component's
// world scale, and a change of size is passed to the collision layer
// (WorldCollisionInterface::OnComponentShapeChanged). While registered in a world a shape stands
// in that world's PhysicsScene, kept in step with its world transform, and takes part in traces,
// sweeps and overlaps by its mode, object type and responses (CollisionChannel.h), set directly
// or from a profile by name. onShapeChanged (no arguments) is raised after every change of size
// or of the world transform (area actors follow their root with it).
//
// Events, raised by the scene after the change that caused them has been made (a handler may
// destroy the actors involved, itself included):
//   onBeginOverlap / onEndOverlap (this, other actor, other component) when another shape starts
//   or stops overlapping this one: on moves, spawns, teleports, registration, and when collision
//   is switched back on. Both shapes must have overlap events on, and at least one of them must
//   answer the other with Overlap (a pair that blocks both ways does not overlap).
//   onHit (this, other actor, other component, impulse, hit) when this shape, moving, is stopped
//   by a blocking one, and on the shape that stopped it (with the normals turned round).
//
// Bodies (decided here): a shape that simulates is moved by a small fixed-step integrator in its
// own tick: steps of kBodyStepSeconds, gravity kGravity downward (when enabled), the forces added
// since the last step, linear damping, and a swept move that stops at blocking shapes and drops
// the velocity into them. Angular motion is recorded, not simulated. A shape that does not
// simulate records forces, impulses and velocities and does not move.
#include "core/EventList.h"
#include "runtime/object/WeakObjectRef.h"
#include "core/WideText.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"

class Actor;
struct CollisionProfile;
class PhysicsScene;
class PhysicalMaterial;
class WorldCollisionInterface;

class ShapeComponent : public PlacedComponent {
  GW_CLASS(ShapeComponent, PlacedComponent)

 public:
  // Ours: the engine-wide body constants.
  static constexpr float kGravity = 980.0f;              // units/s^2
  static constexpr float kBodyStepSeconds = 1.0f / 60.0f;
  static constexpr int kMaxBodyStepsPerTick = 8;         // a long frame drops the rest

  ShapeComponent();
  ~ShapeComponent() override;

  // --- The shape (scaled by the world scale), usable or not
  virtual CollisionShape GetCollisionShape() const { return CollisionShape(); }
  Box GetLocalBounds() const override;

  // --- Collision settings
  CollisionMode GetCollisionMode() const { return mode_; }
  void SetCollisionMode(CollisionMode mode);
  uint8_t GetObjectType() const { return objectType_; }
  void SetObjectType(uint8_t type);
  CollisionResponse GetResponseToChannel(int channel) const { return responses_.Get(channel); }
  void SetResponseToChannel(int channel, CollisionResponse response);
  void SetResponseToAllChannels(CollisionResponse response);
  const CollisionResponseSet& GetResponses() const { return responses_; }
  void SetResponses(const CollisionResponseSet& responses);
  // Mode, object type and responses from the named profile; false (nothing changed) when there
  // is no profile of that name. A name put into collisionProfile directly (by data) is applied
  // when the component registers.
  bool SetCollisionProfileName(NameValue profile);
  // Whether the shape collides at all (PlacedComponent::collisionEnabled); switching it back on
  // re-evaluates its overlaps.
  void SetCollisionEnabled(bool enabled);
  // Registered, collision on, a query mode, a usable shape, and the owner's collision on.
  bool TakesPartInQueries() const;

  bool generateOverlapEvents = true;
  bool generateHitEvents = true;

  // --- Events
  EventList<ShapeComponent*, Actor*, ShapeComponent*> onBeginOverlap;
  EventList<ShapeComponent*, Actor*, ShapeComponent*> onEndOverlap;
  EventList<ShapeComponent*, Actor*, ShapeComponent*, const Vector3&, const HitResult&> onHit;

  // --- Overlap state (the current set, kept by the scene)
  void GetOverlappingComponents(std::vector<ShapeComponent*>& out) const;
  // Actors of the class (null: any), each once, in the order their overlaps began.
  void GetOverlappingActors(std::vector<Actor*>& out, const ClassRecord* cls = nullptr) const;
  bool IsOverlappingActor(const Actor* actor) const;
  bool IsOverlappingComponent(const ShapeComponent* other) const;

  // --- Closest point: the distance from the point to the shape, 0 inside it; -1 when the shape
  // is not usable. closest (when given) receives the nearest point of the shape.
  float GetDistanceToPoint(const Vector3& point, Vector3* closest = nullptr) const;

  // --- Surface
  PhysicalMaterial* GetPhysicalMaterial() const;
  void SetPhysicalMaterial(PhysicalMaterial* material);
  // The object path of a physical material a data file names ("PhysicalMaterial"): loaded when
  // the shape registers without a material set; a path that loads nothing leaves none.
  WideText physicalMaterialPath;

  // --- Bodies
  void SetSimulatePhysics(bool simulate);
  bool IsSimulatingPhysics() const { return simulate_; }
  bool enableGravity = true;
  float linearDamping = 0.01f;  // ours: per second, v /= 1 + damping * dt
  float GetMass() const { return mass_; }
  void SetMass(float mass);     // non-positive or non-finite values are refused
  Vector3 GetLinearVelocity() const { return linearVelocity_; }
  void SetLinearVelocity(const Vector3& velocity, bool add = false);
  Vector3 GetAngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& degreesPerSecond, bool add = false);
  // Forces act over the next body step; impulses change the velocity at once (velocityChange:
  // the value is a velocity change, not an impulse, so the mass does not matter).
  void AddForce(const Vector3& force, bool accelerationChange = false);
  void AddForceAtLocation(const Vector3& force, const Vector3& location);
  void AddImpulse(const Vector3& impulse, bool velocityChange = false);
  void AddImpulseAtLocation(const Vector3& impulse, const Vector3& location);
  // Strength along the direction from origin to the shape, falling linearly to 0 at radius
  // when linearFalloff; nothing beyond radius.
  void AddRadialImpulse(const Vector3& origin, float radius, float strength, bool linearFalloff, bool velocityChange = false);
  void AddRadialForce(const Vector3& origin, float radius, float strength, bool linearFalloff);
  // The records tests read: the force waiting for the next step, the force the last step used,
  // and every impulse added since the component was made (as impulses).
  Vector3 GetPendingForce() const { return pendingForce_; }
  Vector3 GetLastStepForce() const { return lastStepForce_; }
  Vector3 GetImpulseTotal() const { return impulseTotal_; }

  void TickComponent(float deltaSeconds) override;

  EventList<> onShapeChanged;

 protected:
  // Subclasses call it when the shape's size changed.
  void NotifyShapeChanged();
  void OnWorldTransformChanged() override;

  void OnRegister() override;
  void OnUnregister() override;
  void OnMarkedForDestruction() override;

 private:
  friend class PhysicsScene;
  void NotifySettingsChanged(bool reevaluateOverlaps);
  void ApplyProfile(const CollisionProfile& profile);
  void StepBody(float seconds);

  CollisionMode mode_ = CollisionMode::QueryAndBody;
  uint8_t objectType_ = CollisionChannel_Dynamic;
  CollisionResponseSet responses_ = CollisionResponseSet::All(CollisionResponse::Block);
  WeakObjectRef physicalMaterial_;
  NameValue appliedProfile_;  // the profile whose settings are in place

  bool simulate_ = false;
  float mass_ = 100.0f;  // ours: the default mass of a body, in kilograms
  float bodyTime_ = 0.0f;
  Vector3 linearVelocity_;
  Vector3 angularVelocity_;
  Vector3 pendingForce_;
  Vector3 pendingAcceleration_;
  Vector3 lastStepForce_;
  Vector3 impulseTotal_;

  WorldCollisionInterface* scene_ = nullptr;  // the scene holding this shape, while it does
};
