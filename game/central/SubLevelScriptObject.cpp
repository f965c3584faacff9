/*
 * Runs a level's script from the start of play until its sub-levels are streamed in. OnStartPlay
 * picks a route by level name, rules object and kind of level; the main-level route enters
 * StreamVariant, which requests the levels at once or after a loading popup. Tick then polls the
 * streaming records until the pending levels are loaded and visible, and FinishStreaming restores
 * the normal state. PendingLevelNames is shared between these steps, and a sub-level's script also
 * takes its own name off the main script's list.
 */
#include "game/central/SubLevelScriptObject.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/base/TextTests.h"
#include "game/base/LevelNameText.h"
#include "game/central/LocalPlayerControl.h"
#include "game/base/NamedBindingList.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RunRules.h"
#include "game/central/RunStations.h"
#include "game/central/RunTick.h"
#include "game/framework/ModePortal.h"
#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The world's streaming records of sub-levels by name.
struct SubLevelRecord {
  bool exists = false;
  bool loaded = false;
  bool pending = false;
  bool visible = false;
};
SubLevelRecord FindSubLevel(World* world, NameValue name) {
  const StreamingLevel* level = world ? world->FindStreamingLevel(name) : nullptr;
  if (!level) return {};
  return {true, level->IsLoaded(), level->IsPending(), level->IsVisible()};
}
void ShowSubLevel(World* world, NameValue name) {
  // Only raises the request to show; Tick reads the visible state separately and may need several
  // checks before it turns true.
  if (StreamingLevel* level = world ? world->FindStreamingLevel(name) : nullptr) level->flags |= kStreamingFlagShow;
}
// Streams the sub-level in (not shown, not blocking); its record is made for a level file of that
// name when the world has none yet. The completion calls OnLevelStreamed on the target.
void RequestSubLevel(World* world, NameValue name, int32_t index, SubLevelScriptObject* completionTarget) {
  if (!world) return;
  StreamingLevel* level = world->FindStreamingLevel(name);
  if (!level) level = world->AddStreamingLevel(name, name.ToString());
  if (!level) return;
  StreamingCompletion completion;
  completion.target.Set(completionTarget);
  // The same text is registered with d.Function at the end of the file, so a rename has to cover
  // both.
  completion.functionName = NameValue("OnLevelStreamed");
  completion.link = index;
  completion.id = index;
  world->StreamInLevel(level, false, false, completion);
}

}  // namespace

// Maps the loaded share onto the span from start to start + range. With 1 of 4 ready, a range of
// 0.6 and a start of 0.4, the result is 0.25 * 0.6 + 0.4 = 0.55. A total of zero or less gives the
// clamped start instead of dividing.
float ComputeStreamingFraction(int32_t ready, int32_t total, float range, float start) {
  if (total <= 0) return std::clamp(start, 0.0f, 1.0f);
  const float fraction = static_cast<float>(ready) / static_cast<float>(total) * range + start;
  return std::clamp(fraction, 0.0f, 1.0f);
}

SubLevelScriptObject::SubLevelScriptObject() {
  // The streaming step runs only while the main level streams (switched on at its start).
  primaryTick.canEverTick = true;
  primaryTick.enabled = false;
  VariantRecord.Key = NameValue(SubLevelText::NoVariant);
  VariantRecord.Number = -1;
}

bool SubLevelScriptObject::IsMainLevel() const {
  const Level* level = GetLevel();
  return level && level->IsPersistentLevel();
}

