#pragma once
// SkeletalMeshComponent: the mesh part of a character. It takes its named sockets and the class
// of its animation logic from mesh data (SkeletalMeshAsset.h); socket transforms are relative
// to the part and come out in world space with scale. It steps its animation logic every frame.
//
// Nothing is skinned or simulated for real. The body operations of the death sequence are
// recorded in call order (GetBodyOperations); while physics simulation is on (SetSimulatePhysics
// or SetAllBodiesSimulate), each socket point falls at kFallSpeed until the ground trace below it
// (GroundTrace.h) stops it, and the socket queries answer the fallen points. When simulation goes
// off the points follow the part again.
#include <string>
#include <vector>

#include "runtime/math/Transform.h"
#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/PlacedComponent.h"

class AnimationLogic;
class SkeletalMeshAsset;

class SkeletalMeshComponent : public PlacedComponent {
  GW_CLASS(SkeletalMeshComponent, PlacedComponent)

 public:
  // Our choices: points fall at 600 units a second and stop falling 100000 units below the origin.
  static constexpr float kFallSpeed = 600.0f;
  static constexpr float kLowestPoint = -100000.0f;

  SkeletalMeshComponent();

  // Takes the mesh (null clears it) and makes its animation logic anew; false for a class the
  // data names that is not an animation-logic class (reported; no logic then).
  bool SetMesh(SkeletalMeshAsset* mesh);
  SkeletalMeshAsset* GetMesh() const;
  // Makes the animation logic again from the mesh's data.
  void RefreshMesh() { SetMesh(GetMesh()); }
  bool HasAnimatedAsset() const;
  AnimationLogic* GetAnimationLogic() const { return logic_; }

  // --- Sockets of the mesh (and those added with AddSocket)
  bool DoesSocketExist(NameValue name) const override;
  Transform GetSocketTransform(NameValue name) const override;
  // The socket's index in the mesh data, or -1.
  int32_t GetSocketIndex(NameValue name) const;

  // --- Store only
  float farDistance = 0.0f;
  // The part's materials by slot (a slot past the end grows the list; null clears a slot).
  void SetMaterial(int32_t slot, ObjectBase* material);
  ObjectBase* GetMaterial(int32_t slot) const;
  int32_t GetMaterialCount() const { return static_cast<int32_t>(materials_.size()); }
  // The slots' materials as data gives them ("Materials", slot by slot); each fills its slot at
  // registration unless the slot was already set.
  DynamicArray<WeakObjectPtr<ObjectBase>> dataMaterials;
  float verticalOffset = 0.0f;
  uint32_t bodyFlagWord = 0;
  uint32_t meshFlagWord = 0;
  // Custom-depth drawing (outlines): whether the part is drawn into it, and its stencil value.
  bool renderCustomDepth = false;
  int32_t customDepthStencilValue = 0;

  // --- Body operations (recorded in order)
  void RefreshPhysicsState();
  void SetSimulatePhysics(bool simulate);
  void SetAllBodiesSimulate(bool simulate);
  void SetPhysicsNotifications(bool notify);
  void SetCollisionProfileName(NameValue profile);
  void WakeAllBodies();
  void PutAllBodiesToSleep();
  void SetPhysicsBlend(float weight, float mode);
  void RefreshBones();
  void SetPhysicsLinearVelocity(const Vector3& velocity);
  void SetPhysicsAngularVelocity(const Vector3& velocity);
  bool IsSimulatingPhysics() const { return simulate_ || allBodiesSimulate_; }
  bool ArePointsAtRest() const;
  const std::vector<std::string>& GetBodyOperations() const { return operations_; }

  void TickComponent(float deltaSeconds) override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnRegister() override;

 private:
  std::vector<WeakObjectRef> materials_;
  struct FallingPoint {
    NameValue name;
    Vector3 location;
    bool resting = false;
  };
  void Record(std::string operation);
  void UpdateSimulation(bool wasSimulating);
  const FallingPoint* FindPoint(NameValue name) const;

  WeakObjectRef mesh_;
  AnimationLogic* logic_ = nullptr;  // owned: made under this component, destroyed when replaced
  bool simulate_ = false;
  bool allBodiesSimulate_ = false;
  std::vector<FallingPoint> points_;
  std::vector<std::string> operations_;
};
