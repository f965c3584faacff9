// The creature controller's natives as script reaches them (by name), the decision driver's
// leaps (at a target beyond the charge range, and onto a surface when stuck), a creature set onto
// a path, and the registry an untargeted character answers for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/central/LevelRulesScript.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterAiDecisionDriver.h"
#include "game/characters/CharacterRegistry.h"
#include "game/characters/HostAndAuxObjects.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/world/Level.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/game/characters/CreatureOnFloor.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct AiNativesTest : testing::Test, CreatureOnFloor {
  void SetUp() override { SetUpCreature(11); }
  // The player in sight and freshly sensed, the cool-down over: the controller may act on it.
  GameCharacter* ActablePlayer(const Vector3& at) {
    GameCharacter* player = PlayerCharacter(at);
    controller->FindTarget();
    test.Tick(kStep, 70);  // past the delay after the target's last pair link
    // The sensing is renewed and both timers are overwritten after the long tick, because time
    // passing in that tick would otherwise age or change them before the caller looks. Callers
    // should read the result before ticking much further.
    controller->ReactToCharacter(player);
    controller->ActionCooldown = -1.0f;
    controller->SightCheckTime = -1.0f;
    return player;
  }
};

TEST_F(AiNativesTest, EveryNativeOfTheControllerIsFoundByName) {
  // Scripts look these functions up by string, so a native that is renamed or not registered would
  // still compile and fail only at the call. This loop checks the lookup alone; what some of the
  // natives do is checked in the tests below.
  for (const char* name :
       {"CanActOnTarget", "UpdateCanAttack", "FindTarget", "DistanceToTarget", "TargetHasFollowedActor",
        "CanActOnFollowingTarget", "CanLeapAtTarget", "TryLeapAtTarget", "PrepareLeapTransform",
        "ChooseSurfaceLeapTransform", "LeapToSurface", "LeapToTransform", "GetLeapTransform", "GetLeapLandingPoint",
        "KillTarget", "StartPairLinkWithTarget", "ScoreChase", "ScoreWander", "IsAttacking", "IsAttackWindowOpen",
        "IsRoamingAroundSelf", "GetScriptValue", "SetScriptValue", "SetForcedMove", "SetControllerTargetPoint",
        "MoveToPointCommanded", "SetAiMemoryBool", "SetAiMemoryVector", "IsGoalWithinLeash", "IsOutsideLeash",
        "IsNearGoal", "UpdateWander", "WanderStep", "PickWanderGoal", "ChooseAiDestination", "MoveTo", "MoveToGoal",
        "MoveToTarget", "MoveToFollowedActorFront", "ChaseTarget", "ReturnToLeash", "MoveAwayFromTarget",
        "FollowPatrolRoute", "ShouldKeepMoving"})
    EXPECT_NE(FindFunctionByName(controller, NameValue(name)), nullptr) << name;
}

TEST_F(AiNativesTest, FieldNativesReadAndWriteTheirFields) {
  // With the logic stopped, no decision can overwrite the fields between a call and its check.
  controller->GetLogic()->Stop();
  CallFunctionByName(controller, NameValue("SetScriptValue"), 2.5f);
  EXPECT_EQ(controller->ScriptValue, 2.5f);
  EXPECT_EQ(CallFunctionByName<float>(controller, NameValue("GetScriptValue")), 2.5f);
  CallFunctionByName(controller, NameValue("SetForcedMove"), true);
  EXPECT_TRUE(controller->ForcedMove);
  EXPECT_TRUE(CallFunctionByName<bool>(controller, NameValue("ShouldKeepMoving"))) << "a forced move keeps moving";
  CallFunctionByName(controller, NameValue("SetControllerTargetPoint"), Vector3(300, -200, 100));
  EXPECT_EQ(controller->MoveGoal, Vector3(300, -200, 100));

  // Pairs a native's name with a pointer to the member it should report, so that one loop can
  // write the field directly and read it back through the call by name.
  struct Flag {
    const char* native;
    bool CharacterAiController::*field;
  };
  for (const Flag& f : {Flag{"IsAttacking", &CharacterAiController::IsAttacking},
                        Flag{"IsAttackWindowOpen", &CharacterAiController::AttackWindowOpen},
                        Flag{"IsRoamingAroundSelf", &CharacterAiController::RoamAroundSelf}}) {
    // Both values are tried, since a native that answered a constant would pass with one of them.
    for (bool on : {true, false}) {
      controller->*f.field = on;
      EXPECT_EQ(CallFunctionByName<bool>(controller, NameValue(f.native)), on) << f.native;
    }
  }

  // The point and the transform get different values, so that the two getters cannot be mistaken
  // for each other.
  controller->LeapLandingPoint = {10, 20, 30};
  controller->LeapTransform = Transform(Vector3(400, 0, 100));
  EXPECT_EQ(CallFunctionByName<Vector3>(controller, NameValue("GetLeapLandingPoint")), Vector3(10, 20, 30));
  EXPECT_EQ(CallFunctionByName<Transform>(controller, NameValue("GetLeapTransform")).translation, Vector3(400, 0, 100));
}

