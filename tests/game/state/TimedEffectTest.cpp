// The goals of a run: what each class sets for a level, when it is offered, and the base
// computations (cap, value, boost).
#include <gtest/gtest.h>

#include <string>

#include "game/state/TimedEffect.h"
#include "game/state/TimedEffectGoals.h"
#include "runtime/platform/Random.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

// Turns labels into narrow strings so that they can be compared and printed on failure. The tests
// build a rules object through the fixture, set its row, held item and counters, and let
// CreateTimedEffect make a goal and compute its target, times and label for a level. Inputs to
// those figures must be set before that call, while IsAvailable and Update read the rules object's
// current state when called. The fixture's rules object is shared by the goals of a test, so a
// counter changed for one check still holds for the next.
std::string Narrow(const WideText& text) { return text.ToUtf8(); }

TEST(TimedEffectTest, EveryClassStartsAtLevelOneAndDescribesItselfWhenLevelled) {
  EffectRulesFixture f;
  f.Hold(1, 1);
  // Set before the loop because the range goals derive their targets from this count when they are
  // levelled.
  f.rules->LevelEventCountB = 6;
  for (ClassRecord* cls : {HeldCountEffectA::StaticClass(), HeldCountEffectB::StaticClass(),
                           ScaledHeldCountEffect::StaticClass(), RandomCountEffect::StaticClass(),
                           HeldCountEffectC::StaticClass(), FlatRewardEffect::StaticClass(),
                           SingleTargetEffect::StaticClass(), TripleTargetEffect::StaticClass(),
                           RangeEffectA::StaticClass(), RangeEffectB::StaticClass(), RowLimitEffect::StaticClass()}) {
    // CreateObject alone leaves the class defaults, with level 1 and no label; the label appears
    // only once CreateTimedEffect has levelled the goal.
    auto* fresh = static_cast<TimedEffect*>(CreateObject(cls, f.rules));
    EXPECT_EQ(fresh->Level, 1);
    EXPECT_FLOAT_EQ(fresh->ValueFactor, 1.2f);
    EXPECT_FLOAT_EQ(fresh->CapFactor, 5.0f);
    EXPECT_TRUE(fresh->Label.IsEmpty());

    TimedEffect* effect = CreateTimedEffect(cls, f.rules, 2);
    ASSERT_NE(effect, nullptr) << cls->name.ToNarrowString();
    EXPECT_EQ(effect->Owner, f.rules);
    EXPECT_EQ(effect->GetOwner(), f.rules) << "made inside the rules object";
    const std::string label = Narrow(effect->Label);
    EXPECT_FALSE(label.empty()) << cls->name.ToNarrowString();
    // A placeholder left in the label would mean that the target was never written into the text.
    EXPECT_EQ(label.find("{Count}"), std::string::npos) << label;
    EXPECT_GE(effect->TotalSeconds, effect->SecondsLeft) << cls->name.ToNarrowString();
  }
  EXPECT_EQ(CreateTimedEffect(TestHeldItem::StaticClass(), f.rules, 1), nullptr) << "not a goal class";
  // The cast picks the overload that takes a class; a bare nullptr would also match the one that
  // takes an existing goal.
  EXPECT_EQ(CreateTimedEffect(static_cast<ClassRecord*>(nullptr), f.rules, 1), nullptr);
}

