#pragma once
// RunRules: the rules object of play. It keeps the current row index (1 to 4; 0 in the hub) into
// the rules table, whose rows set a run's counters, limits, values and chances, the run's state
// and totals, and the level's cell grid, on which it lays out each level of a run.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "game/base/NamedBindingList.h"
#include "game/central/RewardRecord.h"
#include "game/central/RulesBase.h"
#include "game/central/RulesTableRow.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/TimerHandle.h"
#include "game/framework/RunStation.h"

class DataTable;
class LevelCellGrid;
class WidgetVariantI;

// Our choices of the rules data: where the rules table lives and the name of its row-index
// enumeration; and the fixed factor of RowSwitchCount.
inline constexpr char16_t kRulesTablePath[] = u"/Data/tables/RulesTable.RulesTable";
inline constexpr char kRulesRowIndexEnumName[] = "RulesRowIndex";
inline constexpr double kRowSwitchFactor = 0.1;

class RunRules : public RulesBase {
  GW_CLASS(RunRules, RulesBase)

 public:
  RunRules();

  ClassRecord* RunStatusWidgetClass = nullptr;
  ClassRecord* TimedWidgetClass = nullptr;
  ClassRecord* EffectListClass = nullptr;
  ClassRecord* SpawnPoolsClass = nullptr;
  WeakObjectPtr<DataTable> PieceTables[4];  // the piece table of row index 1 to 4
  WeakObjectPtr<DataTable> RulesTable;
  WeakObjectPtr<ObjectBase> SpawnPools;
  LevelCellGrid* Grid = nullptr;  // an owned sub-object, made with the rules
  WideText LastEventText;
  int32_t RestartValue = 0;
  uint8_t RestartUsesCounter = 0;
  uint8_t RestartRowIndex = 0;
  Vector3 RestartPlace;
  Rotation RestartRotation;
  Vector3 RestartViewPlace;
  WeakObjectPtr<ObjectBase> RestartPortal;
  WeakObjectPtr<ObjectBase> NextLevelTrigger;
  WeakObjectPtr<ObjectBase> EffectList;
  WeakObjectPtr<ObjectBase> LevelCounterDisplay;
  WeakObjectPtr<ObjectBase> UsedPortal;
  WeakObjectPtr<ObjectBase> HeldItem;
  WeakObjectPtr<ObjectBase> PreviousHeldItem;
  WeakObjectPtr<ObjectBase> PortalExtra;
  uint8_t RowIndex = 0;
  DynamicArray<RewardRecord> ArchivedRewards;
  DynamicArray<RewardRecord> RunRewards;
  float TimeBudget = 0.0f;
  float ScoreMultiplier = 1.0f;
  uint8_t ExtraCounted = 0;
  uint8_t CounterAdjusted = 0;
  float CounterBackup = 0.0f;
  uint8_t TickTimerActive = 0;
  uint64_t TickTimer = 0;
  uint8_t InHub = 0;
  uint8_t RunActive = 0;
  uint8_t ShowResults = 0;
  uint8_t ExtraOffered = 0;
  int32_t SwitchedTotal = 0;
  int32_t LevelsPlayedA = 0;
  int32_t PiecesTotal = 0;
  int32_t LevelsPlayedB = 0;
  int32_t SpawnsTotal = 0;
  int32_t RewardTotal = 0;
  int32_t TickCount = 0;
  int32_t SwitchedCount = -1;
  int32_t PlacedSpawns = -1;
  int32_t LevelEventCountA = 0;
  int32_t ExtraEventCount = 0;
  int32_t LevelEventCountB = 0;
  int32_t SpawnedOptionals = 0;
  WeakObjectPtr<DataTable> CurrentPieceTable;
  WeakObjectPtr<ObjectBase> DeathPlace;
  WeakObjectPtr<ObjectBase> ReturnPortal;
  WeakObjectPtr<ObjectBase> StartTrigger;
  DynamicArray<WeakObjectPtr<ObjectBase>> SwitchCandidates;
  DynamicArray<WeakObjectPtr<ObjectBase>> SpawnPoints;
  DynamicArray<WeakObjectPtr<ObjectBase>> OptionalSpawnPoints;
  DynamicArray<WeakObjectPtr<ObjectBase>> CounterParts;
  DynamicArray<WeakObjectPtr<ObjectBase>> StartPlaces;
  DynamicArray<WeakObjectPtr<ObjectBase>> Portals;
  WeakObjectPtr<ObjectBase> NoticeObject;
  WeakObjectPtr<ObjectBase> RunStatusWidget;
  WeakObjectPtr<ObjectBase> TimedWidget;
  uint8_t ShowTimedWidget = 1;
  uint8_t ForceExtra = 0;
  uint8_t PlaceSpawns = 1;
  int32_t CounterDisplayIndex = -1;
  uint8_t ClearViewLists = 0;
  DynamicArray<WeakObjectPtr<ObjectBase>> ViewLists[3];
  // The course of a run: the frame of the last portal use or next-level request that changed the
  // run and that of the last death (a second one in that frame is ignored), the class to respawn
  // and the pending respawn.
  uint64_t RunChangeFrame = ~uint64_t(0);
  uint64_t DeathFrame = ~uint64_t(0);
  ClassRecord* RespawnClass = nullptr;
  TimerHandle RespawnTimer;
  // The actor whose state-component flag the restart menu's back step sets (set by the level).
  WeakObjectPtr<ObjectBase> RulesActor;

