/*
 * Moves goals from a fresh draw to Finished or Pooled while keeping the panel and overlay
 * informed. Restart fills Active with levelled copies of the templates but leaves the timer
 * stopped, so StartTimer has to follow it. Two paths then drive the active effects: the counting
 * calls raise Count and run Tick, which finishes goals, while OnTimer takes off seconds and pools
 * what ran out. KeyEffectDone links the two: Tick sets it when an untimed effect finishes, and
 * OnTimer then lets the effects waiting for it count down.
 */
#include "game/screens/TimedEffectList.h"

#include "runtime/reflect/Describe.h"

#include <algorithm>
#include <string>

#include "core/DecimalText.h"
#include "game/base/RandomPick.h"
#include "game/central/CentralAccess.h"
#include "game/base/ShowScreenMessage.h"
#include "game/state/TimedEffect.h"
#include "game/state/TimedEffectGoals.h"
#include "game/screens/WidgetVariantI.h"
#include "runtime/math/LinearColour.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

void TimedEffectList::OnConstructed() { Owner = CastObject<Actor>(RulesObject(AsRunRules(GetOwner()))); }

RunRules* TimedEffectList::OwnerRules() const { return AsRunRules(Owner.Get()); }

void TimedEffectList::StopTimer() {
  // Stopped even while the rules are on their way out (the list goes with them).
  if (TimerService* timers = GetWorldTimerService(Owner.GetEvenIfDestroying())) timers->StopTimer(Timer);
  // A cleared handle keeps later calls from acting on the timer stopped here.
  Timer = TimerHandle();
}

void TimedEffectList::Restart() {
  StopTimer();
  // Effects of the last round go to Pooled without word to the rules or the overlay, and stay
  // there until Clear.
  ExpireAll(false);
  KeyEffectDone = 0;
  // The level is one past the row counter: a counter of 4 asks for level 5, and without usable
  // rules it is level 1.
  DynamicArray<TimedEffect*> candidates = CollectCandidates((OwnerRules() ? GetRulesRowCounter(OwnerRules()) : 0) + 1);
  // Taken before the split below, so first choices and extras count towards it.
  const int32_t wanted = std::min(kTimedEffectsWanted, candidates.Num());
  DynamicArray<TimedEffect*> firstChoices;
  DynamicArray<TimedEffect*> extras;
  // Runs backwards so that RemoveAt disturbs only entries already looked at. An effect that passes
  // both tests goes to firstChoices, as that test comes first.
  for (int32_t i = candidates.Num() - 1; i >= 0; --i) {
    TimedEffect* candidate = candidates[i];
    if (candidate->IsFirstChoice()) {
      firstChoices.Add(candidate);
      candidates.RemoveAt(i);
    } else if (ClassChainTest(candidate, CharacterCountingEffect::StaticClass())) {
      extras.Add(candidate);
      candidates.RemoveAt(i);
    }
  }
  // Without a first choice the list starts from the other candidates (our choice), so a level
  // without a key goal still offers its goals.
  while (Active.Num() < wanted && !candidates.IsEmpty()) {
    // Slot 0 goes to a random first choice, slot 1 to a random extra if the rules offer one, the
    // rest to other candidates. With one first choice, one extra and three others, the round gets
    // one of each; if no extra is offered, it gets the first choice and two others.
    if (Active.IsEmpty() && !firstChoices.IsEmpty()) {
      TimedEffect* first = firstChoices[RandomIndexBelow(firstChoices.Num())];
      first->Activate();
      Active.Add(first);
    } else if (Active.Num() == 1 && OwnerRules() && RulesOfferExtra(OwnerRules()) && !extras.IsEmpty()) {
      TimedEffect* extra = extras[RandomIndexBelow(extras.Num())];
      Active.Add(extra);
    } else {
      const int32_t at = RandomIndexBelow(candidates.Num());
      if (!Active.Contains(candidates[at])) Active.Add(candidates[at]);
      // Removed whether or not it was added, so this branch shortens candidates on each pass and
      // the loop ends.
      candidates.RemoveAt(at);
    }
  }
  // The candidates left out are dropped here.
  for (DynamicArray<TimedEffect*>* group : {&candidates, &firstChoices, &extras})
    for (TimedEffect* effect : *group)
      if (!Active.Contains(effect)) Destroy(effect);
  WidgetVariantI* panel = OwnerRules() ? GetRulesEffectPanel(OwnerRules()) : nullptr;
  if (panel) panel->RaiseEffectsResetEvent();
  for (int32_t i = 0; i < Active.Num(); ++i) {
    TimedEffect* effect = Active[i].Get();
    if (!effect) continue;
    // The three slots lie at y 200, 220 and 240; a slot whose effect is gone leaves its place
    // empty.
    AddOverlayEffectEntry(effect, DisplayText(effect->Label), kEffectEntryX, 200.0f + 20.0f * static_cast<float>(i),
                          effect->Untimed ? kUntimedEntryColour : kTimedEntryColour, kEffectEntryScale);
    if (panel) panel->RaiseEffectAddedEvent(effect->GetName(), effect->Label, effect->Untimed != 0);
  }
  if (panel) {
    if (!panel->TestStateB()) panel->AddToScreen(0);
    panel->SetVisibility(4);
  }
}

