#include "game/framework/GameActorBase.h"

#include "game/base/HeldItemInfo.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/GameWidgetBase.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/ScriptEvent.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The local player control hears of each collected actor.
const ScriptEvent<void(ObjectBase*)> LocalCollectedEvent{"CollectedEvent", {"Actor"}};

// Our choices for the collection's texts and times: the detail text that stands for none, the
// saved-total popup's line, the kind names shown after a collection, and the popups' seconds.
constexpr const char16_t* kNoDetailText = u"(nothing)";
constexpr const char16_t* kSavedTotalLine = u"Coin saved";
constexpr float kKindPopupSeconds = 2.0f;
const char16_t* KindName(uint8_t kind) {
  static const char16_t* const kNames[] = {u"Item",   u"Coin",    u"Coin",   u"Prompt",  u"Marker", u"Item",
                                           u"Boost",  u"Station", u"Token",  u"Text",    u"Part",   u"Item",
                                           u"Item",   u"Screen",  u"Item",   u"Item",    u"Item",   u"Item",
                                           u"Record", u"Upgrade"};
  return kind < std::size(kNames) ? kNames[kind] : kNames[0];
}

// Our choices: the names of the handlers bound at the start of play, the sub-objects, and the
// life span of an already recorded tier-one actor that ends early.
constexpr char16_t kActivatedHandler[] = u"GameActorBase::OnStateActivated";
constexpr char16_t kReleasedHandler[] = u"GameActorBase::OnStateReleased";
constexpr float kRecordedLifeSpan = 0.1f;
constexpr float kRootContactRadius = 50.0f;
// The bob of a tier-one actor: yaw degrees a second and height, one value; radians a second.
constexpr float kBobRate = 10.0f;
constexpr float kBobFrequency = 2.0f;  // how near a character's body must come to collect
// The second part of a tier-two actor, relative to its root.
constexpr float kSecondPartX = 40.0f;
constexpr float kSecondPartPitch = 90.0f;
constexpr float kSecondPartScaleXY = 0.75f;
// The dock's tuning: a character nearer the link part than kDockWalkDistance docks where it
// stands, else it walks there in kDockWalkSeconds; the undock timer's delay; the time the view
// offset takes to blend back; how far ahead of its view an undocked character is put.
constexpr float kDockWalkDistance = 30.0f;
constexpr float kDockWalkSeconds = 0.5f;
constexpr float kUndockDelay = 0.5f;
constexpr float kDockBlendBackSeconds = 1.0f;
constexpr float kUndockViewDistance = 100.0f;
// Movement modes of the docked (5) and the free (1) character.
constexpr MovementMode kDockedMovement = MovementMode::Flying;
constexpr MovementMode kFreeMovement = MovementMode::Walking;

GameSaveData* SaveDataOf(const ObjectBase* actor) {
  GameStateManager* manager = GetGameStateManager(const_cast<ObjectBase*>(actor));
  return manager ? manager->GetSaveData() : nullptr;
}

KeyedProgressEntry* LevelProgressOf(const ObjectBase* actor) {
  GameSaveData* data = SaveDataOf(actor);
  return data ? &FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(actor, true))) : nullptr;
}

// The active progress track of the save data; 0 without one.
uint8_t ProgressTrackOf(const ObjectBase* actor) {
  GameSaveData* data = SaveDataOf(actor);
  TwoTrackProgressRecord* record = data ? GetTwoTrackProgress(*data) : nullptr;
  return record ? GetProgressTrack(*record) : 0;
}

}  // namespace

// --- GameActorRoot

GameActorRoot::GameActorRoot() = default;

void GameActorRoot::OnStartPlay() {
  Super::OnStartPlay();
  // An actor placed without a key of its own is keyed by its level and name.
  if (TracksProgress && ProgressKey.IsNone()) BuildProgressKey();
}

bool GameActorRoot::FindActorProgress(NameValue innerKey, WideText& out) const {
  if (!TracksProgress) return false;
  KeyedProgressEntry* entry = LevelProgressOf(this);
  if (!entry) return false;
  return FindInKeyedEntrySet(*entry, ProgressKey, innerKey, out, ProgressTrackOf(this));
}

WideText GameActorRoot::FindActorProgress(NameValue innerKey) const {
  WideText out;
  FindActorProgress(innerKey, out);
  return out;
}