void SubLevelScriptObject::OnStartPlay() {
  Super::OnStartPlay();
  // Comes before the early returns, so a main level whose name contains the NoFlow text still
  // publishes its flag.
  PublishHubLevelFlag(nullptr);
  PendingLevelNames.Empty();
  const WideText shortName = GetOwningLevelShortName(this);
  if (TextContainsNoCase(shortName, SubLevelText::NoFlow)) return;
  World* world = GetWorld();
  if (IsMainLevel()) {
    WorldHub* hub = GetRegisteredWorldHub();
    const GameSaveData* save = GetCurrentSaveData();
    if (hub && save && save->TrackProgress.ActiveTrack != 0 &&
        TextContainsNoCase(GetHubCurrentLevelName(hub), SubLevelText::TrackLevel))
      if (KeyedMeterStore* meters = GetHubMeterStore(hub)) meters->Fill(NameValue(SubLevelText::TrackLevelMeter));
    if (LocalPlayerControl* control = GetLocalPlayerControl(this)) control->MenuBlocked = 0;
    // The loading display goes on from where it stands.
    if (ScreenManager* manager = GetScreenManager(this)) LoadingFractionStart = manager->Fraction;
    // The share still to fill: a display standing at 0.3 leaves 0.7, so that full loading ends at
    // 1.
    LoadingFractionRange = 1.0f - LoadingFractionStart;
    // Tick runs from here on, but it stops short of the streaming check until StreamVariant sets
    // StreamingActive.
    SetTickEnabled(true);
  }
  if (TextContainsNoCase(shortName, SubLevelText::Transition)) {
    // A transition level: the game pauses and travel goes on to the level asked for last.
    if (world) world->SetPaused(true);
    TravelToPendingLevel();
    return;
  }
  if (LocalPlayerControl* control = GetLocalPlayerControl(this))
    AddUniqueDynamicBinding(control->PlayerEventHandlers, this, HandlerNameOf(u"SubLevelScriptObject::OnPlayerEvent"));
  if (TextContainsNoCase(WideText(GetCurrentLevelName(this)), SubLevelText::MenuLevel)) {
    NotifyHubFloat(this, 0.0f);
    return;
  }
  // A world with RunRules ends its start here with a one-shot timer, so the variant streaming
  // further down is reached only in worlds without them.
  if (auto* rules = world ? CastObject<RunRules>(world->GetRulesObject()) : nullptr) {
    // A level piece that marks the counter display's place hands it to the rules, whose next
    // display stands there.
    for (Actor* actor : CollectOwnLevelActorsOfClass(Actor::StaticClass()))
      if (actor->HasTag(NameValue(SubLevelText::CounterDisplayPlaceTag))) rules->SetCounterDisplayTransform(actor->GetTransform());
    world->GetTimerService().StartTimer(LevelTimerHandle, TimerCallable::Weak(this, &SubLevelScriptObject::OnLevelTimer),
                                        kLevelTimerDelay, false, -1.0f);
    return;
  }
  if (!RunsLevelFlow) return;
  if (IsMainLevel()) {
    // The main-level flow streams the current variant's sub-levels.
    PendingStreamCount = 0;
    if (ProgressCatalog* catalog = GetProgressCatalog()) catalog->CurrentVariant(VariantRecord);
    // The variant is streamed only if its key contains this level's short name, ignoring case.
    // Otherwise the side screen closes and nothing is requested.
    if (!TextContainsNoCase(VariantRecord.Key.ToText(), shortName.CStr())) {
      CloseSideScreen(GetScreenManager(this));
      return;
    }
    StreamVariant(VariantRecord);
  } else {
    RunSubLevelFlow(shortName);
  }
}

bool SubLevelScriptObject::ShouldShowLoadingPopup(const ::VariantRecord& variant) const {
  if (!LoadingImage) return false;
  // Without UseVariantCheck the image alone is enough for a popup. With it, a variant number other
  // than 0 refuses the popup, and 0 goes on to the travel target test below.
  if (!UseVariantCheck || variant.Number != 0) return !UseVariantCheck;
  // The last case asks the hub where travel was headed; without a hub there is no popup.
  const WorldHub* hub = GetWorldHub(const_cast<SubLevelScriptObject*>(this));
  if (!hub) return false;
  const WideText target = hub->TravelTargetValue.ToText();
  const bool named = TextContainsNoCase(target, SubLevelText::PopupTravelA) ||
                     TextContainsNoCase(target, SubLevelText::PopupTravelB) ||
                     TextContainsNoCase(target, SubLevelText::PopupTravelC);
  const GameSaveData* save = GetCurrentSaveData();
  // An active track refuses the popup even for a matching target; a missing save counts as no
  // active track.
  return named && !(save && save->TrackProgress.ActiveTrack != 0);
}

void SubLevelScriptObject::TravelToPendingLevel() {
  WorldHub* hub = GetWorldHub(this);
  // The registered hub is the fallback for when none is found through this object.
  if (!hub) hub = GetRegisteredWorldHub();
  if (!hub || hub->TravelTargetValue.IsNone()) return;
  OpenLevelByName(this, hub->TravelTargetValue.ToText().View(), false);
}

