// What the local player's character collects: each object is recorded in an ActionRecord kept in
// the control's collected and history lists; the character takes one out by tag into its hand,
// stows it again or uses it up (it goes back to its home). The animation logic holds a copy of the
// record in hand, and the in-game display counts the collected records on its first two bars.
#include "game/central/CentralAccess.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/TintedWidget.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/Controller.h"
#include "runtime/world/Level.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Our choice of the fixed texts: what a record taken out says, and the text a record's joined
// tags are searched for by the second bar.
constexpr const char16_t* kTakenOutText = u"Taken out of store";
constexpr const char16_t* kSecondBarText = u"record";
// Held objects keep their world placement and their own scale.
constexpr AttachmentRules kHoldRules(AttachmentRule::KeepWorld, AttachmentRule::KeepWorld, AttachmentRule::KeepRelative,
                                     false);

CharacterAnimationLogic* LogicOf(const Character& character) {
  SkeletalMeshComponent* mesh = character.GetMesh();
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}

void SetCollision(Actor* actor, bool enabled) {
  if (PhysicsScene* scene = actor ? PhysicsScene::Find(actor->GetWorld()) : nullptr)
    scene->SetActorCollisionEnabled(*actor, enabled);
}

void ShowRecordMessage(ObjectBase* context, const WideText& message) {
  if (message.IsEmpty()) return;
  DynamicArray<WideText> lines;
  lines.Add(message);
  GameScriptLibrary::ShowPopupIfAllowed(context, std::move(lines), CharacterTuning::CollectedPopupSeconds, 0, 0.0f, 0, 0);
}

bool JoinedTagsContain(const ActionRecord& record, const char16_t* text) {
  std::u16string joined;
  for (const NameValue& tag : record.Tags) joined += tag.ToString();
  std::u16string needle(text);
  auto lower = [](std::u16string s) {
    for (char16_t& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
  };
  return lower(joined).find(lower(needle)) != std::u16string::npos;
}

void DestroyRecordObject(const ActionRecord& record) {
  if (record.IsActor) {
    if (Actor* actor = record.RecordActor.Get()) actor->Destroy();
  } else if (ActorComponent* component = record.RecordComponent.Get()) {
    component->DestroyComponent(false);
  }
}

}  // namespace

NameValue GameCharacter::RespawnTag() { return NameValue("Respawns"); }
NameValue GameCharacter::HeldActorSocketName() { return NameValue("HeldActorSocket"); }
NameValue GameCharacter::HeldComponentSocketName() { return NameValue("HeldComponentSocket"); }

NameValue GameCharacter::BarTag(int32_t index) {
  // Our choice: keys and cards count on the first bar; notes, letters, photos and tapes (and any
  // record tagged with the second bar's text) on the second.
  static const char* const names[6] = {"CollectedKey", "CollectedCard", "CollectedNote",
                                       "CollectedLetter", "CollectedPhoto", "CollectedTape"};
  return index >= 0 && index < 6 ? NameValue(names[index]) : NameValue();
}

