#include "game/characters/CharacterAnimationLogic.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/characters/MotionTestCharacter.h"

namespace {

// Fixture with one character at the origin and its logic. Both exist before the test body runs,
// but no update has happened yet, so each test that needs an owner must make the first update
// itself.
class AnimationLogic : public MotionLevel {
 protected:
  AnimationLogic() {
    character = AddCharacter({0, 0, 0});
    logic = character->UseAnimationLogic();
  }
  // One update after moving the character by delta (world not ticked: the test drives the logic).
  void MoveAndUpdate(const Vector3& delta, float dt) {
    // The step is added to the current location, so successive calls add up and the distance
    // covered in one update is the length of delta.
    character->SetLocation(character->GetLocation() + delta);
    logic->UpdateLogic(dt);
  }
  MotionTestCharacter* character = nullptr;
  CharacterAnimationLogic* logic = nullptr;
};

TEST_F(AnimationLogic, HasItsDefaults) {
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->MeterFraction, 0.5f);
  EXPECT_EQ(logic->PlayerNearRadius, 400.0f);
  EXPECT_EQ(logic->PoseSlots.Num(), 2);
  // The lookup accepts a null character and answers null.
  EXPECT_EQ(GetAnimationLogic(nullptr), nullptr);
  EXPECT_EQ(logic->GetAimRotation(), Rotation(0, 90, 0)) << "no owner yet";
}

// The fields are given values that a full update would overwrite. They survive the first update,
// and LastLocation stays zero although the character has moved 50, so nothing is measured from a
// location that was never taken.
TEST_F(AnimationLogic, FirstUpdateOnlyCachesTheOwner) {
  logic->MoveSpeed = 7.0f;
  logic->MoveDirection = {0, 1, 0};
  logic->TurnAmount = 0.25f;
  MoveAndUpdate({50, 0, 0}, 0.1f);
  EXPECT_EQ(logic->OwnerCharacter, character);
  EXPECT_EQ(logic->MoveSpeed, 7.0f);
  EXPECT_EQ(logic->MoveDirection, Vector3(0, 1, 0));
  EXPECT_EQ(logic->TurnAmount, 0.25f);
  EXPECT_EQ(logic->LastLocation, Vector3::Zero());

  // A plain runtime character is not one of the game's: never cached.
  auto* plain = level.Spawn<TestCharacter>(Transform(Vector3(300, 0, 100)));
  auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
  // The mesh asset names its logic class, so this character does get a game logic. Only its own
  // type keeps it from becoming the owner.
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  plain->GetMesh()->SetMesh(asset);
  CharacterAnimationLogic* other = GetAnimationLogic(plain);
  ASSERT_NE(other, nullptr);
  other->UpdateLogic(0.1f);
  EXPECT_EQ(other->OwnerCharacter, nullptr);
}

