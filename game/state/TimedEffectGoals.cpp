/*
 * Sets up the goals of a run and keeps them current. A goal's SetLevel works out its target, and
 * for some a reward, from the level, the scale and the run's counters, then fills its label;
 * SetLevel comes first, because several IsAvailable tests and one Update read the Target it
 * stores. IsAvailable then checks the owner's held item, rules or counters, and Update copies a
 * fresh reading into Count or Progress. Small helpers at the top hold the steps that several goals
 * share.
 */
#include "game/state/TimedEffectGoals.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "runtime/platform/Random.h"

namespace {

// The view built from a literal ends at its terminator, so the null is not counted. The asserts
// below pin each text to its length: whoever edits a text has to change the number with it, or the
// build stops.
constexpr bool HasLength(std::u16string_view text, size_t length) { return text.size() == length; }

// The goals' key texts; "{Count}" is the argument the target count fills.
constexpr char16_t kHeldCountAText[] = u"Hold {Count} charms now!";
constexpr char16_t kHeldCountBText[] = u"Use {Count} charges";
constexpr char16_t kScaledHeldText[] = u"Find {Count} relics";
constexpr char16_t kRandomCountText[] = u"Spark {Count} events";
constexpr char16_t kHeldCountCText[] = u"Top {Count} gauges";
constexpr char16_t kFlatRewardText[] = u"Finish without a scrape";
constexpr char16_t kSingleTargetText[] = u"Reach the exit untouched!";
constexpr char16_t kTripleTargetText[] = u"Open all three seals";
constexpr char16_t kRangeAText[] = u"Stun {Count} foes!";
constexpr char16_t kRangeBText[] = u"Dodge {Count} foes!";
constexpr char16_t kRowLimitText[] = u"Pass {Count} chambers";
static_assert(HasLength(kHeldCountAText, 24) && HasLength(kHeldCountBText, 19) && HasLength(kScaledHeldText, 19));
static_assert(HasLength(kRandomCountText, 20) && HasLength(kHeldCountCText, 18) && HasLength(kFlatRewardText, 23));
static_assert(HasLength(kSingleTargetText, 25) && HasLength(kTripleTargetText, 20) && HasLength(kRangeAText, 18));
static_assert(HasLength(kRangeBText, 19) && HasLength(kRowLimitText, 21));
static_assert(HasLength(kStatusWordSet, 5) && HasLength(kStatusWordRaise, 7));

bool StatusTextHas(ObjectBase* owner, const char16_t* word) { return RulesEventTextContains(AsRunRules(owner), word); }

// Held-count goals: no countdown to speak of, a target of the held item's count.
void SetHeldCountGoal(TimedEffect& effect, int32_t level) {
  effect.Level = level;
  effect.Count = 0;
  // The target is a snapshot: it is read once here and does not follow later changes in the held
  // item's count.
  effect.Target = GetHeldItemCount(effect.Owner.Get());
  effect.SecondsLeft = effect.TotalSeconds = 1;
}

int32_t RowLimitOf(ObjectBase* owner) { return GetRulesRowLimit(AsRunRules(owner)); }

bool RowFlagOf(ObjectBase* owner) { return GetRulesRowFlag(AsRunRules(owner)); }

bool OffersExtraGoal(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  // The null test has to come first, as the other two read the rules. An owner without run rules
  // gets no extra goal.
  return rules && !GetRulesRowFlag(rules) && RulesOfferExtra(rules);
}

// min(c - 1, floor(f x c)) for c >= 1, else 0.
int32_t RandomBelow(int32_t c) {
  if (c < 1) return 0;
  // The floor alone could return c itself if the fraction came out as exactly 1, so the result is
  // held to c - 1. With c = 5, a fraction of 0.5 gives 2 and a fraction of 1 gives 4.
  return std::min(c - 1, static_cast<int32_t>(std::floor(PlatformRandFraction() * static_cast<float>(c))));
}

}  // namespace

