#pragma once
// Actor: a thing placed in a world, made of components (ActorComponent.h, PlacedComponent.h).
// Actors are made only by World::CreateActorAt / CreateActorWithTransform; their object owner is
// their level. The root component gives the actor its transform; without a root an actor stands
// at the origin with no rotation and scale 1.
//
// Lifecycle hooks, in this order: the constructor (default components), OnConstruction (placed,
// components registered), OnStartPlay (once: at the world's BeginPlay, or inside the spawn when
// the world already plays), Tick (every frame from the next one, when primaryTick.canEverTick),
// OnEndPlay(reason) (once). Overrides call the base first, except OnEndPlay, whose base (which
// ends the components' play) comes last. The base OnStartPlay starts the registered components'
// play and the initial life span.
//
// Destroy is deferred: the actor is pending-kill at once (not listed, not ticked, weak
// references resolve to null) but stays readable until the end-of-frame collection frees it.
#include <vector>

#include "core/DynamicArray.h"
#include "runtime/math/Box.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/EndPlayReason.h"
#include "runtime/world/TickFunction.h"
#include "runtime/world/TimerHandle.h"

class ActorComponent;
class Level;
struct ClassRecord;
class PlacedComponent;
class PlayerControl;
struct HitResult;

class Actor : public ObjectBase {
  GW_CLASS(Actor, ObjectBase)

 public:
  Actor();
  ~Actor() override;

  // Null in the constructor (the world is set right after construction): work that needs the
  // world belongs in OnConstruction or OnStartPlay.
  World* GetWorld() const override { return world_; }
  // The actor's place in the world's actor list: spawn order among the world's actors (-1 when
  // it is in none).
  int32_t GetWorldListIndex() const { return worldListIndex_; }
  Level* GetLevel() const { return level_; }

  // --- Lifecycle
  bool HasBegunPlay() const { return begunPlay_; }
  // Runs OnStartPlay once (the world calls it).
  void DispatchStartPlay();
  // Runs OnEndPlay once (the world calls it).
  void DispatchEndPlay(EndPlayReason reason);
  // Deferred destroy (World::RemoveActor). Answers true also for an actor already destroyed.
  bool Destroy(bool forced = false, bool modifyLevel = true);
  // The object layer's Destroy of another object (a helper the actor owns, say). Without these a
  // call `Destroy(object)` in an actor's own member picks the overload above, reads the pointer
  // as `forced` and destroys the actor itself.
  static void Destroy(ObjectBase* object);
  void Destroy(const ObjectBase* object) = delete;
  // Destroyed or being destroyed.
  bool IsPendingKill() const;

  // Seconds until the actor destroys itself (world time); 0 cancels. Before start of play the
  // value waits for it.
  void SetLifeSpan(float seconds);
  // Seconds left, 0 without a life span.
  float GetLifeSpan() const;
  float initialLifeSpan = 0.0f;  // the life span started at start of play (0: none)

  // --- Owner and instigator (actors; not the object owner, which is the level)
  Actor* GetActorOwner() const { return actorOwner_.GetAs<Actor>(); }
  void SetActorOwner(Actor* owner) { actorOwner_.Set(owner); }
  Actor* GetInstigator() const { return instigator_.GetAs<Actor>(); }
  void SetInstigator(Actor* instigator) { instigator_.Set(instigator); }

  // --- Components
  PlacedComponent* GetRootComponent() const { return rootComponent_; }
  void AssignRootComponent(PlacedComponent* component);
  // Every component in creation order (destroyed ones leave the list).
  const std::vector<ActorComponent*>& GetComponents() const { return components_; }
  // A component made after construction; it takes part once RegisterComponent runs.
  ActorComponent* CreateComponent(ClassRecord* cls, NameValue name = NameValue());
  template <class T>
  T* CreateComponent(NameValue name = NameValue()) {
    return static_cast<T*>(CreateComponent(T::StaticClass(), name));
  }
  void RegisterAllComponents();
  void UnregisterAllComponents();

  // Finding components (in creation order; the class test includes subclasses, null accepts any).
  ActorComponent* FirstComponentOfClass(const ClassRecord* cls) const;
  void CollectComponentsOfClass(const ClassRecord* cls, std::vector<ActorComponent*>& out) const;
  ActorComponent* FindComponentWithTag(const ClassRecord* cls, NameValue tag) const;
  void GetComponentsByClassAndTag(const ClassRecord* cls, NameValue tag, std::vector<ActorComponent*>& out) const;
  template <class T>
  T* FirstComponentOfClass() const {
    return static_cast<T*>(FirstComponentOfClass(T::StaticClass()));
  }
  template <class T>
  void CollectComponentsOfClass(std::vector<T*>& out) const {
    for (ActorComponent* c : components_)
      if (ClassChainTest(c, T::StaticClass())) out.push_back(static_cast<T*>(c));
  }

  // --- Tags
  DynamicArray<NameValue> tags;
  bool HasTag(NameValue tag) const;

  // --- Hidden: passed down to the root's attachment tree as hidden in game.
  virtual void SetHidden(bool hidden);
  bool IsHidden() const { return hidden_; }

  // --- Bounds: the box around the components' bounds (colliding ones only on request). Origin
  // and extent are zero without any.
  Box GetComponentsBoundingBox(bool onlyColliding = false) const;
  void GetBounds(bool onlyColliding, Vector3& origin, Vector3& extent) const;

