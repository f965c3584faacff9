// The small one-job actors and components: the cooldown runs one timer however often it is
// started, the box fade's figures (with a fade distance of 0), the damage over time, and the
// level counter display's events.
#include <gtest/gtest.h>

#include "runtime/world/Character.h"
#include "runtime/world/DamageEvent.h"
#include "game/library/BoundEventActor.h"
#include "game/library/BoxFadeFollower.h"
#include "game/library/CooldownActor.h"
#include "game/library/DelayActionRecord.h"
#include "game/library/DamageOverTimeComponent.h"
#include "game/library/DualCounterItem.h"
#include "game/library/ForwardingProp.h"
#include "game/library/RotationCachePart.h"
#include "game/library/TextDrumActor.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/World.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(SmallOverrides, ASecondCooldownStartWhileLockedStartsNoSecondTimer) {
  TestWorld test;
  auto* actor = test.Spawn<CooldownActor>();
  test.BeginPlay();
  actor->StartCooldown();
  EXPECT_EQ(actor->CooldownLocked, 1);
  test.Tick(0.1f, 6);
  actor->StartCooldown();  // would restart the cooldown if it took
  test.Tick(0.1f, 5);
  EXPECT_EQ(actor->CooldownLocked, 0) << "unlocked one cooldown after the first start";
}

// The wait's completion is the cooldown's start, so a locked cooldown shows that it ran.
TEST(SmallOverrides, ADelayRunsItsCompletionOnceItsTimeIsOut) {
  struct Case {
    float seconds;
    int framesBefore;  // frames of 0.1 s that leave it waiting
  };
  for (const Case c : {Case{0.0f, 0}, Case{0.25f, 2}, Case{-1.0f, 0}}) {
    TestWorld test;
    auto* actor = test.Spawn<CooldownActor>();
    actor->CooldownTime = 100.0f;
    test.BeginPlay();
    ASSERT_TRUE(StartDelayAction(actor, c.seconds, NameValue("StartCooldown"), 7));
    test.Tick(0.1f, c.framesBefore);
    EXPECT_EQ(actor->CooldownLocked, 0) << c.seconds;
    test.Tick(0.1f);
    EXPECT_EQ(actor->CooldownLocked, 1) << c.seconds;
    EXPECT_EQ(test.world().GetPendingActions().Num(), 0) << "a finished wait is dropped";
  }
}

TEST(SmallOverrides, ADelayIsRefusedTwiceAndAnAbortedOneNeverResumes) {
  TestWorld test;
  auto* actor = test.Spawn<CooldownActor>();
  test.BeginPlay();
  EXPECT_FALSE(StartDelayAction(nullptr, 0.0f, NameValue("StartCooldown"), 1));
  ASSERT_TRUE(StartDelayAction(actor, 0.5f, NameValue("StartCooldown"), 1));
  EXPECT_FALSE(StartDelayAction(actor, 0.0f, NameValue("StartCooldown"), 1)) << "the first wait keeps running";
  EXPECT_TRUE(test.world().GetPendingActions().Remove(actor, 1));
  test.Tick(0.1f, 10);
  EXPECT_EQ(actor->CooldownLocked, 0);
  // A completion whose name the waiter lacks calls nothing and still ends the wait.
  ASSERT_TRUE(StartDelayAction(actor, 0.0f, NameValue("NoSuchFunction"), 2));
  test.Tick(0.1f);
  EXPECT_EQ(test.world().GetPendingActions().Num(), 0);
  EXPECT_EQ(actor->CooldownLocked, 0);
}

TEST(SmallOverrides, TheBoxFadeIsOneInsideAndZeroAtTheFadeDistance) {
  TestWorld test;
  auto* fade = test.Spawn<BoxFadeFollower>();
  fade->BoxMin = Vector3(-100, -100, -100);
  fade->BoxMax = Vector3(100, 100, 100);
  struct Case {
    float fadeDistance;
    Vector3 point;
    float expected;
  };
  const Case cases[] = {
      {50.0f, Vector3(0, 0, 0), 1.0f},     {50.0f, Vector3(100, 0, 0), 1.0f},  // the face counts as inside
      {50.0f, Vector3(125, 0, 0), 0.5f},   {50.0f, Vector3(150, 0, 0), 0.0f},
      {50.0f, Vector3(400, 0, 0), 0.0f},   {50.0f, Vector3(130, 140, 0), 0.0f},  // 50 away diagonally
      {0.0f, Vector3(101, 0, 0), 0.0f},    {0.0f, Vector3(0, 0, 0), 1.0f},
  };
  for (const Case& c : cases) {
    fade->FadeDistance = c.fadeDistance;
    EXPECT_FLOAT_EQ(fade->FadeAt(c.point), c.expected) << c.fadeDistance << " at " << c.point.x << "," << c.point.y;
  }
}