void SubLevelScriptObject::OnLevelTimer() {
  World* world = GetWorld();
  if (!world || IsMarkedForDestruction(this)) return;
  const WideText name = GetOwningLevelShortName(this);
  // Compares just the first character, with case folded. The empty test comes first so that an
  // empty name matches no marker.
  auto beginsWith = [&name](char16_t marker) {
    return !name.IsEmpty() && FoldWideTextUnit(name.CStr()[0]) == FoldWideTextUnit(marker);
  };
  NameValue key;
  // The first match wins: a name that contains TaskTextA takes TaskKeyA even if it begins with
  // TaskMarkerB. A name that matches nothing leaves the key at none, and no task starts.
  if (TextContainsNoCase(name, SubLevelText::TaskTextA) || TextContainsNoCase(name, SubLevelText::TaskTextB) ||
      TextContainsNoCase(name, SubLevelText::TaskTextC) || beginsWith(SubLevelText::TaskMarkerA))
    key = NameValue(SubLevelText::TaskKeyA);
  else if (beginsWith(SubLevelText::TaskMarkerB))
    key = NameValue(SubLevelText::TaskKeyB);
  else if (beginsWith(SubLevelText::TaskMarkerC))
    key = NameValue(SubLevelText::TaskKeyC);
  if (!key.IsNone()) StartLevelTask(key, LevelTaskValue);
  if (!TextContainsNoCase(name, SubLevelText::PortalLevel)) {
    // Our choice of the closing runtime operation: the level's script stops ticking (its
    // streaming step is the main level's only).
    if (!key.IsNone() && !IsMainLevel()) SetTickEnabled(false);
    return;
  }
  // Portals and notice objects are handed to the rules, so without RunRules there is nothing to
  // register them with.
  auto* rules = CastObject<RunRules>(world->GetRulesObject());
  if (!rules) return;
  for (Actor* actor : CollectOwnLevelActorsOfClass(ModePortal::StaticClass())) RegisterPortal(rules, actor);
  for (Actor* actor : CollectOwnLevelActorsOfClass(Actor::StaticClass()))
    if (actor->HasTag(NameValue(SubLevelText::NoticeTag))) BindNoticeObject(rules, actor);
  if (!IsMainLevel()) SetTickEnabled(false);
}

void SubLevelScriptObject::StartLevelTask(NameValue key, float seconds) {
  // Stored first because RunLevelTask reads the member, whether it is called at once or by the
  // timer.
  LevelTaskKey = key;
  World* world = GetWorld();
  // The negated comparison sends a NaN delay down this path along with zero and negative ones, so
  // the task runs immediately. A missing world does the same, as there is no timer to use.
  if (!world || !(seconds > 0.0f)) {
    RunLevelTask();
    return;
  }
  world->GetTimerService().StartTimer(LevelTaskHandle, TimerCallable::Weak(this, &SubLevelScriptObject::RunLevelTask),
                                      seconds, false, -1.0f);
}

void SubLevelScriptObject::RunLevelTask() {
  if (!LevelTaskKey.IsNone()) RaiseLevelTaskEvent.Raise(this, LevelTaskKey);
}

void SubLevelScriptObject::PublishHubLevelFlag(ObjectBase*) {
  WorldHub* hub = GetWorldHub(this);
  // Limited to the main level, so a sub-level's script can't overwrite the hub's flag with its
  // own.
  if (hub && IsMainLevel()) hub->LevelScriptFlag = HubLevelFlag != 0;
}

void SubLevelScriptObject::StreamVariant(const ::VariantRecord& variant) {
  // OnStartPlay passes this very member, so variant can be an alias of it. The popup and request
  // steps run later and read the member, not the argument.
  VariantRecord = variant;
  if (ShouldShowLoadingPopup(variant)) {
    NotifyHubFloat(this, 0.0f);
    if (World* world = GetWorld())
      world->GetTimerService().StartTimer(PopupTimerHandle, TimerCallable::Weak(this, &SubLevelScriptObject::ShowLoadingPopup),
                                          kLoadingPopupDelay, false, -1.0f);
  } else {
    // Clearing the image also tells FinishStreaming that no popup was used and that the time scale
    // and side screen are its to restore.
    LoadingImage = nullptr;
    if (!variant.LevelNames.IsEmpty()) {
      // Time stops only when there are levels to wait for; FinishStreaming sets the scale back to
      // 1.
      if (World* world = GetWorld()) world->SetTimeScale(0.0f);
      ScreenManager* manager = GetScreenManager(this);
      if (manager && !manager->SideScreen.Get()) manager->RecreateSideScreen(true, 0.0f);
    }
  }
  // The count and the names must be set before StreamInVariantLevels runs below, since it tests
  // the count to see whether there is anything to request.
  PendingStreamCount = variant.LevelNames.Num();
  PendingLevelNames = variant.LevelNames;
  StreamingActive = 1;
  SetTickEnabled(true);
  World* world = GetWorld();
  // While the popup's timer is pending the requests are held back. ShowLoadingPopup then starts
  // the countdown that leads Tick to make them.
  const bool popupWaiting = world && world->GetTimerService().TimerExists(PopupTimerHandle);
  if (!popupWaiting) StreamInVariantLevels();
}