void GameActorRoot::RecordActorProgress(NameValue innerKey, WideText text) {
  if (!TracksProgress) return;
  KeyedProgressEntry* entry = LevelProgressOf(this);
  if (!entry) return;
  AddToKeyedEntrySet(*entry, ProgressKey, innerKey, std::move(text), ProgressTrackOf(this));
}

void GameActorRoot::BuildProgressKey() {
  std::u16string key;
  if (const ObjectBase* package = GetLevel() ? GetLevel()->GetOutermost() : GetOutermost())
    key = package->GetName().ToString();
  key += u"::";
  key += GetName().ToString();
  ProgressKey = NameValue(key);
}

// --- GameActorBase

GameActorBase::GameActorBase() {
  StateComponent = CreateDefaultSubobject<ActorStateComponent>(NameValue("StateComponent"));
  // Without a root of its own the actor stands on its state component (parts placed by data hang
  // on it).
  if (PlacedComponent* root = GetRootComponent()) StateComponent->AttachInConstructor(root);
  else AssignRootComponent(StateComponent);
}

void GameActorBase::OnStartPlay() {
  Super::OnStartPlay();
  BindComponentHandlers();
}

void GameActorBase::BindComponentHandlers() {
  if (!StateComponent) return;
  // By object and name: a second start of play adds no second entry.
  AddUniqueDynamicBinding(StateComponent->ComponentActivatedHandlers, this, HandlerNameOf(kActivatedHandler));
  AddUniqueDynamicBinding(StateComponent->ComponentReleasedHandlers, this, HandlerNameOf(kReleasedHandler));
  StateComponent->ComponentOption = ComponentOptionFlag;
  if (!LabelText.IsEmpty()) StateComponent->SetComponentLabelText(LabelText);
}

void GameActorBase::OnEndPlay(EndPlayReason reason) {
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ActivationTimer);
  Super::OnEndPlay(reason);
}

void GameActorBase::OnStateActivated(ObjectBase* component) {
  auto* state = CastObject<ActorStateComponent>(component);
  ActivateWithDelay(state ? static_cast<ObjectBase*>(state->OwningCharacter.Get()) : nullptr);
}

void GameActorBase::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<GameActorBase> self(this);
  ActivatedEvent.Raise(this, instigator);
  BroadcastNamedBindings(ActivatedHandlers, &instigator);
  // A handler may have removed the actor: a gone actor finishes nothing.
  if (!self) return;
  if (ActivationDelay < 0.0f) return;
  if (ActivationDelay == 0.0f) {
    FinishActivation();
    return;
  }
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(ActivationTimer, TimerCallable::Weak(this, &GameActorBase::FinishActivationFromTimer), ActivationDelay);
}

void GameActorBase::Trigger() {
  if (DestroyOnTrigger) Destroy();
}

void SetActorComponentFlag(ObjectBase* actor, bool on) {
  if (auto* game = CastObject<GameActorBase>(actor)) {
    if (ActorStateComponent* component = game->GetStateComponent()) component->SetComponentFlagBits(on);
    GameActorBase::FlagChangedEvent.Raise(game, on);
  } else if (HeldItemInfo* holder = AsHeldItem(actor)) {
    holder->SetComponentFlag(on);
  }
}

void RefreshActorComponentFlag(ObjectBase* actor) {
  if (auto* game = CastObject<GameActorBase>(actor))
    if (ActorStateComponent* component = game->GetStateComponent()) component->RefreshComponentFlag();
}

// --- GameActorTierOne

GameActorTierOne::GameActorTierOne() {
  auto* root = CreateDefaultSubobject<SphereComponent>(NameValue("RootPart"));
  root->SetSphereRadius(kRootContactRadius);
  // Its contacts are the characters that reach it; nothing else finds it.
  root->SetCollisionMode(CollisionMode::QueryOnly);
  root->SetResponseToAllChannels(CollisionResponse::Ignore);
  root->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
  AssignRootComponent(root);
  RootPart = root;
  StateComponent->AttachInConstructor(root);
  StateComponent->SetReach(200.0f, 200.0f);
  SideObject = CreateDefaultSubobject<ObjectBase>(NameValue("SideObject"));
  // Updates run only once switched on (a dock, or EnableUpdatesAtStart).
  primaryTick.canEverTick = true;
  primaryTick.startEnabled = false;
  Reward = ActorRewardRecord{};
  RewardName = NameValue("Reward");
  TracksProgress = false;  // tracked through the reward record instead
  LabelText = DisplayText(WideText(u"Collect"));
}

