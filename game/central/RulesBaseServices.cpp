/*
 * Runs the hold-to-confirm action kept in the rules object's Hold, and also broadcasts a flag,
 * spawns the player's character and chooses its class. BeginHold stores a record, then the rules'
 * Tick advances it through TickHold and HoldRecord::Update until it completes or its target goes.
 * The first local player control hears of this in number pairs: (1, 0) at the start, (0, 1) on
 * completion and (0, 0) when the target is lost.
 */
#include "game/central/RulesBaseServices.h"

#include <algorithm>

#include "core/WideText.h"
#include "game/central/PlainRules.h"
#include "game/central/RulesBase.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

PlayerControl* FirstControlOf(ObjectBase* context) {
  World* world = context ? context->GetWorld() : nullptr;
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

void NotifyHold(ObjectBase* context, int32_t first, int32_t second) {
  // The cast of a null control gives null, so without a world, a control or a receiver the notice
  // is dropped silently.
  if (auto* receiver = dynamic_cast<HoldNoticeReceiver*>(FirstControlOf(context))) receiver->NotifyHold(first, second);
}

// A held object takes part while it is usable and not on its way out.
bool IsHoldTargetActive(const WeakObjectPtr<ObjectBase>& target) {
  ObjectBase* object = target.Get();
  return object && !IsMarkedForDestruction(object);
}

}  // namespace

bool HoldRecord::AllEntriesGone(ObjectBase* context) {
  if (Entries.IsEmpty()) return true;
  // Entries are swept only when this timer has run out, so one that goes in between is noticed at
  // the next sweep. Without a world the timer stands still.
  if (RecheckTimer > 0.0f) {
    if (World* world = context ? context->GetWorld() : nullptr) RecheckTimer -= static_cast<float>(world->GetDeltaSeconds());
    return Entries.IsEmpty();
  }
  // Walking backwards keeps RemoveAt from shifting entries not yet looked at.
  for (int32_t i = Entries.Num() - 1; i >= 0; --i)
    if (!Entries[i]) Entries.RemoveAt(i);
  if (Entries.IsEmpty()) return true;
  RecheckTimer = kHoldRecheckSeconds;
  return false;
}

bool HoldRecord::Update(ObjectBase* context, float deltaSeconds) {
  if (Done) return true;
  if (StartDelay > 0.0f) StartDelay -= deltaSeconds;
  // While StartDelay runs, the right side isn't evaluated, so neither the sweep nor its timer
  // starts before the delay is over.
  Ready = StartDelay <= 0.0f && AllEntriesGone(context);
  if (!Ready) return Done;
  PlayerControl* control = FirstControlOf(context);
  if (!control) return Done;
  const bool held = control->TestKeyStateHeld(NameValue(kHoldKeyA)) || control->TestKeyStateHeld(NameValue(kHoldKeyB));
  const float rate = held ? 1.0f : -1.0f;
  // Progress moves by one per second, up while either key is held and down otherwise, kept within
  // 0 to 1. From 0.5, a frame of 0.25 s gives 0.75 held or 0.25 released.
  Progress = std::min(std::max(Progress + rate * deltaSeconds, 0.0f), 1.0f);
  if (Progress >= 1.0f) Done = 1;
  return Done;
}

// The checks come before the running hold is replaced, so a failed call leaves it going. The
// target argument overrides any Target already in the record.
ObjectBase* BeginHold(ObjectBase* context, ObjectBase* target, HoldRecord record) {
  if (!target) return nullptr;
  World* world = context ? context->GetWorld() : nullptr;
  auto* rules = world ? CastObject<RulesBase>(world->GetRulesObject()) : nullptr;
  if (!rules) return nullptr;
  // The previous hold is dropped without its (0, 0) notice: the new one takes its place.
  rules->Hold = MakeShared<HoldRecord>(std::move(record));
  rules->Hold->Target = target;
  NotifyHold(rules, 1, 0);
  return target;
}

float GetHoldProgress(const RulesBase* rules) { return rules && rules->Hold ? rules->Hold->Progress : 0.0f; }

void TickHold(RulesBase* rules, float deltaSeconds) {
  if (!rules || !rules->Hold) return;
  HoldRecord& hold = *rules->Hold;
  if (!IsHoldTargetActive(hold.Target)) {
    NotifyHold(rules, 0, 0);
    rules->Hold.Reset();
    return;
  }
  if (!hold.Update(rules, deltaSeconds)) return;
  if (ObjectBase* visual = hold.Visual.Get()) Destroy(visual);
  hold.Visual = nullptr;
  // The hold is released before the notice, so one begun by the receiver in answer isn't dropped
  // here. The hold reference must not be used from here on.
  rules->Hold.Reset();
  NotifyHold(rules, 0, 1);
}

void RulesBase::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  TickHold(this, deltaSeconds);
}

void BroadcastFlag(RulesBase* rules, bool flag) {
  if (!rules) return;
  // Handlers get the address of this local byte, so they must not keep it after the call.
  uint8_t block = flag ? 1 : 0;
  BroadcastNamedBindings(rules->FlagEvent, &block);
}

Actor* SpawnCharacterAtStart(RulesBase* rules, Controller*, Actor* spot, bool collide) {
  World* world = rules ? rules->GetWorld() : nullptr;
  if (!world || !spot) return nullptr;
  ClassRecord* cls = rules->CharacterClass;
  if (!cls) return nullptr;
  // Having no class gives null quietly above, while a class that doesn't derive from Character is
  // reported here by name.
  GW_ENSURE(ClassDerivesFrom(cls, Character::StaticClass()), nullptr, "character class %s is no character class",
            cls->name.ToNarrowString().c_str());
  ActorSpawnParameters parameters;
  parameters.objectFlags |= 0x40u;
  parameters.instigator = rules->GetInstigator();
  // With collide set, a blocked spot still gives a character. Otherwise the spawn may fail, so
  // callers have to expect null.
  parameters.collisionHandling = collide ? SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn
                                         : SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding;
  return world->CreateActorAt(cls, spot->GetLocation(), spot->GetRotation(), parameters);
}

// Writes DefaultCharacterClass, whereas SpawnCharacterAtStart reads CharacterClass. The
// plain-character option is tested first and wins over the others. Letter case is ignored.
ClassRecord* ChooseCharacterClass(PlainRules* rules, const WideText& options) {
  if (!rules) return nullptr;
  const char16_t* text = options.CStr();
  if (FindWideTextNoCase(text, kPlainCharacterOption)) {
    rules->DefaultCharacterClass = Character::StaticClass();
  } else {
    GameStateManager* manager = GetGameStateManager(rules);
    GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
    const bool track = data && GetProgressTrack(data->TrackProgress) != 0;
    // With a nonzero track, empty options give AltCharacterClass and "Bare" gives
    // SecondCharacterClass. With track 0 or no save data, "Solo" leaves the earlier default in
    // place.
    if (!FindWideTextNoCase(text, kAltClassOption) && track) rules->DefaultCharacterClass = rules->AltCharacterClass;
    else if (!FindWideTextNoCase(text, kSecondClassOption)) rules->DefaultCharacterClass = rules->SecondCharacterClass;
  }
  return rules->DefaultCharacterClass;
}
