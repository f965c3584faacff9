/*
 * Holds three independent level pieces that differ in when they act: the trigger on each entry by
 * a player, the hint component on ticks until it has shown its widget or given up, and the
 * level-data component once as play starts. The first two work through the local player's tuning
 * component. If that is not there, the trigger ignores the entry, while the hint component waits
 * for a later tick.
 */
#include "game/screens/StartPlayTriggers.h"

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "game/characters/GameCharacter.h"
#include "game/screens/HostedWidgets.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/ShapeComponent.h"

DisplayTriggerActor::DisplayTriggerActor() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  // The extent is a half size, so 100 makes a cube 200 units on each side.
  Volume->SetBoxExtent(Vector3(kTriggerExtent, kTriggerExtent, kTriggerExtent));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
}

void DisplayTriggerActor::OnStartPlay() {
  Actor::OnStartPlay();
  // The handler is added only here, so an overlap reported before play starts goes unanswered.
  if (Volume) AddWeakMember(Volume->onBeginOverlap, this, &DisplayTriggerActor::OnEnter);
}

void DisplayTriggerActor::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!IsPlayerControlled(other)) return;
  TuningSubComponent* tuning = GetControlTuningComponent(GetLocalPlayerControl(this));
  if (!tuning) return;
  // The two flags are independent: the trigger may hand over both, one or neither. The value needs
  // only the tuning component, the object also its view.
  if (HandsValue) tuning->StoredValue = StoredValue;
  if (HandsObject)
    if (TuningViewWidget* view = tuning->ViewWidget.Get()) view->SetDisplayedObject(StoredObject.Get());
}

// Ticking must be on, since the component polls for the player and the host view.
HintTriggerComponent::HintTriggerComponent() { componentTick.canEverTick = true; }

void HintTriggerComponent::TickComponent(float deltaSeconds) {
  ActorComponent::TickComponent(deltaSeconds);
  // After the widget has been shown the component still ticks, and this test keeps it from being
  // shown again.
  if (Done) return;
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  auto* character = CastObject<GameCharacter>(GetLocalControlPawn(control));
  // Done stays 0 here, so a character that appears later is still picked up.
  if (!control || !character) return;
  // These conditions are tested again on each waiting tick, so one that becomes true before a host
  // exists still cancels the hint for good.
  if ((SkipWhenDisabled && IsGameCharacterDisabled(character)) || (SkipWhenMainActive && IsPlayerMainActive(character))) {
    Done = 1;
    SetComponentTickEnabled(false);
    return;
  }
  TuningSubComponent* tuning = GetControlTuningComponent(control);
  TuningViewWidget* view = tuning ? tuning->ViewWidget.Get() : nullptr;
  HostViewWidget* host = view ? view->HostView.Get() : nullptr;
  if (!host) return;  // tried again next tick
  ShowHostedWidget(host, HostedClass, HostedByteA, HostedByteB, HostedValue, this);
  Done = 1;
}

void LevelDataComponent::OnStartPlay() {
  ActorComponent::OnStartPlay();
  CompletionSummary summary;
  GetCompletionSummary(summary, this);
  // The first object and a cleared pair are the result when no level name matches.
  CurrentObject = LevelObjects[0];
  CurrentPair = FloatPair();
  for (int32_t k = 0; k < 5; ++k) {
    if (CompareWideTextNoCase(summary.LevelName.CStr(), kLevelNames[k]) != 0) continue;
    // The object is set before the pair is looked up, so it holds even when the table has no
    // usable pair.
    CurrentObject = LevelObjects[k];
    // A position outside the table reads as a cleared pair.
    const int32_t index = summary.Count + k * TableStride;
    // For the third name (k = 2), a stride of 10 and a count of 3 read position 23. A pair whose
    // First is 0 counts as unset and leaves CurrentPair cleared, whatever its Second holds.
    if (index >= 0 && index < PairTable.Num() && PairTable[index].First != 0.0f) CurrentPair = PairTable[index];
    return;
  }
}

GW_DESCRIBE_CLASS(DisplayTriggerActor, d) {
  d.Member("HandsValue", &DisplayTriggerActor::HandsValue).Member("HandsObject", &DisplayTriggerActor::HandsObject);
  d.Member("StoredValue", &DisplayTriggerActor::StoredValue).Member("StoredObject", &DisplayTriggerActor::StoredObject);
}
GW_DESCRIBE_CLASS(HintTriggerComponent, d) {
  d.Member("Done", &HintTriggerComponent::Done).Member("SkipWhenDisabled", &HintTriggerComponent::SkipWhenDisabled);
  d.Member("SkipWhenMainActive", &HintTriggerComponent::SkipWhenMainActive)
      .Member("HostedClass", &HintTriggerComponent::HostedClass);
  d.Member("HostedByteA", &HintTriggerComponent::HostedByteA).Member("HostedValue", &HintTriggerComponent::HostedValue);
  d.Member("HostedByteB", &HintTriggerComponent::HostedByteB);
}
GW_DESCRIBE_CLASS(LevelDataComponent, d) {
  d.Member("TableStride", &LevelDataComponent::TableStride).Member("CurrentObject", &LevelDataComponent::CurrentObject);
}