// Both leaps end at LeapTransform and answer their duration; only the surface leap runs on the
// creature's own update, and it ends a forced move.
TEST_F(AiNativesTest, TheLeapNativesHandLeapTransformToTheCreaturesTwoLeaps) {
  controller->GetLogic()->Stop();
  struct Case {
    const char* native;
    float extra;  // beyond distance / speed
    bool surface;
  };
  for (const Case& c : {Case{"LeapToSurface", 0.0f, true}, Case{"LeapToTransform", AiTuning::LeapEndPause, false}}) {
    // Each case starts with no leap running and with a forced move set, so the two flags checked
    // below show what this native did and not what the case before left behind.
    creature->IsLeaping = false;
    controller->ForcedMove = true;
    controller->LeapTransform = Transform(creature->GetLocation() + Vector3(600, 0, 0));
    const float duration = CallFunctionByName<float>(controller, NameValue(c.native));
    // At the default leap speed of 1200 the 600 units take 0.5 seconds. LeapToTransform answers
    // LeapEndPause more than that, which a caller waiting for the returned time has to allow for.
    EXPECT_NEAR(duration, 600.0f / creature->LeapSpeed + c.extra, 1e-3f) << c.native;
    EXPECT_EQ(creature->IsLeaping, c.surface) << c.native;
    EXPECT_EQ(controller->ForcedMove, !c.surface) << c.native;
    EXPECT_EQ(creature->LeapTargetTransform.translation, controller->LeapTransform.translation) << c.native;
    // 90 frames are 1.5 seconds, three times the flight at the default speed, so the creature
    // should have landed.
    test.Tick(kStep, 90);
    EXPECT_NEAR(creature->GetLocation().x, controller->LeapTransform.translation.x, 5.0f) << c.native << ": landed";
    // Back to the start with a few frames to settle, so that the next case does not begin from the
    // landing place.
    creature->SetLocation({0, 0, 100});
    test.Tick(kStep, 5);
  }
  creature->GaugeSuppressed = true;
  EXPECT_EQ(CallFunctionByName<float>(controller, NameValue("LeapToSurface")), 0.0f) << "a suppressed gauge refuses";
}