bool GameActorTierOne::IsAlreadyRecorded() const {
  KeyedProgressEntry* entry = LevelProgressOf(this);
  if (!entry) return false;
  const DynamicArray<TwoTextEntry> records = entry->Records;
  return FindTwoTextEntryByText(records, Reward.EntryText);
}

void GameActorTierOne::OnStartPlay() {
  Super::OnStartPlay();
  if (EnableUpdatesAtStart) SetTickEnabled(true);
  SpawnLocation = GetRootComponent() ? GetLocation() : Vector3{};
  if (!contactBinding_.IsValid()) contactBinding_ = AddWeakMember(RootPart->onBeginOverlap, this, &GameActorTierOne::OnRootContact);
  // A character that a control takes while it stands on the actor touches it then.
  if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(GetLocalPlayerControl(this)))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(u"GameActorTierOne::OnControlledCharacterChanged"));
  if (WantsRecordText()) {
    Reward.EntryText = WideText(GetName().ToString());
  }
  if (IsAlreadyRecorded() && (RemoveWhenCollected || ClearFlagWhenCollected)) {
    FinishActivation();
    if (RemoveWhenCollected) {
      SetLifeSpan(kRecordedLifeSpan);
      Started = true;
      return;
    }
    SetActorComponentFlag(this, false);
  }
  Started = true;
  if (World* world = GetWorld())
    if (PlayerControl* control = world->GetFirstLocalPlayerControl()) OnControlledCharacterChanged(control->GetControlledCharacter());
}

void GameActorTierOne::NotifyOnce() {
  if (Notified) return;
  ObjectBase* actor = this;
  const WeakObjectPtr<GameActorTierOne> self(this);
  BroadcastNamedBindings(NotifyHandlers, &actor);
  if (self) Notified = true;
}

void GameActorTierOne::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (!BobEnabled || !BobArmed) return;
  if (HomeLocation.x == 0.0f && HomeLocation.y == 0.0f && HomeLocation.z == 0.0f)
    HomeLocation = GetRootComponent() ? GetLocation() : Vector3{};
  SharedBobTime += deltaSeconds;
  AddRotation(Rotation(0.0f, deltaSeconds * kBobRate, 0.0f));
  SetLocation(Vector3(HomeLocation.x, HomeLocation.y, HomeLocation.z + std::sin(SharedBobTime * kBobFrequency) * kBobRate));
}

void GameActorTierOne::OnRootContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!StateComponent->CanBeUsedBy(other)) return;
  if (NeedsOwner && StateComponent->OwningCharacter) Collect();
}

void GameActorTierOne::OnControlledCharacterChanged(ObjectBase* character) {
  auto* actor = CastObject<Actor>(character);
  if (!actor || IsPendingKill() || !RootPart->IsOverlappingActor(actor)) return;
  // The state component hears of the character first (its own handler may come later).
  StateComponent->OnControlledCharacterChanged(character);
  OnRootContact(RootPart, actor, nullptr);
}

void GameActorTierOne::ActivateWithDelay(ObjectBase* instigator) {
  Activating = false;
  const WeakObjectPtr<GameActorTierOne> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self) return;
  if (RootPart->IsSimulatingPhysics()) RootPart->SetSimulatePhysics(false);
  // With an owner and OptionC the owner's own sequence takes the reward (its contact collects it).
  if (Actor* owner = StateComponent->OwningCharacter.Get(); owner && OptionC) {
    RootPart->SetCollisionEnabled(false);
    // The owner stops and its animation logic hears the reward's name. Its input stays with it:
    // the collection would hand the input back, but with the root's collision off nothing
    // collects this reward after the event (no animation content of ours reacts to the name),
    // so taking the input here would leave the player without control for good.
    if (auto* character = CastObject<Character>(owner))
      if (CharacterMovementComponent* movement = character->GetCharacterMovement()) movement->StopMovementImmediately();
    RaiseUserAnimationEvent(owner, RewardName, this);
    SetCharacterScriptFlagK(owner, false);
    return;
  }
  Collect();
}

