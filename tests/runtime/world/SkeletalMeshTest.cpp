// The mesh part's sockets from data, its animation logic, montages and the falling body points.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/GroundTrace.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Gives the tests something to observe: handlers that events find by name, and the total time
// passed to the update.
class StepLogic : public AnimationLogic {
  GW_CLASS(StepLogic, AnimationLogic)

 public:
  void FootDown() { ++footsteps; }
  // Takes an object and a flag; an event raised with other arguments must not reach it.
  void Prompted(ObjectBase* object, bool flag) { heard.push_back({object, flag}); }
  int footsteps = 0;
  std::vector<std::pair<ObjectBase*, bool>> heard;
  float updated = 0.0f;

 protected:
  void UpdateAnimation(float deltaSeconds) override { updated += deltaSeconds; }
};

class MeshActor : public Actor {
  GW_CLASS(MeshActor, Actor)

 public:
  MeshActor() {
    mesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("Mesh"));
    AssignRootComponent(mesh);
  }
  SkeletalMeshComponent* mesh = nullptr;
};

}  // namespace

// Events look up their handler by these names. "FootDown" matches an event in the Wave data, while
// "Unhandled" there has no function on purpose.
GW_DESCRIBE_CLASS(StepLogic, d) {
  d.Function("FootDown", &StepLogic::FootDown).Function("Prompted", &StepLogic::Prompted, {"Object", "Flag"});
}

namespace {

// Sets up one actor with the Walker mesh, its logic and the Wave animation. The files come first
// because the loads read them, and the mesh comes before the logic because its data names the
// logic class.
class SkeletalMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write("meshes/Walker.json", R"({"Animated": true, "AnimationLogicClass": "StepLogic", "Sockets": [
        {"Name": "BodyPoint1", "Location": [0, 0, 100]},
        {"Name": "BodyPoint2", "Location": [10, 0, 300]},
        {"Name": "held", "Location": [10, 0, 0], "Rotation": [0, 90, 0], "Scale": [2, 2, 2]}]})");
    // Names a class that exists but is no animation logic, to test the refusal.
    data_.Write("meshes/Odd.json", R"({"AnimationLogicClass": "SkeletalMeshAsset"})");
    // Two sockets of the same name make the mesh data invalid.
    data_.Write("meshes/Twice.json", R"({"Sockets": [{"Name": "a"}, {"Name": "a"}]})");
    // The sections are listed out of time order on purpose: Start covers 0 to 0.5 and Loop the
    // rest. The blend-out begins at 1.0 - 0.25 = 0.75.
    data_.Write("animations/Wave.json", R"({"Duration": 1.0, "BlendOut": 0.25,
        "Sections": [{"Name": "Loop", "Time": 0.5}, {"Name": "Start", "Time": 0}],
        "Events": [{"Name": "FootDown", "Time": 0.3}, {"Name": "Unhandled", "Time": 0.6}]})");
    data_.Write("animations/Late.json", R"({"Duration": 1.0, "Events": [{"Name": "X", "Time": 2}]})");
    test_.BeginPlay();
    // The turn and the scale below are part of the expected numbers in the socket and falling
    // tests.
    actor_ = test_.SpawnAt<MeshActor>(Vector3(100, 0, 0), Rotation(0, 90, 0));
    actor_->SetScale(Vector3(2, 2, 2));
    ASSERT_TRUE(actor_->mesh->SetMesh(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/Walker.Walker"))));
    logic_ = CastObject<StepLogic>(actor_->mesh->GetAnimationLogic());
    ASSERT_NE(logic_, nullptr);
    wave_ = AnimationAsset::Load(WideText(u"/Data/animations/Wave.Wave"));
    ASSERT_NE(wave_, nullptr);
  }
  // The ground trace is set by a free function and not held by the test world, so it is cleared
  // here or it would carry over into the next test.
  void TearDown() override {
    SetGroundTrace({});
  }

  // Declared first, so it is destroyed last and the folder outlives the world that loads from it.
  ScopedDataFolder data_;
  TestWorld test_;
  MeshActor* actor_ = nullptr;
  StepLogic* logic_ = nullptr;
  AnimationAsset* wave_ = nullptr;
};