  // The row of the index, or null (no table, or no row of that name). Loads the table on first
  // use, and again on every call while it does not load.
  RulesTableRow* FindRow(uint8_t rowIndex);
  uint8_t CurrentIndex() const { return RowIndex; }
  RulesTableRow* CurrentRow() { return FindRow(RowIndex); }
  bool CurrentRowFlag();
  // The current row's level counter: FlaggedLevelIndex on a Flagged row, else LevelIndex; 0
  // without a row.
  int32_t CurrentRowCounter();
  void SelectRow(uint8_t rowIndex);
  bool MarkRowSeen(uint8_t rowIndex);
  bool IsModeUnlocked(uint8_t rowIndex);
  bool IsRowAllowanceEmpty();
  int32_t RowUnlockCost(uint8_t rowIndex);
  RulesTableRow* ClearRowFlag(uint8_t rowIndex);
  RulesTableRow* SetRowFlag(uint8_t rowIndex);
  // The number of pieces of a level.
  int32_t RowLimitValue();
  int32_t RowRoundedValue();
  int32_t RowSwitchCount();
  float StepScale();
  void AdjustCounter(int32_t delta);
  void RestoreCounter();
  bool ShouldOfferExtra();
  ObjectBase* GetItemHolder() const;
  ObjectBase* GetStartTrigger() const { return StartTrigger.Get(); }
  ObjectBase* GetReturnPortal() const { return ReturnPortal.Get(); }
  int32_t GetLevelEventCountA() const { return LevelEventCountA; }
  int32_t GetPlacedSpawns() const { return PlacedSpawns; }
  int32_t GetSpawnedOptionals() const { return SpawnedOptionals; }
  int32_t GetSwitchedCount() const { return SwitchedCount; }
  void GetLevelStartPosition(Vector3& out) const;

  // Prepares the level (height, the random extra) and runs the layout walk on the grid.
  void LayOutLevel();
  // Play begins in the hub (StartRunPlay).
  void OnStartPlay() override;

  // The laid-out level's pieces are all in: the level is populated (tagged actors, spawns).
  virtual void PopulateLevel();
  // The game's direct level switches: the row's flag cleared (set), the row selected, the old
  // level released and the new one laid out; the start trigger goes to the place and the return
  // portal to the view place.
  void SwitchLevelUnflagged(uint8_t rowIndex, Vector3 place, Rotation rotation, Vector3 viewPlace);
  void SwitchLevelFlagged(uint8_t rowIndex, Vector3 place, Rotation rotation, Vector3 viewPlace);
  // The actor the use of a next-level portal makes visible (it hides itself at its start).
  void SetPortalExtra(ObjectBase* actor) { PortalExtra = actor; }
  // Takes every occurrence of the object off the counter targets (the second view list).
  void RemoveCounterTarget(ObjectBase* object);
  // Where the next level counter display stands: saved on the grid, whose next layout forgets it.
  void SetCounterDisplayTransform(const Transform& transform);
  // Per frame: the timed widget tidied, the start trigger turned, the loading bar fed.
  void Tick(float deltaSeconds) override;

  // The mode gates of the hub by mode, and the handlers told a mode (one byte) when it is seen,
  // unlocked or completed.
  KeyedMap<uint8_t, DynamicArray<WeakObjectPtr<ObjectBase>>, ByteKeyTraits> GatesByMode;
  NamedBindingList ModeSeenEvent;
  NamedBindingList ModeUnlockedEvent;
  NamedBindingList ModeCompletedEvent;

  // The handlers bound by name on the stations', portals' and holder's events.
  void HandleStartTriggered(ObjectBase* character);
  void HandleEndRun(ObjectBase* character);
  void HandlePortalUsed(ObjectBase* portal, NameValue portalName);
  void HandleHolderEvent();
  void HandleControlCharacterEvent(ObjectBase* character);
  // The notice object's event: the rules only listen (the handler has no body).
  void HandleNoticeEvent() {}

 private:
  // The counter field of the current row, or null without a row.
  int32_t* CurrentCounterField();

 public:
  // The run's effect panel: made on first use from RunStatusWidgetClass for this object's world
  // and kept; null while the class is missing or the widget made is no effect panel.
  WidgetVariantI* GetRowAsset();
};