void GameActorTierOne::Collect() {
  const WeakObjectPtr<GameActorTierOne> self(this);
  const bool recorded = IsAlreadyRecorded();
  ObjectBase* actor = this;
  BroadcastNamedBindings(CollectedHandlers, &actor);
  if (!self) return;
  FinishActivation();
  if (!self) return;
  PlayerControl* firstControl = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr;
  ControlAdjustSavedCounter(AsLocalPlayerControl(firstControl), CounterIndex, true);
  const WideText kindName(KindName(Reward.Kind));
  if (RecordsCollection && !recorded) {
    GW_LOG(LogActors, Display, "%s collected: kind %d, amount %d", GetName().ToNarrowString().c_str(),
           static_cast<int>(Reward.Kind), static_cast<int>(Reward.Amount));
    Reward.EntryKind = Reward.Kind;
    if (KeyedProgressEntry* entry = LevelProgressOf(this)) {
      TwoTextEntry record{Reward.EntryText, Reward.DetailText, Reward.DetailFlag, Reward.DetailKey,
                          static_cast<int8_t>(Reward.EntryKind)};
      AppendTwoTextEntry(entry->Records, std::move(record));
    }
    if (GameSaveData* data = SaveDataOf(this)) {
      // The detail text joins the collected texts once (compared without case).
      if (!Reward.DetailText.IsEmpty() && CompareWideTextNoCase(Reward.DetailText.CStr(), kNoDetailText) != 0 &&
          !HasTextInList56(data->Options, Reward.DetailText))
        data->Options.CollectedTexts.Add(Reward.DetailText);
      if (AddsToSavedTotal) {
        AddToInt20(data->Options, Reward.Amount);
        if ((Reward.Kind == 1 || Reward.Kind == 2) && !IsContextOwnerInMenuMode(this))
          ShowStandardPopupIfAllowed(this, DynamicArray<WideText>{WideText(kSavedTotalLine)});
      }
      AddToWord24(data->Options, Reward.Extra);
    }
    if (ClearFlagWhenCollected) SetActorComponentFlag(this, false);
    // A kind-18 collection leaves the save to its own variant.
    if (Reward.Kind != 18)
      if (GameStateManager* manager = GetGameStateManager(this)) manager->RequestSave();
  }
  if (PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
    if (AsLocalPlayerControl(control)) LocalCollectedEvent.Raise(control, this);
  if (!self) return;
  if (!RecordsCollection || !recorded)
    if (GetWorldHub(this))
      PopupWidget = ShowManagerPopup(GetScreenManager(this), DynamicArray<WideText>{kindName}, kKindPopupSeconds, false,
                                     nullptr, 0, 0.0f, 0, false, 0, 0.0f, false);
  if (!ClearFlagWhenCollected && !RemoveWhenCollected) StateComponent->RefreshComponentFlag();
  if (Actor* owner = StateComponent->OwningCharacter.Get()) {
    // The owner hears the local player's input again (input still there goes back on top of its
    // priority).
    ActorControlHookA(owner, GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr);
    SetCharacterScriptFlagK(owner, true);
    SetUserContactCooldown(owner, 1.0f);
  }
  if (RemoveWhenCollected && Reward.Kind != 3 && Reward.Kind != 4) Destroy();
}

TierOneCurrency::TierOneCurrency() {
  Reward.Kind = 1;
  Reward.Amount = 100;
  NeedsOwner = true;
  OptionC = true;
  CounterIndex = 1;
  AddsToSavedTotal = true;
}

void TierOneCurrency::OnStartPlay() {
  // Set before the tier-one start of play, which may already collect the actor.
  Reward.Amount = 2;
  Reward.Kind = UsesAltKind ? 2 : 1;
  Super::OnStartPlay();
}

TierOneLevelPurchase::TierOneLevelPurchase() {
  Reward.Kind = 18;
  Reward.Extra = 1;
  RecordsCollection = true;
  NeedsOwner = false;
}

void TierOneLevelPurchase::Collect() {
  const WeakObjectPtr<TierOneLevelPurchase> self(this);
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  GameStateManager* manager = GetGameStateManager(this);
  GameSaveData* data = SaveDataOf(this);
  if (Reward.Kind == 19 && manager && data) {
    // The level is raised only when the price was paid.
    if (Reward.Extra >= 0 && data->Options.ProgressLevel >= Reward.Extra) {
      SubtractFromWord24IfEnough(data->Options, Reward.Extra);
      manager->SetOptionLevel2(static_cast<uint8_t>(std::min(manager->GetOptionLevel2() + Reward.Extra, 5)));
    }
  }
  Reward.Extra = 0;
  if (manager) manager->RequestSave();
}

// --- GameActorTierTwo

GameActorTierTwo::GameActorTierTwo() {
  auto* part = CreateDefaultSubobject<PlacedComponent>(NameValue("SecondPart"));
  part->AttachInConstructor(RootPart);
  part->SetRelativeLocation(Vector3(kSecondPartX, 0.0f, 0.0f));
  part->SetRelativeRotation(Rotation(kSecondPartPitch, 0.0f, 0.0f));
  part->SetRelativeScale(Vector3(kSecondPartScaleXY, kSecondPartScaleXY, 0.5f));
  SecondPart = part;
  LinkName = NameValue("DockLink");
  LabelText = DisplayText(WideText(u"Dock"));
  StateComponent->PlacementOption = true;
}

namespace {

// What a dock's source answers: a source actor's first mesh part answers its material in the slot
// SourceIndex names; a source object that is a mesh part answers its first material, any other
// source object itself (our choices: the resolved object is what the dock effect feeds a value).
ObjectBase* ResolveFromSourceActor(Actor* source, int32_t index) {
  auto* mesh = source->FirstComponentOfClass<SkeletalMeshComponent>();
  return mesh ? mesh->GetMaterial(index) : nullptr;
}

ObjectBase* ResolveFromSourceObject(ObjectBase* source) {
  if (auto* mesh = CastObject<SkeletalMeshComponent>(source)) return mesh->GetMaterial(0);
  return source;
}

}  // namespace

void GameActorTierTwo::OnStartPlay() {
  if (Actor* source = SourceActor.Get())
    ResolvedObject = ResolveFromSourceActor(source, SourceIndex);
  else if (ObjectBase* object = SourceObject.Get())
    ResolvedObject = ResolveFromSourceObject(object);
  Super::OnStartPlay();
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  LocalControl = AsLocalPlayerControl(control) ? control : nullptr;
}

namespace {

// Our choices: the named value the dock effect feeds the resolved object, and its end value.
constexpr char kResolvedEffectName[] = "DockEffect";
constexpr float kResolvedEffectEndValue = 1.0f;

// The dock effect's value on the station's resolved object: a material gets it as a named scalar
// (a mutable copy, kept as the resolved object, stands in for a shared one).
void ApplyResolvedEffect(ObjectBase* object, float value) {
  auto* station = CastObject<GameActorTierTwo>(object);
  ObjectBase* resolved = station ? station->ResolvedObject.Get() : nullptr;
  if (!resolved) return;
  MaterialVariant* material = CastObject<MutableMaterial>(resolved);
  if (!material) {
    auto* source = CastObject<MaterialVariant>(resolved);
    if (!source) return;
    material = MaterialVariant::CreateMutable(source, station);
    station->ResolvedObject = material;
  }
  if (material) material->SetNamedScalar(NameValue(kResolvedEffectName), value);
}

Character* ControlledCharacterOf(PlayerControl* control) {
  return control ? CastObject<Character>(control->GetControlledCharacter()) : nullptr;
}

void SetMotionMode(Character* character, MovementMode mode) {
  if (CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr)
    movement->SetMovementMode(mode);
}

bool HeldOrFiltered(const ObjectBase* character) {
  return IsUserHeld(character) || IsAcceptedByGlobalFilter(character);
}

}  // namespace

void GameActorTierTwo::ActivateWithDelay(ObjectBase*) {
  SetTickEnabled(true);
  DockTimerActive = false;
  PlayerControl* control = LocalControl.Get();
  Character* character = ControlledCharacterOf(control);
  // A dock needs the local player's character.
  if (!character) return;
  SavedHealth = GetUserHealth(character);
  if (!StateComponent->PlacementOption) {
    const Vector3 from = character->GetLocation();
    SecondPart->SetWorldLocation(from);
    SecondPart->SetWorldRotation(Rotation::FromDirection(StateComponent->GetWorldLocation() - from));
  }
  const bool motionFlag = GetUserMotionFlag(character);
  DockPending = !(SkipsWalkUp || motionFlag);
  DockTimeLeft = 0.0f;
  if (SetsMotionMode && !motionFlag) SetMotionMode(character, kDockedMovement);
  if (CharacterMovementComponent* movement = character->GetCharacterMovement()) movement->StopMovementImmediately();
  control->DisableInputFor(character);
  if (DockPending && Vector3::Distance(SecondPart->GetWorldLocation(), character->GetLocation()) >= kDockWalkDistance) {
    AddContextPlacementEntry(this, character, SecondPart->GetWorldLocation(), kDockWalkSeconds, 2);
    if (TimerService* timers = GetWorldTimerService(this))
      timers->StartTimer(walkTimer_, TimerCallable::Weak(this, &GameActorTierTwo::OnDockArrived), kDockWalkSeconds);
    return;
  }
  DockPending = true;
  OnDockArrived();
  DockPending = false;
}

void GameActorTierTwo::OnDockArrived() {
  if (!DockPending) {
    // Nothing to arrive at: the resolved object's effect value runs up instead.
    if (ResolvedObject)
      AddUserValueEntry(this, &ApplyResolvedEffect, NameValue(kResolvedEffectName), 0.0f, kResolvedEffectEndValue,
                        EffectDuration, 2);
    return;
  }
  Actor* character = StateComponent->OwningCharacter.Get();
  if (!character) character = ControlledCharacterOf(LocalControl.Get());
  if (float* offset = GetUserViewAngleOffset(character))
    AddContextFloatEntry(this, character, offset, *offset, DockTargetValue, DockTime, 2, 1);
  DockTimeLeft = DockTime;
  DockPending = false;
  SetUserAlternateMovement(character, true);
  SetScreenManagerTimedOverlayVisible(GetScreenManager(this), true, 0.0f);
}

void GameActorTierTwo::OnStateReleased(ObjectBase*) {
  DockPending = false;
  DockTimeLeft = 0.0f;
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(walkTimer_);
  Actor* owner = StateComponent->OwningCharacter.Get();
  auto* character = CastObject<Character>(owner);
  PlayerControl* control = LocalControl.Get();
  if (!character) return;
  const bool motionFlag = GetUserMotionFlag(character);
  if (SetsMotionMode && !motionFlag && !HeldOrFiltered(character)) SetMotionMode(character, kFreeMovement);
  const float pending = GetUserPendingStamina(character);
  if (HeldOrFiltered(character)) {
    DockTimerActive = false;
  } else if (!GetUserAlternateMovement(character) || pending > 0.0f) {
    if (!DockTimerActive && control) control->EnableInputFor(character);
  } else {
    // Docked with no stamina left: control comes back after a delay. The timer holds the station
    // weakly and needs no handle: nothing cancels it.
    if (TimerService* timers = GetWorldTimerService(this)) {
      TimerHandle once;
      timers->StartTimer(once, TimerCallable::Weak(this, &GameActorTierTwo::OnUndockTimer), kUndockDelay);
    }
    DockTimerActive = true;
    StateComponent->ActivationOption = false;
  }
  SetUserAlternateMovement(character, false);
  if (float* offset = GetUserViewAngleOffset(character))
    AddContextFloatEntry(this, character, offset, *offset, 0.0f, kDockBlendBackSeconds, 2, 1);
  SetScreenManagerTimedOverlayVisible(GetScreenManager(this), false, 0.0f);
  if (motionFlag || SkipsWalkUp || HeldOrFiltered(character) || !control || !control->GetViewingObject()) {
    OnDockArrived();
    return;
  }
  const ViewingObject* view = control->GetViewingObject();
  // The character steps out in front of its view, on its own height.
  Vector3 ahead = view->GetViewLocation() + view->GetViewRotation().GetForwardVector() * kUndockViewDistance;
  ahead.z = character->GetLocation().z;
  character->SetLocation(ahead);
  OnDockArrived();
}

void GameActorTierTwo::OnUndockTimer() {
  PlayerControl* control = LocalControl.Get();
  Character* character = ControlledCharacterOf(control);
  if (character && !HeldOrFiltered(character)) control->EnableInputFor(character);
  DockTimerActive = false;
  // The dock may be used again once control is back.
  StateComponent->ActivationOption = true;
}

namespace {

// (v.x - b) / (c - b), v.y: the first value as a fraction of the range from b to c.
Vector2 NormaliseRangeX(const Vector2& v, float b, float c) {
  return Vector2((c - b) != 0.0f ? (v.x - b) / (c - b) : 0.0f, v.y);
}

// Each angle moves alpha of the shortest way toward its target.
Rotation BlendRotationToward(const Rotation& from, const Rotation& to, float alpha) {
  auto blend = [alpha](float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * alpha;
  };
  return Rotation(blend(from.pitch, to.pitch), blend(from.yaw, to.yaw), blend(from.roll, to.roll));
}

}  // namespace

namespace {
void ApplyDockParameter(ObjectBase* object, float value) {
  if (auto* station = CastObject<GameActorTierTwo>(object)) station->SetParameterValue(value);
}
}  // namespace

bool GameActorTierTwo::BlockingTest(Actor* character) const {
  return !character || IsUserHeldOrPoseLocked(character) || IsAcceptedByGlobalFilter(character) ||
         GetUserMotionFlag(character) || BlockingHealth > GetUserHealth(character) || IsGamePaused(this);
}

void GameActorTierTwo::FinishDock(ActorStateComponent* component) {
  // An activated component's release ends the dock through its released handlers; otherwise the
  // dock ends here.
  const bool activated = component && component->Activated;
  if (activated) component->Release();
  else OnStateReleased(component);
}

void GameActorTierTwo::EndDockStep() { SetTickEnabled(false); }

Vector2 GameActorTierTwo::GetDockValue() const { return Vector2(DockTime - DockTimeLeft, 0.0f); }

void GameActorTierTwo::SetParameterValue(float value) {
  if (ObjectBase* target = ParameterTarget.Get()) {
    MaterialVariant* material = CastObject<MutableMaterial>(target);
    if (!material) {
      material = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(target), this);
      if (material) ParameterTarget = material;
    }
    if (material) material->SetNamedScalar(ParameterName, value);
  }
  LastParameterValue = value;
}

