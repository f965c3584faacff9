// The small operations of every character: state, look-at target, pending action, animation
// events, the caught state, hit grades, engagement, reactions and the numbered statuses.
#include "game/central/CentralAccess.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/ChargedShotActor.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Null when the character has no mesh or when the mesh runs some other kind of animation logic.
// The callers test for that and simply raise no event.
CharacterAnimationLogic* LogicOf(const Character& character) {
  SkeletalMeshComponent* mesh = character.GetMesh();
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}
NameValue GaugeOwnerName() { return NameValue("StatusGauge"); }
NameValue GaugeClassName() { return NameValue("AttachedGaugeActor"); }
// Ours: status 2's two values (seconds and level).
constexpr float StatusTwoSeconds = 5.0f;
constexpr float StatusTwoLevel = 1.0f;
// Only an NpcControllerBase is switched. A character driven by a player, or by nobody, passes
// through unchanged, so a status effect's disablesControl has no effect on it here.
void SetNpcComponentActive(const GameCharacter& character, bool active) {
  if (auto* npc = CastObject<NpcControllerBase>(character.GetController())) npc->SetComponentActive(active);
}
}  // namespace

NameValue GameCharacter::DamageStatusName() { return NameValue("DamageStatus"); }

// The same effect with time left is ignored, so a repeat neither extends nor restarts it. Any
// other record, including one of the same name whose Time is 0 or less, is ended first with its
// own ended event.
void GameCharacter::StartStatusEffect(NameValue name, float time, int32_t disablesControl, ObjectBase* causer) {
  if (SharedStateRecord) {
    if (SharedStateRecord->Name == name && SharedStateRecord->Time > 0.0f) return;
    EndStatusEffect();
  }
  // Stored before StatusEffectStarted is raised, so a handler already finds the new record in
  // place.
  SharedStateRecord = std::make_shared<const StatusRecord>(StatusRecord{name, time, disablesControl, causer});
  if (disablesControl != 0) SetNpcComponentActive(*this, false);
  StatusEffectStarted.Raise(this, name);
}

void GameCharacter::EndStatusEffect() {
  if (!SharedStateRecord) return;
  // Held while the handlers run: one of them may start the next effect.
  const std::shared_ptr<const StatusRecord> ended = std::move(SharedStateRecord);
  // The member must be empty before the event below: a handler that calls EndStatusEffect again
  // then returns at once, and one that starts an effect finds no old record to end.
  SharedStateRecord.reset();
  if (ended->DisablesControl != 0) SetNpcComponentActive(*this, true);
  StatusEffectEnded.Raise(this, ended->Name);
}

float GameCharacter::StartStatusTwo(float seconds, float level, int32_t flag) {
  (void)level;
  (void)flag;
  return seconds;
}

// Handlers receive only 0 or 1, while the full value is stored: 7 is broadcast as 1 and kept as 7.
// They run before the store, so CharacterState still holds the old value during the broadcast. An
// untargeted player character keeps its state.
void GameCharacter::SetCharacterState(int32_t value) {
  if (IsUntargetedPlayerCharacter(this)) return;
  if (LocalPlayerControl* control = AsLocalPlayerControl(GetController()))
    if (NamedBindingList* handlers = GetControlCharacterStateHandlers(control)) {
      uint8_t state = value != 0 ? 1 : 0;
      BroadcastNamedBindings(*handlers, &state);
    }
  CharacterState = value;
}

// A positive duration clears the target again after that many seconds. A duration of 0 or less
// starts no timer.
void GameCharacter::SetLookAtTarget(Actor* target, float speed, float duration) {
  LookAtTarget = target;
  LookAtSpeed = speed;
  if (duration <= 0.0f) return;
  if (TimerService* timers = GetWorldTimerService(this)) {
    // Without this stop, the countdown of an earlier target could clear the new one too early.
    timers->StopTimer(LookAtTimer);
    timers->StartTimer(LookAtTimer, TimerCallable::Weak(this, &GameCharacter::ClearLookAtTarget), duration, false);
  }
}