// The driver leaps at a target it may act on, that is in sight and beyond its charge range but
// within leaping reach, and then not again before LeapInterval has passed.
TEST_F(AiNativesTest, TheDriverLeapsAtATargetBeyondItsChargeRangeOnceAWhile) {
  struct Case {
    const char* what;
    float distance;
    bool canLeap;
    bool leaps;
  };
  controller->GetLogic()->Stop();
  // 800 lies beyond the charge range but within the default leap distance of 1000, while 450 is
  // near enough for a charge. The middle case repeats the first with leaping forbidden, so
  // distance alone cannot explain the leap.
  for (const Case& c : {Case{"beyond the charge range", 800.0f, true, true},
                        Case{"a creature that may not leap", 800.0f, false, false},
                        Case{"within the charge range it charges", 450.0f, true, false}}) {
    creature->SetLocation({0, 0, 100});
    creature->SetAiState(0);
    creature->CanLeap = c.canLeap;
    // Setting the last leap one whole interval before time zero makes the wait count as over,
    // however early in the world's time the case runs.
    controller->DriverLeapTime = -AiDriverTuning::LeapInterval;
    GameCharacter* player = ActablePlayer({c.distance, 0, 100});
    // These two are preconditions of the leap; asserting them first means that a wrong leap count
    // below points to the driver and not to the setup.
    ASSERT_TRUE(controller->CanActOnTarget()) << c.what;
    ASSERT_TRUE(controller->HasLineOfSightToTarget()) << c.what;
    int leaps = 0;
    bool leaping = false;
    // At most 150 frames, or 2.5 seconds. A charge takes the state away from 0 and ends the loop
    // early, which is how the near case finishes.
    for (int frame = 0; frame < 150 && creature->AiState == 0; ++frame) {
      // Renewed in each frame so that the player does not go stale as sensed while the loop runs.
      controller->TimeSinceSensedPlayer = 0.0f;
      // The stopped logic no longer calls the driver, so the test does it, once before each world
      // tick.
      RunCharacterAiDecisions(*controller, kStep);
      // Counts the change from not leaping to leaping, so a leap in the air for many frames adds
      // one and a second take-off within the loop would make the count 2.
      leaps += creature->IsLeaping && !leaping;
      leaping = creature->IsLeaping;
      test.Tick(kStep);
    }
    EXPECT_EQ(leaps, c.leaps ? 1 : 0) << c.what;
    if (c.leaps) {
      // Starting at 800, the distance must have fallen below 600.
      EXPECT_LT(controller->DistanceToTarget(), c.distance - 200.0f) << "the leap brought it near";
      EXPECT_FALSE(creature->IsLeaping) << "landed";
    } else if (c.canLeap) {
      // The near case must have left state 0 for its charge; the creature that may not leap is
      // held only to making no leap.
      EXPECT_NE(creature->AiState, 0) << c.what;
    }
    // The old player has to be gone, with a frame for the world to notice, before the next case
    // brings in its own.
    test.world().RemoveActor(player);
    test.Tick(kStep);
  }
}

// A creature stuck on its way leaps onto a surface toward its goal; one that moves does not.
TEST_F(AiNativesTest, AStuckCreatureLeapsOntoASurfaceTowardItsGoal) {
  controller->GetLogic()->Stop();
  auto* wall = test.SpawnAt<TestBoxActor>({200, 0, 300});
  // Half extents: the face toward the creature lies at x = 200 - 20 = 180, and the wall reaches
  // from the floor to 600.
  wall->box->SetBoxExtent({20, 600, 300});
  wall->box->SetCollisionProfileName(NameValue("BlockAll"));
  // The moving case runs first, so the creature has not yet leapt when the test expects no leap.
  for (bool stuck : {false, true}) {
    creature->SetLocation({0, 0, 100});
    creature->IsLeaping = false;
    controller->MoveGoal = {800, 0, 100};
    controller->ForcedMove = true;  // any surface the cone finds will do
    // Just 0.1 above the threshold counts as stuck; zero is a creature that has been getting on.
    creature->StuckTime = stuck ? AiDriverTuning::StuckLeapTime + 0.1f : 0.0f;
    RunCharacterAiDecisions(*controller, kStep);
    EXPECT_EQ(creature->IsLeaping, stuck) << (stuck ? "stuck" : "moving");
    if (stuck) {
      // The landing point keeps SurfaceOffset clear of the face at 180, on the creature's side.
      EXPECT_NEAR(creature->LeapTargetTransform.translation.x, 200.0f - 20.0f - AiTuning::SurfaceOffset, 2.0f)
          << "on the wall's face";
      // If the measure kept its value, it would still be above the threshold at a later decision
      // and could set off another leap.
      EXPECT_EQ(creature->StuckTime, 0.0f) << "a new start for the stuck measure";
    }
  }
}

