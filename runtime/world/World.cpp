/*
 * Runs a world: spawns and removes its actors, keeps the lists of what ticks, and drives each
 * frame in a fixed order of streaming, input, tick groups, next-frame calls, timers, pending
 * actions and area commands. Actors and tick functions store their own list index, so removal
 * blanks a slot without a search or a shift. TidyLists closes those holes at the end of a frame
 * and adds the tick functions that registered meanwhile. Loops elsewhere must therefore expect
 * null slots, and the tick lists must not grow or move while ticking_ is set.
 */
#include "runtime/world/World.h"

#include <algorithm>

#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/Level.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/WorldCollisionInterface.h"

World::World() {
  persistentLevel_ = CreateDefaultSubobject<Level>(NameValue("PersistentLevel"));
  if (persistentLevel_) {
    // Spawning and moving actors compare a level's world_ with this world, so it must be set
    // before the level is used.
    persistentLevel_->world_ = this;
    levels_.push_back(persistentLevel_);
  }
}

World::~World() = default;

void World::BeginPlay() {
  if (begunPlay_) return;
  begunPlay_ = true;
  // Actors spawned from a start of play start their own play inside the spawn.
  const size_t count = actors_.size();
  // Goes by index because a start of play may spawn, and growing actors_ would invalidate
  // iterators. The fixed count keeps those newcomers from being started a second time here.
  for (size_t i = 0; i < count; ++i)
    if (Actor* actor = actors_[i]; actor && !actor->IsPendingKill()) actor->DispatchStartPlay();
}

void World::EndPlay(EndPlayReason reason) {
  // Iterates over a copy, since an end of play may spawn or remove actors and so change actors_.
  const std::vector<Actor*> actors = actors_;
  for (Actor* actor : actors)
    if (actor && !actor->IsPendingKill()) actor->DispatchEndPlay(reason);
}

Actor* World::CreateActorAt(ClassRecord* cls, const Vector3& location, const Rotation& rotation,
                            const ActorSpawnParameters& params) {
  return CreateActorWithTransform(cls, Transform(rotation, location), params);
}

// Builds the actor in stages: create it, let the caller prepare it, place it, enter it in the
// lists, register its components, start play, then tell the spawn handlers. Returns null when
// creation or placement fails, or when the actor is destroyed on the way.
Actor* World::CreateActorWithTransform(ClassRecord* cls, const Transform& transform, const ActorSpawnParameters& params) {
  if (!cls) return nullptr;
  if (!ClassDerivesFrom(cls, Actor::StaticClass()) || cls->IsAbstract()) {
    GW_LOG(LogWorld, Warning, "cannot spawn %s: not a concrete actor class", cls->name.ToNarrowString().c_str());
    return nullptr;
  }
  // A level belonging to another world is ignored in favour of the persistent level.
  Level* level = params.level && params.level->world_ == this ? params.level : persistentLevel_;
  ObjectBase* object = CreateObject(cls, level, params.name, params.objectFlags);
  auto* actor = CastObject<Actor>(object);
  if (actor && IsMarkedForDestruction(actor)) return nullptr;  // a level or world on its way out
  if (!actor) {
    ::Destroy(object);
    GW_LOG(LogWorld, Warning, "cannot spawn %s named %s in %s", cls->name.ToNarrowString().c_str(),
           params.name.ToNarrowString().c_str(), level->GetName().ToNarrowString().c_str());
    return nullptr;
  }
  actor->world_ = this;
  actor->level_ = level;
  actor->SetActorOwner(params.owner);
  actor->SetInstigator(params.instigator);
  // Runs before placement, registration and construction, so what the caller sets here is in place
  // for those steps.
  if (params.prepare) params.prepare(*actor);
  if (PlacedComponent* root = actor->GetRootComponent()) {
    // Location and rotation replace the root's own, but scale multiplies it: a root scale of 2
    // spawned at 1.5 ends at 3.
    root->SetRelativeTransform(
        Transform(transform.rotation.Normalized(), transform.translation, transform.scale * root->GetRelativeScale()));
  }

  const SpawnCollisionHandling handling = params.collisionHandling;
  const bool asks = handling == SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn ||
                    handling == SpawnCollisionHandling::AdjustIfPossibleButDontSpawnIfColliding ||
                    handling == SpawnCollisionHandling::DontSpawnIfColliding;
  // Without a collision interface no placement is asked for, and the actor spawns where requested.
  if (asks && collision_) {
    const bool adjust = handling != SpawnCollisionHandling::DontSpawnIfColliding;
    Transform placement = actor->GetTransform();
    const bool free = collision_->FindSpawnPlacement(*this, *actor, placement, adjust);
    if (!free && handling != SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn) {
      // The actor is in no list and has no play to end yet, so it is destroyed directly instead of
      // through RemoveActor.
      actor->destroying_ = true;
      ::Destroy(actor);
      return nullptr;
    }
    if (adjust && !placement.Equals(actor->GetTransform())) actor->SetTransform(placement);
  }

  // Listed before any of the calls below, so an actor that destroys itself in one of them has
  // slots that TearDownActor can blank.
  actor->worldListIndex_ = static_cast<int32_t>(actors_.size());
  actors_.push_back(actor);
  actor->levelListIndex_ = static_cast<int32_t>(level->actors_.size());
  level->actors_.push_back(actor);

  actor->RegisterAllComponents();
  actor->SetUpInWorld();
  actor->OnConstruction(actor->GetTransform());
  // While loadingDepth_ is above zero the start of play is not dispatched by the spawn.
  if (begunPlay_ && loadingDepth_ == 0) actor->DispatchStartPlay();
  if (actor->IsPendingKill()) return nullptr;  // it destroyed itself on the way

  const size_t handlers = spawnHandlers_.size();
  for (size_t i = 0; i < handlers && i < spawnHandlers_.size(); ++i) {
    if (actor->IsPendingKill()) break;
    const std::function<void(Actor*)> handler = spawnHandlers_[i].handler;  // it may remove itself
    if (handler) handler(actor);
  }
  return actor->IsPendingKill() ? nullptr : actor;
}

