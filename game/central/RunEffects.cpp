// The rules object's part of the central access functions: the run's timed effects.
#include "game/central/CentralAccess.h"

#include "game/central/RunRules.h"
#include "game/base/ShowScreenMessage.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/TimedEffect.h"
#include "game/state/TimedEffectGoals.h"
#include "game/framework/ModePortal.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/screens/WidgetVariantI.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/world/World.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"

// The two notices' first lines (our choice, 17 and 15 characters).
static constexpr char16_t kEffectFinishedText[] = u"Effect completed:";
static constexpr char16_t kEffectExpiredText[] = u"Effect expired:";
// The array sizes include the closing null, so 17 and 15 characters give 18 and 16; changing a
// text's length stops the build until the number is changed too.
static_assert(sizeof(kEffectFinishedText) / sizeof(char16_t) == 18 && sizeof(kEffectExpiredText) / sizeof(char16_t) == 16);

// The portals an expired boosted effect closes (our choice): those tagged so in levels whose
// script object's name holds the keyword; they are told by this event.
static constexpr char kEffectPortalTag[] = "EffectPortal";
static constexpr char16_t kEffectPortalKeyword[] = u"Gate";  // 4 characters
static const ScriptEvent<void()> kEffectPortalEvent{"OnEffectCleared"};

TimedEffectList* GetEffectList(RunRules* rules) { return rules ? CastObject<TimedEffectList>(rules->EffectList) : nullptr; }

// The character is not looked at: the count is passed on whichever object is given, null included.
void NotifyEffectsOfCharacter(RunRules* rules, ObjectBase*) {
  if (TimedEffectList* list = GetEffectList(rules)) list->CountCharacterEffects();
}

void NotifyEffectsOfEvent(RunRules* rules) {
  if (TimedEffectList* list = GetEffectList(rules)) list->CountEventEffects();
}

// At most one effect is expired per call, the EventCountingEffect the list finds among its active
// ones; with none active nothing happens.
void ExpireEffectOfClass(RunRules* rules) {
  TimedEffectList* list = GetEffectList(rules);
  if (!list) return;
  if (TimedEffect* effect = list->FindActiveOfClass(EventCountingEffect::StaticClass())) list->ExpireOne(effect, true);
}

void RefreshEffects(RunRules* rules) {
  if (TimedEffectList* list = GetEffectList(rules)) list->Tick();
}

// The effect's notice goes to the status messages.
static void ShowEffectNotice(const char16_t* first, TimedEffect* effect) {
  WideText line(first);
  line += u" ";
  line += effect->GetName().ToString();
  ShowScreenMessage(0xFFFFFFFFu, line);
}

// The notice does not depend on the panel: it is shown even when GetRowAsset can give none. Asking
// for the panel may also create it, so an effect's end can be what first makes the widget.
void PlayWithNameListA(RunRules* rules, TimedEffect* effect) {
  if (!rules || !effect) return;
  ShowEffectNotice(kEffectFinishedText, effect);
  if (WidgetVariantI* panel = rules->GetRowAsset()) panel->RaiseEffectFinishedEvent(effect);
}

// The effect must outlive the notice and the panel's event, because Boosted is read only after
// both. A boosted effect also costs the level its counter display and closes the tagged portals.
void PlayWithNameListB(RunRules* rules, TimedEffect* effect) {
  if (!rules || !effect) return;
  ShowEffectNotice(kEffectExpiredText, effect);
  if (WidgetVariantI* panel = rules->GetRowAsset()) panel->RaiseEffectExpiredEvent(effect);
  if (effect->Boosted) ClearCounterDisplay(rules, true);
}

