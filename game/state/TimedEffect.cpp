/*
 * Holds the arithmetic of a timed goal and the two ways to set one up. SetReward and Boost keep
 * SecondsLeft and TotalSeconds in step for GetTimeLeftFraction, while Level scales the values and
 * the cap. Both CreateTimedEffect forms set the owner first and finish with the virtual SetLevel,
 * whose result they return.
 */
#include "game/state/TimedEffect.h"

#include <algorithm>
#include <string>

#include "core/DecimalText.h"
#include "game/base/KeyedText.h"
#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"

// At level 3 with CapFactor 5 the level allows 15; an x of 20 allows 10, so 10 is the answer.
float TimedEffect::LevelCap(float x) const {
  return std::min(static_cast<float>(Level) * CapFactor, x * kTimedEffectCapFactor);
}

float TimedEffect::GetProgress() const { return static_cast<float>(Count) / static_cast<float>(Target); }

float TimedEffect::GetTimeLeftFraction() const {
  return static_cast<float>(SecondsLeft) / static_cast<float>(TotalSeconds);
}

// BaseValue 7 at level 2 with ValueFactor 1.2 gives 16.8, cut to 16. At level 0 or below the base
// value is used unscaled.
int32_t TimedEffect::GetValue() const {
  const float scale = Level > 0 ? static_cast<float>(Level) * ValueFactor : 1.0f;
  return static_cast<int32_t>(static_cast<float>(BaseValue) * scale);
}

int32_t TimedEffect::GetLevelValue() const {
  return static_cast<int32_t>(static_cast<float>(Level) * 0.2f * static_cast<float>(BaseValue));
}

// Both counters are tripled, so the shown fraction stays the same: 20 of 30 becomes 60 of 90, and
// 30 is returned. Each call triples again.
int32_t TimedEffect::Boost() {
  const int32_t before = TotalSeconds;
  Boosted = 1;
  SecondsLeft *= 3;
  TotalSeconds *= 3;
  return before;
}

// A reward of 20 gives 20 of 30 seconds, so the shown fraction starts at two thirds rather than
// full.
void TimedEffect::SetReward(int32_t reward) {
  SecondsLeft = reward;
  TotalSeconds = std::max(reward, kTimedEffectMinShownSeconds);
}

void TimedEffect::Describe(const char16_t* literal, int32_t count) {
  std::u16string text(MakeKeyedText(WideText(literal)).GetText().View());
  const std::u16string argument = u"{Count}";
  const std::u16string number = DecimalText(count);
  // The search goes on after the inserted number, so replaced text is not scanned again.
  for (size_t at = text.find(argument); at != std::u16string::npos; at = text.find(argument, at + number.size()))
    text.replace(at, argument.size(), number);
  Label = WideText(text);
}

TimedEffect* CreateTimedEffect(ClassRecord* effectClass, ObjectBase* owner, int32_t level) {
  GW_ENSURE(effectClass && ClassDerivesFrom(effectClass, TimedEffect::StaticClass()), nullptr,
            "%s is no timed effect class", effectClass ? effectClass->name.ToNarrowString().c_str() : "(no class)");
  // An all-ones owner is no object: such effects live in the default outer.
  const bool realOwner = owner && reinterpret_cast<uintptr_t>(owner) != ~uintptr_t(0);
  auto* effect = static_cast<TimedEffect*>(CreateObject(effectClass, realOwner ? owner : nullptr));
  GW_ENSURE(effect, nullptr, "no timed effect of class %s could be made", effectClass->name.ToNarrowString().c_str());
  effect->Owner = realOwner ? owner : nullptr;
  return effect->SetLevel(level);
}

TimedEffect* CreateTimedEffect(TimedEffect* effect, ObjectBase* owner, int32_t level) {
  if (!effect) return nullptr;
  effect->Owner = owner;
  return effect->SetLevel(level);
}