bool World::RemoveActor(Actor* actor, bool modifyLevel) {
  (void)modifyLevel;
  if (!actor || actor->world_ != this || actor->IsPendingKill()) return false;
  // The actor leaves the world's lists and timers before the object itself is destroyed.
  TearDownActor(actor);
  ::Destroy(actor);
  return true;
}

void World::TearDownActor(Actor* actor) {
  actor->destroying_ = true;
  // Actors hanging on this one stay where they are in the world.
  std::vector<Actor*> attached;
  actor->CollectAttachedActors(attached);
  for (Actor* child : attached) child->DetachFromActor(DetachmentRules::KeepWorld());
  actor->DetachFromActor(DetachmentRules::KeepWorld());

  // Play ends while the components are still registered and the actor still has its list slots.
  actor->DispatchEndPlay(EndPlayReason::Destroyed);
  actor->TearDownInWorld();
  actor->StopAllTicking();
  actor->UnregisterAllComponents();
  // Comes after the end of play, so timers started by that callback are cleared as well.
  timers_.ClearAllTimersForObject(actor);

  if (actor->worldListIndex_ >= 0 && actor->worldListIndex_ < static_cast<int32_t>(actors_.size()) &&
      actors_[static_cast<size_t>(actor->worldListIndex_)] == actor) {
    // Blanked instead of erased, so other actors keep their indices and a ForEachActor in progress
    // does not skip anyone.
    actors_[static_cast<size_t>(actor->worldListIndex_)] = nullptr;
    actorListHoles_ = true;
  }
  if (Level* level = actor->level_) {
    auto& list = level->actors_;
    if (actor->levelListIndex_ >= 0 && actor->levelListIndex_ < static_cast<int32_t>(list.size()) &&
        list[static_cast<size_t>(actor->levelListIndex_)] == actor)
      list[static_cast<size_t>(actor->levelListIndex_)] = nullptr;
  }
  actor->worldListIndex_ = actor->levelListIndex_ = -1;
}

