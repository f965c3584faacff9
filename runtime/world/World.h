#pragma once
// World: the stand-in for the engine world: one per world context of the engine, owned by the
// engine, ticked inside EngineObject::Tick. It holds a persistent level loaded from a level file
// (LevelFile.h), streamed levels and sub-level instances (StreamingLevel.h), the actors of its
// levels in spawn order, their tick registry, the world clocks with pause and time scale, the
// timer service, the pending actions and the local players. Context calls that take any object
// (pause, time scale, enumeration, travel, level name) are in WorldQueries.h.
//
// Play: BeginPlay starts play of every actor once (in spawn order); an actor spawned after that
// starts play inside its spawn. EndPlay (and DestroyWorld) ends play of every actor.
//
// One world frame (Tick), in this order:
//   1. the clocks: unscaled time += delta; unless paused, time += delta * effective time scale;
//      then the local players' input step (PlayerControl::ProcessPlayerInput), also while paused;
//   2. the tick groups in order (TickFunction.h);
//   3. next-frame timer calls (also while paused), then, unless paused, the timers;
//   4. unless paused, the pending actions; then the area service's queued commands;
//   5. entries of actors destroyed this frame leave the lists (the objects are freed by the
//      end-of-frame collection of the frame loop, after the engine tick).
// Actors spawned during the frame appear in enumerations at once and tick from the next frame.
// Before step 2 the streaming levels advance (StreamingLevel.h). Travel (RequestTravel) waits
// for the end of the engine's frame: the engine calls ProcessPendingTravel after every world
// ticked.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/world/ActorSpawnParameters.h"
#include "runtime/world/EndPlayReason.h"
#include "runtime/world/TickFunction.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldAreaService.h"
#include "runtime/world/WorldPendingActions.h"

class Actor;
class Level;
class LocalPlayer;
class PlayerControl;
class StreamingLevel;
class WorldCollisionInterface;
struct StreamingCompletion;

using SpawnHandlerHandle = uint64_t;

class World : public ObjectBase {
  GW_CLASS(World, ObjectBase)

 public:
  // At or under this time scale (in absolute value) world time is frozen. Ours: 1e-4.
  static constexpr float kFrozenTimeScale = 1e-4f;

  World();
  ~World() override;

  World* GetWorld() const override { return const_cast<World*>(this); }
  Level* GetPersistentLevel() const { return persistentLevel_; }

  // --- Play
  void BeginPlay();
  bool HasBegunPlay() const { return begunPlay_; }
  // Ends play of every actor with the reason (each once). The actors stay until destroyed.
  void EndPlay(EndPlayReason reason);

  // --- Spawning (ActorSpawnParameters.h). Null for a null class, a class that is not an actor
  // class or is abstract, a name already taken in the level, and a spawn the collision handling
  // refuses. Spawn order: construction (the class's default components), owner and instigator,
  // the root placed at the transform, collision handling, components registered, the placement
  // hook (Actor::OnConstruction), the actor enters the lists, start of play when the world has
  // begun play, then the spawn handlers.
  Actor* CreateActorWithTransform(ClassRecord* cls, const Transform& transform, const ActorSpawnParameters& params = {});
  Actor* CreateActorAt(ClassRecord* cls, const Vector3& location, const Rotation& rotation,
                       const ActorSpawnParameters& params = {});
  template <class T>
  T* CreateActor(const Transform& transform = Transform(), const ActorSpawnParameters& params = {}) {
    return static_cast<T*>(CreateActorWithTransform(T::StaticClass(), transform, params));
  }
  // Deferred destroy: the actor ends play (reason Destroyed), leaves the lists and is marked for
  // destruction at once; it stays readable until the frame's end-of-frame collection frees it.
  // False for null, an actor of another world, and one already destroyed.
  bool RemoveActor(Actor* actor, bool modifyLevel = true);
  // The actor leaves its level for another level of this world: it goes to the end of that
  // level's list and the level becomes its object owner. False for null, a destroyed actor, a
  // level of another world; true (nothing to do) when it is there already.
  bool MoveActorToLevel(Actor* actor, Level* level);