TEST(TimedEffectTest, LevelledFiguresOfTheGoalClasses) {
  EffectRulesFixture f;
  f.Hold(3, 1);  // count 4

  // At level 2 the cap is min(10, 30) = 10, so each of the 4 relics gives 60 - 10 = 50 seconds,
  // 200 in all.
  auto* scaled = static_cast<ScaledHeldCountEffect*>(CreateTimedEffect(ScaledHeldCountEffect::StaticClass(), f.rules, 2));
  EXPECT_EQ(scaled->Target, 4);
  EXPECT_EQ(scaled->SecondsLeft, 4 * (60 - 10)) << "cap = min(2 x 5, 60 x 0.5)";
  EXPECT_EQ(Narrow(scaled->Label), "Find 4 relics");

  // The countdown is 500 less 5 for each level: level 100 leaves 0, while the shown total stops at
  // its minimum of 30.
  TimedEffect* single = CreateTimedEffect(SingleTargetEffect::StaticClass(), f.rules, 100);
  EXPECT_EQ(single->Target, 1);
  EXPECT_EQ(single->SecondsLeft, 0);
  EXPECT_EQ(single->TotalSeconds, 30) << "the shown reward is never below 30";
  // Passing the goal itself levels the same object again: 500 - 5 x 1 = 495, with nothing left
  // over from level 100.
  EXPECT_EQ(CreateTimedEffect(single, f.rules, 1)->SecondsLeft, 495) << "re-levelled in place";

  TimedEffect* triple = CreateTimedEffect(TripleTargetEffect::StaticClass(), f.rules, 2);
  EXPECT_EQ(triple->Target, 3);
  EXPECT_EQ(triple->SecondsLeft, 1);
  EXPECT_EQ(triple->TotalSeconds, 1) << "both set to 1, no minimum";
  EXPECT_TRUE(triple->IsFirstChoice());
  EXPECT_EQ(triple->GetValue(), 2400) << "1000 x 2 x 1.2";
  EXPECT_EQ(triple->GetLevelValue(), 400);
  // The level is written directly, without levelling again, so this shows that GetValue works from
  // the current level. Multiplying by 0 would wipe out the value, hence the factor of 1.
  triple->Level = 0;
  EXPECT_EQ(triple->GetValue(), 1000) << "level 0 scales by 1";

  // With the owner's count N = 1 the range goals aim at 1 whatever the level.
  f.rules->LevelEventCountB = 1;
  EXPECT_EQ(CreateTimedEffect(RangeEffectA::StaticClass(), f.rules, 7)->Target, 1);

  f.row->LimitBase = 8;  // row limit 8: (8 - 2) / 2 = 3 chambers
  // The limit has to be in the row before this call, since the target comes from it. Each of the 3
  // chambers then gives 20 - 4 = 16 seconds, 48 in all.
  TimedEffect* rows = CreateTimedEffect(RowLimitEffect::StaticClass(), f.rules, 4);
  EXPECT_EQ(rows->Target, 3);
  EXPECT_EQ(rows->SecondsLeft, (20 - 4) * 3);
  EXPECT_EQ(Narrow(rows->Label), "Pass 3 chambers");
}

TEST(TimedEffectTest, BoostTriplesTheCountdownAndAnswersTheShownRewardBefore) {
  EffectRulesFixture f;
  // Level 92 leaves 40 seconds, above the minimum of 30, so countdown and total start out equal
  // and both can be seen to triple.
  TimedEffect* effect = CreateTimedEffect(SingleTargetEffect::StaticClass(), f.rules, 92);  // 500 - 460
  ASSERT_EQ(effect->SecondsLeft, 40);
  ASSERT_EQ(effect->TotalSeconds, 40);
  // The answer is the total from before the boost, 40, although the fields already hold 120 when
  // the call returns.
  EXPECT_EQ(effect->Boost(), 40);
  EXPECT_EQ(effect->SecondsLeft, 120);
  EXPECT_EQ(effect->TotalSeconds, 120);
  EXPECT_TRUE(effect->Boosted);
}