bool World::MoveActorToLevel(Actor* actor, Level* level) {
  if (!actor || actor->world_ != this || actor->IsPendingKill() || !level || level->world_ != this) return false;
  Level* old = actor->level_;
  if (old == level) return true;
  // Changing the owner can fail, so it is tried before either list is touched. The world's list
  // needs no change, as the actor stays in this world.
  if (!ReownObject(actor, level)) return false;
  if (old) {
    auto& list = old->actors_;
    if (actor->levelListIndex_ >= 0 && actor->levelListIndex_ < static_cast<int32_t>(list.size()) &&
        list[static_cast<size_t>(actor->levelListIndex_)] == actor) {
      list[static_cast<size_t>(actor->levelListIndex_)] = nullptr;
      // One flag covers the world's list and the level lists; TidyLists compacts them together.
      actorListHoles_ = true;
    }
  }
  actor->level_ = level;
  actor->levelListIndex_ = static_cast<int32_t>(level->actors_.size());
  level->actors_.push_back(actor);
  return true;
}

void World::ForEachActor(const std::function<void(Actor*)>& visit) const {
  // Actors added by visit lie past this count and are not visited. Removed ones leave null slots,
  // so visit may remove actors, as DestroyWorld does.
  const size_t count = actors_.size();
  for (size_t i = 0; i < count && i < actors_.size(); ++i)
    if (Actor* actor = actors_[i]; actor && !actor->IsPendingKill()) visit(actor);
}

std::vector<WeakObjectRef> World::GetActorList() const {
  std::vector<WeakObjectRef> list;
  list.reserve(actors_.size());
  for (Actor* actor : actors_)
    if (actor && !actor->IsPendingKill()) list.emplace_back(actor);
  return list;
}

// Can be lower than the list's size: five slots with one blanked count as 4 until TidyLists runs.
int32_t World::GetActorCount() const {
  return static_cast<int32_t>(
      std::count_if(actors_.begin(), actors_.end(), [](const Actor* a) { return a && !a->IsPendingKill(); }));
}

SpawnHandlerHandle World::AddSpawnHandler(std::function<void(Actor*)> handler) {
  if (!handler) return 0;
  const SpawnHandlerHandle handle = ++nextSpawnHandler_;
  spawnHandlers_.push_back({handle, std::move(handler)});
  return handle;
}

void World::RemoveSpawnHandler(SpawnHandlerHandle handle) {
  std::erase_if(spawnHandlers_, [handle](const SpawnHandler& h) { return h.handle == handle; });
}

// Returns whether the state changed. A change made during a frame already affects the ticks still
// to run, since RunTickGroup reads paused_ for each entry.
bool World::SetPaused(bool paused) {
  if (paused_ == paused) return false;
  paused_ = paused;
  return true;
}

void World::RegisterTickFunction(TickFunction& tick) {
  if (!tick.canEverTick || tick.IsRegistered()) return;
  if (ticking_) {
    // The value -2 marks a tick function waiting in ticksToAdd_. RunTickGroup holds a raw pointer
    // into the lists, so appending now could leave it dangling.
    tick.listIndex = -2;
    ticksToAdd_.push_back(&tick);
    return;
  }
  AppendTickEntry(tick);
}

// Packs the settings into the one word that RunTickGroup reads, and the fuller record that
// RunCheckedTick reads. sinceLastRun is left alone, so a sync does not restart the interval clock.
void World::CopyTickSettings(const TickFunction& tick, TickEntry& entry, TickRecord& record) {
  // An alignment of 8, for example, leaves the three lowest address bits zero and free for tags.
  static_assert(alignof(ObjectBase) > kTickWordTags, "tick words keep their tags in an object address's low bits");
  record.function = const_cast<TickFunction*>(&tick);
  record.interval = tick.interval;
  record.flags = static_cast<uint8_t>((tick.enabled ? kTickEnabled : 0) | (tick.targetActive ? kTickTargetActive : 0) |
                                      (tick.tickEvenWhenPaused ? kTickEvenWhenPaused : 0) |
                                      (tick.isComponent ? kTickComponent : 0));
  // A plain tick has a target, is runnable and has no interval, so it can be called straight from
  // its word. Anything else gets the checked tag.
  const bool plain = tick.target && (record.flags & kTickRunnable) == kTickRunnable && !(record.interval > 0.0f);
  entry.word = reinterpret_cast<uintptr_t>(tick.target) | (tick.isComponent ? kTickWordComponent : 0) |
               (plain ? 0 : kTickWordChecked);
}

