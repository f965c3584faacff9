#pragma once
// TimedEffectList: the run's timed effects. On every restart it makes fresh candidates from its
// templates for the current level, picks up to three, and counts them down once a second; rules
// events update them. A goal whose progress reaches 1.0 is finished, one whose countdown runs out
// is pooled; the rules object is told of both. An effect lies in at most one of the three arrays.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/LinearColour.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class RunRules;
class TimedEffect;

// The list's object name (our choice).
inline constexpr char16_t kTimedEffectListName[] = u"TimedEffects";
// At most this many effects run at once.
inline constexpr int32_t kTimedEffectsWanted = 3;
// The overlay entries of the active effects (our choices): their x, colours and scale.
inline constexpr float kEffectEntryX = 20.0f;
inline constexpr LinearColour kUntimedEntryColour{1.0f, 0.85f, 0.3f, 1.0f};
inline constexpr LinearColour kTimedEntryColour{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kEffectEntryScale = 1.0f;

class TimedEffectList : public ObjectBase {
  GW_CLASS(TimedEffectList, ObjectBase)

 public:
  DynamicArray<WeakObjectPtr<TimedEffect>> Templates;
  // The effect classes a new list makes its templates of, and the classes of the level counter
  // display the rules may spawn (both from data).
  DynamicArray<ClassRecord*> TemplateClasses;
  DynamicArray<ClassRecord*> DisplayClasses;
  WeakObjectPtr<Actor> Owner;  // the rules (a central class: held by its base)
  uint8_t KeyEffectDone = 0;
  DynamicArray<WeakObjectPtr<TimedEffect>> Active;
  DynamicArray<WeakObjectPtr<TimedEffect>> Finished;
  DynamicArray<WeakObjectPtr<TimedEffect>> Pooled;
  TimerHandle Timer;

  // Owner is the outer rules object, when it is one.
  void OnConstructed() override;
  // The owner rules while they are usable, else null.
  RunRules* OwnerRules() const;

  // Expires what runs, then picks up to three fresh effects for the rules' next level.
  void Restart();
  // The one-second countdown, restarted.
  void StartTimer();
  void StopTimer();
  // A rules event: every active effect updates; those at progress 1.0 finish.
  void Tick();
  // One more for every active effect of the class, then Tick.
  void CountForClass(const ClassRecord* effectClass);
  void CountCharacterEffects();
  void CountEventEffects();
  void OnTimer();
  void ExpireAll(bool notify);
  // Takes the effect out of the active ones into the pool (nothing when it is not active).
  void ExpireOne(TimedEffect* effect, bool notify);
  void Clear();
  DynamicArray<TimedEffect*> CollectCandidates(int32_t level);
  TimedEffect* FindActiveOfClass(const ClassRecord* effectClass) const;
  int32_t CountFinishedAndPooled() const { return Finished.Num() + Pooled.Num(); }
  int32_t SumFinished() const;
  // The active effects' lines: label, count, target and seconds left.
  WideText DescribeActive() const;
  // One status line per template: its name and whether it would be offered now.
  void DescribeTemplates() const;

 private:
  // The effect panel's progress event for the effect: its progress and the time used.
  void ReportProgress(TimedEffect* effect);
  void Forget(DynamicArray<WeakObjectPtr<TimedEffect>>& effects);
};

// The rules object's list, of its configured class, made inside the rules object; null without a
// configured TimedEffectList class.
TimedEffectList* CreateTimedEffectList(RunRules* rules);