// The code is stored even when there is no animation logic to tell, and before the event, so a
// listener can read it back.
void GameCharacter::SetPendingActionCode(uint8_t code) {
  PendingActionCode = code;
  if (CharacterAnimationLogic* logic = LogicOf(*this))
    CharacterAnimationLogic::RaiseAnimationLogicIntEvent.Raise(logic, static_cast<int32_t>(code));
}

// Tests the pending input against exact zero, so the slightest input counts as moving. A character
// without a cached motion component is never held.
bool GameCharacter::IsHeldStill() {
  const CharacterMotionComponent* motion = GetCachedMotionComponent();
  return motion && motion->InDragVolume && motion->GetPendingInputVector() == Vector3::Zero();
}

void GameCharacter::RaiseAnimationEvent(NameValue name, ObjectBase* object) {
  if (CharacterAnimationLogic* logic = LogicOf(*this))
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, name, object);
}

void GameCharacter::LeaveCaughtState() {
  // The logic hears event 2 only if an NPC really was caught. The event goes out while IsCaught is
  // still true; the two fields below are set in every case.
  if (IsCaught && CastObject<NpcControllerBase>(GetController()))
    if (CharacterAnimationLogic* logic = LogicOf(*this)) CharacterAnimationLogic::RaiseAnimationLogicIntEvent.Raise(logic, 2);
  IsCaught = false;
  MovementStatActive = true;
}

void GameCharacter::LeaveCaughtStateKeepingStat() {
  IsCaught = false;
  if (CastObject<NpcControllerBase>(GetController())) {
    MovementStatActive = false;
    // Grows with ControlCount: a count of 2 gives three times CaughtStatFactor, and a count of 0
    // still gives one.
    MovementStat = static_cast<float>(ControlCount + 1) * CharacterTuning::CaughtStatFactor;
  } else {
    MovementStat = 0.0f;
    MovementStatActive = true;
  }
}

// Runs OnPlayStartHook on the characters present when the call begins. One created by a hook is
// not in the list and is not visited.
void GameCharacter::ForEachCharacterInWorld(ObjectBase* context) {
  World* world = context ? context->GetWorld() : nullptr;
  if (!world) return;
  std::vector<WeakObjectPtr<GameCharacter>> characters;
  world->ForEachActor([&](Actor* actor) {
    if (auto* character = CastObject<GameCharacter>(actor)) characters.push_back(character);
  });
  // From a list of weak references: a hook may end a character met later.
  for (const WeakObjectPtr<GameCharacter>& character : characters)
    if (GameCharacter* live = character.Get()) live->OnPlayStartHook();
}

void GameCharacter::GradeHit(ObjectBase* other, float impulse, uint8_t grade) {
  using namespace CharacterTuning;
  if (IgnoreDamage) return;
  LeaveRiddenObject();
  ObjectBase* noted = other;
  // A hit by something a character owns, such as a held object, is credited to that owner. A
  // character that hits directly stays the noted one, whoever owns it.
  if (other && !CastObject<Character>(other) && CastObject<Character>(other->GetOwner())) noted = other->GetOwner();
  NoteInteractingCharacter(CastObject<GameCharacter>(noted));
  if (grade == 0) {
    // Grade 0 asks for a grade from the impulse; a nonzero grade is kept as given. The tests run
    // from the highest down, and only the one for 4 is strict, so an impulse equal to HitGradeT2
    // falls through to the next test.
    grade = impulse >= HitGradeT1 ? 5 : impulse > HitGradeT2 ? 4 : impulse >= 0.5f ? 3 : impulse >= HitGradeT4 ? 2 : 1;
  }
  HitGrade = grade;
  HitGraded.Raise(this, other ? other->GetName() : NameValue());
}

