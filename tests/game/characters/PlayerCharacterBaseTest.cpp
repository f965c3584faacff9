/*
 * Drives player characters through a small physics level and checks their meters, breath holds,
 * charges, held objects, climbing, footsteps, noises and reactions to volumes. Many tests write
 * the character's public fields and then run its own update by hand at a chosen speed and time
 * step, so the expected numbers follow from one call. Tests that depend on world time, physics or
 * the current volume tick the level as well. The fixture's hub world supplies the player's
 * control, the save data and the meters, and a test possesses its character where the behaviour
 * depends on being the active player's. Effects that leave the character are read back from the
 * script event log or from small listener objects bound by function name.
 */
#include "game/characters/PlayerCharacterBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/LinkableCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/world/DamageType.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/PhysicalMaterial.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Hears the control's released-object list: (character, released object).
class ReleaseListener : public ObjectBase {
  GW_CLASS(ReleaseListener, ObjectBase)

 public:
  // Kept in the order of the calls. The pointers are compared and not followed, so an entry may
  // outlive its object.
  std::vector<std::pair<ObjectBase*, ObjectBase*>> calls;
  void OnReleased(ObjectBase* character, ObjectBase* released) { calls.emplace_back(character, released); }
};

// Hears a sensing component's heard list: who made each noise.
class NoiseListener : public ObjectBase {
  GW_CLASS(NoiseListener, ObjectBase)

 public:
  std::vector<Actor*> makers;
  void OnHeard(Actor* maker, Vector3, float) { makers.push_back(maker); }
};

}  // namespace

// A binding holds just an object and a function name, so these descriptions are what lets a call
// reach the method. The quoted names must match the ones the tests bind with.
GW_DESCRIBE_CLASS(ReleaseListener, d) { d.Function("OnReleased", &ReleaseListener::OnReleased, {"Character", "Released"}); }
GW_DESCRIBE_CLASS(NoiseListener, d) { d.Function("OnHeard", &NoiseListener::OnHeard, {"Actor", "Location", "Loudness"}); }

namespace {

class PlayerCharacterBaseTest : public ::testing::Test {
 protected:
  PlayerCharacterMain* Spawn(const Vector3& at = Vector3(0.0f, 0.0f, 100.0f)) {
    auto* c = level.Spawn<PlayerCharacterMain>(Transform(at));
    // Begins play once, after the first character exists; later calls spawn into the running
    // world. Tests that need floors or boxes in place first spawn through the level and begin play
    // themselves.
    if (!level.world().HasBegunPlay()) level.BeginPlay();
    return c;
  }
  // One step of the character's own update at the given horizontal speed.
  static void Step(PlayerCharacterBase* c, float dt, float speed) {
    // The speed is written straight into the movement component, and the world is not ticked here,
    // so the update sees exactly this velocity and the world clock stands still.
    c->GetCharacterMovement()->velocity = Vector3(speed, 0.0f, 0.0f);
    c->TickAlive(dt);
  }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  // A reference into hubWorld, so it must stay declared after it: members are initialised in the
  // order of declaration.
  PhysicsTestLevel& level = hubWorld.test;
};

}  // namespace

TEST_F(PlayerCharacterBaseTest, MetersDrainAtTheirRatesAndOnlyTheFirstMatchingCaseRuns) {
  struct Case {
    const char* what;
    bool running;
    float speed;
    bool holding;
    float stamina;  // after one second, from 6.66 less one
    float breath;
  };
  // One below the maximum of 6.66 leaves room both ways: a second of regeneration ends at 5.66 +
  // 0.666 = 6.326, short of the maximum, so no clamp hides the rate.
  const float start = 5.66f;
  // The cases show the order of precedence: a hold beats a sprint and a sprint beats regeneration.
  // In the last one both conditions are true, yet stamina stays at 5.66 and breath falls by 0.17
  // to 5.49.
  const Case cases[] = {
      {"sprinting", true, 300.0f, false, start - 0.5f, start},
      {"running on the spot regenerates", true, 0.0f, false, start + 0.666f, start + 0.666f},
      {"holding breath", false, 0.0f, true, start, start - 0.17f},
      {"holding while sprinting: only the hold", true, 300.0f, true, start, start - 0.17f},
  };
  for (const Case& k : cases) {
    // A new character for each case, so no meter or hold carries over from the one before.
    PlayerCharacterMain* c = Spawn();
    c->Stamina = c->Breath = start;
    c->InteractionActive = k.running;  // an uncontrolled character follows the run axis then
    c->IsHoldingBreath = k.holding;
    // The flag alone would not keep the hold going: the update also wants a standing request that
    // is older than the delay, which the time of 1.0 provides.
    c->BreathHoldRequested = k.holding;
    c->BreathHoldRequestTime = 1.0f;
    Step(c, 1.0f, k.speed);
    EXPECT_NEAR(c->Stamina, k.stamina, 1e-4f) << k.what;
    EXPECT_NEAR(c->Breath, k.breath, 1e-4f) << k.what;
  }
}

