#include "game/framework/GameActorBase.h"

#include "game/base/HeldItemInfo.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"

#include <algorithm>
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The local player control hears of each collected actor.
const ScriptEvent<void(ObjectBase*)> LocalCollectedEvent{"CollectedEvent", {"Actor"}};

// Our choices: the names of the handlers bound at the start of play, the sub-objects, and the
// life span of an already recorded tier-one actor that ends early.
constexpr char16_t kActivatedHandler[] = u"GameActorBase::OnStateActivated";
constexpr char16_t kReleasedHandler[] = u"GameActorBase::OnStateReleased";
constexpr float kRecordedLifeSpan = 0.1f;
constexpr float kRootContactRadius = 50.0f;  // how near a character's body must come to collect
// The second part of a tier-two actor, relative to its root.
constexpr float kSecondPartX = 40.0f;
constexpr float kSecondPartPitch = 90.0f;
constexpr float kSecondPartScaleXY = 0.75f;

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

void GameActorRoot::RecordActorProgress(NameValue innerKey, WideText value) {
  if (!TracksProgress) return;
  if (KeyedProgressEntry* entry = LevelProgressOf(this))
    AddToKeyedEntrySet(*entry, ProgressKey, innerKey, std::move(value), ProgressTrackOf(this));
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

void SetActorComponentFlag(ObjectBase* actor, bool on) {
  if (auto* game = CastObject<GameActorBase>(actor)) {
    if (ActorStateComponent* component = game->GetStateComponent()) component->SetComponentFlagBits(on);
    GameActorBase::FlagChangedEvent.Raise(game, on);
  } else if (HeldItemInfo* holder = AsHeldItem(actor)) {
    holder->SetComponentFlag(on);
  }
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
}

void GameActorTierOne::OnRootContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!StateComponent->CanBeUsedBy(other)) return;
  if (NeedsOwner && StateComponent->OwningCharacter) Collect();
}

void GameActorTierOne::ActivateWithDelay(ObjectBase* instigator) {
  Activating = false;
  const WeakObjectPtr<GameActorTierOne> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self) return;
  // With an owner and OptionC the owner's own sequence takes the reward (its contact collects it).
  if (StateComponent->OwningCharacter && OptionC) {
    RootPart->SetCollisionEnabled(false);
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
  if (RecordsCollection && !recorded) {
    Reward.EntryKind = Reward.Kind;
    if (KeyedProgressEntry* entry = LevelProgressOf(this)) {
      TwoTextEntry record{Reward.EntryText, Reward.DetailText, Reward.DetailFlag, Reward.DetailKey,
                          static_cast<int8_t>(Reward.EntryKind)};
      AppendTwoTextEntry(entry->Records, std::move(record));
    }
    if (GameSaveData* data = SaveDataOf(this)) {
      if (AddsToSavedTotal) data->Options.OptionInt += Reward.Amount;
      data->Options.ProgressLevel = static_cast<uint16_t>(data->Options.ProgressLevel + Reward.Extra);
    }
    if (ClearFlagWhenCollected) SetActorComponentFlag(this, false);
    // A kind-18 collection leaves the save to its own variant.
    if (Reward.Kind != 18)
      if (GameStateManager* manager = GetGameStateManager(this)) manager->RequestSave();
  }
  if (PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
    if (AsLocalPlayerControl(control)) LocalCollectedEvent.Raise(control, this);
  if (!ClearFlagWhenCollected && !RemoveWhenCollected) StateComponent->RefreshComponentFlag();
  SetUserContactCooldown(StateComponent->OwningCharacter.Get(), 1.0f);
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
  Super::OnStartPlay();
  Reward.Amount = 2;
  Reward.Kind = UsesAltKind ? 2 : 1;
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
    uint16_t& paid = data->Options.ProgressLevel;
    if (Reward.Extra >= 0 && paid >= Reward.Extra) {
      paid = static_cast<uint16_t>(paid - Reward.Extra);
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
}

void GameActorTierTwo::OnStartPlay() {
  Super::OnStartPlay();
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  LocalControl = AsLocalPlayerControl(control) ? control : nullptr;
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
      .Function("OnStateActivated", &GameActorBase::OnStateActivated, {"Component"})
      .Function("OnStateReleased", &GameActorBase::OnStateReleased, {"Component"})
      .Function("ActivateWithDelay", &GameActorBase::ActivateWithDelay, {"Instigator"});
  d.Event(GameActorBase::ActivatedEvent).Event(GameActorBase::FlagChangedEvent);
}

GW_DESCRIBE_CLASS(GameActorTierOne, d) {
  d.Member("RemoveWhenCollected", &GameActorTierOne::RemoveWhenCollected)
      .Member("CounterIndex", &GameActorTierOne::CounterIndex)
      .Member("Reward", &GameActorTierOne::Reward)
      .Member("RecordsCollection", &GameActorTierOne::RecordsCollection)
      .Member("EnableUpdatesAtStart", &GameActorTierOne::EnableUpdatesAtStart)
      .Member("ClearFlagWhenCollected", &GameActorTierOne::ClearFlagWhenCollected)
      .Member("AddsToSavedTotal", &GameActorTierOne::AddsToSavedTotal);
}

GW_DESCRIBE_CLASS(TierOneCurrency, d) { d.Member("UsesAltKind", &TierOneCurrency::UsesAltKind); }
GW_DESCRIBE_CLASS(TierOnePlain, d) { (void)d; }
GW_DESCRIBE_CLASS(TierOneLevelPurchase, d) { (void)d; }

GW_DESCRIBE_CLASS(GameActorTierTwo, d) {
  d.Member("SetsMotionMode", &GameActorTierTwo::SetsMotionMode)
      .Member("DockTime", &GameActorTierTwo::DockTime)
      .Member("DockTargetValue", &GameActorTierTwo::DockTargetValue)
      .Member("SkipsWalkUp", &GameActorTierTwo::SkipsWalkUp)
      .Member("SourceIndex", &GameActorTierTwo::SourceIndex);
}
