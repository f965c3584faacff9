// The components of this unit that actors and characters carry: the socket part, the damage over
// time, the part hidden from the player and the blend-settings volume.
#include <gtest/gtest.h>

#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/state/LargeComponentB.h"
#include "game/state/PlainComponentD.h"
#include "game/state/PlainObjectF.h"
#include "game/state/SocketMeshComponent.h"
#include "game/state/TunedComponentA.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "tests/support/LocalControlWorld.h"

namespace {

const NameValue kHand("Hand");

// Registration does the attaching, so the socket name, the scale and the deliberately wrong
// location are all set before RegisterComponent is called. The location of 300 would survive if
// the component merely kept its relative offset, so reading zero afterwards proves the snap.
TEST(SocketMeshComponent, ItSnapsToTheCharactersSocketAndKeepsItsScale) {
  TestWorld test;
  auto* character = test.Spawn<Character>();
  character->GetMesh()->AddSocket(kHand, Transform(Vector3(10, 0, 0)));
  auto* worn = character->CreateComponent<SocketMeshComponent>();
  worn->SocketName = kHand;
  worn->UniformScale = 2.5f;
  worn->SetRelativeLocation(Vector3(300, 0, 0));
  worn->RegisterComponent();
  EXPECT_EQ(worn->GetAttachParent(), character->GetMesh());
  EXPECT_EQ(worn->GetAttachSocketName(), kHand);
  EXPECT_EQ(worn->GetRelativeLocation(), Vector3(0, 0, 0)) << "snapped onto the socket";
  EXPECT_EQ(worn->GetRelativeScale(), Vector3(2.5f));

  // Without a socket name, or on an actor that is no character, it only takes its scale.
  auto* loose = character->CreateComponent<SocketMeshComponent>();
  loose->UniformScale = 0.5f;
  loose->RegisterComponent();
  EXPECT_NE(loose->GetAttachParent(), character->GetMesh());
  EXPECT_EQ(loose->GetRelativeScale(), Vector3(0.5f));
  Actor* plain = test.Spawn<Actor>();
  auto* onPlain = plain->CreateComponent<SocketMeshComponent>();
  // The socket name is set here so that the only thing missing is a character; the name must not
  // show up as an attachment on a plain actor.
  onPlain->SocketName = kHand;
  onPlain->RegisterComponent();
  EXPECT_TRUE(onPlain->GetAttachSocketName().IsNone());
}

// The health starts at its maximum of 1000 and the character's own tick is off, so a change in
// Health can be read directly as damage dealt by the component. A failed ASSERT in SetUp also
// keeps the test body from running with a null character.
class TunedComponentATest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.BeginPlay();
    character = test.Spawn<GameCharacter>();
    ASSERT_NE(character, nullptr);
    character->MaxHealth = 1000.0f;
    character->Health = 1000.0f;
    character->SetTickEnabled(false);  // no regeneration between the steps
  }
  // The fields are filled before RegisterComponent because registering already acts on them: it
  // sets Interval and switches the overlay on. The returned pointer is good only while the
  // component lives, and it destroys itself when its time is up.
  TunedComponentA* Attach(float damage, float remaining, float overlayTime) {
    auto* dot = character->CreateComponent<TunedComponentA>();
    dot->Damage = damage;
    dot->Remaining = remaining;
    dot->OverlayTime = overlayTime;
    dot->RegisterComponent();
    return dot;
  }
  TestWorld test;
  GameCharacter* character = nullptr;
};