TEST_F(PlayerCharacterBaseTest, TheFlaggedVolumeDrainsBreathFasterWhileSprinting) {
  auto* volume = level.Spawn<PhysicsVolume>(Transform(Vector3(0, 0, 100)));
  // The box is centred on the spawn point and reaches well past the character, so the tick below
  // finds it inside.
  volume->GetVolumeBox()->SetBoxExtent({500, 500, 500});
  volume->volumeFlags = PhysicsVolume::kFluidFlag;
  for (const bool sprinting : {false, true}) {
    PlayerCharacterMain* c = Spawn();
    level.Tick(0.1f);  // the movement finds its volume
    ASSERT_TRUE(c->IsInFlaggedVolume());
    c->InteractionActive = sprinting;
    // Read after the tick, which may itself have changed the meter. The step then runs at speed
    // 300 in both passes, so InteractionActive alone makes the drain 0.6 instead of 0.3.
    const float before = c->Breath;
    Step(c, 1.0f, 300.0f);
    EXPECT_NEAR(before - c->Breath, sprinting ? 0.6f : 0.3f, 1e-4f);
    EXPECT_NEAR(c->Stamina, c->StaminaMaximum, 1e-4f) << "the volume case is the only one that runs";
    c->IgnoresVolumeBreath = 1;
    // Far below the maximum and above zero, so a drain of 0.3 would show as 0.7.
    c->Breath = 1.0f;
    Step(c, 1.0f, 0.0f);
    EXPECT_GE(c->Breath, 1.0f) << "ignored: not drained";
  }
}

TEST_F(PlayerCharacterBaseTest, RegenerationStopsAtTheLowHealthCapUnlessTheMetersAreKeptFull) {
  PlayerCharacterMain* c = Spawn();
  // A health equal to the threshold already counts as low, so this pins the boundary as well as
  // the cap.
  c->Health = c->MaxHealth * c->RegenerationThreshold;  // at the threshold: capped
  c->Stamina = c->Breath = 0.5f;
  // Twenty seconds in all. At 0.666 a second a rise from 0.5 to 6.66 takes a little over nine, so
  // without the cap both meters would be full.
  for (int i = 0; i < 40; ++i) Step(c, 0.5f, 0.0f);
  EXPECT_NEAR(c->Stamina, 6.66f * PlayerBaseTuning::LowHealthCap, 1e-4f);
  EXPECT_NEAR(c->Breath, 6.66f * PlayerBaseTuning::LowHealthCap, 1e-4f);
  // One step of 0.1 seconds could regenerate only about 0.07, so reaching exactly 6.66 shows that
  // the meters are set to their maximum, past the cap, though health is still low.
  c->KeepMetersFull = 1;
  Step(c, 0.1f, 0.0f);
  EXPECT_EQ(c->Stamina, 6.66f);
  EXPECT_EQ(c->Breath, 6.66f);
}

TEST_F(PlayerCharacterBaseTest, EmptyStaminaEndsTheRunAndFractionsOfAZeroMaximumAreZero) {
  PlayerCharacterMain* c = Spawn();
  c->InteractionActive = true;
  // A second of sprinting costs 0.5, so stamina ends at 0.2 - 0.5 = -0.3. The update does not
  // clamp it at zero, and the fraction below is negative too.
  c->Stamina = 0.2f;
  Step(c, 1.0f, 300.0f);
  EXPECT_FALSE(c->InteractionActive);
  EXPECT_FALSE(c->RunInputHeld);
  EXPECT_NEAR(c->GetStaminaFraction(), -0.3f / 6.66f, 1e-5f);
  // A fraction of a zero maximum is defined as 0, which keeps a division by zero out of whatever
  // reads it.
  c->StaminaMaximum = 0.0f;
  c->BreathMaximum = 0.0f;
  EXPECT_EQ(c->GetStaminaFraction(), 0.0f);
  EXPECT_EQ(c->GetBreathFraction(), 0.0f);
}

TEST_F(PlayerCharacterBaseTest, ABreathHoldIsRefusedWhileTheHoldOverlayShowsOrInTheVolumeMode) {
  PlayerCharacterMain* c = Spawn();
  c->OnBreathHoldInput(1.0f);
  EXPECT_EQ(c->BreathHoldRequested, 1);
  // A request alone starts no hold; half a second of steps carries it past the delay. The
  // overlay's level rises while the hold lasts.
  for (int i = 0; i < 5; ++i) Step(c, 0.1f, 0.0f);
  EXPECT_EQ(c->IsHoldingBreath, 1) << "held past the delay";
  const float overlay = c->HoldOverlay->Level;
  EXPECT_GT(overlay, 0.0f);
  // Letting go clears the request at once, but the hold itself and its elapsed time end in the
  // next update.
  c->OnBreathHoldInput(0.0f);
  EXPECT_EQ(c->BreathHoldRequested, 0);
  Step(c, 0.1f, 0.0f);
  EXPECT_EQ(c->IsHoldingBreath, 0);
  EXPECT_EQ(c->BreathHeldTime, 0.0f);
  // A single step of 0.1 seconds has not faded the overlay to zero, so a new request so soon after
  // a hold is refused.
  c->OnBreathHoldInput(1.0f);
  EXPECT_EQ(c->BreathHoldRequested, 0) << "the overlay still shows";

  // Clears the first reason for a refusal, so that the movement mode is the one left to test.
  GameCharacter::SetClampedLevel(c->HoldOverlay.Get(), 0.0f);
  c->IsLocallyControlled = true;  // only a locally controlled character stays in movement mode 4
  c->GetCharacterMovement()->SetMovementMode(MovementMode::Swimming);
  c->OnBreathHoldInput(1.0f);
  EXPECT_EQ(c->BreathHoldRequested, 0) << "movement mode 4";
  c->GetCharacterMovement()->SetMovementMode(MovementMode::Walking);
  c->OnBreathHoldInput(1.0f);
  EXPECT_EQ(c->BreathHoldRequested, 1);
}