TEST(TimedEffectTest, HeldItemGoalsAreOfferedOnlyForAHeldItemOfTheirClass) {
  struct Case {
    int32_t itemClass, value;
    bool a, b, scaled, c;
  } cases[] = {
      {1, 1, true, false, false, false}, {2, 5, false, true, false, false}, {3, 1, false, false, true, false},
      {4, 1, false, false, false, true}, {1, 0, false, false, false, false},  // a held value of 0 is not held
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps an item held in one case from making a goal available in
    // the next.
    EffectRulesFixture f;
    f.Hold(c.itemClass, c.value);
    EXPECT_EQ(CreateTimedEffect(HeldCountEffectA::StaticClass(), f.rules, 1)->IsAvailable(), c.a) << c.itemClass;
    EXPECT_EQ(CreateTimedEffect(HeldCountEffectB::StaticClass(), f.rules, 1)->IsAvailable(), c.b) << c.itemClass;
    EXPECT_EQ(CreateTimedEffect(ScaledHeldCountEffect::StaticClass(), f.rules, 1)->IsAvailable(), c.scaled);
    EXPECT_EQ(CreateTimedEffect(HeldCountEffectC::StaticClass(), f.rules, 1)->IsAvailable(), c.c) << c.itemClass;
  }
  EffectRulesFixture none;
  EXPECT_FALSE(CreateTimedEffect(HeldCountEffectA::StaticClass(), none.rules, 1)->IsAvailable()) << "no item";
}

TEST(TimedEffectTest, AcceptTestsFollowTheRowAndTheRunCounters) {
  EffectRulesFixture f;
  f.row->OffersExtra = 1;
  // This one goal is asked three times without being levelled again, so its answers must come from
  // the row and the rules as they stand at each call.
  TimedEffect* flat = CreateTimedEffect(FlatRewardEffect::StaticClass(), f.rules, 1);
  EXPECT_FALSE(flat->IsAvailable()) << "no extra offered yet";
  f.rules->ForceExtra = 1;
  EXPECT_TRUE(flat->IsAvailable());
  f.row->Flagged = 1;
  EXPECT_FALSE(flat->IsAvailable()) << "flagged rows offer no extra goal";
  // The flag shuts out the flat reward goal but not this one, so the two accept tests differ on
  // the same row.
  EXPECT_TRUE(CreateTimedEffect(TripleTargetEffect::StaticClass(), f.rules, 1)->IsAvailable());
  f.row->Flagged = 0;

  // The range goal's target is derived from this count, so it is set before the goal is made.
  f.rules->LevelEventCountB = 10;
  TimedEffect* rangeB = CreateTimedEffect(RangeEffectB::StaticClass(), f.rules, 1);
  EXPECT_FALSE(rangeB->IsAvailable()) << "counter E is 0";
  // A count exactly equal to the target is already enough.
  f.row->KeywordEventCount = rangeB->Target;
  EXPECT_TRUE(rangeB->IsAvailable());

  f.row->LimitBase = 3;  // limit 3: target (3 - 2) / 2 = 0, and 3 - 2 >= 0
  EXPECT_TRUE(CreateTimedEffect(RowLimitEffect::StaticClass(), f.rules, 1)->IsAvailable());
}

TEST(TimedEffectTest, UpdatesReadTheRulesObject) {
  EffectRulesFixture f;
  TestHeldItem* item = f.Hold(2, 1);
  // Progress is the unused share of the held item: 1 - 0.75 = 0.25.
  item->Used = 0.75f;
  TimedEffect* charge = CreateTimedEffect(HeldCountEffectB::StaticClass(), f.rules, 1);
  charge->Update();
  EXPECT_FLOAT_EQ(charge->GetProgress(), 0.25f);

  TimedEffect* words = CreateTimedEffect(HeldCountEffectC::StaticClass(), f.rules, 1);
  f.rules->LastEventText = WideText(u"found a Crystal");
  words->Update();
  words->Update();
  EXPECT_EQ(words->Count, 2) << "each update with the word raises the count";
  TimedEffect* relic = CreateTimedEffect(ScaledHeldCountEffect::StaticClass(), f.rules, 1);
  // The event text still speaks of a crystal here, so the relic goal must leave its count at 0.
  relic->Update();
  EXPECT_EQ(relic->Count, 0);
  f.rules->LastEventText = WideText(u"a Relic");
  relic->Update();
  relic->Update();
  EXPECT_EQ(relic->Count, 1) << "set, not raised";
}

}  // namespace