void SubLevelScriptObject::ShowLoadingPopup() {
  // The popup is a widget of the screen manager's result class, showing the loading image and
  // the sub-levels on their way.
  LevelResultRequest request;
  request.TrackScale = request.DisplaySeconds;
  request.Closes = 1;
  request.SubLevels = VariantRecord.LevelNames;
  LoadingPopup = CreateLevelResultWidget(this, LoadingImage.Get(), request, nullptr, NameValue("LoadingPopup"));
  // Tick lowers this by one per call and makes the requests when it reaches zero, so the popup
  // exists for that many ticks before loading begins.
  StreamCountdown = kStreamCountdownFrames;
}

void SubLevelScriptObject::StreamInVariantLevels() {
  if (PendingStreamCount < 1) {
    OnLevelStreamed();
    return;
  }
  // The position in the list goes along as the completion's link and id, so each request carries
  // its own number.
  for (int32_t j = 0; j < VariantRecord.LevelNames.Num(); ++j)
    RequestSubLevel(GetWorld(), VariantRecord.LevelNames[j], j, this);
}

// This count doesn't end the streaming; Tick judges by the streaming records of PendingLevelNames.
void SubLevelScriptObject::OnLevelStreamed() { --PendingStreamCount; }

void SubLevelScriptObject::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // Stands before the interval check, so it counts every tick. Only the step from 1 to 0 makes the
  // requests, and at 0 the first test stops further counting.
  if (StreamCountdown > 0 && --StreamCountdown == 0) StreamInVariantLevels();
  World* world = GetWorld();
  if (!StreamingActive || !world) return;
  // The check runs on the unscaled clock, so it goes on while the world's time stands still.
  const float now = static_cast<float>(world->GetUnscaledTimeSeconds());
  if (!(now > NextCheckTime)) return;
  // The next check is timed from now, so a long frame leads to one check and not to several
  // catching up.
  NextCheckTime = now + kStreamingCheckInterval;

  int32_t ready = 0;
  for (NameValue name : PendingLevelNames) {
    const SubLevelRecord record = FindSubLevel(world, name);
    // A name without a record counts as not ready, so the check keeps waiting for it.
    if (record.exists && record.loaded && !record.pending) ++ready;
  }
  const int32_t total = PendingLevelNames.Num();
  if (total > 0) {
    LoadingFraction = ComputeStreamingFraction(ready, total, LoadingFractionRange, LoadingFractionStart);
    if (ScreenManager* manager = GetScreenManager(this)) manager->SetFraction(LoadingFraction);
  }
  // Showing starts only when all the levels are loaded, so none appears ahead of the others. An
  // empty list passes with 0 of 0 and goes straight on to the finish.
  if (ready < total) return;
  bool allVisible = true;
  for (NameValue name : PendingLevelNames) {
    // Called for each name on every check, whatever allVisible says; once one level is found
    // hidden, only the remaining visibility lookups are skipped.
    ShowSubLevel(world, name);
    allVisible = allVisible && FindSubLevel(world, name).visible;
  }
  if (!allVisible) return;
  FinishStreaming();
}

void SubLevelScriptObject::FinishStreaming() {
  World* world = GetWorld();
  if (GameSaveData* save = GetCurrentSaveData()) {
    if (const TrackItem* item = GetCurrentTrackItem(save->TrackProgress)) RaiseTrackItemEvent.Raise(this, item->Number);
  }
  // A kept image means the popup route was taken, where StreamVariant neither stopped time nor
  // opened the side screen.
  if (!LoadingImage) {
    if (world) world->SetTimeScale(1.0f);
    CloseSideScreen(GetScreenManager(this));
  }
  // Sub-level scripts look for their name in this list, so one that starts after this point finds
  // no match and raises no track item event.
  PendingLevelNames.Empty();
  StreamingActive = 0;
  SetTickEnabled(false);
}

