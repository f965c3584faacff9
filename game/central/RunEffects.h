#pragma once
// The rules object's side of the run's timed effects: the notices the list gives when an effect
// finishes or expires, and the game events the rules object forwards to the list.
class ObjectBase;
class RunRules;
class TimedEffect;
class TimedEffectList;

// The rules object's effect list, or null (no rules, or no list yet).
TimedEffectList* GetEffectList(RunRules* rules);

// A character of the counted kind died: the character-counting effects count one more.
void NotifyEffectsOfCharacter(RunRules* rules, ObjectBase* character);
// A counted event: the event-counting effects count one more.
void NotifyEffectsOfEvent(RunRules* rules);
// The newest active event-counting effect expires with its notice; nothing without one.
void ExpireEffectOfClass(RunRules* rules);
// One update of the list.
void RefreshEffects(RunRules* rules);

// An effect finished: the popup and the run status widget's notice.
void PlayWithNameListA(RunRules* rules, TimedEffect* effect);
// An effect expired: the popup, the widget's notice, and for a boosted (first-choice) effect the
// level counter display is cleared with the portals.
void PlayWithNameListB(RunRules* rules, TimedEffect* effect);
// Destroys the level counter display; with alsoPortals, the tagged portals of levels whose script
// actor's name holds the keyword lose their component flag.
void ClearCounterDisplay(RunRules* rules, bool alsoPortals);