void GameCharacter::SendActionRecordToAnimationLogic(ObjectBase* object, WideText message, int32_t value,
                                                     const Rotation& rotation, const Vector3& location, uint64_t valueA,
                                                     uint64_t valueB, bool raise) {
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!object || !control) return;
  ActionRecord record;
  record.State = ActionRecord::StateCollected;
  record.Placement = Transform(rotation.ToQuaternion(), location);
  if (auto* actor = CastObject<Actor>(object)) {
    World* world = GetWorld();
    if (RunRules* rules = AsRunRules(world ? world->GetRulesObject() : nullptr)) ForgetRulesTrackedActor(rules, actor);
    SetCollision(actor, false);
    record = ActionRecord(actor, nullptr, message, valueA, valueB);
    Level* home = GetController()->GetLevel();
    if (world && actor->GetLevel() != home) {
      // A collectable of another level that respawns leaves a copy behind in its place and is
      // itself replaced in hand by a new one of the controller's level.
      if (ActorComponent* respawn = actor->FindComponentWithTag(nullptr, RespawnTag())) {
        ActorSpawnParameters params;
        params.instigator = CastObject<Actor>(GetController());
        if (Actor* fresh = world->CreateActorAt(actor->GetClass(), actor->GetLocation(), actor->GetRotation(), params)) {
          actor->SetHidden(true);
          respawn->DestroyComponent(false);
          SetCollision(fresh, false);
          record = ActionRecord(fresh, nullptr, message, valueA, valueB);
          actor = fresh;
        }
      }
      GameScriptLibrary::ReparentChainInto(actor, home);
    }
  } else if (auto* component = CastObject<PlacedComponent>(object)) {
    component->SetHiddenInGame(true, true);
    record = ActionRecord(nullptr, component, message, valueA, valueB);
  }
  CarriedSlots[0] = record;
  if (CharacterAnimationLogic* logic = LogicOf(*this)) {
    logic->CurrentAction = record;
    if (raise) CharacterAnimationLogic::RaiseAnimationLogicActionEvent.Raise(logic, record, value != 0);
  }
  GetControlCollectedRecords(control)->Add(record);
  GetControlRecordHistory(control)->Add(record);
  NotifyControllerChanged(CastObject<PlayerControl>(GetController()));
  IsHeld = true;
}

bool GameCharacter::PlayMatchingActionRecord(NameValue tag, PlacedComponent* home, float delay, ObjectBase* extra) {
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control) return false;
  DynamicArray<ActionRecord>& collected = *GetControlCollectedRecords(control);
  ActionRecord* found = nullptr;
  for (ActionRecord& record : collected)
    if (record.HasTag(tag)) {
      found = &record;
      break;
    }
  if (!found) return false;
  ActionRecord& record = *found;
  SkeletalMeshComponent* mesh = GetMesh();
  if (record.IsActor) {
    Actor* actor = record.RecordActor.Get();
    if (actor && !CastObject<Character>(actor)) {
      actor->SetHidden(false);
      if (mesh) actor->AttachToComponent(mesh, kHoldRules, HeldActorSocketName());
    }
  } else if (auto* component = CastObject<PlacedComponent>(record.RecordComponent.Get())) {
    component->SetHiddenInGame(false, true);
    if (mesh) component->AttachTo(mesh, kHoldRules, HeldComponentSocketName());
  }
  if (extra) record.ExtraObject = extra;
  record.Home = home;
  if (record.Message != WideText(kTakenOutText)) record.Message = WideText(kTakenOutText);
  record.Delay = delay;
  record.State = ActionRecord::StateHeld;
  CarriedSlots[1] = record;
  if (CharacterAnimationLogic* logic = LogicOf(*this)) {
    logic->CurrentAction = record;
    CharacterAnimationLogic::ActionRecordPlayed.Raise(logic, record);
  }
  NotifyControllerChanged(CastObject<PlayerControl>(GetController()));
  IsHeld = true;
  ControlApplyTransformRecord(control, record);
  return true;
}

void GameCharacter::RefreshCollectedBars() {
  auto* display = CastObject<TintedWidget>(GetPlayerMainWidget(this, false));
  if (!display) return;
  if (!IsDisabled) display->SetFirstSegmentBar(CollectFirstBarRecords().Num(), false);
  display->SetSecondSegmentBar(CollectSecondBarRecords().Num());
}

void GameCharacter::StowHeldActionRecord() {
  CharacterAnimationLogic* logic = LogicOf(*this);
  const ActionRecord held = logic ? logic->CurrentAction : ActionRecord();
  HeldObjectStowed.Raise(this, held.GetObject());
  RefreshCollectedBars();
  if (held.IsActor) {
    if (Actor* actor = held.RecordActor.Get()) actor->SetHidden(true);
  } else if (auto* component = CastObject<PlacedComponent>(held.RecordComponent.Get())) {
    // Back into the character's keeping, hidden: the character owns it from now on.
    if (component->GetOwnerActor() != this) component->DetachFromParent(AttachmentRules::KeepWorld());
    component->UnregisterComponent();
    component->MoveToOwnerActor(this);
    component->SetHiddenInGame(true, true);
    component->RegisterComponent();
  }
  ShowRecordMessage(this, held.Message);
  NotifyControllerChanged(CastObject<PlayerControl>(GetController()));
  if (logic) logic->CurrentAction.Reset();
  IsHeld = false;
  ContactCooldown = CharacterTuning::StowCooldown;
}

