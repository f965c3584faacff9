/*
 * Streams in a list of sub-levels when a player-controlled actor enters the gate's box, and waits
 * until they are visible. The overlap handler requests the levels still needed, then sets Busy and
 * turns the update on if there is something to wait for. While Busy, the update polls the load
 * state, asks for loaded levels to be shown and finally undoes the pause and the loading widget.
 * GetLoadState is the one measure of progress that both sides use. Names the world does not know
 * are reported once and never waited for.
 */
#include "game/state/SubLevelGateActor.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

SubLevelGateActor::SubLevelGateActor() {
  primaryTick.canEverTick = true;
  // The update is off until an overlap starts a load, and Tick switches it off again when the load
  // is done.
  primaryTick.startEnabled = false;
  // The gate may pause the game itself: its update must run to end the pause.
  primaryTick.tickEvenWhenPaused = true;
  Trigger = CreateDefaultSubobject<BoxVolume>(NameValue("GateVolume"));
  AssignRootComponent(Trigger);
  Trigger->SetBoxExtent(Vector3(kHalfExtent, kHalfExtent, kHalfExtent));
  Trigger->collisionEnabled = true;
}

void SubLevelGateActor::OnStartPlay() {
  Actor::OnStartPlay();
  AddWeakMember(Trigger->onBeginOverlap, this, &SubLevelGateActor::OnTriggerOverlap);
}

void SubLevelGateActor::OnTriggerOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { OnOverlapBegin(other); }

// Gives 0 for an empty list, 1 while there is no world or the first known level is still loading,
// 2 while a known level is not visible yet, and 3 when all known levels are visible. With A
// visible and B still hidden the answer is 2; a list holding only unknown names gives 3.
uint8_t SubLevelGateActor::GetLoadState() const {
  if (LevelNames.Num() == 0) return 0;
  const World* world = GetWorld();
  if (!world) return 1;
  bool first = true;
  for (const NameValue& name : LevelNames) {
    const StreamingLevel* level = world->FindStreamingLevel(name);
    if (!level) continue;  // can never load: not waited for
    // Only the first level the world knows is tested for loading; the levels after it are judged
    // by visibility alone.
    if (first && (!level->IsLoaded() || level->IsPending())) return 1;
    first = false;
    if (!level->IsVisible()) return 2;
  }
  return 3;
}

void SubLevelGateActor::ReportMissing(NameValue name) {
  // Each name is remembered, so entering the gate again does not repeat the log line and the
  // popup.
  if (Reported.Contains(name)) return;
  Reported.Add(name);
  GW_LOG(LogGame, Warning, "sub-level gate %s: the world has no level %s; it is not waited for",
         QuoteForDisplay(GetName().ToString()).c_str(), QuoteForDisplay(name.ToString()).c_str());
  DynamicArray<WideText> lines;
  WideText line(kMissingLevelText);
  line.Append(name.ToString());
  lines.Add(std::move(line));
  ShowManagerPopup(GetScreenManager(this), lines, kPopupSeconds, false, nullptr, 0, 0.0f, 0, false, 7, 0.0f, false);
}

void SubLevelGateActor::OnOverlapBegin(Actor* other) {
  // While a load is under way further overlaps are ignored, so the game is not paused twice and no
  // second round of requests starts.
  if (Busy) return;
  if (GetLoadState() == 3) {
    ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Sub-level gate: every listed level is already loaded"));
    return;
  }
  if (!IsPlayerControlled(other)) return;
  World* world = GetWorld();
  if (!world) return;
  int32_t requests = 0;
  for (const NameValue& name : LevelNames) {
    StreamingLevel* level = world->FindStreamingLevel(name);
    if (!level) {
      ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Sub-level gate: no level " + name.ToString()));
      ReportMissing(name);
      continue;
    }
    // Levels that are loaded or already on their way are not requested again, though the wait
    // below still covers them.
    if (level->IsLoaded() || level->IsPending() || level->IsRequested()) continue;
    ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Sub-level loading " + name.ToString()));
    StreamingCompletion completion;
    // Only real requests are numbered. With three names of which the second is already loaded, the
    // first gets 0 and the third gets 1.
    completion.link = requests;
    completion.id = requests;
    world->StreamInLevel(level, false, false, completion);
    ++requests;
  }
  // Read again after the requests. An empty list (0) or nothing left to wait for (3) leaves the
  // gate idle, so the game is paused only when the update is running to end the pause.
  const uint8_t state = GetLoadState();
  Busy = (state == 1 || state == 2) ? 1 : 0;
  SetTickEnabled(Busy != 0);
  if (!PauseWhileLoading || !Busy) return;
  SetGamePaused(this, true);
  ShowLoadingWidget();
}

void SubLevelGateActor::ShowLoadingWidget() {
  // At most one loading widget is up at a time.
  if (LoadingWidget.Get()) return;
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (!control) return;
  // Looked up by name only when no class is set, and kept for later loads.
  if (!LoadingWidgetClass) LoadingWidgetClass = FindControlWidgetClass(control, NameValue(kLoadingWidgetName));
  // Without a usable widget class the load simply goes on with nothing shown.
  if (!LoadingWidgetClass || !ClassDerivesFrom(LoadingWidgetClass, Widget::StaticClass())) return;
  Widget* widget = CreateWidgetForPlayer(LoadingWidgetClass, LocalControlObject(control));
  if (!widget) return;
  widget->AddToScreen(kLoadingWidgetZOrder);
  LoadingWidget = widget;
}

void SubLevelGateActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (!Busy) return;
  const uint8_t state = GetLoadState();
  // Loaded levels still have to be told to appear. The flag is set on every known level at each
  // update until GetLoadState answers 3; setting it again changes nothing.
  if (state == 2) {
    World* world = GetWorld();
    for (const NameValue& name : LevelNames)
      if (StreamingLevel* level = world ? world->FindStreamingLevel(name) : nullptr) level->flags |= kStreamingFlagShow;
    return;
  }
  if (state != 3) return;
  // Busy is cleared first and the gate returns to its idle state, so a later overlap can start
  // over. The pause is lifted under the same setting that allowed it.
  Busy = 0;
  SetTickEnabled(false);
  if (PauseWhileLoading) SetGamePaused(this, false);
  // The widget may never have been made or may already be gone, in which case there is nothing to
  // remove.
  if (Widget* widget = LoadingWidget.Get()) widget->RemoveWidgetFromParent();
  LoadingWidget = nullptr;
}

// Only the members and functions listed here are registered by name; the widget and the set of
// reported names are not among them.
GW_DESCRIBE_CLASS(SubLevelGateActor, d) {
  d.Member("LevelNames", &SubLevelGateActor::LevelNames)
      .Member("PauseWhileLoading", &SubLevelGateActor::PauseWhileLoading)
      .Member("Busy", &SubLevelGateActor::Busy)
      .Function("GetLoadState", &SubLevelGateActor::GetLoadState)
      .Function("OnOverlapBegin", &SubLevelGateActor::OnOverlapBegin, {"Other"});
}
