/*
 * Runs a repeating timer that counts ticks, spends a flagged row's allowance and drains the time
 * budget while the player's character is disabled. OnPlaceEntered starts or stops it by the name
 * of the place, and the held item learns of it through toggle events. TickTimerActive and
 * TickTimer describe the running timer and change together in StartTickTimer and StopTickTimer.
 * RunRules::Tick is separate: it runs per frame for visuals and does not touch the allowance or
 * the budget.
 */
#include "game/central/RunTick.h"

#include <cstdio>

#include "game/central/CentralAccess.h"
#include "game/central/CharacterStateInfo.h"
#include "game/base/HeldItemInfo.h"
#include "game/base/NamedBindingList.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/RunRules.h"
#include "game/central/RunStations.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/framework/ModePortal.h"
#include "game/library/GameScriptLibrary.h"
#include "game/framework/RunStation.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

// The handler names the holder's and the notice object's events are bound by (our choice of the
// qualified names).
static constexpr char16_t kHolderHandlerName[] = u"RunRules::OnHolderEvent";
static constexpr char16_t kNoticeHandlerName[] = u"RunRules::OnNoticeEvent";

bool IsGameCharacterDisabled(ObjectBase* character) {
  // A GameCharacter answers with its disabled byte; another class may carry the state face.
  if (auto* game = CastObject<GameCharacter>(character)) return game->IsDisabled;
  auto* state = dynamic_cast<CharacterStateInfo*>(character);
  return state && state->IsCharacterDisabled();
}

// Without a world or a local player control the answer is false, so the time budget is not
// drained.
bool IsPlayerCharacterDisabled(RunRules* rules) {
  World* world = rules ? rules->GetWorld() : nullptr;
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  return control && IsGameCharacterDisabled(control->GetControlledCharacter());
}

// Expects rules that are not null, so StartTickTimer tests them first. An unflagged row does not
// block the timer, whatever its Allowance.
static bool FlaggedWithoutAllowance(RunRules* rules) {
  const RulesTableRow* row = rules->CurrentRow();
  return row && row->Flagged && row->Allowance <= 0;
}

void StartTickTimer(RunRules* rules) {
  if (!rules || rules->TickTimerActive || FlaggedWithoutAllowance(rules)) return;
  TimerService* timers = GetWorldTimerService(rules);
  if (!timers) return;
  // Set after the timer service is found, so a failed start leaves the flag clear and a later call
  // can try again.
  rules->TickTimerActive = 1;
  TimerHandle handle;
  timers->StartTimer(handle, TimerCallable(rules, [rules] { OnTimeBudgetTick(rules); }), 1.0f, true, -1.0f);
  // Only the id is kept; StopTickTimer builds a handle from it again.
  rules->TickTimer = handle.id;
}

void StopTickTimer(RunRules* rules) {
  if (!rules || !rules->TickTimerActive) return;
  // Cleared before the service is looked up, so the rules count as stopped even when there is no
  // service.
  rules->TickTimerActive = 0;
  if (TimerService* timers = GetWorldTimerService(rules)) {
    TimerHandle handle{rules->TickTimer};
    timers->StopTimer(handle);
  }
  rules->TickTimer = 0;
}

// The allowance is tested before it is lowered. Starting at 2, the first two ticks bring it to 1
// and 0, and the third finds 0, stops the timer and moves the portal. That last tick is counted
// too, but leaves the time budget alone.
void OnTimeBudgetTick(RunRules* rules) {
  if (!rules) return;
  ++rules->TickCount;
  RulesTableRow* row = rules->CurrentRow();
  if (row && row->Flagged) {
    if (row->Allowance <= 0) {
      // The allowance ran out: the tick ends and the return portal waits where the player is.
      StopTickTimer(rules);
      PlayerControl* control = rules->GetWorld() ? rules->GetWorld()->GetFirstLocalPlayerControl() : nullptr;
      if (auto* character = control ? CastObject<Actor>(control->GetControlledCharacter()) : nullptr) {
        if (HeldObjectComponent* holder = GetUserHolder(character); holder && holder->Held.Get())
          GameScriptLibrary::HideOwnerCharacter(holder->Held.Get());
        // The portal takes the character's location with a default rotation, not the way the
        // character faces. Without a character it is not moved.
        PlaceReturnPortalAt(rules, character->GetLocation(), Rotation{});
      }
      return;
    }
    row->Allowance -= 1;
  }
  // Reached on flagged rows as well, so one tick can lower both the allowance and the budget.
  if (!IsPlayerCharacterDisabled(rules)) return;
  // The drain is one second per tick whatever the tick's real interval.
  rules->TimeBudget -= 1.0f;
  // An empty budget ends the tick only through the item holder; without one the tick goes on
  // counting (and the budget below zero).
  if (rules->TimeBudget <= 0.0f) {
    if (HeldItemInfo* holder = AsHeldItem(rules->GetItemHolder())) {
      holder->DecrementAndRaiseToggleEvent(true);
      holder->SetComponentFlag(false);
      holder->RaiseToggleEvent(false);
      // Stopping here keeps the following tick from lowering the holder's count again.
      StopTickTimer(rules);
    }
  }
}

