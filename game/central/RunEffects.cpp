// The rules object's part of the central access functions: the run's timed effects.
#include "game/central/CentralAccess.h"

#include "game/central/RunRules.h"
#include "game/base/ShowScreenMessage.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/TimedEffect.h"
#include "game/state/TimedEffectGoals.h"
#include "runtime/object/Objects.h"

// The two notices' first lines (our choice, 17 and 15 characters).
static constexpr char16_t kEffectFinishedText[] = u"Effect completed:";
static constexpr char16_t kEffectExpiredText[] = u"Effect expired:";
static_assert(sizeof(kEffectFinishedText) / sizeof(char16_t) == 18 && sizeof(kEffectExpiredText) / sizeof(char16_t) == 16);

TimedEffectList* GetEffectList(RunRules* rules) { return rules ? CastObject<TimedEffectList>(rules->EffectList) : nullptr; }

void NotifyEffectsOfCharacter(RunRules* rules, ObjectBase*) {
  if (TimedEffectList* list = GetEffectList(rules)) list->CountCharacterEffects();
}

void NotifyEffectsOfEvent(RunRules* rules) {
  if (TimedEffectList* list = GetEffectList(rules)) list->CountEventEffects();
}

void ExpireEffectOfClass(RunRules* rules) {
  TimedEffectList* list = GetEffectList(rules);
  if (!list) return;
  if (TimedEffect* effect = list->FindActiveOfClass(EventCountingEffect::StaticClass())) list->ExpireOne(effect, true);
}

void RefreshEffects(RunRules* rules) {
  if (TimedEffectList* list = GetEffectList(rules)) list->Tick();
}

// The popups are shown-once texts of the player's screens, which this program does not have yet:
// the notice goes to the status messages.
static void ShowEffectNotice(const char16_t* first, TimedEffect* effect) {
  WideText line(first);
  line += u" ";
  line += effect->GetName().ToString();
  ShowScreenMessage(0xFFFFFFFFu, line);
}

void PlayWithNameListA(RunRules* rules, TimedEffect* effect) {
  if (!rules || !effect) return;
  ShowEffectNotice(kEffectFinishedText, effect);
}

void PlayWithNameListB(RunRules* rules, TimedEffect* effect) {
  if (!rules || !effect) return;
  ShowEffectNotice(kEffectExpiredText, effect);
  if (effect->Boosted) ClearCounterDisplay(rules, true);
}

void ClearCounterDisplay(RunRules* rules, bool) {
  if (!rules) return;
  if (rules->LevelCounterDisplay) {
    Destroy(rules->LevelCounterDisplay);
    rules->LevelCounterDisplay = nullptr;
  }
  // The tagged portals come with the mode portals of the hub; until then no portal carries the tag.
}
