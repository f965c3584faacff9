// The control's frame: the base update, the value-tween list, the three periodic world queries,
// the screen manager's frame step and the play time per level.
#include <cstdlib>

#include "core/SortByFloatKey.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/library/ComponentB.h"
#include "game/state/OverviewHelper.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/render/SharedMaterialParameters.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Where a sweep ahead of a character starts and which way it faces: its root, else the origin
// facing the default forward direction.
struct SweepFrame {
  Vector3 start;
  Vector3 direction{1.0f, 0.0f, 0.0f};
  Quaternion rotation;
};
SweepFrame FrameOf(const Actor* actor, const Actor* facing) {
  SweepFrame frame;
  if (const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr) {
    frame.start = root->GetWorldLocation();
    frame.rotation = root->GetWorldQuaternion();
  }
  if (const PlacedComponent* root = facing ? facing->GetRootComponent() : nullptr)
    frame.direction = root->GetForwardVector();
  return frame;
}

// The box swept one unit ahead: the shapes it passes are those it covers where it starts. The
// runtime's sweep reports a shape it starts in only when that one blocks (and then stops), so the
// covered shapes come from the box's overlap there, each as a hit record of its actor.
std::vector<HitResult> SweepAhead(const World* world, const SweepFrame& frame, float size,
                                  const TraceQueryParams& params) {
  std::vector<HitResult> hits;
  const PhysicsScene* scene = PhysicsScene::Find(world);
  if (!scene) return hits;
  const CollisionShape box = CollisionShape::MakeBox(Vector3(size, size, LocalPlayerControl::kSweepDepth));
  std::vector<OverlapResult> overlaps;
  scene->OverlapMulti(overlaps, frame.start, frame.rotation, CollisionChannel_Visibility, box, params);
  hits.reserve(overlaps.size());
  for (const OverlapResult& overlap : overlaps) {
    HitResult& hit = hits.emplace_back();
    hit.actor = overlap.actor;
    hit.component = overlap.component;
    hit.blockingHit = overlap.blocking;
    hit.traceStart = frame.start;
    hit.traceEnd = frame.start + frame.direction;
  }
  return hits;
}

Actor* HitActor(const HitResult& hit) { return CastObject<Actor>(hit.actor.Get()); }
}  // namespace

LocalPlayerControl::FrameTimers& LocalPlayerControl::Timers() {
  static FrameTimers timers;
  return timers;
}

void LocalPlayerControl::Tick(float deltaSeconds) {
  PlayerControl::Tick(deltaSeconds);
  // The value-tween list is made on the first frame (GetEntryList points ValueTweenList at it)
  // and ticks as the component it is.
  if (!ValueTweenList) GetEntryList();
  if (HelperMode) {
    if (!OverviewHelper) OverviewHelper = ::OverviewHelper::Create(this);
    if (::OverviewHelper* helper = OverviewHelper.Get()) helper->Refresh();
  }
  UpdateNearestActors(deltaSeconds);
  UpdateSightNotices(deltaSeconds);
  UpdateHeldObjectParameter(deltaSeconds);
  if (!CachedScreenManager) return;
  CachedScreenManager->Tick(deltaSeconds);
  if (LevelIsRememberedLevel || RulesAreRunRules || LevelIsMarkedA || IsInExcludedState()) return;
  GameStateManager* manager = GetHubGameStateManager(GetWorldHub(this));
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save) return;
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(*save, WideText(GetCurrentLevelName(this, true)));
  (save->TrackProgress.ActiveTrack ? entry.Counter12 : entry.Counter5) += deltaSeconds;
}

void LocalPlayerControl::UpdateWithView(float deltaSeconds, bool flag) {
  if (IsFollowingOwnCharacter()) {
    PlayerControl::UpdateWithView(deltaSeconds, flag);
    return;
  }
  PlayerControl::UpdateWithView(deltaSeconds, true);
}

void LocalPlayerControl::SwapHitRecords(HitResult& a, HitResult& b) {
  if (&a != &b) std::swap(a, b);
}

void LocalPlayerControl::SortHitsByDistance(HitResult* records, int32_t count, const LocalPlayerControl* control) {
  if (!records || count < 2) return;
  const Actor* character = control ? control->GetControlledCharacter() : nullptr;
  // Each record's distance once, then the shared sort over pointers to the keyed records; the
  // records are put in that order afterwards.
  struct Keyed {
    float distance;
    HitResult* record;
  };
  std::vector<Keyed> keyed(static_cast<size_t>(count));
  std::vector<Keyed*> order(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const Actor* actor = HitActor(records[i]);
    keyed[i] = {actor && character ? actor->DistanceTo(character) : 0.0f, &records[i]};
    order[i] = &keyed[i];
  }
  SortWithRangeStack(order.data(), count, [](const Keyed* a, const Keyed* b) { return a->distance < b->distance; });
  std::vector<HitResult> sorted;
  sorted.reserve(static_cast<size_t>(count));
  for (Keyed* each : order) sorted.push_back(std::move(*each->record));
  for (int32_t i = 0; i < count; ++i) records[i] = std::move(sorted[i]);
}