void GameActorTierTwo::NotifyOnce() {
  const bool before = Notified;
  const WeakObjectPtr<GameActorTierTwo> self(this);
  GameActorTierOne::NotifyOnce();
  if (!self || before) return;
  if (ParameterTarget) SetParameterValue(kNotifiedParameterValue);
}

void GameActorTierTwo::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (DockTimeLeft <= 0.0f) return;
  DockTimeLeft -= deltaSeconds;
  DockElapsed = DockTime - DockTimeLeft;
  const WeakObjectPtr<GameActorTierTwo> self(this);
  Actor* character = StateComponent->OwningCharacter.Get();
  if (BlockingTest(character)) {
    FinishDock(StateComponent);
    return;
  }
  ClearUserInputHold(character);
  const float value = NormaliseRangeX(GetDockValue(), 0.0f, DockTime).x;
  if (GetWorldHub(this)) {
    ShowContextTimedOverlay(this, value);
    SetParameterValue(value);
    if (!self) return;
  }
  if (DelayValue > 0.0f) {
    const float holdTime = GetUserHoldTime(character);
    ShowScreenMessage(0xffffffffu, WideText::FromUtf8(std::to_string(holdTime)));
    if (GetUserHoldByteB(character) != 0 && holdTime <= 0.0f) {
      ShowScreenMessage(0xffffffffu, WideText(u"Dock station: the hold has run out now"));
      FinishDock(StateComponent);
      if (!self) return;
      AddUserValueEntry(this, &ApplyDockParameter, NameValue("DockHoldParameter"), value, kHoldEndParameterValue,
                        kHoldEndParameterSeconds, 2);
    }
    return;
  }
  if (!(HoldsLook && !ReleasesLook)) {
    if (DockTimeLeft <= 0.0f) {
      FinishDock(StateComponent);
      if (self) EndDockStep();
      return;
    }
    auto* pawn = CastObject<Pawn>(character);
    auto* control = pawn ? CastObject<PlayerControl>(pawn->GetController()) : nullptr;
    const PlacedComponent* target = LooksAtPart ? StateComponent : LookPart.Get();
    Vector3 eye;
    Rotation view;
    if (control && target && GetCharacterViewPoint(character, eye, view)) {
      const Rotation wanted = DirectionToRotation(target->GetWorldLocation() - eye);
      control->SetControlRotation(BlendRotationToward(control->GetControlRotation(), wanted, std::min(1.0f, deltaSeconds)));
    }
  }
  if (self && DockTimeLeft <= 0.0f) {
    FinishDock(StateComponent);
    if (self) EndDockStep();
  }
}

