/*
 * Ties four kinds of placed actor to the saved entry of the running level. Each reaches it through
 * ProgressOf, which finds the state manager and its save data, and LevelProgress::Entry, which
 * picks the entry by level name. At start of play three of them read what is stored and may hide a
 * sign, go or raise an event. Touching, collecting or marking can write to the entry, request a
 * save and tell listeners. Events sent with false come from start of play, those with true from
 * these later actions.
 */
#include "game/library/ProgressGatedActors.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Controller.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/WorldQueries.h"

namespace {

struct LevelProgress {
  GameStateManager* manager = nullptr;
  GameSaveData* save = nullptr;
  // Testing save covers both pointers, since it can come only from a non-null manager. Entry and
  // Track dereference save, so callers check this first.
  explicit operator bool() const { return save != nullptr; }
  // The running level's entry, added when missing.
  KeyedProgressEntry& Entry(const ObjectBase* actor) const {
    return FindOrAddKeyedProgress(*save, WideText(GetCurrentLevelName(actor, true)));
  }
  uint8_t Track() const { return GetProgressTrack(*GetTwoTrackProgress(*save)); }
};

LevelProgress ProgressOf(ObjectBase* actor) {
  LevelProgress progress;
  progress.manager = actor ? GetGameStateManager(actor) : nullptr;
  progress.save = progress.manager ? progress.manager->GetSaveData() : nullptr;
  return progress;
}

void Broadcast(NamedBindingList& list, bool value) { BroadcastNamedBindings(list, &value); }

DynamicArray<WideText> OneLine(WideText line) {
  DynamicArray<WideText> lines;
  lines.Add(std::move(line));
  return lines;
}

}  // namespace

// --- ProgressTrackedActor

ProgressTrackedActor::ProgressTrackedActor() {
  primaryTick.canEverTick = false;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Body->collisionEnabled = true;
  Sign = CreateDefaultSubobject<PlacedComponent>(NameValue("Sign"));
  Sign->AttachInConstructor(Body);
}

int8_t ProgressTrackedActor::RecordKindOfEntryKind(uint8_t kind) {
  switch (kind) {
    case 1: return 14;
    case 3: return 16;
    case 2: return 15;
    default: return 0;
  }
}

void ProgressTrackedActor::OnStartPlay() {
  Super::OnStartPlay();
  AddWeakMember(Body->onBeginOverlap, this, &ProgressTrackedActor::OnBodyOverlap);
  // Done is rebuilt from the key string that OnTouched stores as the second text of its pair.
  // Without save data it keeps its present value.
  if (const LevelProgress progress = ProgressOf(this))
    Done = FindTwoTextEntryByText(progress.Entry(this).Records, WideText(CatalogKey.ToString())) ? 1 : 0;
  WideText text;
  int32_t value = 0;
  uint8_t kind = 0;
  int32_t mode = 0;
  if (!FindCatalogueItemById(CatalogKey, text, value, kind, mode)) return;
  // A mode-1 entry shows its sign until the key is recorded.
  if (mode == 1 && Done == 0) return;
  // Mode 1 gets here only with Done set, any other mode even with Done 0.
  if (Sign) HideSign(false);
}

void ProgressTrackedActor::HideSign(bool recorded) {
  Sign->SetVisibility(false, true);
  Broadcast(HiddenEvent, recorded);
}

void ProgressTrackedActor::OnBodyOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { OnTouched(other); }

void ProgressTrackedActor::OnTouched(Actor* other) {
  if (CatalogKey.IsNone()) {
    ShowScreenMessage(ScreenMessageInfoColour, WideText(u"No catalog key: " + GetName().ToString()));
    return;
  }
  auto* pawn = CastObject<Pawn>(other);
  if (!pawn || !IsGameCharacterObject(pawn)) return;
  // One touch counts once: the control remembers the last key it touched.
  if (!RememberTouchedCatalogKey(pawn->GetController(), CatalogKey)) return;
  WideText text;
  int32_t value = 0;
  uint8_t kind = 0;
  int32_t mode = 0;
  if (!FindCatalogueItemById(CatalogKey, text, value, kind, mode)) {
    GameScriptLibrary::ShowPopupIfAllowed(this, OneLine(WideText(kUnknownKeyText)), kPopupSeconds, 0, 0.0f, 0, 0);
    return;
  }
  if (Sign) Sign->SetVisibility(false, true);
  // A kind 0 entry does not set Done below, so its label can pop up again on a later counted
  // touch.
  if (Done == 0) GameScriptLibrary::ShowPopupIfAllowed(this, OneLine(text), kPopupSeconds, 0, 0.0f, 0, 0);
  if (kind != 0) {
    const LevelProgress progress = ProgressOf(this);
    TwoTextEntry pair;
    pair.FirstText = text;
    pair.SecondText = WideText(CatalogKey.ToString());
    pair.Kind = RecordKindOfEntryKind(kind);
    // The range check keeps the index within the three names. Kind 2 raises MarkerKind2 (index 1)
    // by 1 and is recorded as 15; kind 5 would raise no meter and be recorded as 0.
    if (kind >= 1 && kind <= 3) AddToKeyedMeter(this, NameValue(kKindMeterNames[kind - 1]), kMeterStep);
    if (progress) AppendTwoTextEntry(progress.Entry(this).Records, std::move(pair));
    // Listeners run before Done changes, so one that reads it on the first touch still sees 0.
    // Both steps happen even without save data, and Done then holds only for this actor's life.
    Broadcast(HiddenEvent, true);
    Done = 1;
    if (progress) progress.manager->RequestSave(true);
  }
  if (IsGameCharacterDisabled(pawn) && value >= 0) GameScriptLibrary::EditSaveEntry(this, value, NameValue());
}