TEST_F(AnimationLogic, MeasuresSpeedDirectionAndTurn) {
  // With no movement mode the speed comes from the change of location. In the walking mode it
  // would come from the motion part's velocity, and moving the character by hand would not count.
  character->Motion()->SetMovementMode(MovementMode::None);  // the measured speed
  logic->UpdateLogic(0.1f);                                  // caches the owner
  logic->UpdateLogic(0.1f);                                  // takes the start location
  MoveAndUpdate({10, 0, 0}, 0.1f);
  // A step of 10 in 0.1 s is a measured speed of 100, but one update takes the value only a tenth
  // of the way there from 0.
  EXPECT_EQ(logic->MoveSpeed, 10.0f);  // round(0 + 100 * 0.1)
  EXPECT_EQ(logic->MoveDirection, Vector3(1, 0, 0));
  EXPECT_EQ(logic->GetMoveDirectionAngle(), 0.0f);

  struct Case {
    Vector3 delta;
    float angle;
  };
  // The angle is signed: positive towards +Y, negative towards -Y, and straight back is 180, not
  // -180. Each step starts where the previous one ended, so only the latest step may decide the
  // angle.
  const Case cases[] = {{{0, 10, 0}, 90.0f}, {{0, -10, 0}, -90.0f}, {{-10, 0, 0}, 180.0f}, {{10, 10, 0}, 45.0f}};
  for (const Case& c : cases) {
    MoveAndUpdate(c.delta, 0.1f);
    EXPECT_EQ(logic->GetMoveDirectionAngle(), c.angle) << c.delta.x << "," << c.delta.y;
  }

  // Within the threshold the speed stays; beyond it the new speed is a whole number.
  logic->MoveSpeed = 100.0f;
  MoveAndUpdate({10.05f, 0, 0}, 0.1f);  // measured 100.5
  EXPECT_EQ(logic->MoveSpeed, 100.0f);
  MoveAndUpdate({33.3f, 0, 0}, 0.1f);  // measured 333
  // A number equals its floor only when it is whole. The exact speed is left open; it must only
  // have risen from 100.
  EXPECT_EQ(logic->MoveSpeed, std::floor(logic->MoveSpeed));
  EXPECT_GT(logic->MoveSpeed, 100.0f);

  // No movement: no direction, angle 0; a zero delta time leaves the speed a number.
  MoveAndUpdate({}, 0.0f);
  // A step of no length cannot be normalized, so the direction must come out as the zero vector.
  // With distance and time both 0, a plain division would also give a NaN speed.
  EXPECT_EQ(logic->MoveDirection, Vector3::Zero());
  EXPECT_EQ(logic->GetMoveDirectionAngle(), 0.0f);
  EXPECT_FALSE(std::isnan(logic->MoveSpeed));

  // A quarter turn to the right: the right axis now points against the old facing.
  character->SetRotation(Rotation(0, 90, 0));
  logic->UpdateLogic(0.1f);
  // At yaw 90 the right axis is (-1, 0, 0) and the old facing was (1, 0, 0), so their dot product
  // is -1. The scaled amount is this value times 90.
  EXPECT_NEAR(logic->TurnAmount, -1.0f, 1e-5f);
  EXPECT_NEAR(logic->GetScaledTurnAmount(), -90.0f, 1e-3f);

  // The suppressing byte holds the speed at 0.
  character->suppressed = true;
  MoveAndUpdate({10, 0, 0}, 0.1f);
  EXPECT_EQ(logic->MoveSpeed, 0.0f);
}

// The character is never moved here, so a measured speed would be 0 and the values can only come
// from the velocity. They also apply in full at once, without the gradual approach of the measured
// speed.
TEST_F(AnimationLogic, SpeedComesFromTheMotionPartWhenItKnowsIt) {
  CharacterMotionComponent* motion = character->Motion();
  logic->UpdateLogic(0.1f);
  motion->velocity = {30, 40, 120};
  motion->SetMovementMode(MovementMode::Walking);
  logic->UpdateLogic(0.1f);
  // The velocity is (30, 40, 120): without the height sqrt(900 + 1600) = 50, with it sqrt(2500 +
  // 14400) = 130.
  EXPECT_FLOAT_EQ(logic->MoveSpeed, 50.0f);  // walking: the horizontal speed
  motion->SetMovementMode(MovementMode::Flying);
  motion->SurfaceModeActive = true;
  logic->UpdateLogic(0.1f);
  EXPECT_FLOAT_EQ(logic->MoveSpeed, 130.0f);  // the surface mode: the full speed
  motion->InDragVolume = true;
  motion->velocity = Vector3::Zero();
  logic->UpdateLogic(0.1f);
  EXPECT_EQ(logic->MoveSpeed, 0.0f);  // held still
}