  // --- Enumeration (destroyed actors are never listed)
  // Live actors in spawn order.
  void ForEachActor(const std::function<void(Actor*)>& visit) const;
  std::vector<WeakObjectRef> GetActorList() const;
  int32_t GetActorCount() const;
  // Runs for every actor spawned after it is added, after the actor's start of play. Handlers
  // added or removed by a handler take effect from the next spawn.
  SpawnHandlerHandle AddSpawnHandler(std::function<void(Actor*)> handler);
  void RemoveSpawnHandler(SpawnHandlerHandle handle);

  // --- Levels (LevelFile.h for the files)
  // Loads a level file into the persistent level: its actors are spawned (and start play when
  // the world plays, after all of them are in), its streaming list is read, and the current level
  // name becomes the file's short name. Answers the number of actors spawned; -1, with nothing
  // changed, when the file cannot be read. Problems of the file go to problems and the log.
  int32_t LoadMap(std::u16string_view nameOrPath, std::vector<std::string>* problems = nullptr);
  // The current level's short name; with the prefix unless stripPrefix.
  std::u16string GetMapName(bool stripPrefix = true) const;
  std::u16string levelNamePrefix;  // put before the level name (several play sessions); ours: none
  const std::vector<Level*>& GetLevels() const { return levels_; }

  // Travel to another level file at the end of the engine frame: every actor ends play
  // (LevelTransition) and goes, the streaming levels go, the world's timers and pending actions
  // are cleared, pause and time scale go back to unpaused and 1 (as a fresh world would start),
  // then the new level loads. A later request in the same frame replaces an earlier
  // one. A level that cannot be read leaves the world as it is (an error is logged).
  void RequestTravel(std::u16string_view nameOrPath, std::u16string_view options = {});
  bool HasPendingTravel() const { return !pendingTravel_.empty(); }
  const std::u16string& GetPendingTravelTarget() const { return pendingTravel_; }
  const std::u16string& GetTravelOptions() const { return travelOptions_; }
  bool ProcessPendingTravel();

  // --- Streaming levels and sub-level instances (StreamingLevel.h)
  const std::vector<StreamingLevel*>& GetStreamingLevels() const { return streamingLevels_; }
  // A streaming level under the name for the level file (not loaded); null when the name is taken.
  StreamingLevel* AddStreamingLevel(NameValue name, std::u16string_view levelNameOrPath, const Transform& offset = {});
  StreamingLevel* FindStreamingLevel(NameValue name) const;
  // False for null. A loaded level completes on the next world frame.
  bool StreamInLevel(StreamingLevel* level, bool makeVisibleAfterLoad, bool blockOnLoad,
                     const StreamingCompletion& completion);
  // The same for the streaming level of that name (FindStreamingLevel); false when there is none.
  bool StreamInLevel(NameValue levelName, bool makeVisibleAfterLoad, bool blockOnLoad,
                     const StreamingCompletion& completion) {
    return StreamInLevel(FindStreamingLevel(levelName), makeVisibleAfterLoad, blockOnLoad, completion);
  }
  // Ends play (RemovedFromWorld) of the level's actors and drops them; the record stays.
  bool StreamOutLevel(StreamingLevel* level);
  // Streams the level out and drops its record (destroyed, so FindStreamingLevel no longer finds
  // it and its name is free again). False for null or a level of another world.
  bool RemoveStreamingLevel(StreamingLevel* level);
  // Loads the level file as a new instance at the transform, at once (its actors start play when
  // the world plays). Its name is instanceName when free, else "<Level>_Instance_<N>". Null when
  // the level file cannot be read.
  StreamingLevel* CreateLevelInstance(std::u16string_view levelNameOrPath, const Transform& transform,
                                      NameValue instanceName = NameValue());
  bool HasLevelInstanceOf(std::u16string_view levelNameOrPath) const;
  // Takes an instance made by the caller inside this world (StreamingLevel.h) into the list and
  // streams it in (after kStreamingLoadFrames frames). False, with nothing added, for null, an
  // instance of another owner or one already listed, and a level that does not exist.
  bool AddSubLevelInstance(StreamingLevel* instance);
  // Whether this world is one of several play sessions of the process (ours: never).
  bool IsMultiPlayInstance() const { return false; }

