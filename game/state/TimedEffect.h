#pragma once
// TimedEffect: one goal of a run: a count to bring up to a target before its seconds run out,
// scaled by a level. The rules object of play owns it; the run's TimedEffectList makes, counts
// down and finishes the effects. The eleven goal classes are in TimedEffectGoals.h.
//
// The reward of a goal is its countdown: SecondsLeft starts at the reward, TotalSeconds at the
// shown reward (at least 30), so the shown fraction is SecondsLeft / TotalSeconds.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

// Our choice of the fixed factor of LevelCap (per unit of the scale given).
inline constexpr float kTimedEffectCapFactor = 0.5f;
// The shortest countdown shown for a goal, in seconds.
inline constexpr int32_t kTimedEffectMinShownSeconds = 30;

class TimedEffect : public ObjectBase {
  GW_CLASS_FLAGS(TimedEffect, ObjectBase, 0x1u)

 public:
  WeakObjectPtr<ObjectBase> Owner;
  int32_t Count = 0;
  int32_t Target = 0;
  float Progress = 0.0f;
  int32_t SecondsLeft = 0;
  int32_t TotalSeconds = 0;
  WideText Label;
  int32_t BaseValue = 0;
  float ValueFactor = 1.2f;
  float CapFactor = 5.0f;
  int32_t Level = 1;
  uint8_t Boosted = 0;
  // Our reading of the two marker bytes: the first makes the countdown wait until the key goal
  // finished, the second marks the key goal itself, which has no countdown.
  uint8_t WaitsForKey = 0;
  uint8_t Untimed = 0;
  uint8_t Paused = 0;

  // min(Level x CapFactor, x x kTimedEffectCapFactor).
  virtual float LevelCap(float x) const;
  // Count / Target; finished at 1.0 or more.
  virtual float GetProgress() const;
  // SecondsLeft / TotalSeconds.
  virtual float GetTimeLeftFraction() const;
  // trunc(BaseValue x (Level x ValueFactor when Level > 0, else 1)); summed over finished goals.
  virtual int32_t GetValue() const;
  virtual void Update() {}
  // Whether a fresh candidate is kept; the base keeps every one.
  virtual bool IsAvailable() const { return true; }
  // The base only stores the level; the goal classes set their target, countdown and label.
  virtual TimedEffect* SetLevel(int32_t level) {
    Level = level;
    return this;
  }

  // trunc(Level x 0.2 x BaseValue).
  int32_t GetLevelValue() const;
  // Triples the reward and the shown reward; answers the shown reward before the change.
  int32_t Boost();
  // The key goal (Untimed) is the list's first choice; activating it boosts it.
  bool IsFirstChoice() const { return Untimed != 0; }
  void Activate() { Boost(); }

 protected:
  // Sets the countdown from a reward: shown = max(reward, kTimedEffectMinShownSeconds).
  void SetReward(int32_t reward);
  // Label = the keyed text of the literal with every "{Count}" replaced by the decimal count.
  void Describe(const char16_t* literal, int32_t count);
};

// With create: a new object of the class (a TimedEffect class) made inside the owner (the default
// outer without one), its Owner set and levelled; null for a class outside the family.
TimedEffect* CreateTimedEffect(ClassRecord* effectClass, ObjectBase* owner, int32_t level);
// Without create: the existing effect gets the owner and the level.
TimedEffect* CreateTimedEffect(TimedEffect* effect, ObjectBase* owner, int32_t level);