TEST_F(PlayerCharacterBaseTest, UpgradeKeysLowerTheScalesAndTheHigherKeyIsReadFirst) {
  struct Case {
    std::initializer_list<uint8_t> keys;
    float breath;
    float stamina;
  };
  using namespace PlayerBaseTuning;
  // Keys 0 and 1 act on breath, keys 6 and 7 on stamina. Breath is lowered by UpgradeScale0 even
  // with no key set, while stamina starts at 1. With both keys of a pair present the higher one
  // decides, and the two reductions do not add up.
  const Case cases[] = {
      {{}, 1.0f - UpgradeScale0, 1.0f},
      {{0}, 1.0f - UpgradeScale1, 1.0f},
      {{0, 1}, 1.0f - UpgradeScale2, 1.0f},
      {{6}, 1.0f - UpgradeScale0, 1.0f - UpgradeScale1},
      {{6, 7}, 1.0f - UpgradeScale0, 1.0f - UpgradeScale2},
  };
  PlayerCharacterMain* c = Spawn();
  GameSaveData* data = GetGameStateManager(hubWorld.hub)->GetSaveData();
  for (const Case& k : cases) {
    // The save data is shared by the cases, so flags from the one before would otherwise still
    // count.
    data->Options.Flags.Empty();
    for (uint8_t key : k.keys) AddSaveFlagValue(data->Options.Flags, key, true);
    c->ApplyUpgradeScales(true);
    EXPECT_FLOAT_EQ(c->BreathDrainScale, k.breath);
    EXPECT_FLOAT_EQ(c->StaminaDrainScale, k.stamina);
    // The noise scale follows breath alone: it loses the breath scale's reduction times
    // UpgradeNoiseFactor, so the stamina keys leave it as it was.
    EXPECT_FLOAT_EQ(c->NoiseScale, 1.0f - (1.0f - k.breath) * UpgradeNoiseFactor);
  }
  // Keys 6 and 7 are still in the save here, so the argument by itself puts the scales back to 1.
  c->ApplyUpgradeScales(false);
  EXPECT_EQ(c->BreathDrainScale, 1.0f);
  EXPECT_EQ(c->StaminaDrainScale, 1.0f);
  EXPECT_EQ(c->NoiseScale, 1.0f);
}

TEST_F(PlayerCharacterBaseTest, TheHurtLoopAxisDrivesTheCharactersOwnViewAngleOffset) {
  auto* control = hubWorld.control;
  ASSERT_NE(control, nullptr);
  PlayerCharacterMain* c = Spawn();  // not possessed: no axis stops the loop each frame
  c->SetHurtLoopActive(1.0f);
  EXPECT_EQ(c->HurtLoop.hurtLoopActive, 1);
  // The offset is moved by the ticks and not by the call, so each direction gets four ticks of
  // half a second to reach its end value.
  level.Tick(0.5f, 4);
  EXPECT_NEAR(c->ViewAngleOffsetA, kHurtLoopViewAngle, 1e-3f);
  c->SetHurtLoopActive(0.0f);
  level.Tick(0.5f, 4);
  EXPECT_NEAR(c->ViewAngleOffsetA, 0.0f, 1e-3f);
}

// The character stands on a floor facing +x with a box ahead of it: a ledge it can climb onto or
// a wall taller than every climb step.
TEST_F(PlayerCharacterBaseTest, AJumpClimbsALedgeAheadAndLaunchesUpBeforeATallerWall) {
  struct Case {
    const char* what;
    float boxHeight;
    bool climbs;
  };
  level.AddFloor();
  const Case cases[] = {{"ledge", 100.0f, true}, {"wall", 1000.0f, false}};
  std::vector<PlayerCharacterMain*> characters;
  for (int i = 0; i < 2; ++i) {
    const float y = 1000.0f * static_cast<float>(i);
    // Half the height serves as both centre and half extent, so each box rests at z = 0 and its
    // top is at boxHeight. The near face is at x = 150, ahead of the character, and the lanes are
    // 1000 apart so neither box can affect the other character.
    level.AddBox(Vector3(250.0f, y, cases[i].boxHeight / 2.0f), Vector3(100.0f, 200.0f, cases[i].boxHeight / 2.0f));
    characters.push_back(level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, y, 120.0f))));
  }
  level.BeginPlay();
  // One second for the characters to drop onto the floor; the ground check below guards this,
  // since the climb is to be tried from a standing start.
  level.Tick(0.1f, 10);
  for (int i = 0; i < 2; ++i) {
    const Case& k = cases[i];
    PlayerCharacterMain* c = characters[i];
    ASSERT_TRUE(c->GetCharacterMovement()->IsMovingOnGround()) << k.what;
    const Vector3 before = c->GetLocation();
    c->TryClimbOrJump();
    // A single frame first, because the wall case reads the launch speed before gravity has taken
    // much of it. The ledge case then goes on for the rest of its placement.
    level.Tick(0.1f);
    if (k.climbs) {
      level.Tick(0.1f, 12);  // the placement takes its second
      EXPECT_GT(c->GetLocation().z, before.z + 90.0f) << "on top of the ledge";
      EXPECT_GT(c->GetLocation().x, 100.0f);
      EXPECT_GT(c->LastClimbTime, 0.0f);
    } else {
      EXPECT_GT(c->GetCharacterMovement()->velocity.z, 300.0f) << "launched up at 400 less a frame of fall";
      EXPECT_NEAR(c->GetLocation().x, before.x, 1.0f);
      // LastClimbTime is still zero after a plain launch, so it tells the two outcomes apart.
      EXPECT_EQ(c->LastClimbTime, 0.0f);
    }
  }
}