  // --- Frame and clocks
  void Tick(float deltaSeconds);
  bool IsTicking() const { return ticking_; }
  uint64_t GetFrameNumber() const { return frameNumber_; }
  // Scaled world time and the frame's scaled delta (0 while paused).
  float GetTimeSeconds() const { return static_cast<float>(timeSeconds_); }
  double GetDeltaSeconds() const { return deltaSeconds_; }
  // The unscaled clock and delta: they run while paused and at time scale 0.
  double GetUnscaledTimeSeconds() const { return unscaledTimeSeconds_; }
  double GetUnscaledDeltaSeconds() const { return unscaledDeltaSeconds_; }

  // Pause stops world time, the ticks (except entries marked tickEvenWhenPaused), the timers and
  // the pending actions. Answers whether the state changed.
  bool SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  // Stored as given; a value at or under kFrozenTimeScale (negatives included) freezes time.
  void SetTimeScale(float scale) { timeScale_ = scale; }
  float GetTimeScale() const { return timeScale_; }
  float GetEffectiveTimeScale() const { return timeScale_ <= kFrozenTimeScale ? 0.0f : timeScale_; }

  TimerService& GetTimerService() { return timers_; }
  // A timer service that GetWorldTimerService answers in place of the world's (the game-wide
  // owner's own); null gives the world's back. Not owned.
  void SetTimerServiceOverride(TimerService* service) { timerOverride_ = service; }
  TimerService* GetTimerServiceOverride() const { return timerOverride_; }
  WorldPendingActions& GetPendingActions() { return pendingActions_; }
  WorldAreaService& GetAreaService() { return areaService_; }

  // --- Tick registry (actors and components call these)
  void RegisterTickFunction(TickFunction& tick);
  void UnregisterTickFunction(TickFunction& tick);
  // Passes a change of a registered function's enabled, activation, interval or pause setting on
  // to its entry; an entry in another group than tick.group moves to the end of that group.
  void SyncTickFunction(TickFunction& tick);

  // --- Collision layer (not owned; null: nothing collides)
  void SetCollisionInterface(WorldCollisionInterface* collision) { collision_ = collision; }
  WorldCollisionInterface* GetCollisionInterface() const { return collision_; }

  // --- Slots other layers fill (kept, not used here)
  ObjectBase* GetGameWideOwner() const { return gameWideOwner_.Get(); }
  void SetGameWideOwner(ObjectBase* owner) { gameWideOwner_.Set(owner); }
  ObjectBase* GetRulesObject() const { return rulesObject_.Get(); }
  void SetRulesObject(ObjectBase* rules) { rulesObject_.Set(rules); }
  int32_t worldMode = 0;  // 3: the special mode; non-zero: the map is shown (read by the game)
  void SetStateFlagA(bool value) { stateFlagA_ = value; }
  bool GetStateFlagA() const { return stateFlagA_; }
  ObjectBase* GetObjectA() const { return objectA_.Get(); }
  void SetObjectA(ObjectBase* object) { objectA_.Set(object); }

  // --- Local players (WorldPlayers.cpp). Each has a player control of playerControlClass (null:
  // PlayerControl) spawned for it, and a new one after travel. Null for a controller index in use
  // or below 0.
  LocalPlayer* CreateLocalPlayer(int32_t controllerIndex = 0);
  bool RemoveLocalPlayer(LocalPlayer* player);
  int32_t GetLocalPlayerCount() const { return static_cast<int32_t>(localPlayers_.size()); }
  // Null for an index outside 0 .. count - 1.
  LocalPlayer* GetLocalPlayer(int32_t index) const;
  LocalPlayer* GetLocalPlayerByControllerIndex(int32_t controllerIndex) const;
  // Null before the first local player exists.
  PlayerControl* GetFirstLocalPlayerControl() const;
  ClassRecord* playerControlClass = nullptr;

 private:
  void ProcessPlayerInput(float deltaSeconds);
  PlayerControl* SpawnPlayerControl(LocalPlayer& player);
  // Travel ends every actor, the player controls too: the local players get new ones.
  void RestorePlayerControls();
  friend class Actor;
  // Everything of a destroy but the marking: end of play, ticks, components, lists, timers.
  void TearDownActor(Actor* actor);
  void RunTickGroup(TickGroup group, float scaledDelta, float unscaledDelta);
  void TidyLists();
  void UpdateStreaming();
  Level* LoadLevelObject(const std::u16string& objectPath, NameValue levelObjectName, const Transform& offset,
                         std::vector<std::string>& problems, int32_t& spawned);
  void StartPlayOfLevel(Level& level);
  void DropLevelActors(Level& level, EndPlayReason reason);
  void RemoveLevel(Level* level);