void World::AppendTickEntry(TickFunction& tick) {
  const auto group = static_cast<size_t>(tick.group);
  TickEntry entry;
  TickRecord record;
  CopyTickSettings(tick, entry, record);
  tick.listIndex = static_cast<int32_t>(tickLists_[group].size());
  // Remembers the list the entry really sits in, because tick.group may change before
  // SyncTickFunction moves it.
  tick.listGroup = tick.group;
  tickLists_[group].push_back(entry);
  tickRecords_[group].push_back(record);
}

void World::UnregisterTickFunction(TickFunction& tick) {
  if (tick.listIndex >= 0) {
    const auto group = static_cast<size_t>(tick.listGroup);
    const auto index = static_cast<size_t>(tick.listIndex);
    // Blanks the slot only if it still belongs to this tick function. The entry and its record
    // share one index and must be cleared together.
    if (index < tickRecords_[group].size() && tickRecords_[group][index].function == &tick) {
      tickLists_[group][index] = TickEntry{};
      tickRecords_[group][index] = TickRecord{};
      tickListHoles_ = true;
    }
  } else if (tick.listIndex == -2) {
    // Must leave the waiting list too, or TidyLists would append a tick function that was
    // unregistered.
    std::erase(ticksToAdd_, &tick);
  }
  tick.listIndex = -1;
}

void World::SyncTickFunction(TickFunction& tick) {
  if (tick.listIndex < 0) return;  // unregistered, or waiting: its entry is made from it later
  const auto group = static_cast<size_t>(tick.listGroup);
  const auto index = static_cast<size_t>(tick.listIndex);
  if (index >= tickRecords_[group].size() || tickRecords_[group][index].function != &tick) return;
  if (tick.listGroup != tick.group) {
    // A new group: the entry leaves its old list and joins the new one's end (waiting until the
    // frame ends when the world is ticking), with its interval clock started again.
    UnregisterTickFunction(tick);
    RegisterTickFunction(tick);
    return;
  }
  CopyTickSettings(tick, tickLists_[group][index], tickRecords_[group][index]);
}

// Handles the entries that need a decision: blank, disabled, paused or on an interval. Time missed
// while disabled or paused is not added to the interval clock.
void World::RunCheckedTick(size_t group, size_t index, float frameDelta) {
  TickRecord& record = tickRecords_[group][index];
  if (!record.function || (record.flags & kTickRunnable) != kTickRunnable) return;
  if (paused_ && !(record.flags & kTickEvenWhenPaused)) return;
  float delta = frameDelta;
  if (record.interval > 0.0f) {
    record.sinceLastRun += delta;
    if (record.sinceLastRun < record.interval) return;
    // Passes the whole time since the last run. With an interval of 0.1 and frames of 0.04, the
    // third frame calls with 0.12 and the clock restarts from zero.
    delta = record.sinceLastRun;
    record.sinceLastRun = 0.0f;
  }
  // The call may unregister this entry or others (and the lists do not move while ticking).
  ObjectBase* const target = reinterpret_cast<ObjectBase*>(tickLists_[group][index].word & ~kTickWordTags);
  if (record.flags & kTickComponent) {
    static_cast<ActorComponent*>(target)->TickComponent(delta);
  } else {
    static_cast<Actor*>(target)->Tick(delta);
  }
}

void World::RunTickGroup(TickGroup group, float scaledDelta, float unscaledDelta) {
  // Neither list grows or moves while ticking (new entries wait in ticksToAdd_).
  const auto g = static_cast<size_t>(group);
  const TickEntry* const entries = tickLists_[g].data();
  const size_t count = tickLists_[g].size();
  // The scaled delta is 0 in a paused world, so ticks that run even when paused get the real frame
  // time.
  const float frameDelta = paused_ ? unscaledDelta : scaledDelta;
  for (size_t i = 0; i < count; ++i) {
    // Read again each time: earlier ticks may unregister, disable or pause later ones.
    const uintptr_t word = entries[i].word;
    // While paused even plain entries take the checked path, where the run-when-paused flag is
    // tested.
    if ((word & kTickWordChecked) || paused_) [[unlikely]] {
      RunCheckedTick(g, i, frameDelta);
    } else if (word & kTickWordComponent) {
      static_cast<ActorComponent*>(reinterpret_cast<ObjectBase*>(word & ~kTickWordTags))->TickComponent(frameDelta);
    } else {
      static_cast<Actor*>(reinterpret_cast<ObjectBase*>(word))->Tick(frameDelta);
    }
  }
}