// A character standing on a floor whose surface kind the test changes between footsteps; its
// records: kind 0 (repeat 1) and kind 5 (repeat 3), both with a decal.
TEST_F(PlayerCharacterBaseTest, FootstepsPickTheirRecordBySurfaceHoldItForItsRepeatsAndMirrorFootZero) {
  TestBoxActor* floor = level.AddFloor();
  auto* surface = CreateObject<PhysicalMaterial>(floor);
  // The floor keeps this one material, so writing its surfaceKind later changes what the next
  // footstep finds.
  floor->box->SetPhysicalMaterial(surface);
  auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 120.0f)));
  auto* asset = CreateObject<SkeletalMeshAsset>(c);
  asset->sockets.emplace_back(NameValue("FootL"), Transform(Vector3(0.0f, -10.0f, 5.0f)));
  asset->sockets.emplace_back(NameValue("FootR"), Transform(Vector3(0.0f, 10.0f, 5.0f)));
  c->GetMesh()->SetMesh(asset);
  // The index is the foot number passed to PlayFootstep, and the names must match the mesh's
  // sockets, which sit 10 to either side.
  c->FootSocketNames[0] = NameValue("FootL");
  c->FootSocketNames[1] = NameValue("FootR");
  ObjectBase* look = CreateObject<PhysicalMaterial>(c);  // any object serves as a decal's look
  // The order gives the record indices used below: kind 0 is at index 0 and kind 5 at index 1.
  for (const auto& [kind, repeats] : {std::pair<uint8_t, int32_t>{0, 1}, {5, 3}}) {
    FootstepRecord record;
    record.SurfaceKind = kind;
    record.RepeatCount = repeats;
    record.Decal = look;
    c->FootstepRecords.Add(std::move(record));
  }
  level.BeginPlay();
  level.Tick(0.1f, 10);
  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();

  struct Step {
    uint8_t surface;
    int32_t foot;
    int32_t record;  // the current record's index after the step
  };
  // A record with RepeatCount n serves n + 1 steps: the one that picks it and n more. Kind 0
  // therefore covers steps 1 and 2, kind 5 covers steps 3 to 6 whatever the surface is by then,
  // and step 7 looks at the surface again and returns to index 0.
  const Step steps[] = {
      {7, 0, 0},  // no record of its own: the kind-0 record
      {5, 1, 0},  // the kind-0 record still has its one repeat
      {5, 0, 1},  // then the new surface takes over
      {0, 1, 1}, {0, 0, 1}, {0, 1, 1},  // three repeats hold across the change of surface
      {0, 0, 0},
  };
  for (const Step& step : steps) {
    surface->surfaceKind = step.surface;
    c->PlayFootstep(step.foot, false, 0);
    EXPECT_EQ(c->CurrentFootstepRecord, step.record) << int(step.surface);
  }
  EXPECT_EQ(events.Count(NameValue("FootstepTraced"), c), 7);
  int left = 0;
  int right = 0;
  // Seven steps leave seven marks. Foot 0 takes steps 1, 3, 5 and 7 and foot 1 the other three,
  // and a negative size.z marks the mirrored ones.
  level.world().ForEachActor([&](Actor* actor) {
    if (auto* mark = CastObject<DecalActor>(actor)) (mark->GetDecal()->size.z < 0.0f ? left : right) += 1;
  });
  EXPECT_EQ(left, 4) << "foot 0 mirrors the decal's height";
  EXPECT_EQ(right, 3);
  c->PlayFootstep(0, true, 0);
  EXPECT_EQ(events.Count(NameValue("FootstepTraced"), c), 7) << "suppressed: no mark, no event";
}

TEST_F(PlayerCharacterBaseTest, TheRunAxisActsOnlyWhenItsSignChanges) {
  PlayerCharacterMain* c = Spawn();
  struct Step {
    float value;
    bool active;
  };
  // A change of InteractionActive made elsewhere stays until the axis flips.
  for (const Step step : {Step{0.5f, true}, Step{1.0f, true}, Step{0.0f, false}, Step{-1.0f, false}, Step{0.2f, true}}) {
    // Set to the opposite of what the axis would write, so a call that acts and a call that does
    // nothing give different results.
    c->InteractionActive = !step.active;
    const bool before = c->InteractionActive;
    // Read before the call, which may change it: ScriptFlagO holds the sign the axis last had. If
    // it starts clear, 0.5 flips it, 1.0 does not, 0.0 flips it back, -1.0 does not and 0.2 flips
    // it again; zero counts with the negative values.
    const bool latch = c->ScriptFlagO;
    c->RunAxis(step.value);
    const bool flipped = (step.value > 0.0f) != latch;
    EXPECT_EQ(c->InteractionActive, flipped ? step.active : before) << step.value;
  }
}