void SubLevelScriptObject::RunSubLevelFlow(const WideText& shortName) {
  SubLevelScriptObject* main = FindMainLevelScript();
  if (!main) return;
  // Only a name of this level that the main level waited for raises the track item event.
  for (int32_t i = main->PendingLevelNames.Num() - 1; i >= 0; --i) {
    if (!(main->PendingLevelNames[i].ToText() == shortName)) continue;
    // Walking backwards keeps the removal from shifting entries still to be visited. It also
    // shrinks the total that the main script's Tick measures: after one of three names goes,
    // progress is counted over two.
    main->PendingLevelNames.RemoveAt(i);
    if (GameSaveData* save = GetCurrentSaveData()) {
      if (const TrackItem* item = GetCurrentTrackItem(save->TrackProgress)) RaiseTrackItemEvent.Raise(this, item->Number);
    }
  }
}

// Only a successful search is cached, so a failed one is repeated on the next call. The search
// ends at the first persistent level, and gives null if that level's script is of another class.
SubLevelScriptObject* SubLevelScriptObject::FindMainLevelScript() {
  if (SubLevelScriptObject* cached = MainLevelScriptCache.Get()) return cached;
  World* world = GetWorld();
  if (!world) return nullptr;
  for (Level* level : world->GetLevels()) {
    if (!level || !level->IsPersistentLevel()) continue;
    if (auto* script = CastObject<SubLevelScriptObject>(level->GetScriptActor())) {
      MainLevelScriptCache = script;
      return script;
    }
    return nullptr;
  }
  return nullptr;
}

SubLevelScriptObject* SubLevelScriptObject::GetOwnLevelScript() const {
  const Level* level = GetLevel();
  return level ? CastObject<SubLevelScriptObject>(level->GetScriptActor()) : nullptr;
}

// Looks at this level's own entries, so actors of other levels aren't found. A null cls skips the
// class test and takes each usable actor.
DynamicArray<Actor*> SubLevelScriptObject::CollectOwnLevelActorsOfClass(ClassRecord* cls) const {
  DynamicArray<Actor*> actors;
  if (const Level* level = GetLevel()) {
    for (Actor* actor : level->GetActorEntries())
      if (actor && IsObjectUsable(actor) && (!cls || actor->IsA(cls))) actors.Add(actor);
  }
  return actors;
}

void SubLevelScriptObject::AddTrackedObject(Actor* object) {
  if (object) TrackedObjects.Add(object);
}

void SubLevelScriptObject::OnPlayerEvent(ObjectBase* object) { RaiseObjectEvent.Raise(this, object); }

void SubLevelScriptObject::OnEndPlay(EndPlayReason reason) {
  // The tracked actors go with the level, the last added first; gone ones are only dropped.
  while (!TrackedObjects.IsEmpty()) {
    Actor* tracked = TrackedObjects.Last().Get();
    // The entry leaves the list before its actor is destroyed, so the loop shrinks on every round,
    // even when the actor is already gone.
    TrackedObjects.SetNum(TrackedObjects.Num() - 1);
    if (tracked) tracked->Destroy(false, true);
  }
  TrackedObjects.Empty();
  Super::OnEndPlay(reason);
}

GW_DESCRIBE_CLASS(SubLevelScriptObject, d) {
  d.Member("HubLevelFlag", &SubLevelScriptObject::HubLevelFlag)
      .Member("RunsLevelFlow", &SubLevelScriptObject::RunsLevelFlow)
      .Member("LevelTaskValue", &SubLevelScriptObject::LevelTaskValue)
      .Member("UseVariantCheck", &SubLevelScriptObject::UseVariantCheck)
      .Member("VariantRecord", &SubLevelScriptObject::VariantRecord);
  // OnLevelStreamed and OnPlayerEvent are also referred to by name in RequestSubLevel and
  // OnStartPlay, so these texts must stay equal to the ones used there.
  d.Function("OnLevelStreamed", &SubLevelScriptObject::OnLevelStreamed)
      .Function("OnPlayerEvent", &SubLevelScriptObject::OnPlayerEvent, {"Object"})
      .Function("AddTrackedObject", &SubLevelScriptObject::AddTrackedObject, {"Object"})
      .Function("GetOwnLevelScript", &SubLevelScriptObject::GetOwnLevelScript)
      .Function("FindMainLevelScript", &SubLevelScriptObject::FindMainLevelScript);
  d.Event(SubLevelScriptObject::RaiseObjectEvent).Event(SubLevelScriptObject::RaiseTrackItemEvent);
  d.Event(SubLevelScriptObject::RaiseActorEvent).Event(SubLevelScriptObject::RaiseLevelTaskEvent);
}