GW_DESCRIBE_STRUCT(ActorRewardRecord, d) {
  d.Member("EntryText", &ActorRewardRecord::EntryText)
      .Member("DetailText", &ActorRewardRecord::DetailText)
      .Member("DetailFlag", &ActorRewardRecord::DetailFlag)
      .Member("DetailKey", &ActorRewardRecord::DetailKey)
      .Member("EntryKind", &ActorRewardRecord::EntryKind)
      .Member("Kind", &ActorRewardRecord::Kind)
      .Member("Amount", &ActorRewardRecord::Amount)
      .Member("Extra", &ActorRewardRecord::Extra);
}

GW_DESCRIBE_CLASS(GameActorRoot, d) { d.Member("TracksProgress", &GameActorRoot::TracksProgress).Member("ProgressKey", &GameActorRoot::ProgressKey); }

GW_DESCRIBE_CLASS(GameActorBase, d) {
  d.Member("ActivationDelay", &GameActorBase::ActivationDelay)
      .Member("LabelText", &GameActorBase::LabelText)
      .Member("ComponentOptionFlag", &GameActorBase::ComponentOptionFlag)
      .Member("DestroyOnTrigger", &GameActorBase::DestroyOnTrigger)
      .Function("Trigger", &GameActorBase::Trigger)
      .Function("OnStateActivated", &GameActorBase::OnStateActivated, {"Component"})
      .Function("OnStateReleased", &GameActorBase::OnStateReleased, {"Component"})
      .Function("ActivateWithDelay", &GameActorBase::ActivateWithDelay, {"Instigator"});
  d.Event(GameActorBase::ActivatedEvent).Event(GameActorBase::FlagChangedEvent);
}