TimedEffect* HeldCountEffectA::SetLevel(int32_t level) {
  SetHeldCountGoal(*this, level);
  Describe(kHeldCountAText, Target);
  return this;
}
bool HeldCountEffectA::IsAvailable() const { return HoldsItemOfClass(Owner.Get(), 1); }
void HeldCountEffectA::Update() {
  // Count is replaced, not added to, so it can also fall when the row's number does.
  Count = GetRulesRowRewardCount(AsRunRules(Owner.Get()));
}

TimedEffect* HeldCountEffectB::SetLevel(int32_t level) {
  SetHeldCountGoal(*this, level);
  Describe(kHeldCountBText, Target);
  return this;
}
bool HeldCountEffectB::IsAvailable() const { return HoldsItemOfClass(Owner.Get(), 2); }
// This goal reports through Progress, which its GetProgress override returns; Count stays at the 0
// SetLevel gave it.
void HeldCountEffectB::Update() { Progress = ItemChargeFraction(Owner.Get()); }

TimedEffect* ScaledHeldCountEffect::SetLevel(int32_t level) {
  // The level is stored before the reward is worked out, because LevelCap takes the level from the
  // goal and not from an argument.
  Level = level;
  Count = 0;
  Target = GetHeldItemCount(Owner.Get());
  // The reward is per target and the cast drops the fraction: with Scale 60, a cap of 12.5 and a
  // target of 3, 3 x 47.5 = 142.5 becomes 142.
  SetReward(static_cast<int32_t>(static_cast<float>(Target) * (Scale - LevelCap(Scale))));
  Describe(kScaledHeldText, Target);
  return this;
}
bool ScaledHeldCountEffect::IsAvailable() const { return HoldsItemOfClass(Owner.Get(), 3); }
// This is a state and not a tally: it returns to 0 as soon as the event text no longer holds the
// word.
void ScaledHeldCountEffect::Update() { Count = StatusTextHas(Owner.Get(), kStatusWordSet) ? 1 : 0; }

TimedEffect* RandomCountEffect::SetLevel(int32_t level) {
  Level = level;
  const float h = static_cast<float>(GetRunCounterA(Owner.Get()));
  const float f = PlatformRandFraction();
  // The divisor runs from 1 to 5, so it cannot be zero, and a higher counter lowers k. With h = 6
  // and f = 0.5, 10 - 6 / 3 x 2 = 6, which the shift halves to k = 3. The shift rounds down for
  // negative values too.
  const int32_t k = static_cast<int32_t>(std::lround(kRandomCountBase - h / (f * kRandomCountSpread + 1.0f) * 2.0f)) >> 1;
  const int32_t d = level == k ? 1 : level - k;
  // The further the level lies above k, the wider the draw: level 5 with k = 3 gives d = 2 and a
  // target of 1 or 2. A level at or below k gives 1.
  Target = d >= 1 ? 1 + RandomBelow(d) : 1;
  // The cut grows by 2 a level and stops at half of Scale. With Scale 20, level 3 leaves 14 per
  // event, and from level 5 on it stays at 10.
  const float cap = std::min(static_cast<float>(level) * kRandomCountLevelFactor, Scale * 0.5f);
  SetReward(static_cast<int32_t>((Scale - cap) * static_cast<float>(Target)));
  Describe(kRandomCountText, Target);
  return this;
}
// Reads the Target of the last SetLevel, so the answer belongs to that level.
bool RandomCountEffect::IsAvailable() const { return GetRunCounterA(Owner.Get()) >= Target; }

TimedEffect* HeldCountEffectC::SetLevel(int32_t level) {
  SetHeldCountGoal(*this, level);
  Describe(kHeldCountCText, Target);
  return this;
}
bool HeldCountEffectC::IsAvailable() const { return HoldsItemOfClass(Owner.Get(), 4); }
void HeldCountEffectC::Update() {
  if (StatusTextHas(Owner.Get(), kStatusWordRaise)) ++Count;
}