TEST_F(TunedComponentATest, TheDamageIsDealtInTenEqualStepsOverTheDurationThenItGoes) {
  TunedComponentA* dot = Attach(100.0f, 1.0f, 1.5f);
  ASSERT_EQ(character->AttachedObjects.size(), 1u);
  EXPECT_TRUE(character->OverlayActive);
  EXPECT_FLOAT_EQ(dot->Interval, 1.0f);
  // The raw pointer dangles once the component has destroyed itself, so its end can only be
  // observed through a weak pointer.
  WeakObjectPtr<TunedComponentA> weak(dot);
  // A step of 10 each time more than 0.1 s of world time has passed, for 1 s.
  test.Tick(0.025f, 20);
  // Twenty ticks of 0.025 s make 0.5 s. Four ticks only reach 0.1 s, which is not more than 0.1,
  // so a step falls on each fifth tick: at 0.125, 0.25, 0.375 and 0.5 s. Four steps of 10 leave
  // 960.
  EXPECT_FLOAT_EQ(character->Health, 960.0f) << "four steps in the first half second";
  // Thirty more ticks bring the total to 1.25 s, past the duration of 1 s.
  test.Tick(0.025f, 30);
  EXPECT_FALSE(weak) << "it destroys itself once its time has run out";
  const float dealt = 1000.0f - character->Health;
  // Together with the check for multiples of 10 below, these bounds accept 90 or 100 and nothing
  // else, so one step may be lost to the length of the ticks.
  EXPECT_GE(dealt, 90.0f);
  EXPECT_LE(dealt, 100.0f) << "never more than its damage";
  EXPECT_FLOAT_EQ(std::fmod(dealt, 10.0f), 0.0f) << "in equal steps";
  // The end of the component undoes what registering did: the entry in AttachedObjects is gone and
  // the overlay is off again.
  EXPECT_TRUE(character->AttachedObjects.empty());
  EXPECT_FALSE(character->OverlayActive);
}

TEST_F(TunedComponentATest, WithoutDamageOrOverlayTimeItOnlyCountsDown) {
  character->OverlayActive = true;  // someone else's effect: the component must leave it alone
  TunedComponentA* dot = Attach(0.0f, 0.5f, 0.0f);
  WeakObjectPtr<TunedComponentA> weak(dot);
  // Seven ticks of 0.1 s make 0.7 s, enough to outlast the 0.5 s that remain.
  test.Tick(0.1f, 7);
  EXPECT_FALSE(weak);
  EXPECT_FLOAT_EQ(character->Health, 1000.0f);
  EXPECT_TRUE(character->OverlayActive);
}

TEST_F(TunedComponentATest, ADeadOwnerTakesNoFurtherStepsAndACurveSetsTheDuration) {
  auto* curve = CreateObject<FloatCurve>(GetTemporaryPackage());
  // The duration is the time of the last key, 2.0, and not its value, 1.0.
  curve->SetKeys({{0.0f, 0.0f}, {2.0f, 1.0f}});
  auto* dot = character->CreateComponent<TunedComponentA>();
  dot->Curve = curve;
  dot->Damage = 100.0f;
  // GetDuration is asked before registering, so it reads the curve itself and not a field that
  // registration fills in. Remaining is left unset, and registering then takes it from the curve.
  EXPECT_FLOAT_EQ(TunedComponentA::GetDuration(dot), 2.0f);
  dot->RegisterComponent();
  EXPECT_FLOAT_EQ(dot->Remaining, 2.0f);
  EXPECT_FLOAT_EQ(dot->Interval, 2.0f);
  character->Health = 0.0f;
  // Ten ticks of 0.1 s cover only half of the 2 s, so the component still has time left when the
  // health is read. A step that ignored death would push Health below zero.
  test.Tick(0.1f, 10);
  EXPECT_FLOAT_EQ(character->Health, 0.0f);
  EXPECT_FLOAT_EQ(TunedComponentA::GetDuration(nullptr), 0.0f);
}