TEST_F(PlayerCharacterBaseTest, TheAltCharactersOverlayShowsWhatIsLeftOfItsMovementStat) {
  auto* alt = level.Spawn<PlayerCharacterAlt>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  level.BeginPlay();
  EXPECT_EQ(alt->MovementStatLimit, 75.0f);
  EXPECT_EQ(alt->RepeatInterval, 0.5f);
  EXPECT_EQ(alt->CharacterKind, 1);
  ASSERT_TRUE(alt->StatOverlay);
  EXPECT_EQ(alt->StatOverlay->Level, 1.0f);
  struct Case {
    float limit;
    float stat;
    float level;
  };
  // The level is one less the used share: 30 of 75 is 0.4, which leaves 0.6. A limit of zero or
  // less gives a full overlay instead of a division by zero or a share below zero.
  for (const Case k : {Case{75.0f, 0.0f, 1.0f}, Case{75.0f, 75.0f, 0.0f}, Case{75.0f, 30.0f, 0.6f},
                       Case{0.0f, 10.0f, 1.0f}, Case{-1.0f, 10.0f, 1.0f}}) {
    alt->MovementStatLimit = k.limit;
    alt->MovementStat = k.stat;
    EXPECT_NEAR(alt->GetStatOverlayLevel(), k.level, 1e-6f) << k.limit << " " << k.stat;
  }
}

