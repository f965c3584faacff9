#pragma once
// GameStateManager: the game-wide holder of the current GameSaveData and the only path to the
// save slot. A save request writes at once when the last save is more than the minimum interval
// old, and otherwise marks a save pending, which the per-frame tick carries out as soon as the
// interval has passed; a burst of requests inside the interval costs one deferred write.
#include "game/base/HubServiceInterface.h"
#include "game/state/GameSaveData.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/GameWideObjectBase.h"

#include <cstdint>

class WorldHub;

class GameStateManager : public ObjectBase, public HubServiceInterface {
  GW_CLASS(GameStateManager, ObjectBase)

 public:
  ~GameStateManager() override;

  // The minimum time between two slot writes, in seconds of the process clock.
  static constexpr double MinimumSaveInterval = 1.0;

  // The set-up of a manager without a hub: fresh save data, the save system's text provider and
  // its own per-frame tick (the runtime's core ticker) that flushes a pending save.
  GameStateManager* Initialise(WorldHub* hub);

  // The manager interface: attached to a hub, the manager is set up as above but is ticked by
  // the hub's per-frame callback instead of its own; detached, it has no owner.
  ObjectBase* AttachService(WorldHub* hub) override;
  // Keeps the owner (a game-wide object, else none); answers the manager.
  GameStateManager* SetOwnerPointer(ObjectBase* owner);
  void TickService(float) override { TickPendingSave(); }
  void DetachService() override { Owner = nullptr; }

  GameSaveData* GetSaveData() const { return SaveData.Get(); }
  // The owner hub while it is usable, else null.
  WorldHub* GetOwner() const;
  double GetLastSaveTime() const { return LastSaveTime; }
  bool IsSavePending() const { return SavePending != 0; }

  // Saves at once when more than the interval has passed since the last save, else marks pending.
  void RequestSave(bool unused = false);
  void SaveNow();
  // Per frame: carries out a pending save once the interval has passed.
  void TickPendingSave();

  // The current save data becomes fresh defaults; the previous object is dropped.
  void ResetSaveData();
  // Replaces the save data with the slot's content (adopted, migrated or fresh defaults).
  void LoadSave();
  // The hub's load, made at its runtime start and again at every start of play: only the first
  // reads the slot. A later one keeps the data, which the level's start of play may already have
  // changed in place, and repeats the last load's message.
  void LoadSaveForHub();

  // The option setters cap their value and neither save nor request a save.
  void SetOptionLevel0(uint8_t value);
  void SetOptionLevel1(uint8_t value);
  void SetOptionLevel2(uint8_t value);
  void SetOptionLevel3(uint8_t value);
  uint8_t GetOptionLevel2() const;

  // Script functions: out becomes an exact-capacity copy of list A, B or C of the chosen track.
  void CopyTrackListA(DynamicArray<NameValue>& out, bool secondTrack) const;
  void CopyTrackListB(DynamicArray<NameValue>& out, bool secondTrack) const;
  void CopyTrackListC(DynamicArray<NameValue>& out, bool secondTrack) const;
  void RemoveFromTrackListB(NameValue value, bool secondTrack);

  // The platform save system's text request: kind 1 and 2 set the buffer, other kinds leave it.
  void ProvideSaveText(void* unused, uint16_t kind, WideText& buffer) const;

  // Makes the object the current save data; the previous one is dropped.
  void AdoptSaveData(GameSaveData* data);

  // The one reflected member (an object reference); created in the temporary package and dropped
  // when replaced. Change it through ResetSaveData, AdoptSaveData and LoadSave only.
  WeakObjectPtr<GameSaveData> SaveData;

 private:
  void AddSaveTextProvider();
  // Drops the current save data when it is still the object the manager made or adopted.
  void DropSaveData();

  WeakObjectPtr<GameWideObjectBase> Owner;  // the hub (a central class: held by its base)
  // The object the manager made or adopted, to tell it from one set into SaveData by reflection.
  WeakObjectRef SaveDataRef;
  uint64_t TickerHandle = 0;
  double LastSaveTime = 0.0;
  uint8_t SavePending = 0;
  const char16_t* LoadMessage = nullptr;  // the last load's message; null before the first load
};

// The manager of the context's hub, else of the registered hub; null when neither has one.
GameStateManager* GetGameStateManager(ObjectBase* context);
// The registered hub's manager's save data; null without a manager.
GameSaveData* GetCurrentSaveData();

// The texts of ProvideSaveText (our choice; 45 and 15 characters).
extern const char16_t* const SaveDisplayDescription;
extern const char16_t* const SaveDisplayTitle;