// A character that only adds up the damage it is dealt.
class DamageSumCharacter : public Character {
  GW_CLASS(DamageSumCharacter, Character)

 public:
  float TakeDamage(float amount, const DamageEvent&, Actor*, Actor* causer) override {
    taken += amount;
    selfCaused = causer == this;
    return amount;
  }
  float taken = 0.0f;
  bool selfCaused = false;
};

TEST(SmallOverrides, DamageOverTimeHurtsItsOwnerUntilItsLifeIsOut) {
  TestWorld test;
  auto* character = test.Spawn<DamageSumCharacter>();
  auto* dot = static_cast<DamageOverTimeComponent*>(character->CreateComponent(DamageOverTimeComponent::StaticClass()));
  dot->LifeLeft = 1.05f;  // clear of the float sums of the ticks
  dot->DamageRate = 100.0f;
  dot->RegisterComponent();
  WeakObjectPtr<DamageOverTimeComponent> watched(dot);
  test.BeginPlay();
  test.Tick(0.1f, 5);
  EXPECT_NEAR(character->taken, 50.0f, 1e-3f);
  EXPECT_TRUE(character->selfCaused);
  test.Tick(0.1f, 10);
  EXPECT_FALSE(watched) << "gone once its life ran out";
  const float taken = character->taken;
  EXPECT_NEAR(taken, 110.0f, 1e-3f) << "the tick that takes LifeLeft below 0 still hurts";
  test.Tick(0.1f, 5);
  EXPECT_EQ(character->taken, taken);
}

}  // namespace