TEST_F(SkeletalMeshTest, SocketsFromMeshDataComeOutInWorldSpaceWithScale) {
  SkeletalMeshComponent* mesh = actor_->mesh;
  EXPECT_TRUE(mesh->HasAnimatedAsset());
  EXPECT_TRUE(mesh->DoesSocketExist(NameValue("held")));
  EXPECT_FALSE(mesh->DoesSocketExist(NameValue("BodyPoint3")));
  // Indices follow the order in the mesh file, counted from 0.
  EXPECT_EQ(mesh->GetSocketIndex(NameValue("BodyPoint2")), 1);
  // Yaw 90 turns the socket's +X into +Y, scale 2 doubles the offset.
  const Transform held = mesh->GetSocketTransform(NameValue("held"));
  EXPECT_TRUE(held.translation.Equals(Vector3(100, 20, 0))) << held.translation.x << " " << held.translation.y;
  // The socket's own scale multiplies with the actor's, 2 * 2 = 4, just as the turns add up to 90
  // + 90 = 180 below.
  EXPECT_TRUE(held.scale.Equals(Vector3(4, 4, 4)));
  EXPECT_NEAR(held.GetRotation().yaw, 180.0f, 1e-3f);
  EXPECT_TRUE(mesh->GetSocketLocation(NameValue("BodyPoint1")).Equals(Vector3(100, 0, 200)));
  // An unknown socket name is no error: it gives the transform of the mesh part itself.
  EXPECT_TRUE(mesh->GetSocketTransform(NameValue("none")).Equals(mesh->GetWorldTransform()));
}

