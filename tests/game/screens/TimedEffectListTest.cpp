// The run's timed effect list: how a restart picks the effects, the countdown and its timer, the
// rules events, and the totals.
#include <gtest/gtest.h>

#include "game/state/TimedEffectGoals.h"
#include "runtime/platform/Random.h"
#include "runtime/world/TimerService.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

// RangeEffectB goals are plain candidates once the owner's counters allow them.
void AllowRangeGoals(EffectRulesFixture& f) {
  // Call this before Restart, because the candidates are picked there and a counter raised later
  // comes too late for that pick.
  f.rules->LevelEventCountB = 50;
  f.row->KeywordEventCount = 50;
}

TEST(TimedEffectListTest, RestartWantsAtMostThreeOfTheCandidates) {
  // The counts lie on both sides of the cap: 0, 1 and 2 are all taken, while 5 gives min(3, 5) =
  // 3. Zero also shows that Restart copes with nothing to offer.
  for (int candidates : {0, 1, 2, 5}) {
    EffectRulesFixture f;
    AllowRangeGoals(f);
    // Each call has to add a template to those already set, otherwise two candidates could not
    // give two active effects.
    for (int i = 0; i < candidates; ++i) f.SetTemplates({RangeEffectB::StaticClass()});
    f.list->Restart();
    EXPECT_EQ(f.list->Active.Num(), std::min(3, candidates)) << candidates << " candidate(s)";
    for (int i = 0; i < f.list->Active.Num(); ++i)
      for (int j = i + 1; j < f.list->Active.Num(); ++j) EXPECT_NE(f.list->Active[i], f.list->Active[j]);
  }
}