// The start of a flagged level calls this with alsoPortals false and loses only the display; an
// expired boosted effect passes true and goes on to the portals.
void ClearCounterDisplay(RunRules* rules, bool alsoPortals) {
  if (!rules) return;
  if (ObjectBase* display = rules->LevelCounterDisplay.Get()) Destroy(display);
  // Cleared at once so that CollectCounterTargets and UpdateLevelCounterDisplay, which cast this
  // field, find no display instead of the destroyed one.
  rules->LevelCounterDisplay = nullptr;
  if (!alsoPortals) return;
  // The tagged portals of levels whose script object's name holds the keyword are told, and
  // their state flag is cleared. Collected first: a handler of the event may change the list.
  DynamicArray<Actor*> portals;
  for (const WeakObjectPtr<ObjectBase>& object : rules->Portals) {
    auto* portal = CastObject<Actor>(object);
    if (portal && portal->HasTag(NameValue(kEffectPortalTag))) portals.Add(portal);
  }
  for (Actor* portal : portals) {
    const Level* level = portal->GetLevel();
    const ObjectBase* script = level ? level->GetScriptActor() : nullptr;
    // The keyword may stand anywhere in the name and in either case, so a script object named
    // "NorthGate2" or "gate_a" matches. A portal without a level or a script object is passed
    // over.
    if (!script || !FindWideTextNoCase(script->GetName().ToText().CStr(), kEffectPortalKeyword)) continue;
    kEffectPortalEvent.Raise(portal);
    // Cleared after the event, so the portal's handlers run before this call changes the flag.
    SetActorComponentFlag(portal, false);
  }
}

// The debug listing's state texts (our choice, 11 characters each).
static constexpr char16_t kEffectRunningText[] = u" (running) ";
static constexpr char16_t kEffectFinishedStateText[] = u" (finished)";
static_assert(sizeof(kEffectRunningText) / sizeof(char16_t) == 12 && sizeof(kEffectFinishedStateText) / sizeof(char16_t) == 12);

// Without an effect list the result is empty and no message is shown; with a list the message goes
// out even when it holds no effects.
WideText ListEffects(RunRules* rules) {
  WideText listing;
  const TimedEffectList* list = GetEffectList(rules);
  if (!list) return listing;
  // Appends to the one shared listing, so the order of the two calls below puts active effects
  // before finished ones. Handles whose effect is gone are skipped.
  auto add = [&listing](const DynamicArray<WeakObjectPtr<TimedEffect>>& effects, const char16_t* state) {
    for (const WeakObjectPtr<TimedEffect>& effect : effects) {
      if (!effect) continue;
      listing += effect->GetName().ToText().View();
      listing += state;
    }
  };
  add(list->Active, kEffectRunningText);
  add(list->Finished, kEffectFinishedStateText);
  ShowScreenMessage(0xFFFFFFFFu, listing);
  return listing;
}

// The panel is made on first request and kept in RunStatusWidget, so later calls return the same
// one. Callers must allow for null, which comes back when there is no world or no fitting class.
WidgetVariantI* RunRules::GetRowAsset() {
  if (auto* panel = CastObject<WidgetVariantI>(RunStatusWidget)) return panel;
  // The class is checked before anything is made: a widget of another class would fail the cast
  // below, and each call would create one more and drop it.
  ClassRecord* cls = RunStatusWidgetClass && ClassDerivesFrom(RunStatusWidgetClass, WidgetVariantI::StaticClass())
                         ? RunStatusWidgetClass
                         : nullptr;
  World* world = GetWorld();
  Widget* made = cls && world ? CreateWidgetOfClass(cls, 0, world, nullptr) : nullptr;
  auto* panel = CastObject<WidgetVariantI>(made);
  // A failed attempt stores null, so the next call tries again.
  RunStatusWidget = panel;
  return panel;
}

WidgetVariantI* GetRulesEffectPanel(RunRules* rules) { return rules ? rules->GetRowAsset() : nullptr; }

// The effect serves both to find the overlay and to identify the entry: the two functions below
// pass the same object to change its text or mark it done. With a null effect or no overlay, the
// text is dropped.
void AddOverlayEffectEntry(ObjectBase* effect, DisplayText text, float x, float y, const LinearColour& colour,
                           float scale) {
  if (PlayerScreenOverlay* overlay = effect ? GetPlayerScreenOverlayOf(effect) : nullptr)
    overlay->AddTextEntry(effect, std::move(text), Vector2{x, y}, colour, scale);
}

void MarkOverlayEffectEntryDone(ObjectBase* effect) {
  if (PlayerScreenOverlay* overlay = effect ? GetPlayerScreenOverlayOf(effect) : nullptr) overlay->MarkEntryDone(effect);
}

void SetOverlayEffectEntryText(ObjectBase* effect, DisplayText text) {
  if (PlayerScreenOverlay* overlay = effect ? GetPlayerScreenOverlayOf(effect) : nullptr)
    overlay->SetEntryText(effect, std::move(text));
}