TEST_F(SkeletalMeshTest, TheAnimationLogicComesFromDataAndBadMeshDataIsRefused) {
  EXPECT_EQ(logic_->GetOwningActor(), actor_);
  EXPECT_EQ(logic_->GetOwningMesh(), actor_->mesh);
  test_.Tick(0.25f);
  EXPECT_FLOAT_EQ(logic_->updated, 0.25f);

  LogCapture log;
  EXPECT_FALSE(actor_->mesh->SetMesh(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/Odd.Odd"))));
  // The refused mesh also leaves the part without the logic it had from SetUp, so logic_ is not
  // used from here on.
  EXPECT_EQ(actor_->mesh->GetAnimationLogic(), nullptr);
  EXPECT_EQ(log.CountWarnings("is not an animation-logic class"), 1);
  EXPECT_EQ(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/Twice.Twice")), nullptr);
  EXPECT_EQ(AnimationAsset::Load(WideText(u"/Data/animations/Late.Late")), nullptr) << "an event after the end";
}

TEST_F(SkeletalMeshTest, AMontageBlendsOutInItsLastSecondsAndEndsAtItsDuration) {
  std::vector<std::pair<AnimationAsset*, bool>> ended;
  logic_->onMontageEnded = [&](AnimationAsset* asset, bool interrupted) { ended.emplace_back(asset, interrupted); };
  EXPECT_FLOAT_EQ(logic_->PlayMontage(wave_), 1.0f);
  EXPECT_TRUE(logic_->IsBusy());
  // Steps of 0.25 and 0.125 are exact in binary, so the sums land precisely on the borders. Two
  // steps reach 0.5, the first moment of Loop, and pass the event at 0.3.
  test_.Tick(0.25f, 2);
  EXPECT_EQ(logic_->GetCurrentSection(wave_), NameValue("Loop"));
  EXPECT_EQ(logic_->footsteps, 1) << "the event at 0.3 ran its native handler";
  // Now at 0.625: past the second event but before the blend-out at 0.75, so it still counts as
  // playing.
  test_.Tick(0.125f);
  EXPECT_TRUE(logic_->IsMontagePlaying(wave_));
  test_.Tick(0.125f, 2);
  EXPECT_FALSE(logic_->IsMontagePlaying(wave_)) << "blending out in the last 0.25 s";
  // At 0.875 the montage is blending out: no longer playing, yet still active, and its end is not
  // reported before 1.0.
  EXPECT_TRUE(logic_->IsMontageActive(wave_));
  EXPECT_TRUE(ended.empty());
  test_.Tick(0.125f);
  EXPECT_FALSE(logic_->IsBusy());
  ASSERT_EQ(ended.size(), 1u);
  // False means that it ran to its end without being interrupted.
  EXPECT_EQ(ended[0], std::make_pair(wave_, false));
  // An event without a handler is still kept in the list, in the order of the times.
  EXPECT_EQ(logic_->GetRaisedEvents(), (std::vector<NameValue>{NameValue("FootDown"), NameValue("Unhandled")}));
}

TEST_F(SkeletalMeshTest, RateStartSectionLoopsAndStopsChangeWhenItEnds) {
  struct Case {
    const char* what;
    float rate;
    const char* section;
    int32_t loops;
    float expected;
  };
  // Each expected length follows from the data: 1.0 / 2 = 0.5, 1.0 - 0.5 = 0.5 from the start of
  // Loop, and 3 * 1.0 = 3.
  const Case cases[] = {{"twice as fast", 2.0f, "", 1, 0.5f},
                        {"from the Loop section", 1.0f, "Loop", 1, 0.5f},
                        {"three loops", 1.0f, "", 3, 3.0f}};
  for (const Case& c : cases) {
    const float length = c.loops > 1 ? logic_->PlaySlotAnimation(wave_, NameValue("Upper"), 0.0f, 0.25f, c.rate, c.loops)
                                     : logic_->PlayMontage(wave_, c.rate, NameValue(c.section));
    EXPECT_FLOAT_EQ(length, c.expected) << c.what;
    int frames = 0;
    // The limit keeps a montage that never ends from hanging the test; the longest case needs 3.0
    // / 0.125 = 24 frames.
    while (logic_->IsBusy() && frames < 100) {
      test_.Tick(0.125f);
      ++frames;
    }
    // The length promised at the start must match the time that really passed until the logic was
    // idle.
    EXPECT_FLOAT_EQ(frames * 0.125f, c.expected) << c.what;
  }
  // An unknown section, a rate of 0 and a null animation each refuse to play, which shows as a
  // length of 0.
  EXPECT_EQ(logic_->PlayMontage(wave_, 1.0f, NameValue("NoSection")), 0.0f);
  EXPECT_EQ(logic_->PlayMontage(wave_, 0.0f), 0.0f);
  EXPECT_EQ(logic_->PlayMontage(nullptr), 0.0f);

  bool interrupted = false;
  logic_->onMontageEnded = [&](AnimationAsset*, bool cut) { interrupted = cut; };
  logic_->PlayMontage(wave_);
  test_.Tick(0.125f);
  // The animation is found by its name. The blend-out takes 0.25, so it is still active after one
  // step of 0.125 and gone after the second, long before its own end at 1.0. That is why the end
  // reports an interruption.
  logic_->BlendOutNamed(NameValue("Wave"), 0.25f);
  EXPECT_FALSE(logic_->IsMontagePlaying());
  test_.Tick(0.125f);
  EXPECT_TRUE(logic_->IsMontageActive(wave_));
  test_.Tick(0.125f);
  EXPECT_FALSE(logic_->IsMontageActive(wave_)) << "the blend-out ends on time";
  EXPECT_TRUE(interrupted);
  logic_->PlayMontage(wave_);
  // A blend time of 0 ends the montage within the call, without a tick.
  logic_->StopMontage(0.0f);
  EXPECT_FALSE(logic_->IsBusy());
}

TEST_F(SkeletalMeshTest, AnimationLogicModeSixOnlyRaisesItsEvent) {
  logic_->SetAnimationLogicMode(3);
  logic_->SetAnimationLogicMode(6);
  // Mode 6 leaves the stored mode at 3, though both calls raise an event.
  EXPECT_EQ(logic_->GetAnimationLogicMode(), 3);
  EXPECT_EQ(logic_->GetRaisedEvents().size(), 2u);
}

TEST_F(SkeletalMeshTest, AnEventWithArgumentsReachesItsHandlerOnlyWhenTheyFitAndIsKeptAlways) {
  LogCapture log;
  // The cast gives the argument the exact type of the handler's first parameter.
  logic_->RaiseAnimationEventWith(NameValue("Prompted"), static_cast<ObjectBase*>(actor_), true);
  logic_->RaiseAnimationEventWith(NameValue("Prompted"), 3.5f);
  logic_->RaiseAnimationEventWith(NameValue("NoHandler"), static_cast<ObjectBase*>(actor_), false);
  ASSERT_EQ(logic_->heard.size(), 1u) << "arguments that do not fit run nothing";
  EXPECT_EQ(logic_->heard[0].first, actor_);
  EXPECT_TRUE(logic_->heard[0].second);
  // Only the call whose arguments do not fit logs an error.
  EXPECT_EQ(log.CountErrors("Prompted"), 1);
  EXPECT_EQ(logic_->GetRaisedEvents(),
            (std::vector<NameValue>{NameValue("Prompted"), NameValue("Prompted"), NameValue("NoHandler")}));
}

TEST_F(SkeletalMeshTest, BodyOperationsAreRecordedInOrderAndThePointsFallToTheGround) {
  SkeletalMeshComponent* mesh = actor_->mesh;
  mesh->RefreshPhysicsState();
  mesh->SetSimulatePhysics(true);
  mesh->SetAllBodiesSimulate(true);
  mesh->SetPhysicsNotifications(true);
  mesh->SetCollisionProfileName(NameValue("Ragdoll"));
  mesh->WakeAllBodies();
  // The full list is compared, so a missing, extra or swapped operation fails.
  EXPECT_EQ(mesh->GetBodyOperations(),
            (std::vector<std::string>{"Activate" /* at registration */, "RefreshPhysicsState", "SetSimulatePhysics(true)", "SetAllBodiesSimulate(true)",
                                      "SetPhysicsNotifications(true)", "SetCollisionProfileName(Ragdoll)",
                                      "WakeAllBodies"}));
  // BodyPoint1 starts at 200, BodyPoint2 at 600: they fall 600 a second until the flat ground.
  test_.Tick(0.25f);
  // One step falls 600 * 0.25 = 150: from 200 to 50, and from 600 to 450.
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint1")).z, 50.0f, 1e-3f);
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint2")).z, 450.0f, 1e-3f);
  test_.Tick(0.25f);
  // The next 150 would put it at -100, so the ground stops it at 0. The other point is still at
  // 300, and rest needs both to have landed.
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint1")).z, 0.0f, 1e-3f);
  EXPECT_FALSE(mesh->ArePointsAtRest());
  test_.Tick(0.25f, 4);
  EXPECT_TRUE(mesh->ArePointsAtRest());
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint2")).z, 0.0f, 1e-3f);
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint2")).y, 20.0f, 1e-3f) << "they fall straight down";

  mesh->PutAllBodiesToSleep();
  // The part and its bodies have separate switches. Turning off the part's alone does not end the
  // simulation while the bodies' switch is still on.
  mesh->SetSimulatePhysics(false);
  EXPECT_TRUE(mesh->IsSimulatingPhysics()) << "all bodies still simulate";
  mesh->SetAllBodiesSimulate(false);
  mesh->SetPhysicsBlend(0.0f, 2.0f);
  mesh->SetPhysicsLinearVelocity(Vector3::Zero());
  EXPECT_EQ(mesh->GetBodyOperations().back(), "SetPhysicsLinearVelocity(0, 0, 0)");
  EXPECT_EQ(mesh->GetBodyOperations()[mesh->GetBodyOperations().size() - 2], "SetPhysicsBlend(0, 2)");
  // Once nothing simulates, the socket follows the mesh part again, at 100 * 2 = 200, and the
  // fallen position is dropped.
  EXPECT_NEAR(mesh->GetSocketLocation(NameValue("BodyPoint1")).z, 200.0f, 1e-3f) << "back on the part";
}

TEST_F(SkeletalMeshTest, AnInstalledGroundTraceStopsThePoints) {
  SetGroundTrace([](World&, const Vector3& start, const Vector3& end, const Actor*, Vector3& hit) {
    // Hits only when the step crosses the floor from above. Both borders count as hits, so a point
    // resting at exactly 120 is stopped again in the next step.
    if (start.z < 120.0f || end.z > 120.0f) return false;  // a floor at 120
    hit = Vector3(start.x, start.y, 120.0f);
    return true;
  });
  actor_->mesh->SetSimulatePhysics(true);
  // BodyPoint1 meets the floor in the first step, from 200 towards 50; BodyPoint2 only in the
  // fourth, from 150 towards 0.
  test_.Tick(0.25f, 4);
  EXPECT_NEAR(actor_->mesh->GetSocketLocation(NameValue("BodyPoint1")).z, 120.0f, 1e-3f);
  EXPECT_NEAR(actor_->mesh->GetSocketLocation(NameValue("BodyPoint2")).z, 120.0f, 1e-3f);
}

}  // namespace