TEST(TimedEffectListTest, TheFirstChoiceLeadsBoostedAndTheExtraComesFromTheCharacterGoals) {
  // A fixed seed makes the random choices of Restart repeat from run to run.
  PlatformSrand(7);
  EffectRulesFixture f;
  AllowRangeGoals(f);
  f.row->OffersExtra = 1;
  f.rules->ForceExtra = 1;
  // Four templates compete for three places: the triple target leads, the forced extra takes
  // RangeEffectA, and one of the two RangeEffectB fills the last place.
  f.SetTemplates({RangeEffectB::StaticClass(), TripleTargetEffect::StaticClass(), RangeEffectA::StaticClass(),
                  RangeEffectB::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 3);
  EXPECT_TRUE(ClassChainTest(f.list->Active[0].Get(), TripleTargetEffect::StaticClass()));
  EXPECT_TRUE(f.list->Active[0]->Boosted) << "activated";
  EXPECT_TRUE(ClassChainTest(f.list->Active[1].Get(), RangeEffectA::StaticClass())) << "the extra goal";
  EXPECT_TRUE(ClassChainTest(f.list->Active[2].Get(), RangeEffectB::StaticClass()));

  // Without the forced extra the two places behind the leader both go to RangeEffectB, so
  // RangeEffectA is left out.
  f.rules->ForceExtra = 0;
  f.list->Restart();
  EXPECT_EQ(f.list->Pooled.Num(), 3) << "the previous ones expired";
  ASSERT_EQ(f.list->Active.Num(), 3);
  for (int i = 1; i < 3; ++i) EXPECT_TRUE(ClassChainTest(f.list->Active[i].Get(), RangeEffectB::StaticClass()));
}

TEST(TimedEffectListTest, CountdownExpiresAndTheTimerStopsWhenNothingIsActive) {
  EffectRulesFixture f;
  AllowRangeGoals(f);
  f.SetTemplates({RangeEffectB::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 1);
  // The pointer is kept because the effect leaves Active when it expires; the same object must
  // then turn up in Pooled.
  TimedEffect* effect = f.list->Active[0].Get();
  // Two seconds and no wait for the key goal: the first tick leaves 1, the second reaches 0 and
  // expires the effect.
  effect->SecondsLeft = 2;
  effect->WaitsForKey = 0;
  f.list->StartTimer();
  TimerService& timers = f.world.world().GetTimerService();
  ASSERT_TRUE(timers.TimerExists(f.list->Timer));
  f.world.Tick(1.0f);
  EXPECT_EQ(effect->SecondsLeft, 1);
  f.world.Tick(1.0f);
  EXPECT_TRUE(f.list->Active.IsEmpty());
  ASSERT_EQ(f.list->Pooled.Num(), 1);
  EXPECT_EQ(f.list->Pooled[0], effect);
  EXPECT_FALSE(timers.TimerExists(f.list->Timer)) << "no timer runs for an empty list";
  EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST(TimedEffectListTest, CompletionOnAnEventBeatsExpiryAtTheSameStep) {
  EffectRulesFixture f;
  f.rules->LevelEventCountA = 50;  // RandomCountEffect is offered
  f.SetTemplates({RandomCountEffect::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 1);
  TimedEffect* effect = f.list->Active[0].Get();
  // One event short of the target with one second left, so the next event and the next timer step
  // could each end the effect. The event is counted first, and the effect must land in Finished
  // and not in Pooled as well.
  effect->Count = effect->Target - 1;
  effect->SecondsLeft = 1;
  f.list->CountEventEffects();
  f.list->OnTimer();
  ASSERT_EQ(f.list->Finished.Num(), 1);
  EXPECT_EQ(f.list->Finished[0], effect);
  EXPECT_TRUE(f.list->Pooled.IsEmpty());
  EXPECT_EQ(f.list->CountFinishedAndPooled(), 1);
}

TEST(TimedEffectListTest, UntimedWaitingAndPausedCountdowns) {
  EffectRulesFixture f;
  AllowRangeGoals(f);
  f.SetTemplates({TripleTargetEffect::StaticClass(), RangeEffectB::StaticClass(), RangeEffectB::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 3);
  // The pointers are taken up front, since finishing the key goal removes it from Active and the
  // indices no longer fit.
  TimedEffect* key = f.list->Active[0].Get();
  TimedEffect* waiting = f.list->Active[1].Get();
  TimedEffect* paused = f.list->Active[2].Get();
  ASSERT_TRUE(key->Untimed);
  ASSERT_TRUE(waiting->WaitsForKey);
  // The wait is lifted here so that Paused alone can hold this countdown.
  paused->WaitsForKey = 0;
  paused->Paused = 1;
  key->SecondsLeft = 0;  // an untimed goal never runs out
  const int32_t waitingStart = waiting->SecondsLeft;
  const int32_t pausedStart = paused->SecondsLeft;
  f.list->OnTimer();
  EXPECT_EQ(waiting->SecondsLeft, waitingStart) << "waits for the key goal";
  EXPECT_EQ(paused->SecondsLeft, pausedStart);
  EXPECT_EQ(f.list->Active.Num(), 3);

  // Tick is what notices the full count, moves the goal to Finished and sets KeyEffectDone. From
  // then on the waiting effect loses a second per timer step, while the paused one still stands.
  key->Count = key->Target;
  f.list->Tick();
  EXPECT_TRUE(f.list->KeyEffectDone);
  EXPECT_EQ(f.list->Finished.Num(), 1);
  f.list->OnTimer();
  EXPECT_EQ(waiting->SecondsLeft, waitingStart - 1);
  EXPECT_EQ(paused->SecondsLeft, pausedStart);
}

TEST(TimedEffectListTest, ExpireFindSumAndClear) {
  EffectRulesFixture f;
  AllowRangeGoals(f);
  f.rules->LevelEventCountA = 50;
  f.SetTemplates({TripleTargetEffect::StaticClass(), RangeEffectB::StaticClass(), RandomCountEffect::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 3);
  EXPECT_EQ(f.list->FindActiveOfClass(TestHeldItem::StaticClass()), nullptr) << "outside the goal family";
  EXPECT_EQ(f.list->FindActiveOfClass(RowLimitEffect::StaticClass()), nullptr);
  // This class is not among the templates, so a hit shows that the search also accepts an effect
  // of a derived class.
  TimedEffect* counting = f.list->FindActiveOfClass(EventCountingEffect::StaticClass());
  ASSERT_NE(counting, nullptr);
  f.list->ExpireOne(counting, true);
  EXPECT_EQ(f.list->Pooled.Num(), 1);
  EXPECT_EQ(f.list->FindActiveOfClass(EventCountingEffect::StaticClass()), nullptr);

  TimedEffect* key = f.list->Active[0].Get();
  key->Count = key->Target;
  f.list->Tick();
  // The expired effect adds nothing to the sum; it equals the value of the one finished goal.
  EXPECT_EQ(f.list->SumFinished(), key->GetValue());
  EXPECT_GT(f.list->SumFinished(), 0);
  f.list->ExpireAll(false);
  EXPECT_TRUE(f.list->Active.IsEmpty());
  // One expired by ExpireOne, one finished and one expired by ExpireAll make three.
  EXPECT_EQ(f.list->CountFinishedAndPooled(), 3);
  f.list->Clear();
  EXPECT_EQ(f.list->SumFinished(), 0);
  EXPECT_EQ(f.list->CountFinishedAndPooled(), 0);
}

TEST(TimedEffectListTest, ListIsMadeOnlyOfAConfiguredListClass) {
  EffectRulesFixture f;
  EXPECT_EQ(f.list->Owner, f.rules);
  // A class outside the list family, no class at all and no owner each give null instead of a
  // list.
  f.rules->EffectListClass = TestHeldItem::StaticClass();
  EXPECT_EQ(CreateTimedEffectList(f.rules), nullptr);
  f.rules->EffectListClass = nullptr;
  EXPECT_EQ(CreateTimedEffectList(f.rules), nullptr);
  EXPECT_EQ(CreateTimedEffectList(nullptr), nullptr);
}

}  // namespace