void GameCharacter::OnEngagedByCharacter(ObjectBase* other) {
  using namespace CharacterTuning;
  auto* engager = CastObject<GameCharacter>(other);
  // Only the active main player pays, and only for an engager that is not disabled. The cost comes
  // off the engager's MovementStat, not this character's, and save flag 17 selects which of the
  // two costs applies.
  if (IsPlayerMainActive(this) && engager && !engager->IsDisabled)
    engager->MovementStat -= GetSaveFlag(this, 17) ? EngageCostFlag17 : EngageCost;
  LeaveRiddenObject();
  NoteInteractingCharacter(engager);
  EngagedByCharacter.Raise(this, other);
}

void GameCharacter::TriggerReactionCooldown(int32_t argument) {
  // The event needs a countdown that has run out, but the line below restarts it on every call.
  // Triggers that keep coming before it runs out therefore stay silent.
  if (MarkerCountdown <= 0.0f) ReactionTriggered.Raise(this, argument);
  MarkerCountdown = CharacterTuning::MarkerCountdownReset;
}

// Returns whether a status was started. While gauges are suppressed every kind is refused, and a
// gauge still present is destroyed.
bool GameCharacter::StartNumberedStatus(uint8_t kind) {
  if (GaugeSuppressed) {
    if (Actor* gauge = GaugeActor.Get()) gauge->Destroy();
    GaugeActor = nullptr;
    return false;
  }
  if (kind == 1) {
    if (GaugeActor) return false;
    // A class that does not derive from AttachedGaugeActor is replaced by one looked up by name.
    // The result is kept in GaugeClass, so later starts can skip the lookup.
    if (!GaugeClass || !ClassRecordChainTest(GaugeClass, AttachedGaugeActor::StaticClass()))
      GaugeClass = FindControlWidgetClass(GetLocalPlayerControl(this), GaugeClassName());
    GaugeActor = SpawnAttachedGaugeActor(this, GaugeClass, 1.0f, 1.0f, 0x3F800000, GaugeOwnerName());
    CharacterFlagBits |= 1u;
    return true;
  }
  if (kind == 2) {
    const float value = StartStatusTwo(StatusTwoSeconds, StatusTwoLevel, 1);
    CharacterFlagBits |= 2u;
    NumberedStatusTwoStarted.Raise(this, value);
    return true;
  }
  return false;
}

// Kind 2 has nothing to undo here and reports success. Kind 1 succeeds only while a gauge is
// attached, and other kinds fail.
bool GameCharacter::EndNumberedStatus(uint8_t kind) {
  if (kind == 2) return true;
  if (kind != 1) return false;
  auto* gauge = CastObject<AttachedGaugeActor>(GaugeActor.Get());
  if (!gauge) return false;
  // A charged shot is let fly; a status gauge lets go.
  if (auto* shot = CastObject<ChargedShotActor>(gauge))
    shot->Start();
  else
    gauge->Release();
  GaugeActor = nullptr;
  RaiseAnimationEventD();
  return true;
}

void GameCharacter::SetGaugeSuppressed(float value) {
  const bool suppressed = value > 0.0f;
  // Raised only on a real change and before the field is written, so a handler that reads
  // GaugeSuppressed sees the old value.
  if (suppressed != GaugeSuppressed) GaugeSuppressionChanged.Raise(this, suppressed);
  GaugeSuppressed = suppressed;
  // Not tied to a change: each call with a value above 0 removes a gauge it finds. The gauge is
  // set to 0 and the logic told before the actor is destroyed.
  if (auto* gauge = CastObject<AttachedGaugeActor>(GaugeActor.Get()); suppressed && gauge) {
    SetGaugeValue(gauge, 0.0f);
    if (CharacterAnimationLogic* logic = LogicOf(*this))
      CharacterAnimationLogic::RaiseAnimationLogicModeEvent.Raise(logic, uint8_t{6});
    gauge->Destroy();
    GaugeActor = nullptr;
  }
}