GW_DESCRIBE_CLASS(GameActorTierOne, d) {
  d.Function("OnControlledCharacterChanged", &GameActorTierOne::OnControlledCharacterChanged, {"Character"});
  d.Member("RemoveWhenCollected", &GameActorTierOne::RemoveWhenCollected)
      .Member("CounterIndex", &GameActorTierOne::CounterIndex)
      .Member("Reward", &GameActorTierOne::Reward)
      .Member("RecordsCollection", &GameActorTierOne::RecordsCollection)
      .Member("EnableUpdatesAtStart", &GameActorTierOne::EnableUpdatesAtStart)
      .Member("ClearFlagWhenCollected", &GameActorTierOne::ClearFlagWhenCollected)
      .Member("AddsToSavedTotal", &GameActorTierOne::AddsToSavedTotal)
      .Member("BobEnabled", &GameActorTierOne::BobEnabled)
      .Member("BobArmed", &GameActorTierOne::BobArmed)
      .Function("NotifyOnce", &GameActorTierOne::NotifyOnce);
}

GW_DESCRIBE_CLASS(TierOneCurrency, d) { d.Member("UsesAltKind", &TierOneCurrency::UsesAltKind); }
GW_DESCRIBE_CLASS(TierOnePlain, d) { (void)d; }
GW_DESCRIBE_CLASS(TierOneLevelPurchase, d) { (void)d; }

