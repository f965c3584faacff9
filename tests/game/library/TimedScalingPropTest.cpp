// The timed scaling prop: an automatic start grows for 3 s, holds 10 s, is hit at the end of the
// hold, fades 6 s and removes itself; a running or hit prop ignores StartProcess and a second hit.
#include <gtest/gtest.h>

#include "game/library/GameActorRootChildB.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/TestWorld.h"

namespace {

using Prop = GameActorRootChildB;

// A prop with one scaled part and one part the hit pushes.
class TestScalingProp : public GameActorRootChildB {
  GW_CLASS(TestScalingProp, GameActorRootChildB)

 public:
  // The tagged root carries both parts as children. Only the grown part is expected in the list of
  // scaled parts.
  TestScalingProp() {
    AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("Base")));
    // Keeps the root out of the scaling. Children inherit their parent's scale, so growing the
    // root from 0 would shrink the sphere along with it.
    GetRootComponent()->componentTags.Add(NameValue(kNoScaleTag));
    grown = CreateDefaultSubobject<PlainRoot>(NameValue("Grown"));
    grown->AttachInConstructor(GetRootComponent());
    pushed = CreateDefaultSubobject<SphereComponent>(NameValue("Pushed"));
    pushed->AttachInConstructor(GetRootComponent());
  }
  PlainRoot* grown = nullptr;
  SphereComponent* pushed = nullptr;
};

// The same prop with a mesh whose two slots the process drives, and a sound that sets the hold.
class DrivenScalingProp : public TestScalingProp {
  GW_CLASS(DrivenScalingProp, TestScalingProp)

 public:
  DrivenScalingProp() {
    mesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("Mesh"));
    mesh->AttachInConstructor(GetRootComponent());
    sound = CreateDefaultSubobject<AudioComponent>(NameValue("Sound"));
    sound->AttachInConstructor(GetRootComponent());
  }
  SkeletalMeshComponent* mesh = nullptr;
  AudioComponent* sound = nullptr;
};

// Each case starts a fresh prop, because the hold time is settled at the start of play. The
// sound's length less 3 s of growth and 6 s of fade gives 20 - 9 = 11; 4 - 9 is negative, so the
// hold is raised to 1; a fixed time of 7 overrides the sound.
TEST(TimedScalingProp, ItDrivesItsMeshsOwnMaterialsAndTakesTheHoldFromItsSound) {
  struct Case {
    float soundSeconds, fixedTime, hold;
  };
  // 20 s less grow 3 and fade 6; a short sound keeps the least hold; a fixed time wins.
  const Case cases[] = {{20.0f, -1.0f, 11.0f}, {4.0f, -1.0f, 1.0f}, {20.0f, 7.0f, 7.0f}};
  for (const Case& c : cases) {
    TestWorld test;
    SoundAsset* asset = CreateObject<SoundAsset>(nullptr);
    asset->duration = c.soundSeconds;
    MaterialVariant* shared = CreateObject<MaterialVariant>(nullptr);
    ActorSpawnParameters params;
    // The sound and both material slots are filled before BeginPlay, so the prop finds them when
    // it works out its hold and makes its own materials.
    params.prepare = [&](Actor& actor) {
      auto& prop = static_cast<DrivenScalingProp&>(actor);
      prop.FixedTime = c.fixedTime;
      prop.sound->SetSound(asset);
      prop.mesh->SetMaterial(0, shared);
      prop.mesh->SetMaterial(1, shared);
    };
    auto* prop = static_cast<DrivenScalingProp*>(
        test.world().CreateActorAt(DrivenScalingProp::StaticClass(), Vector3(), Rotation(), params));
    test.BeginPlay();
    EXPECT_FLOAT_EQ(prop->PhaseDurations[Prop::Hold], c.hold);
    EXPECT_EQ(prop->PartX.Get(), prop->mesh);
    EXPECT_EQ(prop->ShapeParts.Num(), 1);
    ASSERT_EQ(prop->Materials.Num(), 2);
    // Both slots were given the same source material, so two different pointers prove that each
    // slot got an instance of its own.
    EXPECT_NE(prop->Materials[0].Get(), prop->Materials[1].Get()) << "one instance per slot";
    // The two calls write different scalars, so neither may disturb the other: 0.25 goes to the
    // process value and 4 to the script value, which is not limited to 1.
    prop->UpdateVisuals(0.25f);
    prop->SetMaterialScalar(4.0f);
    for (const WeakObjectPtr<MutableMaterial>& each : prop->Materials) {
      EXPECT_FLOAT_EQ(each.Get()->GetNamedScalar(NameValue(Prop::kProcessScalar)), 0.25f);
      EXPECT_FLOAT_EQ(each.Get()->GetNamedScalar(NameValue(Prop::kScriptScalar)), 4.0f);
    }
    // The source may be in use by other meshes, so the 4 written above must reach the instances
    // only.
    EXPECT_FLOAT_EQ(shared->GetNamedScalar(NameValue(Prop::kScriptScalar)), 0.0f) << "the source is untouched";
  }
}

TEST(TimedScalingProp, TheDefaultDurationsAreThoseOfTheSixPhases) {
  TestWorld test;
  auto* prop = test.Spawn<Prop>();
  // Indexed by phase, with -1 for the first and last. The loop runs to PhaseCount, so a new phase
  // needs an entry here as well or the read goes past the end of the table.
  const float expected[] = {-1.0f, 5.0f, 3.0f, 10.0f, 6.0f, -1.0f};
  for (int i = 0; i < Prop::PhaseCount; ++i) EXPECT_EQ(prop->PhaseDurations[i], expected[i]) << i;
}