  // --- Transform (of the root component)
  Transform GetTransform() const;
  Vector3 GetLocation() const;
  Rotation GetRotation() const;
  Quaternion GetQuaternion() const;
  Vector3 GetScale() const;
  Vector3 GetForwardVector() const;
  Vector3 GetRightVector() const;
  Vector3 GetUpVector() const;
  // Moves need a root; false without one. A sweep stops at the first blocking hit (filled into
  // hit) and answers false when stopped short.
  bool SetLocation(const Vector3& location, bool sweep = false, HitResult* hit = nullptr, bool teleport = false);
  bool SetRotation(const Rotation& rotation);
  bool SetRotation(const Quaternion& rotation);
  bool PlaceAt(const Vector3& location, const Rotation& rotation, bool sweep = false, HitResult* hit = nullptr);
  bool SetTransform(const Transform& transform, bool sweep = false, HitResult* hit = nullptr, bool teleport = false);
  bool AddOffset(const Vector3& delta, bool sweep = false, HitResult* hit = nullptr, bool teleport = false);
  bool AddRotation(const Rotation& delta);
  void SetScale(const Vector3& scale);
  float DistanceTo(const Actor* other) const;

  // --- Attachment of the root (PlacedComponent::AttachTo rules)
  bool AttachToComponent(PlacedComponent* parent, const AttachmentRules& rules, NameValue socket = NameValue());
  bool AttachToActor(Actor* parent, const AttachmentRules& rules, NameValue socket = NameValue());
  void DetachFromActor(const DetachmentRules& rules = DetachmentRules::KeepWorld());
  Actor* GetAttachParentActor() const;
  // Actors whose roots hang directly on one of this actor's components.
  void CollectAttachedActors(std::vector<Actor*>& out) const;

  // Whether the component's location counts as inside this actor: inside the box of its colliding
  // parts (false for null). Area actors override it with their own shape.
  virtual bool ContainsComponentPoint(const PlacedComponent* component) const;

  // --- Damage: the intake every hit goes through. Overrides decide and call the base last; the
  // base answers the amount applied: 0 for a refusal (canBeDamaged off, pending kill, amount not
  // above 0), else the amount.
  virtual float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer);
  bool canBeDamaged = true;

  // --- Rules: asked of the world's rules object whether a player's control may have a debug
  // command set. The base allows it: the program runs one local process with no remote players.
  virtual bool AllowsDebugCommands(const PlayerControl* control) const {
    (void)control;
    return true;
  }

  // Headless: an actor counts as rendered within any time while it is not hidden and its root
  // (when it has one) is visible and not hidden in game.
  bool WasRecentlyRendered(float tolerance = 0.2f) const;

  // --- Tick (set primaryTick.canEverTick in the constructor to tick)
  TickFunction primaryTick;
  void SetTickEnabled(bool enabled);
  bool IsTickEnabled() const { return primaryTick.enabled; }
  void SetTickInterval(float seconds);
  float GetTickInterval() const { return primaryTick.interval; }
  virtual void Tick(float deltaSeconds) { (void)deltaSeconds; }

  // --- The actor's flag byte: a byte of flags a class sets in its constructor for the game to
  // read; the runtime itself reads none of it. Bit n is the value 1 << n (n 0..7; others ignored).
  uint8_t actorFlagByte = 0;
  void SetActorFlagBit(int32_t bit, bool on) {
    if (bit < 0 || bit > 7) return;
    actorFlagByte = static_cast<uint8_t>(on ? (actorFlagByte | (1u << bit)) : (actorFlagByte & ~(1u << bit)));
  }
  bool HasActorFlagBit(int32_t bit) const { return bit >= 0 && bit <= 7 && (actorFlagByte & (1u << bit)) != 0; }

  // --- The float event: a notification that carries one float. The base hands it to the actor's
  // script, as the script event "FloatEvent" (Value) (nothing runs when the class has none); an
  // override that adds a step calls this base.
  virtual void ReceiveFloatEvent(float value);

 protected:
  // The placement hook: the actor is placed and its components are registered.
  virtual void OnConstruction(const Transform& transform) { (void)transform; }
  // Set-up in the world (after the components registered, before OnConstruction) and tear-down
  // (when it is destroyed, after its end of play): where an actor registers with world services
  // (WorldAreaService) and leaves them. The base does nothing.
  virtual void SetUpInWorld() {}
  virtual void TearDownInWorld() {}
  virtual void OnStartPlay();
  virtual void OnEndPlay(EndPlayReason reason);
  // An actor marked by the object layer's Destroy (directly, or with its level) leaves the world
  // as Destroy would have made it.
  void OnMarkedForDestruction() override;

 private:
  friend class World;
  friend class ActorComponent;
  void StopAllTicking();

  // The owner chain (the level owns its actors, the world its levels): both outlive the actor.
  World* world_ = nullptr;
  Level* level_ = nullptr;
  int32_t worldListIndex_ = -1;  // in the world's and the level's actor lists
  int32_t levelListIndex_ = -1;
  // Owned: the actor's components, made under it.
  PlacedComponent* rootComponent_ = nullptr;
  std::vector<ActorComponent*> components_;
  WeakObjectRef actorOwner_;
  WeakObjectRef instigator_;
  TimerHandle lifeSpanTimer_;
  bool begunPlay_ = false;
  bool endedPlay_ = false;
  bool destroying_ = false;
  bool hidden_ = false;
};

// Applies damage through the target's intake (a point hit of the damage type); answers what the
// target took, 0 for a null target.
float ApplyDamageToActor(Actor* target, float damage, Actor* instigatorController, Actor* causer,
                         ClassRecord* damageType = nullptr);