GW_DESCRIBE_CLASS(GameActorTierTwo, d) {
  d.Member("SetsMotionMode", &GameActorTierTwo::SetsMotionMode)
      .Member("DockTime", &GameActorTierTwo::DockTime)
      .Member("DockTargetValue", &GameActorTierTwo::DockTargetValue)
      .Member("SkipsWalkUp", &GameActorTierTwo::SkipsWalkUp)
      .Member("SourceIndex", &GameActorTierTwo::SourceIndex)
      .Member("DockElapsed", &GameActorTierTwo::DockElapsed)
      .Member("EffectDuration", &GameActorTierTwo::EffectDuration)
      .Member("LooksAtPart", &GameActorTierTwo::LooksAtPart)
      .Member("HoldsLook", &GameActorTierTwo::HoldsLook)
      .Member("ReleasesLook", &GameActorTierTwo::ReleasesLook)
      .Member("ParameterName", &GameActorTierTwo::ParameterName)
      .Member("BlockingHealth", &GameActorTierTwo::BlockingHealth)
      .Member("DelayValue", &GameActorTierTwo::DelayValue)
      .Function("BlockingTest", &GameActorTierTwo::BlockingTest, {"Character"})
      .Function("SetParameterValue", &GameActorTierTwo::SetParameterValue, {"Value"});
}