// Follows one prop through its whole life in 0.1 s steps, with the step counts chosen to look
// inside a phase or just past its end.
TEST(TimedScalingProp, AnAutomaticStartGrowsHoldsIsHitFadesAndGoes) {
  TestWorld test;
  ActorSpawnParameters params;
  params.prepare = [](Actor& actor) { static_cast<Prop&>(actor).AutoStart = 1; };
  auto* prop = static_cast<TestScalingProp*>(
      test.world().CreateActorAt(TestScalingProp::StaticClass(), Vector3(), Rotation(), params));
  // The prop removes itself at the end, so the last checks go through this weak pointer; the raw
  // one is no longer valid by then.
  WeakObjectPtr<TestScalingProp> watched(prop);
  test.BeginPlay();
  // The sphere carries no such tag and is left out too, so the single entry is the grown part,
  // which starts at scale 0.
  ASSERT_EQ(prop->ScaledParts.Num(), 1) << "the tagged base is not scaled";
  EXPECT_EQ(prop->grown->GetRelativeScale().x, 0.0f);
  // 1.5 s into the 3 s growth gives a scale of about 0.5. The tolerance of 0.05 covers a step's
  // difference.
  test.Tick(0.1f, 16);  // the delay ends at once, then 1.5 s of growth
  EXPECT_EQ(prop->Phase, Prop::Grow);
  EXPECT_NEAR(prop->grown->GetRelativeScale().x, 0.5f, 0.05f);
  // 3.6 s in all, which is past the growth and about half a second into the hold.
  test.Tick(0.1f, 20);
  EXPECT_EQ(prop->Phase, Prop::Hold);
  EXPECT_NEAR(prop->grown->GetRelativeScale().z, 1.0f, 0.05f);
  // 13.1 s in all, right at the edge of one delay step, 3 s of growth and 10 s of hold. Ten more
  // steps carry the prop over it and into the fade.
  test.Tick(0.1f, 95);
  EXPECT_EQ(prop->Done, 0) << "still holding";
  test.Tick(0.1f, 10);
  EXPECT_EQ(prop->Done, 1) << "hit at the end of the hold";
  EXPECT_EQ(prop->Phase, Prop::FadeOut);
  // Roughly 5.5 s into the 6 s fade, so the prop must still exist. The next 2 s take it past the
  // end.
  test.Tick(0.1f, 45);
  ASSERT_TRUE(watched) << "still fading";
  test.Tick(0.1f, 20);
  EXPECT_FALSE(watched) << "gone after the fade";
}

// StartProcess stores its argument as the delay's length, so an ignored second start shows as the
// delay staying at 2 and not becoming 7.
TEST(TimedScalingProp, ARunningOrHitPropIgnoresAStartAndASecondHit) {
  TestWorld test;
  auto* prop = test.Spawn<TestScalingProp>();
  test.BeginPlay();
  prop->StartProcess(2.0f);
  EXPECT_EQ(prop->Phase, Prop::Delay);
  EXPECT_EQ(prop->PhaseDurations[Prop::Delay], 2.0f);
  prop->StartProcess(7.0f);
  EXPECT_EQ(prop->PhaseDurations[Prop::Delay], 2.0f) << "already running";
  // Hits the prop during its delay, which shows that a hit does not have to wait for the hold. It
  // also gives the prop a life span.
  prop->Hit(Vector3(1, 0, 0));
  EXPECT_EQ(prop->Done, 1);
  const float span = prop->GetLifeSpan();
  EXPECT_GT(span, 0.0f);
  // Lets some of the life span run out, so that a second hit restarting it would bring the value
  // back up to the first reading.
  test.Tick(0.5f);
  prop->Hit(Vector3(1, 0, 0));
  EXPECT_LT(prop->GetLifeSpan(), span) << "the second hit did not restart the life span";
  auto* fresh = test.Spawn<TestScalingProp>();
  // Takes a zero direction and comes before any start. The prop counts as done from here on, which
  // is why StartProcess leaves it idle.
  fresh->Hit(Vector3());
  fresh->StartProcess(1.0f);
  EXPECT_EQ(fresh->Phase, Prop::Idle) << "a hit prop never starts";
}

// The shipped yard's prop starts by itself, grows, and is gone after its fade.
TEST(TimedScalingProp, TheYardsPropRunsItsPhasesFromData) {
  // Checks the prop as placed in a map, with its settings loaded from data and not set by the
  // test.
  TestWorld test;
  PhysicsScene::Install(test.world());
  std::vector<std::string> problems;
  ASSERT_GT(test.world().LoadMap(u"ZoneYard", &problems), 0);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  Prop* prop = nullptr;
  test.world().ForEachActor([&](Actor* actor) {
    // The cast gives null for an actor of another class, so the assertion below catches a wrong
    // type as well as a missing name.
    if (actor->GetName() == NameValue("GrowingProp")) prop = CastObject<Prop>(actor);
  });
  ASSERT_NE(prop, nullptr);
  WeakObjectPtr<Prop> watched(prop);
  test.BeginPlay();
  EXPECT_EQ(prop->ScaledParts.Num(), 1);
  test.Tick(0.1f, 40);
  EXPECT_EQ(prop->Phase, Prop::Hold);
  // 24 s in all, longer than the default growth, hold and fade together, which take 3 + 10 + 6 =
  // 19 s.
  test.Tick(0.1f, 200);
  EXPECT_FALSE(watched);
}

}  // namespace