void TimedEffectList::ReportProgress(TimedEffect* effect) {
  if (WidgetVariantI* panel = OwnerRules() ? GetRulesEffectPanel(OwnerRules()) : nullptr)
    panel->RaiseEffectProgressEvent(effect->GetName(), effect->GetProgress(), 1.0f - effect->GetTimeLeftFraction());
}

void TimedEffectList::StartTimer() {
  // Runs before the service is looked up, so a failed start also leaves the countdown stopped.
  StopTimer();
  TimerService* timers = OwnerRules() ? GetWorldTimerService(RulesObject(OwnerRules())) : nullptr;
  if (!timers) return;
  timers->StartTimer(Timer, TimerCallable::Weak(this, &TimedEffectList::OnTimer), 1.0f, true, -1.0f);
}

void TimedEffectList::Tick() {
  // Backwards, because a finished effect is removed at i.
  for (int32_t i = Active.Num() - 1; i >= 0; --i) {
    TimedEffect* effect = Active[i].Get();
    if (!effect) continue;
    effect->Update();
    // Reported before the finish test, so the panel also gets the last progress of an effect about
    // to leave Active.
    ReportProgress(effect);
    if (effect->GetProgress() >= 1.0f) {
      // The flag stays set until the next Restart.
      if (effect->Untimed) KeyEffectDone = 1;
      Active.RemoveAt(i);
      Finished.Add(effect);
      PlayWithNameListA(OwnerRules(), effect);
      MarkOverlayEffectEntryDone(effect);
    }
  }
  // Called for its side effect of rewriting the overlay texts; the returned text is dropped.
  DescribeActive();
}

// Counts go up for every match before Tick runs, and Tick updates the effects of other classes
// too. Paused holds back the countdown, not these counts.
void TimedEffectList::CountForClass(const ClassRecord* effectClass) {
  for (const WeakObjectPtr<TimedEffect>& entry : Active)
    if (TimedEffect* effect = entry.Get(); effect && ClassChainTest(effect, effectClass)) ++effect->Count;
  Tick();
}

void TimedEffectList::CountCharacterEffects() { CountForClass(CharacterCountingEffect::StaticClass()); }
void TimedEffectList::CountEventEffects() { CountForClass(EventCountingEffect::StaticClass()); }

void TimedEffectList::OnTimer() {
  for (int32_t i = Active.Num() - 1; i >= 0; --i) {
    TimedEffect* effect = Active[i].Get();
    if (!effect) continue;
    // An effect at 2 seconds that may count down reaches 0 on the second call, and that same call
    // pools it below.
    if ((KeyEffectDone || !effect->WaitsForKey) && !effect->Untimed && !effect->Paused) --effect->SecondsLeft;
    ReportProgress(effect);
    if (!effect->Untimed && effect->SecondsLeft <= 0) {
      PlayWithNameListB(OwnerRules(), effect);
      Pooled.Add(effect);
      Active.RemoveAt(i);
      MarkOverlayEffectEntryDone(effect);
    }
  }
  DescribeActive();
  // Tick can empty Active without stopping the timer, so the next firing ends it here.
  if (Active.IsEmpty()) StopTimer();
}

void TimedEffectList::ExpireOne(TimedEffect* effect, bool notify) {
  const int32_t at = Active.Find(effect);
  // A second call for the same effect ends here, so it does not enter Pooled twice.
  if (at < 0) return;
  Active.RemoveAt(at);
  Pooled.Add(effect);
  if (notify) {
    PlayWithNameListB(OwnerRules(), effect);
    MarkOverlayEffectEntryDone(effect);
  }
}

void TimedEffectList::ExpireAll(bool notify) {
  while (!Active.IsEmpty()) {
    // Either branch shortens Active by one. ExpireOne needs a live effect, so an entry without one
    // is removed directly.
    if (TimedEffect* last = Active.Last().Get())
      ExpireOne(last, notify);
    else
      Active.RemoveAt(Active.Num() - 1);  // gone meanwhile
  }
}

void TimedEffectList::Forget(DynamicArray<WeakObjectPtr<TimedEffect>>& effects) {
  // Nothing else holds them: the list drops them with its arrays.
  for (const WeakObjectPtr<TimedEffect>& effect : effects) Destroy(effect.Get());
  effects.Empty();
}

// Templates are kept, so Restart can build a new round. A running timer is left alone: its next
// OnTimer finds Active empty and stops it.
void TimedEffectList::Clear() {
  Forget(Finished);
  Forget(Active);
  Forget(Pooled);
}