TEST_F(AnimationLogic, ProximityTestsEveryPeriodStrictlyInsideTheRadius) {
  level.world().playerControlClass = LocalPlayerControl::StaticClass();
  LocalPlayer* local = level.world().CreateLocalPlayer(0);
  ASSERT_NE(local, nullptr);
  // The distance is 400, the default radius, only if both characters stand at the same height, so
  // the z here has to match where AddCharacter puts the first one.
  auto* player = level.Spawn<MotionTestCharacter>(Transform(Vector3(400, 0, 96.1f)));  // exactly on the radius
  local->GetPlayerControl()->Possess(player);
  logic->PlayerProximityEnabled = true;
  ScriptEventLog& events = GetScriptEventLog(logic);
  events.Clear();
  const NameValue nearEvent("RaisePlayerNearEvent"), leftEvent("RaisePlayerLeftEvent");

  // Each of the first two updates does one step of preparation, so no distance is tested before
  // the third.
  logic->UpdateLogic(0.1f);  // owner
  logic->UpdateLogic(0.1f);  // the player control
  EXPECT_EQ(logic->PlayerControl.Get(), local->GetPlayerControl());
  logic->UpdateLogic(0.1f);  // first test: on the radius is not near
  EXPECT_FALSE(logic->PlayerNear);
  // The timer stands at 0.7 after a test and the next test comes eight updates of 0.1 later. The
  // loop counts below hold only for this delta time.
  EXPECT_NEAR(logic->ProximityTimer, 0.7f, 1e-5f);

  player->SetLocation({399, 0, 96.1f});
  for (int i = 0; i < 7; ++i) logic->UpdateLogic(0.1f);  // timer 0.7 -> 0.0: not tested yet
  EXPECT_FALSE(logic->PlayerNear);
  logic->UpdateLogic(0.1f);
  EXPECT_TRUE(logic->PlayerNear);
  EXPECT_EQ(events.Count(nearEvent, logic), 1);

  player->health = 0.0f;  // a dead player is not near
  // Eight updates reach exactly the next test. The player is still within the radius, so only its
  // health can end the nearness.
  for (int i = 0; i < 8; ++i) logic->UpdateLogic(0.1f);
  EXPECT_FALSE(logic->PlayerNear);
  EXPECT_EQ(events.Count(leftEvent, logic), 1);
  // Events mark a change of state: one near and one left event in all, however many updates ran in
  // between.
  EXPECT_EQ(events.Count(nearEvent, logic), 1);
}

TEST_F(AnimationLogic, AimRotationFollowsTheMotionState) {
  logic->UpdateLogic(0.1f);
  character->GetController()->SetControlRotation(Rotation(10, 30, 0));
  EXPECT_TRUE(logic->GetAimRotation().Equals(Rotation(10, 30, 0)));
  // With an interaction target the rotation is built anew from the view direction. The forward
  // vectors are compared, not the angles, and the up vector is checked on its own because a
  // forward vector says nothing about roll.
  logic->HasInteractionTarget = true;
  const Rotation framed = logic->GetAimRotation();
  EXPECT_TRUE(framed.GetForwardVector().Equals(Rotation(10, 30, 0).GetForwardVector(), 1e-4f));
  EXPECT_GT(Vector3::Dot(framed.GetUpVector(), Vector3::Up()), 0.0f) << "upright frame";
  CharacterMotionComponent* motion = character->Motion();
  // The interaction target is still set, so this also shows that the surface orientation wins over
  // both the framed and the plain control rotation.
  motion->SurfaceModeActive = true;
  motion->SurfaceOrientation = Rotation(0, -45, 0).ToQuaternion();
  EXPECT_TRUE(logic->GetAimRotation().Equals(Rotation(0, -45, 0)));
}

TEST_F(AnimationLogic, PointNamesNeedAMeshPointAndAreKeptOnce) {
  const NameValue hand("Hand"), tail("Tail");
  character->GetMesh()->AddSocket(hand, Transform());
  // Switching on a name the mesh lacks is ignored without an error.
  logic->SetPointNameActive(tail, true);  // the mesh has no such point
  EXPECT_FALSE(logic->HasPointName(tail));
  logic->SetPointNameActive(hand, true);
  logic->SetPointNameActive(hand, true);
  EXPECT_EQ(logic->PointNames.Num(), 1);
  // Adding to the array directly bypasses the setter's check for duplicates and leaves the name in
  // it twice. One switch-off must clear both.
  logic->PointNames.Add(hand);  // duplicates are all removed
  logic->SetPointNameActive(hand, false);
  EXPECT_EQ(logic->PointNames.Num(), 0);
  EXPECT_FALSE(logic->IsLockedByScript());  // no script answers
}

// A mode of 3 is stored and raised, while 6 is raised only and leaves the stored 3 in place.
// Listeners therefore can hear a mode that the field never shows.
TEST_F(AnimationLogic, ModeKeepsTheStagesAndRaisesEveryModeWithItsByte) {
  ScriptEventLog& events = GetScriptEventLog(logic);
  events.Clear();
  logic->SetAnimationLogicMode(3);
  logic->SetAnimationLogicMode(6);  // raised, never stored
  EXPECT_EQ(logic->Mode, 3);
  // The mode travels as the first parameter byte of the event. Collecting the bytes checks the
  // order of the raises as well as their number.
  std::vector<uint8_t> raised;
  for (const ScriptEventRecord& e : events.Entries())
    if (e.eventName == CharacterAnimationLogic::RaiseAnimationLogicModeEvent.Name() && !e.parameters.empty())
      raised.push_back(e.parameters[0]);
  EXPECT_EQ(raised, (std::vector<uint8_t>{3, 6}));
}