namespace {

// The level counter display raises its events, and its first fraction reads 0 for a maximum of 0.
TEST(CounterDisplay, TheDisplayRaisesItsEventsAndAZeroMaximumGivesAZeroFraction) {
  TestWorld test;
  auto* display = test.Spawn<DualCounterItem>();
  test.BeginPlay();
  ScriptEventLog& events = GetScriptEventLog(display);
  events.Clear();
  display->FirstMax = 0;
  display->AddToFirstCounter(3);
  EXPECT_EQ(display->GetFirstCounterFraction(), 0.0f) << "no division by a maximum of 0";
  EXPECT_EQ(events.Count(NameValue("OnFirstCounterChanged"), display), 0) << "clamped to 0: unchanged";
  display->FirstMax = 4;
  display->AddToFirstCounter(3);
  EXPECT_FLOAT_EQ(display->GetFirstCounterFraction(), 0.75f);
  EXPECT_EQ(events.Count(NameValue("OnFirstCounterChanged"), display), 1);
  display->UseLimit = 2;
  display->AddToSecondCounter(1);
  EXPECT_EQ(events.Count(NameValue("OnUsedUp"), display), 0);
  display->AddToSecondCounter(5);
  EXPECT_EQ(events.Count(NameValue("OnUsedUp"), display), 1);
  EXPECT_EQ(display->FilledEvents, 1);
}

// The bound event tells each live handler by name once; a handler that has gone is dropped.
TEST(SmallOverrides, TheBoundEventTellsItsHandlersAndDropsGoneOnes) {
  TestWorld test;
  auto* actor = test.Spawn<BoundEventActor>();
  auto* listener = test.Spawn<CooldownActor>();
  auto* gone = test.Spawn<CooldownActor>();
  listener->CooldownTime = 100.0f;
  test.BeginPlay();
  AddUniqueDynamicBinding(actor->BoundEvent, listener, NameValue("StartCooldown"));
  AddUniqueDynamicBinding(actor->BoundEvent, gone, NameValue("StartCooldown"));
  gone->Destroy();
  test.Tick(0.1f);
  actor->RaiseBoundEvent();
  EXPECT_EQ(listener->CooldownLocked, 1);
  EXPECT_EQ(actor->BoundEvent.Num(), 1);
}

// The forwarders reach the inner list's add (A) and take (B) by their script names; an index
// outside the list, or no inner object, answers -1 and changes nothing; the cursor is the last
// forwarded index, kept inside the list's count.
TEST(SmallOverrides, TheForwardersPassTheirArgumentsToTheInnerListAndClampTheCursor) {
  struct Case {
    const char* function;
    int32_t index, amount;
    bool notify;
    int32_t answer;
    int32_t count0, count1;  // the list afterwards
    int32_t clampedCursor;
    int events;  // OnCountChanged raised so far
  };
  TestWorld test;
  auto* list = test.Spawn<ForwardedCountList>();
  auto* prop = test.Spawn<ForwardingProp>();
  list->Counts = {3, 1};
  prop->Inner = list;
  test.BeginPlay();
  EXPECT_EQ(prop->GetInnerObject(), list);
  for (const Case c : {Case{"ForwardToInnerA", 0, 2, false, 5, 5, 1, 0, 0},
                       Case{"ForwardToInnerB", 1, 5, true, 0, 5, 0, 1, 1},  // a take stops at 0
                       Case{"ForwardToInnerA", 1, 4, true, 4, 5, 4, 1, 2},
                       Case{"ForwardToInnerB", 7, 1, true, -1, 5, 4, 2, 2},  // outside: the cursor is clamped
                       Case{"ForwardToInnerA", -1, 1, true, -1, 5, 4, -1, 2}}) {
    EXPECT_EQ(CallFunctionByName<int32_t>(prop, NameValue(c.function), c.index, c.amount, c.notify), c.answer)
        << c.function << " " << c.index;
    EXPECT_EQ(list->Counts[0], c.count0) << c.function << " " << c.index;
    EXPECT_EQ(list->Counts[1], c.count1) << c.function << " " << c.index;
    EXPECT_EQ(CallFunctionByName<int32_t>(prop, NameValue("ClampedCursor")), c.clampedCursor) << c.index;
    EXPECT_EQ(GetScriptEventLog(list).Count(NameValue("OnCountChanged"), list), c.events) << c.index;
  }
  EXPECT_EQ(CallFunctionByName<int32_t>(prop, NameValue("NoIndex")), -1);
  list->Destroy();
  test.Tick(0.1f);
  EXPECT_EQ(prop->GetInnerObject(), nullptr);
  EXPECT_EQ(prop->ForwardToInnerA(0, 1, false), -1);
  EXPECT_EQ(prop->ClampedCursor(), -1) << "min(-1, no list's count 0)";

  TestWorld yard(u"ItemYard");  // the shipped yard links its forwarding prop to its count list
  yard.BeginPlay();
  ForwardingProp* shipped = nullptr;
  yard.world().ForEachActor([&](Actor* actor) {
    if (auto* found = CastObject<ForwardingProp>(actor)) shipped = found;
  });
  ASSERT_NE(shipped, nullptr);
  auto* shippedList = CastObject<ForwardedCountList>(shipped->GetInnerObject());
  ASSERT_NE(shippedList, nullptr);
  EXPECT_EQ(shipped->ForwardToInnerB(2, 1, false), 3) << "the yard's third count is 4";
}

// The cached rotation follows every change of the relative rotation, each angle wrapped, and its
// quaternion turns a vector as the world transform does; the drum's spin part keeps one.
TEST(SmallOverrides, TheRotationCacheWrapsTheAnglesOfEveryTurn) {
  TestWorld test;
  auto* drum = test.Spawn<TextDrumActor>();
  test.BeginPlay();
  auto* spin = CastObject<RotationCachePart>(drum->SpinPart);
  ASSERT_NE(spin, nullptr);
  test.Tick(1.0f, 5);  // 450 degrees of turn
  EXPECT_FLOAT_EQ(spin->GetRelativeRotation().yaw, 450.0f) << "the relative rotation is kept as given";
  EXPECT_NEAR(spin->GetCachedRotation().yaw, 90.0f, 1e-3f);
  struct Case {
    Rotation relative;
    Rotation cached;
  };
  for (const Case c : {Case{{0, 270, 0}, {0, -90, 0}}, Case{{-190, 30, 540}, {170, 30, 180}},
                       Case{{10, -180, 20}, {10, 180, 20}}}) {
    spin->SetRelativeRotation(c.relative);
    EXPECT_TRUE(spin->GetCachedRotation().Equals(c.cached, 1e-3f)) << c.relative.pitch << " " << c.relative.yaw;
    const Vector3 turned = spin->GetCachedQuaternion().RotateVector(Vector3(1, 2, 3));
    EXPECT_TRUE(turned.Equals(c.relative.ToQuaternion().RotateVector(Vector3(1, 2, 3)), 1e-3f)) << c.relative.yaw;
  }
}

}  // namespace