void World::TidyLists() {
  if (tickListHoles_) {
    for (size_t g = 0; g < static_cast<size_t>(TickGroup::Count); ++g) {
      auto& entries = tickLists_[g];
      auto& records = tickRecords_[g];
      // Compacts both lists in step, keeping the order. With A, a hole and C, C moves from index 2
      // to 1 and its tick function is told the new index.
      size_t kept = 0;
      for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].function) continue;
        entries[kept] = entries[i];
        records[kept] = records[i];
        records[kept].function->listIndex = static_cast<int32_t>(kept);
        ++kept;
      }
      entries.resize(kept);
      records.resize(kept);
    }
    tickListHoles_ = false;
  }
  // Waiting entries join after the holes are gone, in the order they registered.
  for (TickFunction* tick : ticksToAdd_) AppendTickEntry(*tick);
  ticksToAdd_.clear();
  if (actorListHoles_) {
    std::erase(actors_, nullptr);
    for (size_t i = 0; i < actors_.size(); ++i) actors_[i]->worldListIndex_ = static_cast<int32_t>(i);
    for (Level* level : levels_) {
      std::erase(level->actors_, nullptr);
      for (size_t i = 0; i < level->actors_.size(); ++i) level->actors_[i]->levelListIndex_ = static_cast<int32_t>(i);
    }
    actorListHoles_ = false;
  }
}

void World::Tick(float deltaSeconds) {
  // Refuses a nested call from inside a tick, which would run the groups again and tidy the lists
  // under the outer loop.
  if (ticking_) return;
  ++frameNumber_;
  unscaledDeltaSeconds_ = deltaSeconds;
  unscaledTimeSeconds_ += deltaSeconds;
  // A frame of 0.016 seconds at a time scale of 0.5 advances world time by 0.008.
  const float scaled = paused_ ? 0.0f : deltaSeconds * GetEffectiveTimeScale();
  deltaSeconds_ = scaled;
  timeSeconds_ += scaled;

  // Runs before ticking_ is set, so tick functions registered during it join the lists at once and
  // can run this frame.
  UpdateStreaming();
  ticking_ = true;
  ProcessPlayerInput(deltaSeconds);
  for (size_t g = 0; g < static_cast<size_t>(TickGroup::Count); ++g)
    RunTickGroup(static_cast<TickGroup>(g), scaled, deltaSeconds);
  timers_.RunNextFrameCallbacks();
  // Read again here, so a pause made by a tick earlier in this frame already holds back timers and
  // pending actions.
  if (!paused_) {
    timers_.Tick(scaled);
    pendingActions_.Tick(scaled);
  }
  // Still inside the ticking span, so tick functions registered by a command wait for TidyLists
  // just below.
  areaService_.RunQueuedCommands();
  ticking_ = false;
  TidyLists();
}

WorldAreaService* GetWorldAreaService(const World* world) {
  return world ? &const_cast<World*>(world)->GetAreaService() : nullptr;
}

namespace {
// Initialized at compile time, so a hook set by another file's static initializer is not
// overwritten later.
constinit WorldDestroyedHook gWorldDestroyedHook = nullptr;
}  // namespace

void SetWorldDestroyedHook(WorldDestroyedHook hook) { gWorldDestroyedHook = hook; }

// Ends play for the actors while they are all still present, then removes them, and drops timers
// and pending actions last, so those queued during removal go too.
void DestroyWorld(World* world) {
  if (!world || IsMarkedForDestruction(world)) return;
  world->EndPlay(EndPlayReason::Quit);
  ShutDownGameWideObject(world);
  world->ForEachActor([world](Actor* actor) { world->RemoveActor(actor); });
  world->GetTimerService().ClearAllTimers();
  world->GetPendingActions().Clear();
  // The hook sees the world after it was emptied but before the object is destroyed.
  if (gWorldDestroyedHook) gWorldDestroyedHook(*world);
  ::Destroy(world);
}