TEST_F(AnimationLogic, RuntimeTrackTestNeedsARunTimeAssetWithOneSectionOfTheName) {
  const NameValue loop("Loop");
  auto* made = CreateObject<AnimationAsset>(GetTemporaryPackage());
  made->duration = 2.0f;
  made->sections = {{loop, 0.0f, {}}};
  EXPECT_FALSE(logic->IsRuntimeTrackPlaying(loop));
  ASSERT_GT(logic->PlayMontage(made), 0.0f);
  EXPECT_TRUE(logic->IsRuntimeTrackPlaying(loop));
  EXPECT_FALSE(logic->IsRuntimeTrackPlaying(NameValue("Other")));
  // The asset is edited while it plays, and the answer changes at once, so the sections are looked
  // up at each call and not remembered from the start of play.
  made->sections.push_back({loop, 1.0f, {}});  // two of the name: not one record
  EXPECT_FALSE(logic->IsRuntimeTrackPlaying(loop));
  made->sections.pop_back();
  // Nothing ticks after the stop, yet the track already counts as not playing.
  logic->StopMontage(0.5f, made);  // being stopped
  EXPECT_FALSE(logic->IsRuntimeTrackPlaying(loop));
}

TEST_F(AnimationLogic, ActionEventsHandTheHandlerACopyOfTheRecord) {
  EXPECT_EQ(logic->CurrentAction.State, ActionRecord::StateCleared);
  EXPECT_EQ(logic->CurrentAction.Delay, -1.0f);
  // The handler is a lambda without captures, so it can reach only static variables; locals of the
  // test would need a capture.
  static ActionRecord seen;
  static bool seenFlag = false;
  BindScriptStandIn(CharacterAnimationLogic::StaticClass(), CharacterAnimationLogic::RaiseAnimationLogicActionEvent.Name(),
                    [](ObjectBase*, const FunctionDescriptor& f, void* p) {
                      auto* block = static_cast<uint8_t*>(p);
                      // The parameters lie in one raw block, each at the offset its descriptor
                      // gives. The record is copied out before the handler changes its message, so
                      // the text seen is the one that was raised.
                      seen = *reinterpret_cast<ActionRecord*>(block + f.Parameter(0)->offset);
                      seenFlag = *reinterpret_cast<bool*>(block + f.Parameter(1)->offset);
                      // The handler's copy is its own.
                      reinterpret_cast<ActionRecord*>(block + f.Parameter(0)->offset)->Message = u"Changed";
                    });
  logic->CurrentAction.Message = u"Picked up";
  logic->CurrentAction.Tags.Add(NameValue("Key"));
  logic->CurrentAction.State = ActionRecord::StateCollected;
  CharacterAnimationLogic::RaiseAnimationLogicActionEvent.Raise(logic, logic->CurrentAction, true);
  UnbindScriptStandIn(CharacterAnimationLogic::StaticClass(), CharacterAnimationLogic::RaiseAnimationLogicActionEvent.Name());
  EXPECT_EQ(seen.Message.View(), u"Picked up");
  EXPECT_EQ(seen.Tags.Num(), 1);
  EXPECT_EQ(seen.State, ActionRecord::StateCollected);
  EXPECT_TRUE(seenFlag);
  EXPECT_EQ(logic->CurrentAction.Message.View(), u"Picked up");
  // A static outlives the test, so it is reset here to drop the message and tag it copied.
  seen = ActionRecord();

  ScriptEventLog& events = GetScriptEventLog(logic);
  events.Clear();
  CharacterAnimationLogic::ActionRecordPlayed.Raise(logic, logic->CurrentAction);
  EXPECT_EQ(events.Count(CharacterAnimationLogic::ActionRecordPlayed.Name(), logic), 1);
}