TEST_F(AiNativesTest, ACreatureSetOntoAPathStandsAtItsStartAndTheLocalControlTakesIt) {
  controller->GetLogic()->Stop();
  PathPart* path = test.AddCarrierPath();

  CallFunctionByName(creature, NameValue("AttachToCarrier"), static_cast<PathPart*>(nullptr));
  EXPECT_FALSE(creature->FollowedPath) << "a null path changes nothing";
  EXPECT_EQ(creature->GetController(), controller);

  // The distance and the view flag are set to values that attaching has to undo; with the distance
  // at 0 and the bit clear, the checks below would prove nothing.
  creature->PathDistance = 40.0f;
  creature->ViewComponent->ViewFlagWord |= 1u << 3;
  CallFunctionByName(creature, NameValue("AttachToCarrier"), path);
  EXPECT_EQ(creature->FollowedPath.Get(), path);
  EXPECT_EQ(creature->PathDistance, 0.0f);
  EXPECT_TRUE(creature->GetLocation().Equals(path->GetLocationAtDistance(0.0f), 0.1f));
  // This reads the creature's former controller, which has lost its pawn by now but still holds
  // the rotation along the path.
  EXPECT_NEAR(controller->GetControlRotation().yaw, path->GetRotationAtDistance(0.0f).yaw, 0.01f);
  EXPECT_EQ(creature->ViewComponent->ViewFlagWord & (1u << 3), 0u);
  PlayerControl* control = test.world().GetFirstLocalPlayerControl();
  EXPECT_EQ(creature->GetController(), control) << "the local control has the creature now";
  // The handover is checked from both ends, because the creature and the control each hold a link
  // to the other and the former controller must drop its own.
  EXPECT_EQ(control->GetPawn(), creature);
  EXPECT_TRUE(creature->IsLocallyControlled);
  EXPECT_EQ(controller->GetPawn(), nullptr) << "its own controller let it go";
}

struct RegistryHolderTest : testing::Test {
  LocalControlWorldIn<PhysicsTestLevel> game;
  // A reference into game, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  PhysicsTestLevel& test = game.test;
  CharacterRegistry* registry = nullptr;
  UntargetedPlayerCharacter* character = nullptr;
  void SetUp() override {
    test.AddFloor();
    game.BeginPlay();
    registry = test.Spawn<CharacterRegistry>();
    // The second number is the state. The entries start as active with states 2 and 0, so start of
    // play has something to clear, and a state of 2 that survives can be recognised later.
    registry->Entries.Add(CharacterRegistryEntry{1, 2});
    registry->Entries.Add(CharacterRegistryEntry{1, 0});
    ActorSpawnParameters params;
    // The registry is handed over while the character is being spawned, before its start of play,
    // because that is when it clears the entries; set after SpawnAt, it would come too late.
    params.prepare = [this](Actor& actor) { static_cast<UntargetedPlayerCharacter&>(actor).RegistryHolder = registry; };
    character = test.SpawnAt<UntargetedPlayerCharacter>({0, 0, 100}, Rotation(), params);
    // The character needs a controller first, since the tests below are about losing it.
    test.world().GetFirstLocalPlayerControl()->Possess(character);
  }
};