TimedEffect* FlatRewardEffect::SetLevel(int32_t) {
  // The level is not kept: the cap uses the level the goal already has.
  SetReward(static_cast<int32_t>(Scale - LevelCap(Scale)));
  Describe(kFlatRewardText, Target);
  WaitsForKey = 1;
  return this;
}
bool FlatRewardEffect::IsAvailable() const { return OffersExtraGoal(Owner.Get()); }

TimedEffect* SingleTargetEffect::SetLevel(int32_t level) {
  Level = level;
  Target = 1;
  // Falls in a straight line without LevelCap: 500 at level 0, 450 at level 10.
  SetReward(static_cast<int32_t>(Scale - static_cast<float>(level) * 5.0f));
  Describe(kSingleTargetText, Target);
  WaitsForKey = 1;
  return this;
}
bool SingleTargetEffect::IsAvailable() const { return OffersExtraGoal(Owner.Get()); }
void SingleTargetEffect::Update() { Count = GetRunCounterC(Owner.Get()); }

// Sets no reward of its own; the class's constructor supplies a BaseValue of 1000.
TimedEffect* TripleTargetEffect::SetLevel(int32_t level) {
  Level = level;
  Count = 0;
  Target = 3;
  SecondsLeft = TotalSeconds = 1;
  Describe(kTripleTargetText, Target);
  Untimed = 1;
  return this;
}
bool TripleTargetEffect::IsAvailable() const { return TimedEffect::IsAvailable(); }
// Needs the Target of 3 from SetLevel, as it is the divisor here. A Count of 2 gives about 0.67.
void TripleTargetEffect::Update() { Progress = static_cast<float>(Count) / static_cast<float>(Target); }

// Shared by both range goals: a target a little above the level, never above the owner's count.
static void SetRangeGoal(TimedEffect& effect, int32_t level) {
  effect.Level = level;
  const int32_t n = GetRunCounterB(effect.Owner.Get());
  const int32_t r = RandomBelow(n / 2);
  // With level 3 and n = 10, r is 0 to 4 and the target 4 to 8; with n = 5, r is 0 or 1 and the
  // target 4 or 5. A negative sum falls back to 1.
  effect.Target = level + r >= 0 ? std::min(level + r + 1, n) : 1;
  effect.WaitsForKey = 1;
}

TimedEffect* RangeEffectA::SetLevel(int32_t level) {
  SetRangeGoal(*this, level);
  // Bonus is added once and not per target: target 4 with a cap of 10 gives 4 x 35 + 50 = 190.
  SetReward(static_cast<int32_t>(static_cast<float>(Target) * (Scale - LevelCap(Scale)) + Bonus));
  Describe(kRangeAText, Target);
  return this;
}
bool RangeEffectA::IsAvailable() const { return GetRunCounterB(Owner.Get()) >= Target; }

TimedEffect* RangeEffectB::SetLevel(int32_t level) {
  SetRangeGoal(*this, level);
  SetReward(static_cast<int32_t>(static_cast<float>(Target) * (Scale - LevelCap(Scale)) + Bonus));
  Describe(kRangeBText, Target);
  return this;
}
bool RangeEffectB::IsAvailable() const {
  const int32_t e = GetRunCounterE(Owner.Get());
  // The first test matters when the target is 0, which a counter of 0 would otherwise meet.
  return e > 0 && e >= Target;
}

TimedEffect* RowLimitEffect::SetLevel(int32_t level) {
  Level = level;
  // A limit of 20 gives a target of 9, and at level 3 a reward of 17 x 9 = 153. The division drops
  // the remainder, so 21 gives 9 as well.
  Target = (RowLimitOf(Owner.Get()) - 2) / 2;
  SetReward(static_cast<int32_t>((Scale - static_cast<float>(level)) * static_cast<float>(Target)));
  Describe(kRowLimitText, Target);
  return this;
}
bool RowLimitEffect::IsAvailable() const {
  const int32_t limit = RowLimitOf(Owner.Get());
  // An unflagged row counts two less, the same two that SetLevel takes off before halving.
  return (RowFlagOf(Owner.Get()) ? limit : limit - 2) >= Target;
}
void RowLimitEffect::Update() { Count = GetRunCounterD(Owner.Get()); }
