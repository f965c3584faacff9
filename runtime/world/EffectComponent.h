#pragma once
// EffectComponent: a visual effect placed in the world. Nothing is drawn; the component records
// which effect asset plays where, and whether it is still active (Deactivate stops it).
//
// SpawnEffectAtLocation makes an effect actor at a spot; SpawnEffectAttached puts an effect on a
// component of an existing actor. An auto-released effect goes by itself after
// kEffectAutoReleaseSeconds of world time (ours: 1 second, since headless effects never "finish")
// or as soon as it is deactivated.
#include <utility>
#include <vector>

#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

inline constexpr float kEffectAutoReleaseSeconds = 1.0f;

class EffectComponent : public PlacedComponent {
  GW_CLASS(EffectComponent, PlacedComponent)

 public:
  WeakObjectPtr<ObjectBase> effectAsset;  // the effect it plays (any object; not owned)
  bool autoRelease = false;

  // Named vector parameters the effect reads (colours, sizes): set replaces a name's value; get
  // answers false (out untouched) for a name never set.
  void SetVectorParameter(NameValue name, const Vector3& value);
  bool GetVectorParameter(NameValue name, Vector3& out) const;

 protected:
  void OnDeactivated() override;

 private:
  std::vector<std::pair<NameValue, Vector3>> vectorParameters_;
};

// The actor an effect spawned at a location stands in.
class EffectActor : public Actor {
  GW_CLASS(EffectActor, Actor)

 public:
  EffectActor();
  EffectComponent* GetEffect() const { return effect_; }

 private:
  EffectComponent* effect_ = nullptr;  // owned default sub-object
};

// Null without a world. The effect is active at once.
EffectComponent* SpawnEffectAtLocation(const ObjectBase* context, ObjectBase* effect, const Vector3& location,
                                       const Rotation& rotation, bool autoRelease = true);
// Null without a registered component to attach to.
EffectComponent* SpawnEffectAttached(ObjectBase* effect, PlacedComponent* attachTo, NameValue socket = NameValue(),
                                     const Vector3& location = Vector3(), const Rotation& rotation = Rotation(),
                                     bool autoRelease = true);
