/*
 * Checks how placed components and their actors hang together in a running world: what the attach
 * and detach rules do to a child's transform, refused cycles, sockets, child actors and switches
 * that reach attached children. A fake collision layer also stands in for physics, so that spawn
 * placement and sweeps give known answers. Play begins before each test, so spawned actors start
 * at once. Expected positions follow from applying the parent's scale, rotation and location to
 * the child's relative values.
 */
#include <gtest/gtest.h>

#include "runtime/world/ChildActorComponent.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponentStateSwitch.h"
#include "runtime/world/WorldCollisionInterface.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

class AttachmentTest : public testing::Test {
 protected:
  void SetUp() override { test.BeginPlay(); }
  TestWorld test;
};

TEST_F(AttachmentTest, RulesKeepRelativeKeepWorldAndSnap) {
  // A yaw of 90 turns local +Y to world -X, so relative (0, 10, 0) ends at x = 100 - 10 = 90. The
  // offset and the turn together give each rule a different result.
  RecordingActor* parent = test.SpawnAt<RecordingActor>({100, 0, 0}, Rotation(0, 90, 0));
  struct Case {
    AttachmentRules rules;
    Vector3 worldAfter;
  };
  // The child stands at (0, 10, 0) in the world with relative location (0, 10, 0).
  const Case cases[] = {
      {AttachmentRules::KeepRelative(), {90, 0, 0}},  // relative (0, 10, 0) under a parent turned 90
      {AttachmentRules::KeepWorld(), {0, 10, 0}},
      {AttachmentRules::SnapToTarget(), {100, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case needs a new child, as attaching changes the relative values it starts from.
    RecordingActor* child = test.SpawnAt<RecordingActor>({0, 10, 0});
    ASSERT_TRUE(child->AttachToActor(parent, c.rules));
    EXPECT_TRUE(child->GetLocation().Equals(c.worldAfter, 1e-3f)) << child->GetLocation().x << " " << child->GetLocation().y;
    EXPECT_EQ(child->GetAttachParentActor(), parent);
    // Children follow their parent.
    const Vector3 before = child->GetLocation();
    parent->AddOffset({0, 0, 5});
    EXPECT_TRUE(child->GetLocation().Equals(before + Vector3(0, 0, 5), 1e-3f));
    // Puts the parent back, so the next case starts from the same position.
    parent->AddOffset({0, 0, -5});
    child->Destroy();
  }
  // Mixed rules, as the bytes (2, 2, 1): world location and rotation, relative scale.
  RecordingActor* mixed = test.SpawnAt<RecordingActor>({0, 10, 0});
  mixed->root->SetRelativeScale(Vector3(3));
  parent->SetScale(Vector3(2));
  // The parent's scale of 2 is already set when the child attaches. Keeping the relative scale of
  // 3 therefore gives 3 * 2 = 6 in the world, where the world rule would have left 3.
  ASSERT_TRUE(mixed->AttachToActor(
      parent, AttachmentRules(AttachmentRule::KeepWorld, AttachmentRule::KeepWorld, AttachmentRule::KeepRelative)));
  EXPECT_TRUE(mixed->GetLocation().Equals({0, 10, 0}, 1e-3f));
  EXPECT_NEAR(mixed->GetRotation().yaw, 0.0f, 1e-3f);
  EXPECT_TRUE(mixed->GetScale().Equals(Vector3(6), 1e-4f));
}

TEST_F(AttachmentTest, CyclesAndSelfAttachAreRefused) {
  RecordingActor* a = test.Spawn<RecordingActor>();
  RecordingActor* b = test.Spawn<RecordingActor>();
  RecordingActor* c = test.Spawn<RecordingActor>();
  ASSERT_TRUE(b->AttachToActor(a, AttachmentRules::KeepWorld()));
  ASSERT_TRUE(c->AttachToActor(b, AttachmentRules::KeepWorld()));
  // c hangs on b and b on a, so this would close a ring. The direct parent of c is not a, so the
  // check has to follow the chain all the way up.
  EXPECT_FALSE(a->AttachToActor(c, AttachmentRules::KeepWorld()));
  EXPECT_FALSE(a->AttachToActor(a, AttachmentRules::KeepWorld()));
  EXPECT_FALSE(a->root->AttachTo(nullptr, AttachmentRules::KeepWorld()));
  // The attach meant for constructors keeps the same rule against cycles.
  EXPECT_FALSE(a->root->AttachInConstructor(c->root));
  EXPECT_EQ(a->GetAttachParentActor(), nullptr);
  // Attachment counts through any number of parents, here by way of b.
  EXPECT_TRUE(c->root->IsAttachedTo(a->root));
  // Attaching again to the same parent is fine and changes nothing.
  EXPECT_TRUE(c->AttachToActor(b, AttachmentRules::KeepWorld()));
  // A second entry for c would show here as a size of 2.
  EXPECT_EQ(b->root->GetAttachChildren().size(), 1u);
  std::vector<Actor*> attached;
  a->CollectAttachedActors(attached);
  // Only directly attached actors are collected; c, which hangs on b, is left out.
  EXPECT_EQ(attached, std::vector<Actor*>{b});
}

TEST_F(AttachmentTest, DetachRulesAndDestroyedParentsLeaveChildrenInPlace) {
  RecordingActor* parent = test.SpawnAt<RecordingActor>({50, 0, 0});
  RecordingActor* keepWorld = test.SpawnAt<RecordingActor>({60, 0, 0});
  RecordingActor* keepRelative = test.SpawnAt<RecordingActor>({70, 0, 0});
  keepWorld->AttachToActor(parent, AttachmentRules::KeepWorld());
  keepRelative->AttachToActor(parent, AttachmentRules::KeepWorld());
  keepWorld->DetachFromActor(DetachmentRules::KeepWorld());
  EXPECT_TRUE(keepWorld->GetLocation().Equals({60, 0, 0}));
  keepRelative->DetachFromActor(DetachmentRules::KeepRelative());
  EXPECT_TRUE(keepRelative->GetLocation().Equals({20, 0, 0}));  // the relative (20, 0, 0) becomes the world value
  keepWorld->AttachToActor(parent, AttachmentRules::KeepWorld());
  // Children must be let go inside Destroy, since the parent's component is freed at the end of
  // the frame and nothing may still point at it.
  parent->Destroy();
  EXPECT_EQ(keepWorld->GetAttachParentActor(), nullptr);
  test.Tick(0.1f);
  EXPECT_TRUE(keepWorld->GetLocation().Equals({60, 0, 0}));
}

TEST_F(AttachmentTest, SocketsPlaceChildrenAndAnglesAreNormalised) {
  RecordingActor* parent = test.SpawnAt<RecordingActor>({0, 0, 0}, Rotation(0, 90, 0));
  parent->root->AddSocket(NameValue("Hand"), Transform(Vector3(10, 0, 0)));
  EXPECT_TRUE(parent->root->DoesSocketExist(NameValue("hand")));
  // The socket sits 10 along the parent's local X, which a yaw of 90 turns to world +Y.
  EXPECT_TRUE(parent->root->GetSocketLocation(NameValue("Hand")).Equals({0, 10, 0}, 1e-4f));
  // An unknown socket name falls back to the component's own location.
  EXPECT_TRUE(parent->root->GetSocketLocation(NameValue("Nope")).Equals({0, 0, 0}));
  RecordingActor* held = test.Spawn<RecordingActor>();
  ASSERT_TRUE(held->AttachToActor(parent, AttachmentRules::SnapToTarget(), NameValue("Hand")));
  EXPECT_EQ(held->root->GetAttachSocketName(), NameValue("Hand"));
  EXPECT_TRUE(held->GetLocation().Equals({0, 10, 0}, 1e-4f));
  // These are relative values, stored in the range up to 180 degrees: yaw 270 becomes -90 and roll
  // 540 becomes 180. With the parent's yaw of 90 the world yaw is then 90 - 90 = 0.
  held->root->PlaceAt({0, 0, 0}, Rotation(0, 270, 540));
  EXPECT_FLOAT_EQ(held->root->GetRelativeRotation().yaw, -90.0f);
  EXPECT_FLOAT_EQ(held->root->GetRelativeRotation().roll, 180.0f);
  EXPECT_NEAR(held->GetRotation().yaw, 0.0f, 1e-3f);
  // A world rotation is stored relative to the parent: 45 - 90 = -45.
  held->root->SetWorldRotation(Rotation(0, 45, 0));
  EXPECT_NEAR(held->root->GetRelativeRotation().yaw, -45.0f, 1e-3f);
  EXPECT_NEAR(held->GetRotation().yaw, 45.0f, 1e-3f);
}

class PlainTestChild : public RecordingActor {
  GW_CLASS(PlainTestChild, RecordingActor)
};

// The constructor only names the class to spawn and places the component 30 above the root; the
// child actor itself exists once the holder has been spawned into the world.
class ChildHolderActor : public Actor {
  GW_CLASS(ChildHolderActor, Actor)
 public:
  ChildHolderActor() {
    root = CreateDefaultSubobject<PlacedComponent>(NameValue("Root"));
    AssignRootComponent(root);
    child = CreateDefaultSubobject<ChildActorComponent>(NameValue("Child"));
    child->AttachInConstructor(root);
    child->SetRelativeLocation({0, 0, 30});
    child->childActorClass = PlainTestChild::StaticClass();
  }
  PlacedComponent* root = nullptr;
  ChildActorComponent* child = nullptr;
};

TEST_F(AttachmentTest, ChildActorComponentsSpawnAndDestroyTheirActor) {
  ChildHolderActor* holder = test.SpawnAt<ChildHolderActor>({5, 0, 0});
  Actor* child = holder->child->GetChildActor();
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->IsA<RecordingActor>());
  EXPECT_EQ(child->GetActorOwner(), holder);
  EXPECT_TRUE(child->HasBegunPlay());
  // The holder's location plus the component's offset: (5, 0, 0) + (0, 0, 30).
  EXPECT_TRUE(child->GetLocation().Equals({5, 0, 30}));
  holder->AddOffset({1, 0, 0});
  EXPECT_TRUE(child->GetLocation().Equals({6, 0, 30}));
  const WeakObjectRef childRef(child);
  holder->Destroy();
  // The child goes together with its holder at once, without waiting for a tick.
  EXPECT_FALSE(childRef.IsValid());
  test.Tick(0.1f);
}

// A collision layer that refuses every spot it is not allowed to adjust, moves adjusted spawns up
// by 100, and blocks every sweep halfway.
class FakeCollision : public WorldCollisionInterface {
 public:
  // Refuses unless the caller allows adjusting and canAdjust is set. The placement is changed only
  // on success, so a caller that spawns anyway still has the original spot.
  bool FindSpawnPlacement(World&, Actor&, Transform& placement, bool adjust) override {
    ++asked;
    if (!adjust || !canAdjust) return false;
    placement.translation.z += 100;
    return true;
  }
  // Time and location have to agree: 0.5 is the halfway point between start and end.
  bool SweepComponent(PlacedComponent&, const Vector3& start, const Vector3& end, const Quaternion&, HitResult& hit) override {
    hit.blockingHit = true;
    hit.time = 0.5f;
    hit.location = Vector3::Lerp(start, end, 0.5f);
    return true;
  }
  void OnComponentRegistered(PlacedComponent&) override { ++registered; }
  int asked = 0;
  int registered = 0;
  bool canAdjust = true;
};

TEST_F(AttachmentTest, SpawnCollisionHandlingAsksTheCollisionLayer) {
  // Without a layer nothing collides.
  ActorSpawnParameters params;
  params.collisionHandling = SpawnCollisionHandling::DontSpawnIfColliding;
  EXPECT_NE(test.Spawn<RecordingActor>(Transform(), params), nullptr);
  FakeCollision collision;
  // The world holds a plain pointer to this local, so it has to be taken back before the test
  // returns; the fixture's world outlives it.
  test.world().SetCollisionInterface(&collision);
  struct Case {
    SpawnCollisionHandling handling;
    bool canAdjust;
    bool spawns;
    float z;
  };
  const Case cases[] = {
      {SpawnCollisionHandling::Default, false, true, 0},
      {SpawnCollisionHandling::AlwaysSpawn, false, true, 0},
      {SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn, true, true, 100},
      {SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn, false, true, 0},
      {SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding, true, true, 100},
      {SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding, false, false, 0},
      {SpawnCollisionHandling::DontSpawnIfColliding, true, false, 0},
  };
  const int before = test.world().GetActorCount();
  int spawned = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.handling));
    collision.canAdjust = c.canAdjust;
    params.collisionHandling = c.handling;
    RecordingActor* actor = test.Spawn<RecordingActor>(Transform(), params);
    EXPECT_EQ(actor != nullptr, c.spawns);
    if (actor) {
      ++spawned;
      EXPECT_FLOAT_EQ(actor->GetLocation().z, c.z);
    }
  }
  // Default and AlwaysSpawn do not ask the layer at all, which leaves the five other rows of the
  // table.
  EXPECT_EQ(collision.asked, 5);
  EXPECT_EQ(test.world().GetActorCount(), before + spawned);
  // A sweep stops at the first blocking hit and reports it.
  RecordingActor* mover = test.Spawn<RecordingActor>();
  HitResult hit;
  // The move from x = 0 to 100 is blocked halfway, at 50. The answer is false although the actor
  // did move, so a caller needs the hit or the location to know how far.
  EXPECT_FALSE(mover->SetLocation({100, 0, 0}, true, &hit));
  EXPECT_TRUE(hit.blockingHit);
  EXPECT_TRUE(mover->GetLocation().Equals({50, 0, 0}));
  // Without a sweep the layer is not consulted: the actor goes the whole way and the reused hit is
  // reset.
  EXPECT_TRUE(mover->SetLocation({0, 0, 0}, false, &hit));
  EXPECT_FALSE(hit.blockingHit);
  EXPECT_GT(collision.registered, 0);
  test.world().SetCollisionInterface(nullptr);
}

}  // namespace