// --- ZeroStateActorA

void ZeroStateActorA::Collect(Actor* character) {
  if (!IsPlayerControlled(character) || IsUntargetedPlayerCharacter(character)) return;
  const LevelProgress progress = ProgressOf(this);
  if (!progress) return;
  KeyedProgressEntry& entry = progress.Entry(this);
  const WideText name(GetName().ToString());
  // The stored text is the actor's name followed directly by its short name: Gem_2 and Gem would
  // give Gem_2Gem.
  WideText recorded(name.View());
  recorded.Append(GameScriptLibrary::GetObjectShortName(this, false).ToString());
  // Its own record counts as holding it too (its first text is the data's, not the name), so a
  // collectible that comes back with its level is not recorded twice.
  if (FindTwoTextEntryByText(entry.Records, name)) return;
  // Kind and joined text must both match, so the same text under kind 15 does not stop the
  // collection. An actor stopped here stays in the level and sends no event.
  for (const TwoTextEntry& record : entry.Records)
    if (record.Kind == 14 && record.SecondText == recorded) return;
  TwoTextEntry pair;
  // The record's data object gives the first text by its name (our reading of the fixed class).
  if (ObjectBase* data = RecordData.Get()) pair.FirstText = WideText(data->GetName().ToString());
  pair.SecondText = std::move(recorded);
  // Must equal the kind tested in the loop above, or a second collection would not be recognised.
  pair.Kind = 14;
  AppendTwoTextEntry(entry.Records, std::move(pair));
  // Saved like every other change of the progress, so a collection outlives the run.
  progress.manager->RequestSave(true);
  Broadcast(CollectedEvent, true);
  Destroy();
}

// --- ShowOnceActor

void ShowOnceActor::OnStartPlay() {
  Super::OnStartPlay();
  const LevelProgress progress = ProgressOf(this);
  if (!progress) return;
  // The match is on the actor's own name, so renaming a placed actor detaches it from its record.
  if (!FindTwoTextEntryByText(progress.Entry(this).Records, WideText(GetName().ToString()))) return;
  Broadcast(GoneEvent, false);
  Destroy();
}

// --- LevelFlagActor

bool LevelFlagActor::HasLevelFlag() const {
  // ProgressOf takes a non-const object, hence the cast. The const covers the actor only: Entry
  // may still add the level's entry to the save data.
  auto* self = const_cast<LevelFlagActor*>(this);
  const LevelProgress progress = ProgressOf(self);
  if (!progress) return false;
  WideText stored;
  // Actor name, inner name and track must be the same as in MarkLevelFlag: a flag marked on track
  // 0 is not found on track 1. The stored text is ignored.
  return FindInKeyedEntrySet(progress.Entry(self), GetName(), NameValue(kFlagInnerName), stored, progress.Track());
}

void LevelFlagActor::OnStartPlay() {
  Super::OnStartPlay();
  if (HasLevelFlag()) OnLevelFlag.Raise(this, false);
}

void LevelFlagActor::MarkLevelFlag() {
  if (const LevelProgress progress = ProgressOf(this)) {
    AddToKeyedEntrySet(progress.Entry(this), GetName(), NameValue(kFlagInnerName), WideText(kFlagText),
                       progress.Track());
    progress.manager->RequestSave(true);
  }
  // Raised on every call, even when the flag was already stored or there is no save data to hold
  // it.
  OnLevelFlag.Raise(this, true);
}

GW_DESCRIBE_CLASS(ProgressTrackedActor, d) {
  d.Member("CatalogKey", &ProgressTrackedActor::CatalogKey)
      .Member("SignAsset", &ProgressTrackedActor::SignAsset)
      .Member("HiddenEvent", &ProgressTrackedActor::HiddenEvent)
      .Member("Done", &ProgressTrackedActor::Done)
      .Function("OnTouched", &ProgressTrackedActor::OnTouched, {"Other"});
}

GW_DESCRIBE_CLASS(ZeroStateActorA, d) {
  d.Member("RecordData", &ZeroStateActorA::RecordData)
      .Member("CollectedEvent", &ZeroStateActorA::CollectedEvent)
      .Function("Collect", &ZeroStateActorA::Collect, {"Character"});
}

GW_DESCRIBE_CLASS(ShowOnceActor, d) { d.Member("GoneEvent", &ShowOnceActor::GoneEvent); }

GW_DESCRIBE_CLASS(LevelFlagActor, d) {
  d.Function("MarkLevelFlag", &LevelFlagActor::MarkLevelFlag).Function("HasLevelFlag", &LevelFlagActor::HasLevelFlag);
  d.Event(LevelFlagActor::OnLevelFlag);
}