// The safe word is tested first, so a name such as "Safe_Hall" stops the tick although it also
// holds a neutral word. Neutral places return early and leave the timer running or stopped, as it
// was.
void OnPlaceEntered(RunRules* rules, const WideText& placeName, ObjectBase*) {
  if (!rules) return;
  const char16_t* name = placeName.CStr();
  HeldItemInfo* holder = AsHeldItem(rules->GetItemHolder());
  const bool unflagged = !rules->CurrentRowFlag();
  if (FindWideTextNoCase(name, kSafePlaceWord)) {
    StopTickTimer(rules);
    if (holder && unflagged && rules->TimeBudget > 0.0f) holder->RaiseToggleEvent(true);
    return;
  }
  if (FindWideTextNoCase(name, kPlaceWordB) || FindWideTextNoCase(name, kPlaceWordC) ||
      FindWideTextNoCase(name, kPlaceWordD))
    return;
  // Does nothing when the timer already runs, so going from one ordinary place to another keeps
  // the same timer and its rhythm.
  StartTickTimer(rules);
  if (holder && unflagged && rules->TimeBudget > 0.0f) holder->RaiseToggleEvent(false);
}

// A flagged row refuses a holder and switches it off. A null holder passes that test even there:
// it clears HeldItem, keeps the old one in PreviousHeldItem and answers true if something was
// held.
bool AttachItem(RunRules* rules, ObjectBase* holder) {
  if (!rules) return false;
  HeldItemInfo* info = AsHeldItem(holder);
  if (holder && rules->CurrentRowFlag()) {
    if (info) {
      info->SetComponentFlag(false);
      info->RaiseToggleEvent(false);
    }
    return false;
  }
  if (holder == rules->HeldItem) return false;
  rules->PreviousHeldItem = rules->HeldItem;
  rules->HeldItem = holder;
  if (info) {
    if (NamedBindingList* event = info->GetHolderEvent()) AddUniqueDynamicBinding(*event, rules, HandlerNameOf(kHolderHandlerName));
    info->RaiseToggleEvent(false);
  }
  return true;
}

// An object that is neither a portal nor a station is still remembered, but nothing is bound to
// it.
void BindNoticeObject(RunRules* rules, ObjectBase* object) {
  if (!rules || !object) return;
  if (object != rules->NoticeObject) {
    NamedBindingList* event = nullptr;
    if (auto* portal = CastObject<ModePortal>(object)) event = &portal->UsedEvent;
    else if (auto* station = CastObject<RunStation>(object)) event = &station->StationEvent;
    if (event) AddUniqueDynamicBinding(*event, rules, HandlerNameOf(kNoticeHandlerName));
  }
  rules->NoticeObject = object;
}

void OnHolderEvent(RunRules* rules) {
  if (rules && !rules->TickTimerActive) RefreshEffects(rules);
}

void RunRules::Tick(float deltaSeconds) {
  RulesBase::Tick(deltaSeconds);
  if (!ShowTimedWidget && TimedWidget) TimedWidget = nullptr;
  // Scaling by the frame time makes the turn independent of the frame rate: a TurnRate of 90 over
  // 0.5 seconds adds 45 to the yaw.
  if (auto* trigger = CastObject<RunStation>(StartTrigger); trigger && trigger->GetRootComponent())
    trigger->AddRotation(Rotation{0.0f, deltaSeconds * trigger->TurnRate, 0.0f});
  // The loading bar follows the grid's progress, also once every piece is made.
  if (Grid && Grid->HasMadePieces())
    if (ScreenManager* screens = GetHubScreenManager(GetWorldHub(this))) screens->SetFraction(Grid->GetMakeProgress());
}

WideText ShowCounterStatus(RunRules* rules) {
  if (!rules) return WideText();
  // A 32-bit counter needs at most 18 characters here, as in -2147483648.000000, so the buffer has
  // room for it and the terminator. A counter of 3 gives "Counter = 3.000000".
  char number[32];
  std::snprintf(number, sizeof number, "%f", static_cast<double>(rules->CurrentRowCounter()));
  WideText line(kCounterStatusText);
  line += WideText::FromUtf8(number).View();
  ShowScreenMessage(0xFFFFFFFFu, line);
  return line;
}