TEST_F(AnimationLogic, AssetFloatReadsThePlayOrTheNamedSection) {
  const NameValue start("Start"), end("End");
  auto* asset = CreateObject<AnimationAsset>(GetTemporaryPackage());
  asset->duration = 3.0f;
  asset->sections = {{start, 0.0f, {}}, {end, 2.5f, {}}};
  EXPECT_EQ(CharacterAnimationLogic::GetAssetFloat(logic, asset, NameValue()), 0.0f) << "not playing";
  ASSERT_GT(logic->PlayMontage(asset), 0.0f);
  logic->TickLogic(0.5f);
  const float position = logic->GetMontages().front().position;
  // The position must differ from 0, or the cases below could not tell a real reading from the
  // fallback of 0.
  ASSERT_GT(position, 0.0f);
  struct Case {
    const ObjectBase* context;
    const ObjectBase* host;
    NameValue name;
    float expected;
  };
  // The context may be the logic, its mesh component or the character. A default name asks for the
  // play position, a section's name for that section's start time, and an unknown name or a null
  // argument gives 0.
  const Case cases[] = {
      {logic, asset, NameValue(), position},
      {character->GetMesh(), asset, NameValue(), position},
      {character, asset, end, 2.5f},
      {logic, asset, NameValue("Missing"), 0.0f},
      {logic, nullptr, end, 0.0f},
      {nullptr, asset, end, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CharacterAnimationLogic::GetAssetFloat(c.context, c.host, c.name), c.expected);
}

TEST_F(AnimationLogic, PointListTakesTheNamesTheMeshHasInTheMeshsOrder) {
  // The cast allows the mesh asset itself to be edited: its whole socket list is replaced, which
  // fixes the indices as Hip 0, Hand 1, Head 2.
  auto* mesh = const_cast<SkeletalMeshAsset*>(character->GetMesh()->GetMesh());
  const NameValue hip("Hip"), hand("Hand"), head("Head");
  mesh->sockets = {{hip, Transform()}, {hand, Transform()}, {head, Transform()}};
  // The names go in as Head, Tail, Hip, past the setter that would refuse Tail. Their order is the
  // reverse of the mesh's, so the result shows which order is followed.
  logic->PointNames.Add(head);
  logic->PointNames.Add(NameValue("Tail"));  // the mesh has no such point
  logic->PointNames.Add(hip);
  AnimationPointList list;
  // A leftover entry that a rebuild has to discard.
  list.Points.Add({NameValue("Stale"), 9, 0, -1});
  CollectAnimationPoints(list, character->GetMesh(), character->GetMesh());
  EXPECT_EQ(list.Logic, logic);
  // The count covers all the logic's names, Tail included, so it can be larger than the number of
  // points found.
  EXPECT_EQ(list.NameCount, 3);
  ASSERT_EQ(list.Points.Num(), 2);
  EXPECT_EQ(list.Points[0].Name, hip);
  EXPECT_EQ(list.Points[0].Index, 0);
  EXPECT_EQ(list.Points[1].Name, head);
  // The index is the place in the mesh's socket list, not in the result: Head is the second point
  // but has index 2, because Hand is skipped.
  EXPECT_EQ(list.Points[1].Index, 2);

  // A host without the game's logic: the node keeps no logic and its list is left as it was.
  auto* plain = level.Spawn<TestCharacter>(Transform(Vector3(300, 0, 100)));
  CollectAnimationPoints(list, character->GetMesh(), plain->GetMesh());
  EXPECT_EQ(list.Logic, nullptr);
  EXPECT_EQ(list.Points.Num(), 2);
}

TEST_F(AnimationLogic, KnownActorAheadIsACharacterOnTheViewLineWithinReach) {
  EXPECT_FALSE(logic->IsKnownActorAhead()) << "no owner yet";
  logic->UpdateLogic(0.1f);
  EXPECT_FALSE(logic->IsKnownActorAhead()) << "nothing ahead but the owner itself";
  TestBoxActor* box = level.AddBox({150, 0, 96}, {20, 20, 20}, "BlockAllDynamic");
  EXPECT_FALSE(logic->IsKnownActorAhead()) << "a box is not known";
  // The box has to go before the next checks, since it would stand between the owner and the other
  // character.
  Destroy(box);
  MotionTestCharacter* other = AddCharacter({CharacterAnimationLogic::kAheadReach + 100.0f, 0, 0});
  EXPECT_FALSE(logic->IsKnownActorAhead()) << "beyond the reach";
  other->SetLocation({200, 0, 96});
  // No update runs after the move, so the view line is tested afresh at each call.
  EXPECT_TRUE(logic->IsKnownActorAhead());
}

}  // namespace
