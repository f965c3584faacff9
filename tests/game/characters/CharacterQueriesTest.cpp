// The small queries, reactions, forwards and marks every character shares.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Play begins with the first Spawn, so that character is in the level before play starts and later
// ones join a running world.
class CharacterQueriesTest : public ::testing::Test {
 protected:
  template <class T = PlayerCharacterMain>
  T* Spawn(const Vector3& at = Vector3(0.0f, 0.0f, 100.0f)) {
    auto* c = level.Spawn<T>(Transform(at));
    if (!level.world().HasBegunPlay()) hubWorld.BeginPlay();
    return c;
  }
  // Must stay above the two members below: members are initialised in declaration order, and both
  // are read out of this world.
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

TEST_F(CharacterQueriesTest, ATouchIsHeardUnlessEitherSideIsHeldOrTheCharacterFollows) {
  auto* c = Spawn();
  auto* other = Spawn<PlayerCharacterMain>(Vector3(300.0f, 0.0f, 100.0f));
  ScriptEventLog& events = GetScriptEventLog(c);
  // Drops what the spawns logged. The log is not cleared again, so counts add up: 1 after the null
  // touch, still 1 after the held toucher, 2 after the free one.
  events.Clear();
  c->OnTouchedBy(nullptr, 1.0f);
  EXPECT_EQ(events.Count(GameCharacter::Touched.Name(), c), 1) << "a null toucher still counts";
  other->IsHeld = true;
  c->OnTouchedBy(other, 1.0f);
  EXPECT_EQ(events.Count(GameCharacter::Touched.Name(), c), 1) << "a held toucher does nothing";
  other->IsHeld = false;
  c->OnTouchedBy(other, 1.0f);
  EXPECT_EQ(events.Count(GameCharacter::Touched.Name(), c), 2);
  c->IsHeld = true;
  c->OnTouchedBy(other, 1.0f);
  // Let go before the follow is set, so each of the two refused touches has one reason of its own.
  // The count of 2 below speaks for both.
  c->IsHeld = false;
  c->SetFollowedActor(other);
  c->OnTouchedBy(other, 1.0f);
  EXPECT_EQ(events.Count(GameCharacter::Touched.Name(), c), 2) << "held or following: nothing";
}

TEST_F(CharacterQueriesTest, TargetingNeedsAFreeCharacterAndALiveTargetableOther) {
  auto* c = Spawn();
  auto* other = Spawn<PlayerCharacterMain>(Vector3(300.0f, 0.0f, 100.0f));
  other->IsTargetable = true;
  EXPECT_TRUE(c->CanTargetForInteraction(other));
  EXPECT_FALSE(c->CanTargetForInteraction(nullptr));
  struct Case {
    const char* what;
    void (*change)(GameCharacter& self, GameCharacter& other);
  };
  const Case cases[] = {
      {"a flag bit", [](GameCharacter& s, GameCharacter&) { s.CharacterFlagBits = 1u << 20; }},
      {"held", [](GameCharacter& s, GameCharacter&) { s.IsHeld = true; }},
      {"a dead other", [](GameCharacter&, GameCharacter& o) { o.Health = 0.0f; }},
      {"an untargetable other", [](GameCharacter&, GameCharacter& o) { o.IsTargetable = false; }},
  };
  for (const Case& k : cases) {
    // Puts back the four values the cases change, so a refusal comes from the current case alone
    // and not from one before it.
    c->CharacterFlagBits = 0;
    c->IsHeld = false;
    other->Health = 100.0f;
    other->IsTargetable = true;
    k.change(*c, *other);
    EXPECT_FALSE(c->CanTargetForInteraction(other)) << k.what;
  }
  // The last case left the other untargetable. With that undone, the refusal below can only come
  // from the class of the asker.
  other->Health = 100.0f;
  other->IsTargetable = true;
  auto* untargeted = Spawn<UntargetedPlayerCharacter>(Vector3(600.0f, 0.0f, 100.0f));
  EXPECT_FALSE(untargeted->CanTargetForInteraction(other)) << "the untargeted player targets nothing";
}

TEST_F(CharacterQueriesTest, OnlyGameCharacterClassesOfTheListAreAccepted) {
  auto* c = Spawn();
  auto* ai = Spawn<AiControlledCharacter>(Vector3(300.0f, 0.0f, 100.0f));
  EXPECT_FALSE(c->IsOfAcceptedClass(ai)) << "an empty list accepts nothing";
  // The AI character is an Actor too, so a plain ancestry test would accept it here; the entry
  // itself has to be a character class.
  c->AcceptedClasses = {Actor::StaticClass()};
  EXPECT_FALSE(c->IsOfAcceptedClass(ai)) << "an entry that is no character class matches nothing";
  // Appended, not swapped in: the Actor entry stays first, so an entry that cannot match must not
  // end the search.
  c->AcceptedClasses.push_back(GameCharacter::StaticClass());
  EXPECT_TRUE(c->IsOfAcceptedClass(ai)) << "a derived class";
  EXPECT_FALSE(c->IsOfAcceptedClass(nullptr));
  EXPECT_FALSE(c->IsOfAcceptedClass(control));
}

TEST_F(CharacterQueriesTest, TheInteractionPointEndsTheViewLineOrLiesJustOffWhatItMeets) {
  auto* c = Spawn();
  ASSERT_TRUE(control->Possess(c));
  control->SetControlRotation(Rotation(0.0f, 0.0f, 0.0f));
  const Vector3 eye = c->ViewComponent->GetWorldLocation();
  Vector3 point;
  // A zero direction and a zero distance stand for the defaults: the view's direction, here +x,
  // and InteractionPointDistance.
  EXPECT_TRUE(c->GetInteractionPoint(point, Vector3::Zero(), 0.0f));
  EXPECT_TRUE(point.Equals(eye + Vector3(CharacterTuning::InteractionPointDistance, 0.0f, 0.0f), 1e-2f))
      << "along the view for the default distance";
  // The distance multiplies the vector as given: 2 times 50 lands 100 units along y, where a
  // normalised direction would stop at 50.
  EXPECT_TRUE(c->GetInteractionPoint(point, Vector3(0.0f, 2.0f, 0.0f), 50.0f));
  EXPECT_TRUE(point.Equals(eye + Vector3(0.0f, 100.0f, 0.0f), 1e-2f)) << "a direction given is not normalised";

  // The wall is centred at 150 and reaches 10 to each side, so its near face is at x = 140, inside
  // the 400 asked for. The lower bound rules out a point that fell back to the eye. The call
  // returns true with or without a hit.
  level.AddBox(Vector3(150.0f, 0.0f, eye.z), Vector3(10.0f, 200.0f, 200.0f));
  EXPECT_TRUE(c->GetInteractionPoint(point, Vector3::Zero(), 400.0f));
  EXPECT_LT(point.x, 140.0f + CharacterTuning::InteractionPointLift + 0.5f) << "short of the wall";
  EXPECT_GT(point.x, 100.0f);
}

TEST_F(CharacterQueriesTest, AnActionIsUsableOnlyForTheLocalPlayersReadyCharacter) {
  auto* c = Spawn();
  // Set first so that the missing local control is the one thing in the way. Each later check
  // breaks a single condition and mends it before the next.
  c->ScriptFlagK = true;
  EXPECT_FALSE(c->CanUseActionNow()) << "no local control";
  ASSERT_TRUE(control->Possess(c));
  EXPECT_TRUE(c->CanUseActionNow());
  c->ContactCooldown = 0.5f;
  EXPECT_FALSE(c->CanUseActionNow()) << "cooling down";
  c->ContactCooldown = 0.0f;
  c->ScriptFlagK = false;
  EXPECT_FALSE(c->CanUseActionNow());
  c->ScriptFlagK = true;
  auto* door = level.Spawn<Actor>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  // The same character was ready before this selection, so having none is fine, while a selected
  // object must itself be usable.
  control->SelectedObject = door;
  EXPECT_FALSE(c->CanUseActionNow()) << "a selection without a usable interaction part is not ready";
}

TEST_F(CharacterQueriesTest, ARunLevelCountsAsTheCharactersOwnSaveFlag) {
  auto* c = Spawn();
  EXPECT_FALSE(c->HasOwnSaveFlag());
  EXPECT_FALSE(c->HasOwnSaveFlagOrRun());
  // The character's own flag is not touched, so the changed answer comes from the world's rules
  // object alone.
  level.world().SetRulesObject(level.Spawn<RunRules>());
  EXPECT_TRUE(c->HasOwnSaveFlagOrRun());
  EXPECT_TRUE(GameCharacter::IsNotPlayerMain(nullptr));
  EXPECT_FALSE(GameCharacter::IsNotPlayerMain(c));
}

TEST_F(CharacterQueriesTest, TheRepeatIntervalPassesOffTheGroundAndNeverWhileHeld) {
  auto* c = Spawn();
  c->RepeatInterval = 0.5f;
  c->LastRepeatTime = 0.0f;
  level.Tick(1.0f);  // falling: there is no floor
  EXPECT_TRUE(c->HasRepeatIntervalPassed());
  c->InteractionActive = true;
  // The interval is still over here; the idle form also demands that no interaction is active.
  EXPECT_FALSE(c->HasRepeatIntervalPassedIdle());
  c->IsHeld = true;
  EXPECT_FALSE(c->HasRepeatIntervalPassed());
  c->IsHeld = false;
  // Held is already undone, so time alone decides: 0 s have passed since the last repeat and 0.5
  // are needed.
  c->LastRepeatTime = level.world().GetTimeSeconds();
  EXPECT_FALSE(c->HasRepeatIntervalPassed()) << "just repeated";
}

TEST_F(CharacterQueriesTest, ABodyLeavesOneMarkPerSpotAndEachMarkMakesTheNextSmaller) {
  auto* c = Spawn();
  // A plain actor is enough for a mark asset, because the test counts decal actors and does not
  // look at what they show.
  ObjectBase* kind = level.Spawn<Actor>();
  DynamicArray<ObjectBase*> marks;
  marks.Add(kind);
  auto countMarks = [&] {
    std::vector<Actor*> decals;
    CollectWorldActorsOfClass(&level.world(), DecalActor::StaticClass(), decals);
    return decals.size();
  };
  c->LeaveBodyMark(Vector3(0.0f, 0.0f, 0.0f), Vector3::Up(), marks);
  EXPECT_EQ(countMarks(), 0u) << "no marks while the body is not loose";
  c->BodyPhysicsOn = true;
  c->LeaveBodyMark(Vector3(0.0f, 0.0f, 0.0f), Vector3::Up(), DynamicArray<ObjectBase*>());
  EXPECT_EQ(countMarks(), 0u) << "no mark assets";
  c->LeaveBodyMark(Vector3(0.0f, 0.0f, 0.0f), Vector3::Up(), marks);
  // Refused at the same spot, this call must also leave the size alone: 98 below is the value
  // after one shrink, and another would take it lower.
  c->LeaveBodyMark(Vector3(0.0f, 0.0f, 0.0f), Vector3::Up(), marks);
  EXPECT_EQ(countMarks(), 1u) << "the same spot: only the first";
  EXPECT_EQ(c->TuningFloatC, 98.0f);
  c->LeaveBodyMark(Vector3(500.0f, 0.0f, 0.0f), Vector3::Up(), marks);
  EXPECT_EQ(countMarks(), 2u);
  // Set to the limit by hand and tried at an unmarked spot, so the floor and not the same-spot
  // rule keeps the size.
  c->TuningFloatC = CharacterTuning::MarkSizeFloor;
  c->LeaveBodyMark(Vector3(1000.0f, 0.0f, 0.0f), Vector3::Up(), marks);
  EXPECT_EQ(c->TuningFloatC, CharacterTuning::MarkSizeFloor) << "no smaller than the floor";
}

TEST_F(CharacterQueriesTest, AReportedActionOfACountedCharacterFillsTheActionMeter) {
  KeyedMeterStore* meters = GetKeyedMeterStore(hubWorld.hub);
  ASSERT_NE(meters, nullptr);
  meters->RegisterMeter(GameCharacter::ActionMeterName(), 100.0f);
  auto* counted = Spawn<AiControlledCharacter>();
  auto* exempt = Spawn<UntargetedPlayerCharacter>(Vector3(300.0f, 0.0f, 100.0f));
  ScriptEventLog& events = GetScriptEventLog(counted);
  events.Clear();
  counted->ReportActionToMeter(4);
  exempt->ReportActionToMeter(4);
  // Two reports of 4 leave the meter at 1: the counted character adds 1 and not the 4 it was
  // given, and the exempt one adds nothing.
  EXPECT_EQ(meters->GetValue(GameCharacter::ActionMeterName()), 1.0f);
  EXPECT_EQ(events.Count(GameCharacter::ActionReported.Name(), counted), 1);
  EXPECT_EQ(events.Count(GameCharacter::ActionReported.Name(), exempt), 1) << "reported, not counted";
  counted->MeterOnActionEnabled = false;
  counted->ReportActionToMeter(4);
  EXPECT_EQ(events.Count(GameCharacter::ActionReported.Name(), counted), 1) << "switched off";
}

TEST_F(CharacterQueriesTest, TheGlobalFilterAndTheCaughtStateAreTheCharactersToo) {
  auto* c = Spawn();
  EXPECT_FALSE(c->IsAcceptedByGlobalFilter(c)) << "no verdict installed";
  SetGlobalAcceptFilter([](const ObjectBase* object) { return CastObject<PlayerCharacterMain>(object) != nullptr; });
  EXPECT_TRUE(c->IsAcceptedByGlobalFilter(c));
  EXPECT_FALSE(c->IsAcceptedByGlobalFilter(control));
  // The filter is not tied to this test's world, so it is taken out again; the first check above
  // counts on none being installed.
  SetGlobalAcceptFilter(nullptr);

  ScriptEventLog& events = GetScriptEventLog(c);
  events.Clear();
  c->EnterCaughtState();
  EXPECT_TRUE(c->IsCaught);
  EXPECT_EQ(events.Count(GameCharacter::CaughtStateEntered.Name(), c), 1);
  c->ClearCaughtState();
  EXPECT_FALSE(c->IsCaught);
}

TEST_F(CharacterQueriesTest, TheStatePartGoesWhereTheLastOtherStood) {
  auto* c = Spawn();
  auto* other = Spawn<PlayerCharacterMain>(Vector3(400.0f, 0.0f, 100.0f));
  c->PlaceStateComponentAt(other);
  EXPECT_TRUE(c->StateComponent->GetWorldLocation().Equals(other->GetLocation(), 1e-2f));
  // Moving the other tells a kept place from a kept actor: the null call must use 400, where it
  // stood at the last call, and not follow it to 800.
  other->SetLocation(Vector3(800.0f, 0.0f, 100.0f));
  c->PlaceStateComponentAt(nullptr);
  EXPECT_TRUE(c->StateComponent->GetWorldLocation().Equals(Vector3(400.0f, 0.0f, 100.0f), 1e-2f))
      << "without another it stays at the kept place";
}

}  // namespace