TEST_F(RegistryHolderTest, StartOfPlayClearsTheEntriesAndLosingTheControllerLeavesThem) {
  for (const CharacterRegistryEntry& entry : registry->Entries) {
    EXPECT_EQ(entry.Active, 0);
    EXPECT_NE(entry.State, CharacterRegistry::LeftState);
  }
  auto* registered = test.SpawnAt<TestBoxActor>({-500, 0, 50});
  character->RegisterActor(registered);
  // A weak pointer, because the actor is to be destroyed and a plain pointer could not be asked
  // about it afterwards.
  const WeakObjectPtr<TestBoxActor> watched(registered);
  ASSERT_TRUE(character->ScriptFlagJ);

  test.world().GetFirstLocalPlayerControl()->Release();
  for (const CharacterRegistryEntry& entry : registry->Entries) EXPECT_EQ(entry.State, CharacterRegistry::LeftState);
  EXPECT_FALSE(character->ScriptFlagJ);
  EXPECT_TRUE(character->RegisteredActors.empty());
  EXPECT_FALSE(watched) << "the registered actors are destroyed";
  // The same tuning value serves here as a number of seconds to live.
  EXPECT_NEAR(character->GetLifeSpan(), CharacterTuning::OverlayScale, 1e-3f) << "the character goes a moment later";
  const WeakObjectPtr<UntargetedPlayerCharacter> self(character);
  // The lifetime turned into frames, plus five for rounding and for the removal itself.
  test.Tick(kStep, static_cast<int>(CharacterTuning::OverlayScale / kStep) + 5);
  EXPECT_FALSE(self);
}

TEST_F(RegistryHolderTest, WithoutARegistryTheCharacterStillLetsItsControllerGo) {
  // Cleared after start of play, so the registry has been through its clearing but is out of the
  // character's reach when the controller goes.
  character->RegistryHolder = nullptr;
  test.world().GetFirstLocalPlayerControl()->Release();
  EXPECT_FALSE(character->ScriptFlagJ);
  // The value 2 from the setup is still there: start of play does not touch the state, and the
  // release could not find the registry.
  EXPECT_EQ(registry->Entries[0].State, 2) << "an unreferenced registry is left alone";
}

// Handing control to the held character is heard by the platform, and the character it left
// leaves its registry's entries.
TEST_F(RegistryHolderTest, ReleasingTheHeldCharacterIsHeardByThePlatformAndLeavesTheRegistry) {
  // The service has to be present before it is asked for a recorder on the next line.
  SetPlatformUserServicePresent(true);
  PlatformEventRecorderHolder recorder = GetPlatformUserService()->GetEventRecorder(0);
  ASSERT_TRUE(recorder);
  auto* held = test.SpawnAt<AiControlledCharacter>({300, 0, 100}, Rotation(0, 180, 0));
  held->autoPossessAi = 0;
  held->ScriptFlagJ = true;
  ASSERT_TRUE(character->TryHoldCharacter(held));
  // Comparing with the count taken here keeps events recorded earlier out of the check.
  const int before = recorder->GetRecordedCount();
  character->ReleaseHeldCharacter();
  EXPECT_EQ(test.world().GetFirstLocalPlayerControl()->GetPawn(), held);
  // Fatal on purpose: reading the last event makes sense only if one was added, and back() on an
  // empty list is undefined.
  ASSERT_EQ(recorder->GetRecordedCount(), before + 1);
  EXPECT_EQ(recorder->GetEvents().back().name, UntargetedPlayerCharacter::kHeldReleasedEventName);
  // Control passing to the held character means that the first one loses its controller, so its
  // registry entries are left just as after a plain release.
  EXPECT_EQ(registry->Entries[1].State, CharacterRegistry::LeftState);
}

// The overlay's material: one already given is kept; otherwise the reference's object when it is
// a material, else none.
TEST(StatOverlayReferenceTest, AMissingOverlayMaterialIsTakenFromTheReferenceWhenItNamesAMaterial) {
  LocalControlWorldIn<PhysicsTestLevel> game;
  game.test.AddFloor();
  game.BeginPlay();
  MaterialVariant* referenced = CreateObject<MaterialVariant>(nullptr);
  MaterialVariant* given = CreateObject<MaterialVariant>(nullptr);
  ObjectBase* notAMaterial = CreateObject<ObjectBase>(nullptr);
  // Covers both inputs of the choice: a preset wins even when the reference names another
  // material, and an object of the wrong kind gives null just like no reference.
  struct Case {
    const char* what;
    ObjectBase* reference;
    MaterialVariant* preset;
    MaterialVariant* expected;
  };
  for (const Case& c : {Case{"from the reference", referenced, nullptr, referenced},
                        Case{"a given one is kept", referenced, given, given},
                        Case{"not a material", notAMaterial, nullptr, nullptr},
                        Case{"no reference", nullptr, nullptr, nullptr}}) {
    ActorSpawnParameters params;
    // Reference and preset are set during spawning, so that they are in place when the character
    // chooses its overlay material.
    params.prepare = [&](Actor& actor) {
      auto& alt = static_cast<PlayerCharacterAlt&>(actor);
      if (c.reference) alt.StatOverlayReference.SetObject(c.reference);
      alt.StatOverlayClass = c.preset;
    };
    auto* alt = game.test.SpawnAt<PlayerCharacterAlt>({0, 0, 100}, Rotation(), params);
    EXPECT_EQ(alt->StatOverlayClass.Get(), c.expected) << c.what;
    game.test.world().RemoveActor(alt);
  }
}