TEST_F(PlayerCharacterBaseTest, AChargeAtALinkedObjectFillsTheHoldLevelOverTwoSeconds) {
  auto* control = hubWorld.control;
  ASSERT_NE(control, nullptr);
  PlayerCharacterMain* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  c->StartCharge();
  EXPECT_EQ(c->IsCharging, 0) << "nothing to charge at";
  // The link may be to any object; a component is enough to charge at.
  c->SetLinkedObject(c->ViewComponent);
  c->StartCharge();
  ASSERT_EQ(c->IsCharging, 1);
  // The charge runs from 1 to 3 and gains 1 a second, and the hold level is its share of that
  // range: after one second (2 - 1) / (3 - 1) = 0.5, after two seconds 1.
  Step(c, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(c->GetHoldLevelOfCharge(), 0.5f);
  Step(c, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(c->GetHoldLevelOfCharge(), 1.0f);
  Step(c, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(c->ChargeLevel, c->ChargeMaximum) << "held at the maximum";
  c->ReleaseCharge();
  EXPECT_EQ(c->IsCharging, 0);
  EXPECT_EQ(c->ChargeLevel, c->ChargeMinimum);

  // Maximum and minimum are now equal, so the range is empty and the share would be zero divided
  // by zero.
  c->ChargeMaximum = 1.0f;  // nothing to show: the hold level stays 0
  EXPECT_EQ(c->GetHoldLevelOfCharge(), 0.0f);
  c->ChargeMaximum = 3.0f;
  c->StartCharge();
  control->Release();  // no longer the active player's: the charge is cancelled
  Step(c, 0.1f, 0.0f);
  EXPECT_EQ(c->IsCharging, 0);
}

// A linkable character at the end of a charge is let go: completed on release, cancelled on a
// cancel; either way the link is cleared.
TEST_F(PlayerCharacterBaseTest, AChargeLetsItsLinkableCharacterGoCompletedOrCancelled) {
  auto* control = hubWorld.control;
  ASSERT_NE(control, nullptr);
  PlayerCharacterMain* c = Spawn();
  auto* linked = level.Spawn<LinkableCharacter>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  ASSERT_TRUE(control->Possess(c));
  ScriptEventLog& events = GetScriptEventLog(linked);
  // Counts the release events of this one character whose first parameter, the cancelled flag,
  // matches the argument.
  auto released = [&](bool cancelled) {
    int n = 0;
    for (const ScriptEventRecord& record : events.Entries())
      if (record.eventName == LinkableCharacter::LinkReleased.Name() && record.object.Get() == linked &&
          (record.parameters[0] != 0) == cancelled)
        ++n;
    return n;
  };
  // Cleared once for both passes. The counts still come to 1 each, since the first pass adds a
  // completed release and the second a cancelled one.
  events.Clear();
  for (bool cancel : {false, true}) {
    // Has to be set again in each pass, because the end of a charge clears the link and nothing
    // could then be charged at.
    c->SetLinkedObject(linked);
    c->StartCharge();
    ASSERT_EQ(c->IsCharging, 1);
    cancel ? c->CancelCharge() : c->ReleaseCharge();
    EXPECT_EQ(c->IsCharging, 0);
    EXPECT_EQ(c->GetLinkedObject(), nullptr);
    EXPECT_EQ(released(cancel), 1) << cancel;
  }
}

// A held object that may be let go is charged at like a linked one; the charge's end drops it with
// the charge as its throw scale, tells the control's released-object list and marks save hint 4.
TEST_F(PlayerCharacterBaseTest, AChargeAtAHeldObjectDropsItWithTheChargeAsItsThrowScale) {
  auto* control = hubWorld.control;
  ASSERT_NE(control, nullptr);
  PlayerCharacterMain* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  auto* holding = CastObject<HeldObjectComponent>(c->HeldObjects);
  ASSERT_NE(holding, nullptr);
  // Created without an owner, so the test destroys it itself at the end.
  auto* listener = CreateObject<ReleaseListener>(nullptr, NameValue("ReleaseListener"));
  AddUniqueDynamicBinding(control->ReleasedObjectHandlers, listener, NameValue("OnReleased"));
  auto* held = level.Spawn<HoldableActor>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  // An object in the hand is also an entry of the queue. Both are filled here, and the drop has to
  // clear both.
  holding->Queue.Add(held);
  holding->SetHeld(held);

  c->StartCharge();
  EXPECT_EQ(c->IsCharging, 0) << "a held object that may not be dropped is no charge";
  held->Droppable = true;
  c->StartCharge();
  ASSERT_EQ(c->IsCharging, 1);
  // One second takes the charge from 1 to 2, which is the throw scale expected below.
  Step(c, 1.0f, 0.0f);
  c->ReleaseCharge();
  EXPECT_EQ(c->IsCharging, 0);
  EXPECT_FLOAT_EQ(holding->ThrowScale, 2.0f) << "the charge reached";
  EXPECT_EQ(holding->Held.Get(), nullptr);
  EXPECT_EQ(holding->Queue.Num(), 0);
  EXPECT_EQ(c->ChargeLevel, c->ChargeMinimum);
  // The size is asserted before the first entry is read. One charge must give one call, with the
  // character first and the dropped object second.
  ASSERT_EQ(listener->calls.size(), 1u);
  EXPECT_EQ(listener->calls[0].first, c);
  EXPECT_EQ(listener->calls[0].second, held);
  const auto& slots = GetGameStateManager(hubWorld.hub)->GetSaveData()->TrackProgress.FiveSlots;
  // Hint 4 is stored at index 4, so at least five slots must exist before it is read.
  ASSERT_GE(slots.Num(), 5);
  EXPECT_EQ(slots[4], 1);
  Destroy(listener);
}

// Dropping what a player character has: a linkable character is let go (cancelled) and the hand
// keeps its object; without one everything held is released.
TEST_F(PlayerCharacterBaseTest, DroppingLetsTheLinkableCharacterGoBeforeTheHeldObjects) {
  PlayerCharacterMain* c = Spawn();
  auto* holding = CastObject<HeldObjectComponent>(c->HeldObjects);
  ASSERT_NE(holding, nullptr);
  auto* linked = level.Spawn<LinkableCharacter>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  auto* held = level.Spawn<HoldableActor>(Transform(Vector3(-300.0f, 0.0f, 100.0f)));
  holding->Queue.Add(held);
  holding->SetHeld(held);
  ScriptEventLog& events = GetScriptEventLog(linked);
  // Drops whatever was logged while spawning, so that the count covers the two drops alone.
  events.Clear();
  c->SetLinkedObject(linked);
  // This call stops at the linked character. The same call further down finds no link and goes on
  // to the hand and the queue, so what a drop does depends on what the character has at that
  // moment.
  c->DropHeldObjects();
  EXPECT_EQ(c->GetLinkedObject(), nullptr);
  int cancelled = 0;
  for (const ScriptEventRecord& record : events.Entries())
    if (record.eventName == LinkableCharacter::LinkReleased.Name() && record.parameters[0] != 0) ++cancelled;
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(holding->Held.Get(), held) << "the hand keeps its object while a link was let go";
  c->DropHeldObjects();
  EXPECT_EQ(holding->Held.Get(), nullptr);
  EXPECT_EQ(holding->Queue.Num(), 0);
}

// Needs no world, so the character is created as a bare object without the fixture. The codes do
// not rise with the kinds (1 gives 15, 2 gives 14, 3 gives 16), so they cannot be replaced by
// adding an offset; 0, 4 and -1 cover both ends outside the known kinds.
TEST(CharacterKindCode, EachKindHasItsCodeAndEveryOtherKindShares11) {
  GameCharacter& c = *CreateObject<GameCharacter>();
  for (const auto& [kind, code] : {std::pair{1, 15}, {2, 14}, {3, 16}, {0, 11}, {4, 11}, {-1, 11}}) {
    c.CharacterKind = kind;
    EXPECT_EQ(c.GetCharacterKindCode(), code) << kind;
  }
}

TEST_F(PlayerCharacterBaseTest, MovementNoiseComesOncePerIntervalAndNotWhileTheFirstActorFlagIsSet) {
  PlayerCharacterMain* c = Spawn();
  level.Tick(1.0f);  // world time past the first interval
  // No world time is negative, so a value still at -1 means that no noise was made.
  c->LastNoiseTime = -1.0f;
  Step(c, 0.1f, 0.0f);
  EXPECT_EQ(c->LastNoiseTime, -1.0f) << "standing still makes no movement noise";
  Step(c, 0.1f, 300.0f);
  const float first = c->LastNoiseTime;
  EXPECT_GT(first, 0.0f);
  // Step does not advance the world clock, so the time between two noises has to come from ticks
  // like this one.
  level.Tick(0.1f);
  Step(c, 0.1f, 300.0f);
  EXPECT_EQ(c->LastNoiseTime, first) << "within the interval";
  c->SetActorFlagBit(0, true);
  // A full second is past the interval, which leaves the flag as the one thing that can hold the
  // noise back.
  level.Tick(1.0f);
  Step(c, 0.1f, 300.0f);
  EXPECT_EQ(c->LastNoiseTime, first) << "the flag silences it";
  c->SetActorFlagBit(0, false);
  // No tick is needed: the silenced step did not restart the interval, so the first step after the
  // flag is cleared is heard.
  Step(c, 0.1f, 300.0f);
  EXPECT_GT(c->LastNoiseTime, first);
}

TEST_F(PlayerCharacterBaseTest, ThePeriodicBreathSoundRestartsItsTimerAndRunsFasterWhenPressed) {
  using namespace PlayerBaseTuning;
  PlayerCharacterMain* c = Spawn();
  // Already run out, so the next update would play a sound and restart the timer if it had one to
  // play.
  c->BreathSoundTimer = -1.0f;
  c->UpdateBreathHold(0.1f);
  EXPECT_EQ(c->BreathSoundTimer, -1.0f) << "no sound without the low one, and no timer either";
  c->BreathSoundLow = CreateObject<SoundAsset>(c);
  c->UpdateBreathHold(0.1f);
  // The new time is drawn from a range, so the test checks its two ends and not a value.
  EXPECT_GE(c->BreathSoundTimer, BreathSoundMinimum);
  EXPECT_LE(c->BreathSoundTimer, BreathSoundMinimum + BreathSoundSpread);
  struct Case {
    float marker;
    bool run;
    float drop;
  };
  // Either a running marker countdown or a held run input speeds the timer up, each without the
  // other. The first case has neither and gives the plain drop of 0.5.
  for (const Case k : {Case{0.0f, false, 0.5f}, Case{5.0f, false, 0.5f * BreathSoundFastFactor},
                       Case{0.0f, true, 0.5f * BreathSoundFastFactor}}) {
    // High enough that half a second does not run it out; a restart would hide how far it dropped.
    c->BreathSoundTimer = 3.0f;
    c->MarkerCountdown = k.marker;
    c->RunInputHeld = k.run;
    c->UpdateBreathHold(0.5f);
    EXPECT_NEAR(3.0f - c->BreathSoundTimer, k.drop, 1e-5f) << k.marker << " " << k.run;
  }
}

TEST_F(PlayerCharacterBaseTest, VolumeChangesMoveTheExitOverlayAndADamagingVolumeHurts) {
  PlayerCharacterMain* c = Spawn();
  c->VolumeExitOverlay = c->CreateTimedCharacterHandle(nullptr, c->ViewComponent, 0.5f);
  auto volume = [&](bool flagged) {
    // Far below the character, so that the volume changes come from the direct calls and not from
    // where it stands.
    auto* v = level.Spawn<PhysicsVolume>(Transform(Vector3(0, 0, -5000)));
    v->volumeFlags = flagged ? PhysicsVolume::kFluidFlag : 0;
    return v;
  };
  PhysicsVolume* wetA = volume(true);
  PhysicsVolume* wetB = volume(true);
  PhysicsVolume* dry = volume(false);
  struct Move {
    PhysicsVolume* to;
    float level;
  };
  // The result depends on the volume left as well as the one entered. Coming from none into the
  // unflagged volume keeps the starting 0.5, entering a flagged one empties the overlay, and
  // leaving it for an unflagged one fills it.
  for (const Move m : {Move{dry, 0.5f}, Move{wetA, 0.0f}, Move{dry, 1.0f}, Move{wetA, 0.0f}}) {
    c->OnVolumeChanged(m.to);
    EXPECT_EQ(c->VolumeExitOverlay->Level, m.level);
  }
  // The loop ends in wetA with the overlay at 0. A middle value lets both an emptying and a
  // filling show up.
  GameCharacter::SetClampedLevel(c->VolumeExitOverlay.Get(), 0.5f);
  c->OnVolumeChanged(wetB);
  EXPECT_EQ(c->VolumeExitOverlay->Level, 0.5f) << "from one flagged volume into another: unchanged";
  c->OnVolumeChanged(nullptr);
  EXPECT_EQ(c->VolumeExitOverlay->Level, 1.0f) << "leaving one for none fills it";

  // Made damaging only now, so the earlier visits to this volume cost no health.
  dry->damagingClass = DamageType::StaticClass();
  dry->damageParameter = 10.0f;
  const float health = c->Health;
  c->OnVolumeChanged(dry);
  EXPECT_NEAR(health - c->Health, 10.0f, 1e-4f);
  // Any object will do as the target. Health is compared with the value from before the first hit,
  // so a second hit would show as 20.
  c->InteractionTarget = dry;
  c->OnVolumeChanged(dry);
  EXPECT_NEAR(health - c->Health, 10.0f, 1e-4f) << "no damage while an interaction target is set";
}

TEST_F(PlayerCharacterBaseTest, OnlyALocallyControlledCharacterSwimsAndSwimmingEndsARequestedHold) {
  PlayerCharacterMain* c = Spawn();
  CharacterMovementComponent* motion = c->GetCharacterMovement();
  // Without local control the request to swim ends in falling, so code that sets the mode cannot
  // rely on getting it.
  c->IsLocallyControlled = false;
  motion->SetMovementMode(MovementMode::Swimming);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Falling);
  c->IsLocallyControlled = true;
  // Written directly, so that clearing it can only come from the change of mode.
  c->BreathHoldRequested = 1;
  motion->SetMovementMode(MovementMode::Swimming);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Swimming);
  EXPECT_EQ(c->BreathHoldRequested, 0);
}

TEST_F(PlayerCharacterBaseTest, AnAltCharacterFelledByThePlayersDisabledCharacterFillsItsMeter) {
  PlayerCharacterMain* player = Spawn();
  auto* alt = level.Spawn<PlayerCharacterAlt>(Transform(Vector3(300.0f, 0.0f, 100.0f)));
  KeyedMeterStore* meters = GetKeyedMeterStore(player);
  ASSERT_NE(meters, nullptr);
  // The meter has to be known to the store before a felling can fill it.
  meters->RegisterMeter(PlayerCharacterAlt::AltFelledMeterName(), 1.0f);
  ASSERT_TRUE(hubWorld.control->Possess(player));
  // A blow worth the full health fells it at once, but both conditions are needed: the attacker
  // must be the player's character and must be disabled.
  alt->TakeDamage(alt->MaxHealth, DamageEvent{}, nullptr, player);
  EXPECT_EQ(meters->GetValue(PlayerCharacterAlt::AltFelledMeterName()), 0.0f) << "the player's character is not disabled";
  // The first one is already down, so the next blows need a character with its health intact.
  auto* second = level.Spawn<PlayerCharacterAlt>(Transform(Vector3(-300.0f, 0.0f, 100.0f)));
  player->IsDisabled = 1;
  second->TakeDamage(second->MaxHealth * 0.5f, DamageEvent{}, nullptr, player);
  EXPECT_EQ(meters->GetValue(PlayerCharacterAlt::AltFelledMeterName()), 0.0f) << "not felled yet";
  second->TakeDamage(second->MaxHealth, DamageEvent{}, nullptr, player);
  EXPECT_EQ(meters->GetValue(PlayerCharacterAlt::AltFelledMeterName()), 1.0f);
}

TEST_F(PlayerCharacterBaseTest, APlayerCharacterUsesNoActionWhileBusyWithItsOwn) {
  PlayerCharacterMain* c = Spawn();
  ASSERT_TRUE(hubWorld.control->Possess(c));
  c->ScriptFlagK = true;
  // Asserted first, because the refusals below mean something only if the character could act
  // before them.
  ASSERT_TRUE(c->CanUseActionNow());
  struct Case {
    const char* busy;
    bool hurtLoop;
    uint8_t charging;
    int32_t state;
  };
  // One reason at a time with the others cleared, so each must be enough to refuse by itself.
  for (const Case k : {Case{"hold-to-activate", true, 0, 0}, Case{"charging", false, 1, 0}, Case{"state", false, 0, 1}}) {
    c->HurtLoop.hurtLoopActive = k.hurtLoop;
    c->IsCharging = k.charging;
    c->CharacterState = k.state;
    EXPECT_FALSE(c->CanUseActionNow()) << k.busy;
  }
  c->HurtLoop.hurtLoopActive = false;
  c->IsCharging = 0;
  c->CharacterState = 0;
  // Nothing is remembered: once all three are cleared the character can act again.
  EXPECT_TRUE(c->CanUseActionNow());
}

TEST_F(PlayerCharacterBaseTest, AHoldByAnotherEmptiesTheHandsAndTellsThePlayersControlWhenFlagged) {
  PlayerCharacterMain* c = Spawn();
  ASSERT_TRUE(hubWorld.control->Possess(c));
  auto* holding = CastObject<HeldObjectComponent>(c->HeldObjects);
  ASSERT_NE(holding, nullptr);
  ScriptEventLog& events = GetScriptEventLog(c);
  for (const bool flagged : {false, true}) {
    // The catch empties the hands, so each pass needs an object of its own.
    auto* held = level.Spawn<HoldableActor>(Transform(Vector3(-300.0f, 0.0f, 100.0f)));
    holding->Queue.Add(held);
    holding->SetHeld(held);
    c->SetActorFlagBit(4, flagged);
    events.Clear();
    // The call that is not a catch comes first, while there is still something to keep. Both calls
    // fall inside the same event count, so neither may add an extra event.
    c->BeginHeldState(false, nullptr);
    EXPECT_EQ(holding->Held.Get(), held) << "a hold that is not a catch keeps the hands";
    c->BeginHeldState(true, nullptr);
    EXPECT_EQ(holding->Held.Get(), nullptr);
    EXPECT_EQ(holding->Queue.Num(), 0);
    EXPECT_EQ(events.Count(GameCharacter::ControllerChanged.Name(), c), flagged ? 1 : 0);
  }
}

TEST_F(PlayerCharacterBaseTest, OthersHearWhoBreathesAndMovesAndTheCharacterDoesNotHearItself) {
  PlayerCharacterMain* c = Spawn();
  // Only 100 away, within earshot. Each character's heard list gets its own listener, which shows
  // who heard and not just that a noise was made.
  auto* other = level.Spawn<PlayerCharacterMain>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  level.Tick(1.0f);
  auto* theirs = CreateObject<NoiseListener>(other);
  auto* own = CreateObject<NoiseListener>(c);
  other->SensingComponent->HeardList.AddUnique({WeakObjectRef(theirs), NameValue("OnHeard")});
  c->SensingComponent->HeardList.AddUnique({WeakObjectRef(own), NameValue("OnHeard")});
  // Together with the tick above this puts the last noise more than an interval back, so the step
  // below is free to sound.
  c->LastNoiseTime = -1.0f;
  Step(c, 0.1f, 300.0f);
  EXPECT_EQ(theirs->makers, (std::vector<Actor*>{c, c})) << "the breath and the step";
  EXPECT_TRUE(own->makers.empty());
  theirs->makers.clear();
  c->IsHoldingBreath = 1;
  c->BreathHoldRequested = 1;
  c->BreathHoldRequestTime = 1.0f;  // held past the delay: the hold goes on
  // Calls the breath update alone; a full step could add a movement noise and spoil the silence
  // checked below.
  c->UpdateBreathHold(0.1f);
  // Makes sure the hold survived the update, since otherwise the silence would say nothing about
  // held breath.
  ASSERT_EQ(c->IsHoldingBreath, 1);
  EXPECT_TRUE(theirs->makers.empty()) << "a held breath is silent";
}