// The player stands at the centre of a box that reaches 50 units each way, so the overlap holds
// until the player is moved. Mode and the player's IsDisabled decide whether the owner should be
// hidden, and the overlap can only delay showing it again.
TEST(PlainComponentD, ItHidesItsOwnerByModeAndShowsItOnlyOutsideThePlayer) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  world.BeginPlay();
  auto* player = world.test.SpawnAt<GameCharacter>(Vector3(0, 0, 100));
  ASSERT_TRUE(world.control->Possess(player));
  Actor* wall = world.test.Spawn<Actor>();
  auto* box = wall->CreateComponent<BoxVolume>();
  box->SetBoxExtent(Vector3(50.0f));
  // The box answers the component's own channel with a block, which is what lets the component
  // find the player inside it.
  box->SetResponseToChannel(PlainComponentD::kBlockingChannel, CollisionResponse::Block);
  wall->AssignRootComponent(box);
  box->RegisterComponent();
  wall->SetLocation(Vector3(0, 0, 100));
  auto* hider = wall->CreateComponent<PlainComponentD>();
  hider->RegisterComponent();
  hider->OnStartPlay();  // registered after the world began
  ASSERT_EQ(world.control->HiddenActors.Num(), 1) << "mode 0 and a character that is not disabled";
  // Hiding goes further than the controller's list: the box stops colliding as well.
  EXPECT_EQ(box->GetCollisionMode(), CollisionMode::None);

  hider->TickComponent(0.1f);
  EXPECT_TRUE(wall->IsHidden());
  player->IsDisabled = true;  // mode 0 shows the owner now, but not over the player
  hider->TickComponent(0.1f);
  EXPECT_TRUE(wall->IsHidden());
  // At 2000 along X the player is far outside the box, so the owner can be shown on the next tick,
  // which also takes it out of HiddenActors.
  player->SetLocation(Vector3(2000, 0, 100), false, nullptr, true);
  hider->TickComponent(0.1f);
  EXPECT_FALSE(wall->IsHidden());
  EXPECT_EQ(world.control->HiddenActors.Num(), 0);

  // IsDisabled is still true from above, so mode 1 hides the owner at once, although the player is
  // now far away. The position matters for showing, not for hiding.
  hider->Mode = 1;  // mode 1 hides while disabled
  hider->TickComponent(0.1f);
  EXPECT_TRUE(wall->IsHidden());
  EXPECT_EQ(world.control->HiddenActors.Num(), 1);
}

TEST(PlainObjectF, ItsThirdValueStartsAtOne) {
  auto* values = CreateObject<PlainObjectF>(GetTemporaryPackage());
  EXPECT_EQ(values->ValueA + values->ValueB + values->ValueD + values->ValueE + values->ValueF, 0);
  EXPECT_EQ(values->ValueC, 1);
}

TEST(LargeComponentB, VolumesStandInPriorityOrderAndAnswerPointsWithinTheirRadius) {
  LocalControlWorld world;
  ASSERT_NE(world.hub, nullptr);
  Actor* holder = world.test.Spawn<Actor>();
  // Priority is set before registering, because registering is what places the volume in the hub's
  // list.
  auto make = [&](float priority) {
    auto* volume = holder->CreateComponent<LargeComponentB>();
    volume->Priority = priority;
    volume->RegisterComponent();
    return volume;
  };
  LargeComponentB* low = make(1.0f);
  LargeComponentB* high = make(5.0f);
  // The list runs from low to high priority, and equals keep the order they were registered in.
  // Registering 1, 5, 1 therefore gives low, equal, high.
  LargeComponentB* equal = make(1.0f);  // after the other volume of its priority
  low->OnRegister();                    // already there: nothing changes
  auto order = [&] {
    std::vector<ObjectBase*> out;
    for (const WeakObjectPtr<ObjectBase>& entry : world.hub->BlendVolumes) out.push_back(entry.Get());
    return out;
  };
  EXPECT_EQ(order(), (std::vector<ObjectBase*>{low, equal, high}));
  equal->UnregisterComponent();
  EXPECT_EQ(order(), (std::vector<ObjectBase*>{low, high}));

  float distance = 0.0f;
  EXPECT_TRUE(low->EncompassesPoint(Vector3(0, 0, 0), 0.0f, &distance));
  EXPECT_FLOAT_EQ(distance, 0.0f);
  // The point lies 350 out and 50 away from the shape, so the shape ends at 350 - 50 = 300. A
  // query radius of 50 just touches it and counts, while 49 falls short. The distance pointer may
  // be null.
  EXPECT_TRUE(low->EncompassesPoint(Vector3(350, 0, 0), 50.0f, &distance));
  EXPECT_FLOAT_EQ(distance, 50.0f);
  EXPECT_FALSE(low->EncompassesPoint(Vector3(350, 0, 0), 49.0f, nullptr));
  EXPECT_FALSE(equal->EncompassesPoint(Vector3(0, 0, 0), 1000.0f, &distance)) << "unregistered: no shape";
  EXPECT_FLOAT_EQ(distance, LargeComponentB::kNoShapeDistance);
}