namespace {

TEST_F(AttachmentTest, FlagModeOneSwitchesThePartAloneAndTwoItsChildrenToo) {
  RecordingActor* parent = test.SpawnAt<RecordingActor>({0, 0, 0});
  RecordingActor* child = test.SpawnAt<RecordingActor>({10, 0, 0});
  child->AttachToActor(parent, AttachmentRules::KeepWorld());
  PlacedComponent* root = parent->GetRootComponent();
  EXPECT_TRUE(root->GetFlagModeA(1));
  EXPECT_TRUE(root->GetFlagModeA(2));
  root->SetFlagModeA(false, 1);
  EXPECT_FALSE(root->IsVisible());
  EXPECT_TRUE(child->GetRootComponent()->IsVisible());
  EXPECT_FALSE(root->GetFlagModeA(1));
  // The part is already off from mode 1, but mode 2 must still go on to the children and not stop
  // at the unchanged part.
  root->SetFlagModeA(false, 2);
  EXPECT_FALSE(child->GetRootComponent()->IsVisible());
  EXPECT_FALSE(root->GetFlagModeA(2));
  root->SetFlagModeA(true, 2);
  EXPECT_TRUE(root->IsVisible());
  EXPECT_TRUE(child->GetRootComponent()->IsVisible());
  root->SetFlagModeA(false, 5);  // no such mode: nothing changes
  EXPECT_TRUE(root->IsVisible());
  // An unknown mode reads as false even though the part is visible, so false alone does not mean
  // hidden.
  EXPECT_FALSE(root->GetFlagModeA(5));
}

TEST_F(AttachmentTest, TheStateSwitchHidesThePartInGameAloneOrWithItsChildrenAndLeavesItsVisibility) {
  RecordingActor* parent = test.SpawnAt<RecordingActor>({0, 0, 0});
  RecordingActor* child = test.SpawnAt<RecordingActor>({10, 0, 0});
  child->AttachToActor(parent, AttachmentRules::KeepWorld());
  PlacedComponent* root = parent->GetRootComponent();
  PlacedComponent* childRoot = child->GetRootComponent();
  // The flag says whether the part is shown, so false sets the hidden state.
  SetFlagModeB(*root, false, 1);
  EXPECT_TRUE(root->IsHiddenInGame());
  EXPECT_FALSE(childRoot->IsHiddenInGame());
  EXPECT_TRUE(root->IsVisible()) << "the visibility modes are not touched";
  // The root is hidden already; the call still has to reach its child.
  SetFlagModeB(*root, false, 2);
  EXPECT_TRUE(childRoot->IsHiddenInGame());
  // A valid mode would show the part again, so its staying hidden proves that the call was
  // ignored.
  SetFlagModeB(*root, true, 7);  // no such mode
  EXPECT_TRUE(root->IsHiddenInGame());
  SetFlagModeB(*root, true, 2);
  EXPECT_FALSE(root->IsHiddenInGame());
  EXPECT_FALSE(childRoot->IsHiddenInGame());
}

}  // namespace