void GameCharacter::ConsumeHeldActionRecord() {
  CharacterAnimationLogic* logic = LogicOf(*this);
  const ActionRecord held = logic ? logic->CurrentAction : ActionRecord();
  // A character the global filter accepts (one of the tracked pair) keeps its hands busy.
  if (!::IsAcceptedByGlobalFilter(this)) IsHeld = false;
  if (LocalPlayerControl* control = AsLocalPlayerControl(GetController())) {
    DynamicArray<ActionRecord>& collected = *GetControlCollectedRecords(control);
    for (int32_t i = collected.Num() - 1; i >= 0; --i) {
      ActionRecord& record = collected[i];
      // By identity: a record whose object has gone still matches its own held copy.
      const bool same = held.IsActor ? record.IsActor && record.RecordActor == held.RecordActor
                                     : !record.IsActor && record.RecordComponent == held.RecordComponent;
      if (!same) continue;
      ShowRecordMessage(this, record.Message);
      record.ReturnToHome();
      if (record.Delay >= 0.0f)
        if (ObjectBase* object = record.GetObject())
          if (TimerService* timers = GetWorldTimerService(this)) {
            // Our choice of the use-up step: the object stays at its home for the delay, then goes.
            TimerHandle handle;
            if (auto* actor = CastObject<Actor>(object))
              timers->StartTimer(handle, TimerCallable(actor, [actor] { actor->Destroy(); }), record.Delay, false);
            else if (auto* component = CastObject<ActorComponent>(object))
              timers->StartTimer(handle, TimerCallable(component, [component] { component->DestroyComponent(false); }),
                                 record.Delay, false);
          }
      if (logic) logic->CurrentAction.Reset();
      collected.RemoveAt(i);
      break;
    }
  } else if (logic) {
    logic->CurrentAction.Reset();
  }
  RefreshCollectedBars();
}

void GameCharacter::ResetAnimationLogicLinks(NameValue tag) {
  if (CharacterAnimationLogic* logic = LogicOf(*this)) logic->CurrentAction.Reset();
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control) return;
  DynamicArray<ActionRecord>& collected = *GetControlCollectedRecords(control);
  if (!tag.IsNone()) {
    for (int32_t i = collected.Num() - 1; i >= 0; --i)
      if (collected[i].HasTag(tag)) {
        DestroyRecordObject(collected[i]);
        collected[i].Reset();
        collected.RemoveAt(i);
      }
    return;
  }
  for (int32_t i = collected.Num() - 1; i >= 0; --i) {
    DestroyRecordObject(collected[i]);
    collected.RemoveAt(i);
  }
  RefreshCollectedBars();
}

DynamicArray<const ActionRecord*> GameCharacter::CollectFirstBarRecords() const {
  DynamicArray<const ActionRecord*> out;
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control) return out;
  for (const ActionRecord& record : *GetControlCollectedRecords(control))
    if (record.HasTag(BarTag(0)) || record.HasTag(BarTag(1))) out.Add(&record);
  return out;
}

DynamicArray<const ActionRecord*> GameCharacter::CollectSecondBarRecords() const {
  DynamicArray<const ActionRecord*> out;
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control) return out;
  for (const ActionRecord& record : *GetControlCollectedRecords(control))
    if (record.HasTag(BarTag(2)) || record.HasTag(BarTag(3)) || JoinedTagsContain(record, kSecondBarText) ||
        record.HasTag(BarTag(4)) || record.HasTag(BarTag(5)))
      out.Add(&record);
  return out;
}

void GameCharacter::NotifyControllerChanged(Controller* controller) { ControllerChanged.Raise(this, controller); }