// The caller takes over the returned copies: Restart keeps the picked ones and destroys the rest.
// Copies that are not available are destroyed here.
DynamicArray<TimedEffect*> TimedEffectList::CollectCandidates(int32_t level) {
  DynamicArray<TimedEffect*> result;
  for (const WeakObjectPtr<TimedEffect>& entry : Templates) {
    TimedEffect* source = entry.Get();
    if (!source) continue;
    TimedEffect* copy = CreateTimedEffect(source->GetClass(), RulesObject(OwnerRules()), level);
    if (!copy) continue;
    // The template's tuning comes along; SetLevel has already run on the class defaults, so the
    // copy is levelled again with the template's values.
    copy->BaseValue = source->BaseValue;
    copy->ValueFactor = source->ValueFactor;
    copy->CapFactor = source->CapFactor;
    copy->Paused = source->Paused;
    CreateTimedEffect(copy, RulesObject(OwnerRules()), level);
    if (copy->IsAvailable()) result.Add(copy);
    else Destroy(copy);
  }
  return result;
}

TimedEffect* TimedEffectList::FindActiveOfClass(const ClassRecord* effectClass) const {
  if (!effectClass || !ClassDerivesFrom(effectClass, TimedEffect::StaticClass())) return nullptr;
  // Searches from the end, so of several matches the one added last is returned.
  for (int32_t i = Active.Num() - 1; i >= 0; --i)
    if (ClassChainTest(Active[i].Get(), effectClass)) return Active[i].Get();
  return nullptr;
}

int32_t TimedEffectList::SumFinished() const {
  // Signed overflow would be undefined, unsigned addition wraps: 2147483647 plus 1 comes back as
  // -2147483648.
  uint32_t sum = 0;  // wraps like the 32-bit sum it is
  for (const WeakObjectPtr<TimedEffect>& effect : Finished)
    if (effect) sum += static_cast<uint32_t>(effect->GetValue());
  return static_cast<int32_t>(sum);
}

// Although const, this also sends each line to its effect's overlay entry, hence the const_cast.
// Label Run with Count 2, Target 5 and 30 seconds left reads: Run : 2 /5 seconds: 30.
WideText TimedEffectList::DescribeActive() const {
  // The separators of a line (our choice): label " : " count " /" target " seconds: " seconds.
  std::u16string lines;
  for (const WeakObjectPtr<TimedEffect>& entry : Active) {
    const TimedEffect* effect = entry.Get();
    if (!effect) continue;
    // The break goes into the joined text alone, so an overlay entry gets its line without one.
    if (!lines.empty()) lines += u'\n';
    std::u16string line(effect->Label.View());
    line += u" : " + DecimalText(effect->Count) + u" /" + DecimalText(effect->Target) + u" seconds: " +
            DecimalText(effect->SecondsLeft);
    SetOverlayEffectEntryText(const_cast<TimedEffect*>(effect), DisplayText(WideText(line)));
    lines += line;
  }
  return WideText(lines);
}

void TimedEffectList::DescribeTemplates() const {
  for (const WeakObjectPtr<TimedEffect>& entry : Templates) {
    const TimedEffect* source = entry.Get();
    if (!source) continue;
    WideText line(source->GetName().ToString());
    line += source->IsAvailable() ? std::u16string_view(u" available") : std::u16string_view(u" not available");
    ShowScreenMessage(0xFFFFFFFFu, line);
  }
}

TimedEffectList* CreateTimedEffectList(RunRules* rules) {
  if (!rules) return nullptr;
  ClassRecord* listClass = GetRulesEffectListClass(rules);
  if (!listClass) return nullptr;
  // The static_cast below relies on this check, since the class is whatever the rules name.
  GW_ENSURE(ClassDerivesFrom(listClass, TimedEffectList::StaticClass()), nullptr, "%s is no timed effect list class",
            listClass->name.ToNarrowString().c_str());
  ObjectBase* made = CreateObject(listClass, RulesObject(rules), NameValue(kTimedEffectListName));
  auto* list = static_cast<TimedEffectList*>(made);
  // A list that already has templates keeps them; otherwise they are made with the list as their
  // outer object, and null or unrelated classes are skipped.
  if (list && list->Templates.IsEmpty()) {
    for (ClassRecord* cls : list->TemplateClasses)
      if (cls && ClassDerivesFrom(cls, TimedEffect::StaticClass()))
        list->Templates.Add(static_cast<TimedEffect*>(CreateObject(cls, list)));
  }
  return list;
}

GW_DESCRIBE_CLASS(TimedEffectList, d) {
  d.Member("TemplateClasses", &TimedEffectList::TemplateClasses).Member("DisplayClasses", &TimedEffectList::DisplayClasses);
}