// The engine object keeps the player's view value while it is driven and gives it back when the
// control lets it go or when it ends.
TEST(AuxEngineObjectViewTest, ThePlayersViewValueComesBackWhenTheControlLetsGoOrTheObjectEnds) {
  LocalControlWorldIn<PhysicsTestLevel> game(PlayerControl::StaticClass());
  game.test.AddFloor();
  game.BeginPlay();
  PlayerControl* control = game.test.world().GetFirstLocalPlayerControl();
  ViewingObject* view = control->GetViewingObject();
  ASSERT_NE(view, nullptr);
  // The value must come back in both ways the driving can stop: the control releasing the object,
  // and the object being removed while still possessed.
  for (bool ends : {false, true}) {
    view->fieldOfView = 70.0f;
    auto* engine = game.test.SpawnAt<AuxEngineObject>({0, 0, 100});
    ASSERT_TRUE(control->Possess(engine));
    EXPECT_EQ(engine->ControllerValue, 70.0f);
    // Changed while the object is driven, so a final 70 must have been put back from the value
    // stored at possession.
    view->fieldOfView = 100.0f;
    if (ends)
      game.test.world().RemoveActor(engine);
    else
      control->Release();
    EXPECT_EQ(view->fieldOfView, 70.0f) << (ends ? "ended" : "let go");
  }
}

// The shipped creature in the shipped start level leaps at the player it hunts.
TEST(ShippedCreatureLeapTest, TheShippedCreatureLeapsAtAPlayerBeyondItsChargeRange) {
  // Both random generators get a fixed seed, so that the creature's random choices do not differ
  // from run to run.
  PlatformSrand(3);
  SeedRuntimeRandom(3);
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"Start"};
  // Guards against a level that loaded nothing, where the later steps would fail for a reason that
  // is hard to see.
  ASSERT_GT(game.test.loadedActors, 0);
  std::vector<std::string> problems;
  ClassRecord* creatureClass = LoadDataClass(u"/Data/characters/Creature.Creature", &problems);
  ASSERT_NE(creatureClass, nullptr);
  if (auto* script = CastObject<LevelRulesScript>(game.test.world().GetPersistentLevel()->GetScriptActor()))
    script->RulesClass = nullptr;  // the hub's floor without its rules of play
  game.BeginPlay();
  // The player stands 800 units ahead and faces the creature: too far for a charge but within the
  // default leap distance of 1000.
  auto* player = game.test.SpawnAt<PlayerCharacterMain>({800, 0, 100}, Rotation(0, 180, 0));
  game.control->Possess(player);
  auto* creature =
      CastObject<AiControlledCharacter>(game.test.world().CreateActorAt(creatureClass, {0, 0, 100}, Rotation()));
  ASSERT_NE(creature, nullptr);
  bool leapt = false;
  // Up to 360 frames, or 6 seconds, for the creature's own logic to notice the player and leap;
  // the loop stops at the first leap, and how it lands is not checked here.
  for (int frame = 0; frame < 60 * 6 && !leapt; ++frame) {
    game.test.Tick(kStep);
    leapt = creature->IsLeaping;
  }
  EXPECT_TRUE(leapt);
}

}  // namespace