  // Owned: the levels, local players and streaming levels are made under the world.
  Level* persistentLevel_ = nullptr;
  std::vector<Level*> levels_;
  std::vector<LocalPlayer*> localPlayers_;
  std::vector<StreamingLevel*> streamingLevels_;
  std::u16string mapName_;
  std::u16string pendingTravel_;
  std::u16string travelOptions_;
  int32_t loadingDepth_ = 0;  // while a level loads, spawns leave start of play to the loader
  int32_t nextInstance_ = 0;
  std::vector<Actor*> actors_;  // spawn order; null for actors destroyed since the last tidy
  bool actorListHoles_ = false;

  // One group's ticks, contiguous: one word per entry, the target's address with two tag bits,
  // so the common tick (enabled, active, no interval, world running) costs the word and the
  // target's own virtual call, and a long group streams through the cache 8 bytes an entry.
  // Anything else (an interval, a disabled or inactive target, a hole, a paused world) takes
  // the full checks over the parallel TickRecord at the same index. The target is the object the
  // function is a member of; the object takes the entry out (unregister) at end of play, when
  // marked for destruction and in its destructor, so an entry never outlives its target.
  struct TickEntry {
    uintptr_t word = kTickWordChecked;  // target address | kTickWord* bits; a hole is the bare checked bit
  };
  struct TickRecord {
    TickFunction* function = nullptr;  // the function the entry mirrors; null for a hole
    float interval = 0.0f;
    float sinceLastRun = 0.0f;
    uint8_t flags = 0;  // kTick* bits
  };
  // Objects are at least 8-byte aligned, so an address leaves its two low bits to the tags.
  static constexpr uintptr_t kTickWordComponent = 1, kTickWordChecked = 2, kTickWordTags = 3;
  static constexpr uint8_t kTickEnabled = 1, kTickTargetActive = 2, kTickEvenWhenPaused = 4, kTickComponent = 8;
  static constexpr uint8_t kTickRunnable = kTickEnabled | kTickTargetActive;
  void AppendTickEntry(TickFunction& tick);
  static void CopyTickSettings(const TickFunction& tick, TickEntry& entry, TickRecord& record);
  void RunCheckedTick(size_t group, size_t index, float frameDelta);

  std::vector<TickEntry> tickLists_[static_cast<size_t>(TickGroup::Count)];
  std::vector<TickRecord> tickRecords_[static_cast<size_t>(TickGroup::Count)];
  std::vector<TickFunction*> ticksToAdd_;
  bool tickListHoles_ = false;

  struct SpawnHandler {
    SpawnHandlerHandle handle;
    std::function<void(Actor*)> handler;
  };
  std::vector<SpawnHandler> spawnHandlers_;
  SpawnHandlerHandle nextSpawnHandler_ = 0;

  TimerService timers_;
  TimerService* timerOverride_ = nullptr;
  WorldPendingActions pendingActions_;
  WorldAreaService areaService_;
  WorldCollisionInterface* collision_ = nullptr;
  WeakObjectRef gameWideOwner_;
  WeakObjectRef rulesObject_;
  WeakObjectRef objectA_;
  bool stateFlagA_ = false;

  double timeSeconds_ = 0.0;
  double deltaSeconds_ = 0.0;
  double unscaledTimeSeconds_ = 0.0;
  double unscaledDeltaSeconds_ = 0.0;
  uint64_t frameNumber_ = 0;
  float timeScale_ = 1.0f;
  bool paused_ = false;
  bool begunPlay_ = false;
  bool ticking_ = false;
};

// Ends play (Quit), destroys every actor, takes the world out of the engine's contexts and marks
// it for destruction. Null does nothing.
void DestroyWorld(World* world);

// The engine sits above the world and keeps the list of its worlds (runtime/engine/WorldContext.h,
// where CreateWorldInEngine makes them); it sets this hook so that DestroyWorld takes the world
// out of that list, after the actors are gone and before the world is marked.
using WorldDestroyedHook = void (*)(World& world);
void SetWorldDestroyedHook(WorldDestroyedHook hook);