TEST(LargeComponentB, OnACharacterItIsEnabledOnlyWhileTheCharacterIsNot) {
  LocalControlWorld world;
  world.BeginPlay();
  auto* character = world.test.Spawn<GameCharacter>();
  auto* volume = character->CreateComponent<LargeComponentB>();
  volume->RegisterComponent();
  EXPECT_EQ(volume->LinkedCharacter.Get(), character);
  character->IsDisabled = true;
  // The call is made for its side effect: asking about a point notices the disabled character and
  // clears Enabled.
  volume->EncompassesPoint(Vector3(), 1.0f, nullptr);
  EXPECT_EQ(volume->Enabled, 0);
  character->IsDisabled = false;
  // Nothing asks about a point here, so only the timed recheck can set Enabled again; the extra
  // 0.1 s carries the tick past its due time.
  world.test.Tick(LargeComponentB::kRecheckSeconds + 0.1f);
  EXPECT_EQ(volume->Enabled, 1) << "the recheck found the character enabled again";
}

}  // namespace

namespace {

TEST(CharacterDisabledTest, AGameCharacterAnswersWithItsOwnDisabledByte) {
  TestWorld test;
  auto* character = test.Spawn<GameCharacter>();
  EXPECT_FALSE(IsGameCharacterDisabled(character));
  character->IsDisabled = true;
  EXPECT_TRUE(IsGameCharacterDisabled(character));
  EXPECT_FALSE(IsGameCharacterDisabled(nullptr));
  EXPECT_FALSE(IsGameCharacterDisabled(test.Spawn<Actor>()));
}

}  // namespace

namespace {

TEST(LargeComponentB, ItsLoadFixUpWeighsPendingObjectsAndTakesItsReferencesOnlyAboveTheThreshold) {
  LocalControlWorld world;
  Actor* holder = world.test.Spawn<Actor>();
  Actor* blendA = world.test.Spawn<Actor>();
  Actor* blendB = world.test.Spawn<Actor>();
  // The first three fields are the input of OnLoaded. Of the rest, weighed is how many objects
  // should have moved to WeightedObjects, and referenced tells whether the reference values should
  // be taken.
  struct Case {
    uint32_t loadFlags;
    uint32_t flagWord;
    float strength;
    int32_t weighed;
    uint32_t flagWordAfter;
    bool referenced;
  };
  // The two halves of the fix-up do not depend on each other. The second case moves its objects
  // but takes no references at a strength of 1.0, and the third takes references at 2.0 while its
  // objects stay pending.
  const Case cases[] = {
      {ObjectBase::kLoadedFromData, 0x1u, 1.5f, 2, 0xFu, true},
      {ObjectBase::kLoadedFromData, 0x0u, 1.0f, 2, 0x0u, false},  // at the threshold: not above it
      {0u, 0x10u, 2.0f, 0, 0x10u, true},                           // not from data: the pending wait
  };
  for (const Case& c : cases) {
    auto* volume = holder->CreateComponent<LargeComponentB>();
    volume->Settings.PendingObjects.Add(blendA);
    volume->Settings.PendingObjects.Add(blendB);
    volume->Settings.FlagWord = c.flagWord;
    volume->Settings.Strength = c.strength;
    volume->BlendWeight = 0.75f;
    volume->OnLoaded(c.loadFlags);
    // This has to be an ASSERT, because the checks below index the first two entries.
    ASSERT_EQ(volume->Settings.WeightedObjects.Num(), c.weighed) << c.strength;
    if (c.weighed == 2) {
      EXPECT_EQ(volume->Settings.WeightedObjects[0].Object.Get(), blendA) << "in order";
      EXPECT_EQ(volume->Settings.WeightedObjects[1].Weight, 1.0f);
      EXPECT_EQ(volume->Settings.PendingObjects.Num(), 0);
    } else {
      EXPECT_EQ(volume->Settings.PendingObjects.Num(), 2);
    }
    EXPECT_EQ(volume->Settings.FlagWord, c.flagWordAfter);
    // Above the threshold ReferenceStrength takes Strength and ReferenceA takes the BlendWeight of
    // 0.75; otherwise both stay at zero.
    EXPECT_EQ(volume->Settings.ReferenceStrength, c.referenced ? c.strength : 0.0f);
    EXPECT_EQ(volume->Settings.ReferenceA, c.referenced ? 0.75f : 0.0f);
  }
}

}  // namespace
