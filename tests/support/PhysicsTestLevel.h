#pragma once
// PhysicsTestLevel: a TestWorld with its collision scene, and small levels built in the test:
// boxes (static geometry by default), spheres and characters placed by code. Also the actor
// classes the physics tests share, with the recorders their handlers write to.
#include <vector>

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/SphereComponent.h"
#include "tests/support/TestWorld.h"

// An actor that records the overlap and hit events of its root shape, and can destroy itself
// from inside them.
class TestRecordingActor : public Actor {
  GW_CLASS(TestRecordingActor, Actor)

 public:
  void OnBegin(ShapeComponent*, Actor* other, ShapeComponent*) {
    begins.push_back(other);
    if (destroyOnBegin) Destroy();
  }
  void OnEnd(ShapeComponent*, Actor* other, ShapeComponent*) { ends.push_back(other); }
  void OnHit(ShapeComponent*, Actor* other, ShapeComponent*, const Vector3&, const HitResult&) {
    hits.push_back(other);
    if (destroyOnHit) Destroy();
  }

  std::vector<Actor*> begins, ends, hits;
  bool destroyOnBegin = false;
  bool destroyOnHit = false;

 protected:
  // In the subclass's constructor: the shape becomes the root and reports here.
  void UseAsRoot(ShapeComponent* shape) {
    AssignRootComponent(shape);
    AddWeakMember(shape->onBeginOverlap, this, &TestRecordingActor::OnBegin);
    AddWeakMember(shape->onEndOverlap, this, &TestRecordingActor::OnEnd);
    AddWeakMember(shape->onHit, this, &TestRecordingActor::OnHit);
  }
};

class TestBoxActor : public TestRecordingActor {
  GW_CLASS(TestBoxActor, TestRecordingActor)

 public:
  TestBoxActor() {
    box = CreateDefaultSubobject<BoxVolume>(NameValue("Box"));
    UseAsRoot(box);
  }
  BoxVolume* box = nullptr;
};

class TestSphereActor : public TestRecordingActor {
  GW_CLASS(TestSphereActor, TestRecordingActor)

 public:
  TestSphereActor() {
    sphere = CreateDefaultSubobject<SphereComponent>(NameValue("Sphere"));
    UseAsRoot(sphere);
  }
  SphereComponent* sphere = nullptr;
};

// A character that counts the movement component's notices.
class TestCharacter : public Character {
  GW_CLASS(TestCharacter, Character)

 public:
  using Character::Character;
  void OnLanded(const HitResult& hit, float verticalSpeed) override {
    Super::OnLanded(hit, verticalSpeed);
    landingSpeeds.push_back(verticalSpeed);
  }
  void OnMovementModeChanged(MovementMode previous, uint8_t previousCustom) override {
    Super::OnMovementModeChanged(previous, previousCustom);
    previousModes.push_back(previous);
  }
  void OnMovementBlocked(const HitResult& hit) override {
    Super::OnMovementBlocked(hit);
    ++blockedCount;
  }
  void OnFellOutOfWorld() override { ++fellOutCount; }  // stays, so repeated reports would show

  std::vector<float> landingSpeeds;
  std::vector<MovementMode> previousModes;
  int blockedCount = 0;
  int fellOutCount = 0;
};

class PhysicsTestLevel : public TestWorld {
 public:
  PhysicsTestLevel() : scene_(PhysicsScene::Install(world())) {}

  PhysicsScene& scene() const { return scene_; }

  // A box of half extent around centre, with the profile ("BlockAll": static geometry).
  TestBoxActor* AddBox(const Vector3& centre, const Vector3& extent, const char* profile = "BlockAll") {
    auto* actor = Spawn<TestBoxActor>(Transform(centre));
    actor->box->SetBoxExtent(extent);
    actor->box->SetCollisionProfileName(NameValue(profile));
    return actor;
  }
  TestSphereActor* AddSphere(const Vector3& centre, float radius, const char* profile = "BlockAllDynamic") {
    auto* actor = Spawn<TestSphereActor>(Transform(centre));
    actor->sphere->SetSphereRadius(radius);
    actor->sphere->SetCollisionProfileName(NameValue(profile));
    return actor;
  }
  // A floor whose top is at height z, 4000 units across.
  TestBoxActor* AddFloor(float z = 0.0f) { return AddBox(Vector3(0.0f, 0.0f, z - 50.0f), Vector3(2000.0f, 2000.0f, 50.0f)); }
  // A carrier's path: a box at (-600, 0, 100) carrying a path part named "Carrier" from the box
  // 500 units along +y.
  PathPart* AddCarrierPath() {
    auto* carrier = SpawnAt<TestBoxActor>({-600, 0, 100});
    auto* path = carrier->CreateComponent<PathPart>(NameValue("Carrier"));
    path->AttachTo(carrier->GetRootComponent(), AttachmentRules::SnapToTarget());
    path->points.Add(Vector3(0, 0, 0));
    path->points.Add(Vector3(0, 500, 0));
    path->RegisterComponent();
    return path;
  }

 private:
  PhysicsScene& scene_;
};