void LocalPlayerControl::UpdateNearestActors(float deltaSeconds) {
  Pawn* character = GetControlledCharacter();
  if (!character) return;
  FrameTimers& timers = Timers();
  if (timers.NearestActorsTimer < kNearestActorsInterval) {
    timers.NearestActorsTimer += deltaSeconds;
  } else {
    const SweepFrame frame = FrameOf(character, character);
    // The character itself is no actor near it.
    std::vector<HitResult> hits =
        SweepAhead(GetWorld(), frame, kNearestSweepSize, TraceQueryParams::Construct(NameValue(), character));
    SortHitsByDistance(hits.data(), static_cast<int32_t>(hits.size()), this);
    NearestActors.Empty();
    // A duplicate still uses up its place among the first four.
    for (size_t i = 0; i < hits.size() && i < 4; ++i)
      if (Actor* actor = HitActor(hits[i]); actor && !NearestActors.Contains(actor)) NearestActors.Add(actor);
    timers.NearestActorsTimer = 0.0f;
  }
  static const NameValue names[4] = {NameValue(kNearestParameter[0]), NameValue(kNearestParameter[1]),
                                     NameValue(kNearestParameter[2]), NameValue(kNearestParameter[3])};
  for (const NameValue& name : names) SetSharedMaterialVector(name, ColourFromVector(0.0f, 0.0f, 0.0f));
  for (int32_t j = 0; j < NearestActors.Num() && j < 4; ++j) {
    // One destroyed since the query is skipped: its place keeps the zero vector.
    const Actor* actor = NearestActors[j].Get();
    const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr;
    if (!root) continue;
    const Vector3 at = root->GetWorldLocation();
    SetSharedMaterialVector(names[j], ColourFromVector(at.x, at.y, at.z));
  }
}

void LocalPlayerControl::UpdateSightNotices(float deltaSeconds) {
  Pawn* character = GetControlledCharacter();
  PlayerCharacterMain* main = MainPlayerCharacter.Get();
  if (!character || !main || OperatedActor || main->IsDisabled || !main->IsAlive()) return;
  FrameTimers& timers = Timers();
  if (timers.SightNoticeTimer > 0.0f) {
    timers.SightNoticeTimer -= deltaSeconds;
    return;
  }
  static const NameValue statName("LocalControlSightNotices");
  const TraceQueryParams params = TraceQueryParams::Construct(statName, main);
  const SweepFrame frame = FrameOf(main, character);
  const std::vector<HitResult> hits = SweepAhead(GetWorld(), frame, kSightSweepSize, params);
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  for (const HitResult& hit : hits) {
    auto* seen = CastObject<GameCharacter>(HitActor(hit));
    if (!seen || !scene) continue;
    HitResult line;
    const bool blocked = scene->LineTraceSingle(line, main->GetLocation(), seen->GetLocation(),
                                                CollisionChannel_Camera, params);
    if (blocked && HitActor(line) != seen) continue;
    const WeakObjectPtr<GameCharacter> alive(seen);
    ThrottledRefresh.Raise(seen);
    // The seen character's prompt components refresh at their own pace.
    std::vector<ComponentB*> found;
    if (alive) seen->CollectComponentsOfClass(found);
    const std::vector<WeakObjectPtr<ComponentB>> prompts(found.begin(), found.end());
    for (const WeakObjectPtr<ComponentB>& prompt : prompts)
      if (ComponentB* each = prompt.Get()) each->ThrottledRefresh();
  }
  timers.SightNoticeTimer = static_cast<float>(std::rand()) * kSightNoticeScale * 2.0f + 0.5f;
}

void LocalPlayerControl::UpdateHeldObjectParameter(float deltaSeconds) {
  FrameTimers& timers = Timers();
  if (CastObject<PlayerCharacterBase>(GetControlledCharacter()) && timers.HeldObjectParameterTimer > kHeldObjectInterval) {
    timers.HeldObjectParameterTimer = 0.0f;
    // Holding a class-reference actor lifts the parameter to the interval's value; no held
    // object class of that kind is part of the program, so it reads 0.
    static const NameValue name(kHeldObjectParameter);
    SetSharedMaterialScalar(name, 0.0f);
  }
  timers.HeldObjectParameterTimer += deltaSeconds;
}
